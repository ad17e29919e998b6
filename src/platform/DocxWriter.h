#pragma once

#include <QColor>
#include <QString>
#include <vector>

class QTextDocument;

namespace platform {

// A run of text with one look. Empty family and zero points: the document's
// default (Arial 10).
struct DocxRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString family;
    double points = 0;
    QColor color; // invalid: automatic
};

enum class DocxAlign { Left, Center, Right, Justify };

struct DocxParagraph {
    std::vector<DocxRun> runs;
    DocxAlign align = DocxAlign::Left;
    bool bullet = false; // shown with a bullet character and a hanging indent
};

// A paragraph of one run.
DocxParagraph docxParagraph(const QString& text, bool bold = false,
                            DocxAlign align = DocxAlign::Left);
// The paragraphs of a rich-text document, with their runs' bold, italic,
// underline, face, size and colour, alignment and bullets.
std::vector<DocxParagraph> docxParagraphs(const QTextDocument& document);

struct DocxCell {
    std::vector<DocxParagraph> paragraphs; // none: one empty paragraph
    int span = 1;                          // columns this cell covers
    // Part of a run of cells merged downwards: the first one starts it, the
    // cells below continue it (their own text is not shown).
    enum class VMerge { None, Start, Continue } vmerge = VMerge::None;
};

struct DocxTableRow {
    std::vector<DocxCell> cells;
    QColor shading; // invalid: none
    bool bold = false;
    // A heading row: repeated at the top of every page the table runs onto
    // (only the rows at the top of a table can be).
    bool heading = false;
};

// A table style: the id the document refers to and the name Word shows
// (translated by Word itself for its built-in styles). The style draws a
// single line around and between every cell.
struct DocxTableStyle {
    QString id = QStringLiteral("TableGrid");
    QString name = QStringLiteral("Table Grid");
};

struct DocxTable {
    DocxTableStyle style;
    std::vector<int> widthsTwips;
    std::vector<DocxTableRow> rows;
};

// A Word document (.docx) of paragraphs and tables on A4 portrait pages, with
// an optional page header: a right-aligned, bold paragraph of a text followed
// by the page number field, on every page.
class DocxDocument {
public:
    void addParagraph(DocxParagraph paragraph);
    void addTable(DocxTable table);
    void setPageNumberHeader(const QString& prefix) {
        headerPrefix_ = prefix;
        header_ = true;
    }

    // The page: A4 with margins of 2.5 cm, in twips.
    static constexpr int pageWidthTwips = 11906;
    static constexpr int pageHeightTwips = 16838;
    static constexpr int marginTwips = 1417;

    // Writes the whole file beside the target and then puts it in place, so
    // that a failure leaves any earlier file as it was. False, with
    // errorString(), when it could not be written.
    bool save(const QString& path);
    QString errorString() const { return error_; }

    // The main part (word/document.xml), for the benchmark and the tests.
    QByteArray documentXml() const;

private:
    struct Block {
        bool isTable = false;
        DocxParagraph paragraph;
        DocxTable table;
    };
    std::vector<Block> blocks_;
    bool header_ = false;
    QString headerPrefix_;
    QString error_;
};

} // namespace platform
