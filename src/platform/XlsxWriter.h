#pragma once

#include <QColor>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform {

enum class XlsxAlign { Default, Left, Center, Right };
enum class XlsxVAlign { Default, Top, Center, Bottom };
enum class XlsxBorder { None, Thin, Medium, Thick, Double };

// How a cell looks. Number formats are written the Dutch way ("#.##0,00":
// "." groups thousands, "," before the decimals); the file gets the
// spreadsheet's own form.
struct XlsxFormat {
    bool bold = false;
    QString numberFormat;
    XlsxAlign align = XlsxAlign::Default;
    XlsxVAlign valign = XlsxVAlign::Default;
    bool wrap = false;
    QColor fill; // invalid: none
    XlsxBorder top = XlsxBorder::None;
    XlsxBorder bottom = XlsxBorder::None;
    // Whether a protected sheet refuses changes to the cell (as by default).
    bool locked = true;
    friend bool operator==(const XlsxFormat&, const XlsxFormat&) = default;
};

// A number format in the file's form: the Dutch separators trade places
// ("#.##0,00" becomes "#,##0.00"); quoted text and escaped characters stay.
QString xlsxNumberFormat(const QString& dutch);
// The name of a cell, rows and columns counted from 0: (12, 6) is "G13".
QString xlsxCellName(int row, int col);
// A text as a cell stores it: characters XML cannot carry (control
// characters, NUL included, and lone surrogates) as "_xHHHH_", and a literal
// "_xHHHH" as "_x005F_xHHHH", so that every reader that decodes the escapes
// gets the text back as it was.
QByteArray xlsxCellText(const QString& text);

class XlsxWorkbook;

// A worksheet of a workbook being written; rows and columns count from 0.
// Failures are kept in the workbook and reported by close().
class XlsxSheet {
public:
    void writeString(int row, int col, const QString& text, const XlsxFormat& format = {});
    void writeNumber(int row, int col, double value, const XlsxFormat& format = {});
    // One cell over the range, showing the text.
    void mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                    const XlsxFormat& format = {});
    // A formula in the spreadsheet's own syntax, "=SUM(G6:G12)".
    void writeFormula(int row, int col, const QString& formula, const XlsxFormat& format = {});
    // A cell without a value that carries a format (an unlocked input cell).
    void writeBlank(int row, int col, const XlsxFormat& format);
    // Width in characters, as the spreadsheet counts them; 0 hides.
    void setColumns(int firstCol, int lastCol, double width, const XlsxFormat& format = {},
                    bool hidden = false);
    // Height in points; a spreadsheet does not grow a row for wrapped text
    // by itself.
    void setRowHeight(int row, double points);
    void hideZeros();
    // Printing: landscape on A4, `pagesWide` pages across and as many down
    // as the rows take.
    void printLandscapeA4(int pagesWide);
    // Rows repeated at the top of every printed page.
    void repeatRows(int firstRow, int lastRow);
    // Rows above `row` and columns left of `col` stay in view while scrolling.
    void freezePanes(int row, int col);
    // Protects the sheet, its drawing objects and scenarios; cells written
    // with an unlocked format stay open to input.
    void protect(const QString& password);
    void selectCell(int row, int col);

private:
    friend class XlsxWorkbook;
    XlsxSheet(XlsxWorkbook& book, lxw_worksheet* sheet) : book_(&book), sheet_(sheet) {}

    XlsxWorkbook* book_;
    lxw_worksheet* sheet_;
};

// A workbook written with libxlsxwriter. Nothing reaches the disk until
// close(), which writes the whole file beside the target and then puts it in
// place, so that a failure never leaves half a workbook under the name.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString& path);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Null sheet operations follow when the workbook could not be started.
    XlsxSheet addSheet(const QString& name);
    // Writes the file; false, with errorString(), when anything failed.
    bool close();
    QString errorString() const { return error_; }

private:
    friend class XlsxSheet;
    lxw_format* format(const XlsxFormat& format);
    void fail(int error, const char* what);

    QString path_;
    QString partPath_;
    lxw_workbook* book_ = nullptr;
    std::vector<std::pair<XlsxFormat, lxw_format*>> formats_;
    QString error_;
    bool closed_ = false;
};

} // namespace platform
