/*
 * Builds a workbook with libxlsxwriter in a part file beside the target and moves it into place
 * once saving succeeds. Sheet calls convert Qt values to what the library takes, fetch a shared
 * cell format from the workbook and hand the library's result code back to it. The workbook keeps
 * the first error, and closing it discards the part file if there was one. Sheet handles point
 * into the library's workbook, so they are to be used before close(), which frees it.
 */
#include "platform/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

#include <algorithm>

namespace platform {

// Swaps the Dutch separators for the ones the file format stores: "#.##0,00" becomes "#,##0.00".
// Quoted text and a character after a backslash are literals and pass unchanged.
QString xlsxNumberFormat(const QString& dutch) {
    QString result;
    result.reserve(dutch.size());
    bool quoted = false;
    for (qsizetype i = 0; i < dutch.size(); ++i) {
        const QChar c = dutch.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\' && i + 1 < dutch.size()) {
            // Both characters are copied here, so an escaped quote does not toggle the quoted
            // state. A backslash at the very end has no partner and is copied as an ordinary
            // character.
            result += c;
            result += dutch.at(++i);
            continue;
        } else if (!quoted && c == u'.') {
            result += u',';
            continue;
        } else if (!quoted && c == u',') {
            result += u'.';
            continue;
        }
        result += c;
    }
    return result;
}

// Row and column count from 0. The letters are base 26 without a zero digit, hence the n - 1 in
// both steps: column 27 starts at n = 28, gives "B", then n = 1 gives "A", so row 0 yields "AB1".
QString xlsxCellName(int row, int col) {
    QString letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row + 1);
}

// Writes what XML cannot carry as "_xHHHH_", so U+0001 becomes "_x0001_". Text that already looks
// like such an escape gets its underscore escaped, or it would be read back as a character:
// "_x0041_" becomes "_x005F_x0041_".
QByteArray xlsxCellText(const QString& text) {
    // "_x0000" before a character that is escaped in turn ends in the "_"
    // of that escape: every "_x" with four hex digits is escaped, whatever
    // follows it.
    static const QRegularExpression literal(QStringLiteral("_x[0-9A-Fa-f]{4}"));
    // A quick test for the common case. It is stricter than the loop below: an underscore or a
    // surrogate only sends the text there, where it may still pass unchanged.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') && c != u'_' && !c.isSurrogate() &&
               c.unicode() < 0xFFFE;
    });
    if (plain)
        return text.toUtf8();
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // Half a surrogate pair has no UTF-8 form and would be replaced in the conversion;
        // escaped, its code survives. Complete pairs pass through, each half seeing the other.
        const bool lone =
            (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate())) ||
            (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()));
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF || lone) {
            escaped += QLatin1String("_x") +
                       QString::number(u, 16).toUpper().rightJustified(4, u'0') + u'_';
            continue;
        }
        // The match is anchored at i. Without that the search would run ahead, and the first
        // underscore in "a_b_x0041" would be escaped because of the second.
        if (c == u'_' && literal
                             .match(text, i, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption)
                             .hasMatch())
            escaped += QLatin1String("_x005F");
        escaped += c;
    }
    return escaped.toUtf8();
}

namespace {

uint8_t borderStyle(XlsxBorder border) {
    switch (border) {
    case XlsxBorder::None:
        return LXW_BORDER_NONE;
    case XlsxBorder::Thin:
        return LXW_BORDER_THIN;
    case XlsxBorder::Medium:
        return LXW_BORDER_MEDIUM;
    case XlsxBorder::Thick:
        return LXW_BORDER_THICK;
    case XlsxBorder::Double:
        return LXW_BORDER_DOUBLE;
    }
    return LXW_BORDER_NONE;
}

lxw_color_t rgb(const QColor& color) {
    // QColor puts the alpha in the top byte; the library takes only 0xRRGGBB.
    return static_cast<lxw_color_t>(color.rgb() & 0xFFFFFF);
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path) : path_(path) {
    const QFileInfo info(path);
    // "prijs.xlsx" is built as ".prijs.xlsx.part" in the same directory, so the final rename stays
    // within one file system.
    partPath_ = info.dir().filePath(QStringLiteral(".%1.part").arg(info.fileName()));
    book_ = workbook_new(QFile::encodeName(partPath_).constData());
    if (!book_)
        error_ = QStringLiteral("het bestand %1 kan niet aangemaakt worden").arg(path);
}

XlsxWorkbook::~XlsxWorkbook() {
    // A workbook that was never closed explicitly is still saved here, but nobody sees the result.
    // Callers that need to know call close() themselves.
    if (!closed_)
        close();
}

void XlsxWorkbook::fail(int error, const char* what) {
    // Only the first failure is kept, since later ones may merely follow from it.
    if (error == LXW_NO_ERROR || !error_.isEmpty())
        return;
    error_ = QString::fromLatin1(what) + QStringLiteral(": ") +
             QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)));
}

XlsxSheet XlsxWorkbook::addSheet(const QString& name) {
    lxw_worksheet* sheet =
        book_ ? workbook_add_worksheet(book_, name.toUtf8().constData()) : nullptr;
    if (book_ && !sheet && error_.isEmpty())
        error_ = QStringLiteral("het werkblad %1 kan niet aangemaakt worden").arg(name);
    // On failure the sheet holds a null pointer and its methods do nothing; the error waits in the
    // workbook until close().
    return XlsxSheet(*this, sheet);
}

// Gives one library format for each distinct wanted format, found by comparing with those made
// before. Null means default formatting to the library. The formats belong to the workbook and are
// freed with it.
lxw_format* XlsxWorkbook::format(const XlsxFormat& wanted) {
    if (!book_ || wanted == XlsxFormat())
        return nullptr;
    for (const auto& [known, made] : formats_)
        if (known == wanted)
            return made;
    lxw_format* f = workbook_add_format(book_);
    if (!f)
        return nullptr;
    if (wanted.bold)
        format_set_bold(f);
    if (!wanted.numberFormat.isEmpty())
        format_set_num_format(f, xlsxNumberFormat(wanted.numberFormat).toUtf8().constData());
    switch (wanted.align) {
    case XlsxAlign::Default:
        break;
    case XlsxAlign::Left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case XlsxAlign::Center:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case XlsxAlign::Right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    }
    // The library keeps horizontal and vertical alignment apart, so this second call to
    // format_set_align leaves the first in force.
    switch (wanted.valign) {
    case XlsxVAlign::Default:
        break;
    case XlsxVAlign::Top:
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        break;
    case XlsxVAlign::Center:
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        break;
    case XlsxVAlign::Bottom:
        format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM);
        break;
    }
    if (wanted.wrap)
        format_set_text_wrap(f);
    // An invalid colour means no fill; its RGB value would read as black.
    if (wanted.fill.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(wanted.fill));
    }
    if (wanted.top != XlsxBorder::None)
        format_set_top(f, borderStyle(wanted.top));
    if (wanted.bottom != XlsxBorder::None)
        format_set_bottom(f, borderStyle(wanted.bottom));
    // Cells are locked by default, which takes effect only once the sheet is protected.
    if (!wanted.locked)
        format_set_unlocked(f);
    formats_.emplace_back(wanted, f);
    return f;
}

// Saves once; a repeated call only reports the earlier outcome.
bool XlsxWorkbook::close() {
    if (closed_)
        return error_.isEmpty();
    closed_ = true;
    if (!book_)
        return false;
    const lxw_error result = workbook_close(book_);
    // The library frees the workbook even when saving fails, so the pointer must not be used
    // again.
    book_ = nullptr;
    fail(result, "opslaan");
    // This includes errors from earlier cell or sheet calls: one failed write discards the new
    // file and leaves an existing target as it was.
    if (!error_.isEmpty()) {
        QFile::remove(partPath_);
        return false;
    }
    // QFile::rename does not overwrite, so the old target has to go first, and only after the new
    // file was saved in full.
    QFile::remove(path_);
    if (!QFile::rename(partPath_, path_)) {
        QFile::remove(partPath_);
        error_ = QStringLiteral("het bestand %1 kan niet geschreven worden").arg(path_);
        return false;
    }
    return true;
}

// --- sheet ----------------------------------------------------------------------

void XlsxSheet::writeString(int row, int col, const QString& text, const XlsxFormat& format) {
    if (!sheet_)
        return;
    // Callers keep row and column within the sheet's limits, counted from 0: the column is
    // narrowed to 16 bits before the library checks it.
    book_->fail(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(col), xlsxCellText(text).constData(),
                                       book_->format(format)),
                "tekst");
}

void XlsxSheet::mergeRange(int firstRow, int firstCol, int lastRow, int lastCol,
                           const QString& text, const XlsxFormat& format) {
    if (!sheet_)
        return;
    // Both corners are included. The library rejects a range of a single cell, and that error
    // would make close() discard the workbook.
    book_->fail(worksheet_merge_range(
                    sheet_, static_cast<lxw_row_t>(firstRow), static_cast<lxw_col_t>(firstCol),
                    static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastCol),
                    xlsxCellText(text).constData(), book_->format(format)),
                "samenvoegen");
}

void XlsxSheet::writeNumber(int row, int col, double value, const XlsxFormat& format) {
    if (!sheet_)
        return;
    book_->fail(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(col), value, book_->format(format)),
                "getal");
}

void XlsxSheet::writeFormula(int row, int col, const QString& formula, const XlsxFormat& format) {
    if (!sheet_)
        return;
    // The formula skips xlsxCellText and is stored as given, so it needs English function names
    // and comma separators. The library calculates nothing; a spreadsheet program fills in the
    // result when it recalculates.
    book_->fail(worksheet_write_formula(sheet_, static_cast<lxw_row_t>(row),
                                        static_cast<lxw_col_t>(col), formula.toUtf8().constData(),
                                        book_->format(format)),
                "formule");
}

void XlsxSheet::writeBlank(int row, int col, const XlsxFormat& format) {
    if (!sheet_)
        return;
    // A blank cell exists only to carry a format; with the default one the library writes nothing.
    book_->fail(worksheet_write_blank(sheet_, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(col), book_->format(format)),
                "cel");
}

void XlsxSheet::setColumns(int firstCol, int lastCol, double width, const XlsxFormat& format,
                           bool hidden) {
    if (!sheet_)
        return;
    // Zeroed, so that outline level and collapsing stay off.
    lxw_row_col_options options{};
    options.hidden = hidden ? 1 : 0;
    book_->fail(worksheet_set_column_opt(sheet_, static_cast<lxw_col_t>(firstCol),
                                         static_cast<lxw_col_t>(lastCol), width,
                                         book_->format(format), &options),
                "kolom");
}

void XlsxSheet::setRowHeight(int row, double points) {
    if (!sheet_)
        return;
    book_->fail(worksheet_set_row(sheet_, static_cast<lxw_row_t>(row), points, nullptr), "rij");
}

void XlsxSheet::hideZeros() {
    if (sheet_)
        worksheet_hide_zero(sheet_);
}

void XlsxSheet::printLandscapeA4(int pagesWide) {
    if (!sheet_)
        return;
    worksheet_set_landscape(sheet_);
    worksheet_set_paper(sheet_, 9); // A4
    // Zero for the height lets the print run to as many pages as the rows need.
    worksheet_fit_to_pages(sheet_, static_cast<uint16_t>(pagesWide), 0);
}

void XlsxSheet::repeatRows(int firstRow, int lastRow) {
    if (sheet_)
        book_->fail(worksheet_repeat_rows(sheet_, static_cast<lxw_row_t>(firstRow),
                                          static_cast<lxw_row_t>(lastRow)),
                    "koppen");
}

void XlsxSheet::freezePanes(int row, int col) {
    // Freezes what lies above the row and left of the column: (1, 0) keeps just the first row in
    // view.
    if (sheet_)
        worksheet_freeze_panes(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col));
}

void XlsxSheet::protect(const QString& password) {
    if (!sheet_)
        return;
    // No permissions granted: drawing objects and scenarios are protected
    // with the cells (the library's options name what stays allowed).
    lxw_protection options{};
    worksheet_protect(sheet_, password.toUtf8().constData(), &options);
}

void XlsxSheet::selectCell(int row, int col) {
    if (sheet_)
        worksheet_set_selection(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col));
}

} // namespace platform
