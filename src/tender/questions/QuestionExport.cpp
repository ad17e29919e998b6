/*
 * Turns the checked questions of all sheets into one list of rows and writes that list as a Word
 * document, a workbook or a PDF. printgrid_initieren builds the list: four heading rows, then a
 * title and the question rows for each sheet that has a checked question. The writers depend on
 * that order: Word starts at row 4 and the workbook at row 3, both with a heading of their own,
 * while the PDF prints every row. referenceRun marks neighbouring questions with the same
 * reference, which Word and the workbook show as one merged cell. The write functions return an
 * empty text on success and an error text otherwise.
 */
#include "tender/questions/QuestionExport.h"

#include "platform/Rtf.h"
#include "platform/XlsxWriter.h"
#include "project/ProjectFolder.h"
#include "tender/questions/QuestionList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextDocument>
#include <cmath>
#include <map>

namespace tender {

using platform::StringGrid;
using Kind = QuestionPrintRow::Kind;

// Makes the same test as printgrid_initieren, so true means that the model will hold at least one
// question. Row 0 carries the sheet's title and is not looked at.
bool hasCheckedQuestions(const QuestionList& list) {
    for (int s = 0; s < list.sheetCount(); ++s) {
        const StringGrid& grid = list.sheet(s);
        for (int r = 1; r < grid.rowCount(); ++r)
            if (grid.isChecked(colCheck, r))
                return true;
    }
    return false;
}

namespace {
// The number column's least width: three digits of Arial 10 with the cell's
// padding, in the grid's pixels and, beside Word's cell margins, in points.
// The sheet's own 20 pixels would break every number from 10 over two lines.
constexpr int minimumNumberPixels = 40;
// In step with the pixels above: 40 pixels at 0.75 point each are 30 points.
constexpr int minimumNumberPoints = 30;
} // namespace

QuestionPrintModel printgrid_initieren(const QuestionList& list, const QuestionHeading& heading) {
    QuestionPrintModel model;
    // The current sheet's column widths serve for the questions of every sheet. Without a current
    // sheet the model keeps the widths it was made with, apart from the minimum below.
    if (const StringGrid* current = list.get_tempgrid()) {
        model.widths[0] = current->colWidth(colNumber);
        model.widths[1] = current->colWidth(colReference);
        model.widths[2] = current->colWidth(colQuestion);
    }
    model.widths[0] = std::max(model.widths[0], minimumNumberPixels);
    // The text of a heading or title row goes into number, whatever its kind; the writers read it
    // from there.
    auto headingRow = [&](Kind kind, const QString& text, int height) {
        QuestionPrintRow row;
        row.kind = kind;
        row.number = text;
        row.height = height;
        model.rows.push_back(row);
    };
    headingRow(Kind::Company, heading.company, 27);
    headingRow(Kind::Subject,
               QStringLiteral("onderwerp: vragenlijst voor het project: ") + heading.projectName,
               22);
    headingRow(Kind::Date, QStringLiteral("datum: ") + heading.date, 22);
    headingRow(Kind::Spacer, QString(), 5);

    // Runs on over all sheets and is not reset, so the last reference of one sheet and the first
    // of the next never share a value, even when their ids are equal.
    int run = 0;
    for (int s = 0; s < list.sheetCount(); ++s) {
        const StringGrid& grid = list.sheet(s);
        bool titled = false;
        // Starts empty, as a first row's id may be too; the test on row 1 opens a run for that row
        // all the same.
        QString previousId;
        for (int r = 1; r < grid.rowCount(); ++r) {
            const QString id = grid.cell(colId, r);
            // A reference is a run of rows with one id; an unchecked row in
            // between does not end it.
            if (r == 1 || id != previousId)
                ++run;
            // Set before unchecked rows are skipped, so that those count for the runs. Ids 7, 8, 7
            // with the 8 unchecked give runs 1, 2 and 3, and the two printed questions keep
            // separate references.
            previousId = id;
            if (!grid.isChecked(colCheck, r))
                continue;
            // The title waits for the sheet's first checked question; a sheet without one leaves
            // no trace in the model.
            if (!titled) {
                headingRow(Kind::Title, grid.cell(0, 0), 20);
                titled = true;
            }
            QuestionPrintRow row;
            row.kind = Kind::Question;
            row.number = grid.cell(colNumber, r);
            row.reference = grid.cell(colReference, r); // read through the merged cell
            row.question = grid.cell(colQuestion, r);
            // Two less than the grid's row, so 20 becomes 18; a row lower than 2 gives 0 and not a
            // negative height.
            row.height = std::max(0, grid.rowHeight(r) - 2);
            row.referenceRun = run;
            model.rows.push_back(row);
        }
    }
    return model;
}

QString windowsnaam(const QString& name) {
    return project::cleanFileName(name);
}

QuestionExportFiles questionExportFiles(const core::Configuration& config,
                                        const QString& projectName) {
    QuestionExportFiles files;
    const project::ProjectFolderResult folder = project::projectFolder(config, projectName);
    // Without a folder only the error is filled in, so the caller must look at it before using a
    // path.
    if (!folder.ok()) {
        files.error = folder.error;
        return files;
    }
    // The suffixes are added to this as plain text, so a dot left in the project's name is not
    // taken for the start of a suffix.
    const QString base =
        QDir(folder.path).filePath(QStringLiteral("vragenlijst voor ") + windowsnaam(projectName));
    files.pdf = base + QStringLiteral(".pdf");
    files.docx = base + QStringLiteral(".docx");
    files.xlsx = base + QStringLiteral(".xlsx");
    return files;
}

namespace {

// How many question rows from `at` on belong to the same reference.
int runLength(const QuestionPrintModel& model, size_t at) {
    // Counts forward only: on the second row of a run of three it gives 2. The callers therefore
    // use it for a merge at the first row of a run. The index must be that of an existing row.
    const QuestionPrintRow& first = model.rows[at];
    int count = 1;
    while (at + static_cast<size_t>(count) < model.rows.size() &&
           model.rows[at + static_cast<size_t>(count)].kind == Kind::Question &&
           model.rows[at + static_cast<size_t>(count)].referenceRun == first.referenceRun)
        ++count;
    return count;
}

// How many lines a text takes in a column of `width` characters when the
// spreadsheet wraps it at word boundaries. Characters are counted as wide as
// the digit the width is measured in, so a line holds no more than this and
// a row made this high shows the whole text.
int wrappedLines(const QString& text, double width) {
    // One character less than the width, rounded down: 12.9 gives 11. At least 1, because it is a
    // divisor below.
    const int capacity = std::max(1, static_cast<int>(width) - 1);
    int lines = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        int used = 0;
        // Starts at 1 so that an empty paragraph takes a line as well: "a", an empty line and "b"
        // make three.
        int count = 1;
        for (const QString& word : paragraph.split(u' ')) {
            const int length = static_cast<int>(word.size());
            const int needed = used == 0 ? length : used + 1 + length;
            if (needed <= capacity) {
                used = needed;
                continue;
            }
            if (used > 0)
                ++count;
            // A word longer than the line is cut over as many lines as it needs.
            count += (length - 1) / capacity;
            // What the word leaves in use on its last line. With a capacity of 10, a word of 25
            // adds 2 lines and leaves 5 in use. One of 20 adds 1 and leaves 10, a full line, so
            // the next word starts a new one.
            used = length % capacity == 0 && length > 0 ? capacity : length % capacity;
        }
        lines += count;
    }
    return std::max(1, lines);
}

QString plainText(const QString& rtf) {
    QTextDocument document;
    if (!platform::readRtf(rtf, document))
        return rtf;
    return document.toPlainText();
}

} // namespace

// Builds the document in memory; writeQuestionDocx saves it. The lines above the table come from
// heading, which is why the model's own heading rows are passed over.
platform::DocxDocument questionDocx(const QuestionPrintModel& model,
                                    const QuestionHeading& heading) {
    using namespace platform;
    DocxDocument document;
    document.addParagraph(docxParagraph(QString()));
    document.addParagraph(docxParagraph(QStringLiteral("project: ") + heading.projectName));
    document.addParagraph(docxParagraph(QStringLiteral("vragenlijst van ") + heading.company));
    document.addParagraph(docxParagraph(QStringLiteral("datum: ") + heading.date));

    // Widths in points as Word counts them, the question column taking the
    // rest of the page between the margins (halves round to even).
    const auto points = [](double value) {
        return static_cast<int>(std::nearbyint(value));
    };
    // Word's cell margins take 10.8 pt of the number column: it gets at least
    // what three digits need beside them.
    const int w1 = std::max(points(0.75 * model.widths[0]), minimumNumberPoints);
    // Pixels count as 0.75 point: 70 pixels are 52.5 and become 52, 90 pixels are 67.5 and become
    // 68.
    const int w2 = points(0.75 * model.widths[1]);
    const int text =
        points(DocxDocument::pageWidthTwips / 20.0) - 2 * points(DocxDocument::marginTwips / 20.0);
    // Stays positive when the first two columns already fill the page.
    const int w3 = std::max(1, text - w1 - w2);

    DocxTable table;
    // A point is 20 twips.
    table.widthsTwips = {w1 * 20, w2 * 20, w3 * 20};
    auto cell = [](const QString& text) {
        DocxCell c;
        c.paragraphs.push_back(docxParagraph(text));
        return c;
    };
    DocxTableRow head;
    head.cells = {cell(QString()), cell(QStringLiteral("referentie")),
                  cell(QStringLiteral("vragen"))};
    head.shading = QColor(0xC0, 0xC0, 0xC0);
    head.bold = true;
    head.heading = true;
    table.rows.push_back(head);

    // Rows 0 to 3 are the heading rows. Starting after them also means that row p - 1, which the
    // test for a new reference needs, exists.
    for (size_t p = 4; p < model.rows.size(); ++p) {
        const QuestionPrintRow& row = model.rows[p];
        DocxTableRow out;
        if (row.kind == Kind::Title) {
            DocxCell title = cell(row.number);
            title.span = 3;
            out.cells = {title};
            out.shading = QColor(0, 0xFF, 0);
            table.rows.push_back(out);
            continue;
        }
        DocxCell question;
        // A question that cannot be read as RTF goes in as one plain paragraph; the others keep
        // their formatting.
        QTextDocument rich;
        if (platform::readRtf(row.question, rich))
            question.paragraphs = docxParagraphs(rich);
        else
            question.paragraphs.push_back(docxParagraph(row.question));
        DocxCell reference = cell(row.reference);
        // A run of several rows starts a vertical merge in its first cell and continues it in the
        // next ones; a run of one stays unmarked. Runs 1, 1, 2 give Start, Continue and no mark.
        const bool first = model.rows[p - 1].kind != Kind::Question ||
                           model.rows[p - 1].referenceRun != row.referenceRun;
        if (!first)
            reference.vmerge = DocxCell::VMerge::Continue;
        else if (runLength(model, p) > 1)
            reference.vmerge = DocxCell::VMerge::Start;
        out.cells = {cell(row.number), reference, question};
        table.rows.push_back(out);
    }
    document.addTable(table);
    document.setPageNumberHeader(QStringLiteral("blz."));
    return document;
}

QString writeQuestionDocx(const QuestionPrintModel& model, const QuestionHeading& heading,
                          const QString& path) {
    platform::DocxDocument document = questionDocx(model, heading);
    return document.save(path) ? QString() : document.errorString();
}

// Fills the sheet from the top: three heading lines, an empty row, the column heads on row 4, then
// the model from its spacer on. Row heights are gathered while writing and set at the end, because
// a long reference can still raise the last of its rows.
QString writeQuestionXlsx(const QuestionPrintModel& model, const QuestionHeading& heading,
                          const QString& path) {
    using namespace platform;
    XlsxWorkbook book(path);
    XlsxSheet sheet = book.addSheet(QStringLiteral("vragenlijst"));
    // Rows are made as high as their wrapped texts: a spreadsheet keeps a row
    // at one line and cuts the rest off.
    constexpr double lineHeight = 15; // points, the workbook's default font
    // Pixels divided by 7 give the characters that wrappedLines counts in: 140 pixels hold 20. The
    // columns below get the same values, so the computed wrapping follows the real widths.
    const double widths[3] = {model.widths[0] / 7.0, model.widths[1] / 7.0, model.widths[2] / 7.0};
    const double allWidth = widths[0] + widths[1] + widths[2];
    std::map<int, double> heights;
    const auto fit = [&](int row, const QString& text, double width) {
        // A row not yet in the map starts at 0, and the tallest text decides, in whatever order
        // the cells of a row are measured.
        double& height = heights[row];
        height = std::max(height, wrappedLines(text, width) * lineHeight);
    };
    XlsxFormat cellFormat;
    cellFormat.align = XlsxAlign::Left;
    cellFormat.valign = XlsxVAlign::Top;
    cellFormat.wrap = true;
    for (int c = 0; c < 3; ++c)
        sheet.setColumns(c, c, model.widths[c] / 7.0, cellFormat);

    const QString headingLines[3] = {QStringLiteral("project: ") + heading.projectName,
                                     QStringLiteral("vragenlijst van ") + heading.company,
                                     QStringLiteral("datum: ") + heading.date};
    for (int h = 0; h < 3; ++h) {
        sheet.mergeRange(h, 0, h, 2, headingLines[h], cellFormat);
        fit(h, headingLines[h], allWidth);
    }
    sheet.mergeRange(3, 0, 3, 2, QString(), cellFormat);
    XlsxFormat headFormat = cellFormat;
    headFormat.bold = true;
    headFormat.fill = QColor(0xC0, 0xC0, 0xC0);
    sheet.writeString(4, 0, QStringLiteral("no"), headFormat);
    sheet.writeString(4, 1, QStringLiteral("referentie"), headFormat);
    sheet.writeString(4, 2, QStringLiteral("vragen"), headFormat);

    // Worksheet rows from 0: the spacer of the model lands on row 5 (the
    // sixth), so the first title stands on the seventh.
    struct Reference {
        int row;
        int rows;
        QString text;
    };
    std::vector<Reference> references;
    int r = 5;
    // The spacer is neither a title nor a question and only moves r on.
    for (size_t p = 3; p < model.rows.size(); ++p) {
        const QuestionPrintRow& row = model.rows[p];
        if (row.kind == Kind::Title) {
            // A title without text takes no worksheet row, so its questions move up. The continue
            // skips the step at the end of the loop, since a written title has already moved r.
            if (!row.number.isEmpty()) {
                sheet.mergeRange(r, 0, r, 2, row.number, cellFormat);
                fit(r, row.number, allWidth);
                ++r;
            }
            continue;
        }
        if (row.kind == Kind::Question) {
            bool whole = false;
            // "12" is stored as the number 12 and "3a" as text; an empty number leaves the cell
            // unwritten.
            const int number = row.number.toInt(&whole);
            if (whole)
                sheet.writeNumber(r, 0, number, cellFormat);
            else if (!row.number.isEmpty())
                sheet.writeString(r, 0, row.number, cellFormat);
            const bool first = model.rows[p - 1].kind != Kind::Question ||
                               model.rows[p - 1].referenceRun != row.referenceRun;
            // The merge is made at the first row and reaches over rows still to come: a run of 3
            // at row 7 covers rows 7 to 9. This holds because the questions of a run are
            // neighbours in the model and each takes exactly one worksheet row.
            const int length = runLength(model, p);
            if (first && length > 1)
                sheet.mergeRange(r, 1, r + length - 1, 1, row.reference, cellFormat);
            else if (first && !row.reference.isEmpty())
                sheet.writeString(r, 1, row.reference, cellFormat);
            if (first)
                references.push_back({r, length, row.reference});
            const QString question = plainText(row.question);
            sheet.writeString(r, 2, question, cellFormat);
            fit(r, question, widths[2]);
            fit(r, row.number, widths[0]);
        }
        ++r;
    }
    // A reference merged over its questions' rows gets the room it needs in
    // its last row.
    for (const Reference& reference : references) {
        double over = 0;
        for (int i = 0; i < reference.rows; ++i)
            over += std::max(heights[reference.row + i], lineHeight);
        const double needed = wrappedLines(reference.text, widths[1]) * lineHeight;
        // The last row gets what is missing. A reference of four lines needs 60 points; over two
        // rows of 15 it has 30, so the last row becomes 15 + 60 - 30 = 45.
        if (needed > over) {
            double& last = heights[reference.row + reference.rows - 1];
            last = std::max(last, lineHeight) + needed - over;
        }
    }
    for (const auto& [row, height] : heights)
        if (height > 0)
            sheet.setRowHeight(row, height);
    // On paper the wide question column stays beside its numbers: landscape,
    // every column on one page across, the heading row on every page.
    sheet.printLandscapeA4(1);
    sheet.repeatRows(4, 4);
    return book.close() ? QString() : book.errorString();
}

// Takes over every row of the model, its heading rows included, so no separate heading is needed.
// The model's row heights are minimums here.
platform::PrintTable questionPrintTable(const QuestionPrintModel& model) {
    using namespace platform;
    PrintTable table;
    table.widths = {model.widths[0], model.widths[1], model.widths[2]};
    for (size_t p = 0; p < model.rows.size(); ++p) {
        const QuestionPrintRow& row = model.rows[p];
        PrintRow out;
        out.minHeight = row.height;
        switch (row.kind) {
        case Kind::Company:
            out.cells = {{row.number, false, 3, Qt::AlignHCenter}};
            // The side lines of the four heading rows and the top line of this first one make a
            // frame around the heading.
            out.lines = PrintRow::Lines::Sides;
            out.topLine = true;
            break;
        case Kind::Subject:
        case Kind::Date:
        case Kind::Spacer:
            out.cells = {{row.number, false, 3, Qt::AlignLeft}};
            out.lines = PrintRow::Lines::Sides;
            break;
        case Kind::Title:
            out.cells = {{row.number, false, 3, Qt::AlignLeft}};
            out.fill = QColor(0, 0xFF, 0);
            break;
        case Kind::Question:
            // The reference stands in each question's own row, without merging. isRtf tells the
            // printing which questions are rich text.
            out.cells = {{row.number, false, 1, Qt::AlignLeft},
                         {row.reference, false, 1, Qt::AlignLeft},
                         {row.question, platform::isRtf(row.question), 1, Qt::AlignLeft}};
            break;
        }
        table.rows.push_back(out);
    }
    return table;
}

// Prints into a part file in the target's own folder and renames it afterwards, so that a failed
// print leaves an earlier file at the path untouched.
QString writeQuestionPdf(const QuestionPrintModel& model, const QString& path) {
    const QString failure = QStringLiteral("het bestand %1 kan niet geschreven worden").arg(path);
    const QFileInfo info(path);
    const QString partPath = info.dir().filePath(QStringLiteral(".%1.part").arg(info.fileName()));
    {
        // The block ends the writer's life before the checks and the rename below, so that the
        // file is finished and closed by then.
        QPdfWriter writer(partPath);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("vragenlijst"));
        if (platform::printTable(questionPrintTable(model), writer) == 0) {
            QFile::remove(partPath);
            return failure;
        }
    }
    // A missing or empty file counts as a failure even when the printing reported none.
    if (!QFileInfo(partPath).isFile() || QFileInfo(partPath).size() == 0) {
        QFile::remove(partPath);
        return failure;
    }
    // QFile::rename does not replace an existing file, so the earlier one has to go first.
    QFile::remove(path);
    if (!QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        return failure;
    }
    return {};
}

} // namespace tender
