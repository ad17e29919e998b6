/*
 * Carries lines and amounts from the estimate grid into the comparison sheet. Which amount columns
 * count is held as images in the estimate's header row, and selectedSum reads it there for each
 * amount. New lines are made by insertLine, which copies code, description, quantity and unit,
 * while ensureEstimateGroup finds or makes the column group that receives the amount. dropLine and
 * takeAmounts write only into lines the sheet already has. Texts for the user go back as results
 * or through the callbacks of dropLine.
 */
#include "comparison/estimate/EstimatePanel.h"

#include "comparison/estimate/EstimateImport.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "platform/Numbers.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace comparison {

using namespace estimate;
using platform::StringGrid;

namespace {

constexpr int kSelectedImage = 0;

// The largest amount the sheet holds, as its totals: no building project
// comes near, and below 2^53 every whole number stays exact in a double.
constexpr double kLargest = 9.0e15;

// A cell's amount, or nothing when it is no number or none the sheet can
// hold: such a value is unreadable, not an amount to cut or wrap.
std::optional<double> cellAmount(QString text) {
    text.remove(u'.');
    const std::optional<double> v = platform::parseNumber(text);
    // NaN compares false with everything, so the size test alone would let it through; isfinite
    // has to catch it.
    if (!v || !std::isfinite(*v) || std::abs(*v) > kLargest)
        return std::nullopt;
    return v;
}

// Quantities go to the sheet without grouping dots: "1.234,00" becomes "1234,00".
QString trimmedNoDots(const QString& text) {
    QString t = text.trimmed();
    t.remove(u'.');
    return t;
}

// The key by which a sheet line finds its estimate row: description and
// unit without regard to case, the quantity as a number where it is one.
QString matchKey(const QString& description, const QString& quantity, const QString& unit) {
    const QString q = quantity.trimmed();
    QString qKey;
    // The letter keeps a quantity that is a number apart from one that is text. Equal numbers are
    // written alike, so "2,50" and "2,5" both give "n2.5".
    if (const std::optional<double> v = platform::parseNumberLenient(q))
        qKey = QStringLiteral("n") + QString::number(*v, 'g', 15);
    else
        qKey = QStringLiteral("t") + q.toCaseFolded();
    // The separator character keeps the fields apart; without it, different lines whose texts run
    // together the same way could share a key.
    return description.trimmed().toCaseFolded() + QChar(0x1f) + qKey + QChar(0x1f) +
           unit.trimmed().toCaseFolded();
}

} // namespace

// Keeps the rule that the total is not selected together with its parts. Otherwise selectedSum
// would count twice: labour 100 and total 100 would give 200.
void EstimatePanel::toggleAmountColumn(StringGrid& estimate, int col) {
    if (col < ColLabour || col > ColTotal)
        return;
    if (col == ColTotal) {
        for (int c = ColLabour; c < ColTotal; ++c)
            estimate.removeImage(c, 0);
    } else {
        estimate.removeImage(ColTotal, 0);
    }
    if (isSelected(estimate, col))
        estimate.removeImage(col, 0);
    else
        estimate.setImage(col, 0, kSelectedImage, Qt::AlignRight | Qt::AlignVCenter);
}

// The selection is read from the header image itself and has no copy in this class, so changing an
// image in row 0 changes which amounts are taken.
bool EstimatePanel::isSelected(const StringGrid& estimate, int col) {
    return estimate.image(col, 0) == kSelectedImage;
}

bool EstimatePanel::anySelected(const StringGrid& estimate) {
    for (int c = ColLabour; c <= ColTotal; ++c)
        if (isSelected(estimate, c))
            return true;
    return false;
}

QString EstimatePanel::partsTag(const StringGrid& estimate) {
    if (isSelected(estimate, ColTotal))
        return QStringLiteral("TO");
    // In the order of columns 5 to 8, as the index is the column less ColLabour. Labour and
    // equipment selected give "ArMe".
    const char* tags[] = {"Ar", "Ma", "Me", "Oa"};
    QString result;
    for (int c = ColLabour; c < ColTotal; ++c)
        if (isSelected(estimate, c))
            result += QLatin1String(tags[c - ColLabour]);
    return result;
}

// An unreadable cell counts 0 while the others still count. With labour "1.234,50" and material
// ",50" selected, the sum is 1235.
double EstimatePanel::selectedSum(const StringGrid& estimate, int row) {
    double sum = 0;
    for (int c = ColLabour; c <= ColTotal; ++c)
        if (isSelected(estimate, c))
            sum += cellAmount(estimate.cell(c, row)).value_or(0.0);
    // Parts that each fit may still add up beyond what the sheet holds.
    return std::abs(sum) > kLargest ? 0.0 : sum;
}

// Rounds the sum once, not each part: two cells of ",50" give 1, where rounding each of them would
// give 0. A single "1.234,50" gives 1234, and "1.235,50" gives 1236.
qlonglong EstimatePanel::amount(const StringGrid& estimate, int row) {
    // selectedSum stays within the sheet's range, so the whole number fits.
    return static_cast<qlonglong>(platform::roundHalfEven(selectedSum(estimate, row)));
}

bool EstimatePanel::isRefused(const QString& controlCode) {
    return controlCode == QLatin1String(".") || controlCode == QLatin1String(",") ||
           controlCode == QLatin1String("-") || controlCode == QLatin1String("\"");
}

int EstimatePanel::estimateGroup(const ComparisonSheet& sheet) {
    const StringGrid& g = sheet.werkgrid;
    // A group begins where the kind row holds "1", so the name alone is not enough here.
    // estimateColumnByName leaves that test out and starts at column 1.
    for (int c = sheet::FirstQuoteCol; c < g.colCount(); ++c)
        if (g.cell(c, sheet::RowKind) == QLatin1String("1") &&
            g.cell(c, sheet::RowName) == sheet::Estimate)
            return c;
    return -1;
}

int EstimatePanel::estimateColumnByName(const ComparisonSheet& sheet) {
    const StringGrid& g = sheet.werkgrid;
    for (int c = 1; c < g.colCount(); ++c)
        if (g.cell(c, sheet::RowName) == sheet::Estimate)
            return c;
    return -1;
}

// `message` is set only when the column is made, so a text still empty tells the caller that the
// column was there already. It may be null.
int EstimatePanel::ensureEstimateGroup(bool byName, QString* message) {
    const int k = byName ? estimateColumnByName(sheet_) : estimateGroup(sheet_);
    if (k >= 0)
        return k;
    if (message)
        *message = kMakingColumn;
    sheet_.offerte_toevoegen(sheet::Estimate);
    return sheet::FirstQuoteCol;
}

// The sheet's insertLine gives an empty text on success and its reason on refusal; after a refusal
// no cell is written.
int EstimatePanel::insertLine(int estimateRow, int sheetRow) {
    if (!sheet_.insertLine(sheetRow).isEmpty())
        return -1;
    StringGrid& w = sheet_.werkgrid;
    w.setCell(sheet::ColCode, sheetRow, estimate_.cell(ColCode, estimateRow).trimmed());
    w.setCell(sheet::ColDescription, sheetRow,
              estimate_.cell(ColDescription, estimateRow).trimmed());
    w.setCell(sheet::ColQuantity, sheetRow,
              trimmedNoDots(estimate_.cell(ColQuantity, estimateRow)));
    w.setCell(sheet::ColUnit, sheetRow, estimate_.cell(ColUnit, estimateRow).trimmed());
    return sheetRow;
}

EstimatePanel::Taken EstimatePanel::takeLine(int estimateRow, int sheetRow) {
    Taken result;
    if (estimateRow < 1 || estimateRow >= estimate_.rowCount() ||
        isRefused(estimate_.cell(ColControl, estimateRow)))
        return result;
    // The line goes in before the estimate column is looked up, so a refused line does not leave a
    // newly made column behind.
    result.sheetRow = insertLine(estimateRow, sheetRow);
    if (result.sheetRow < 0) {
        result.message = sheet_.insertLine(sheetRow); // refused again: the reason
        return result;
    }
    result.taken = true;
    if (anySelected(estimate_)) {
        const int k = ensureEstimateGroup(false, &result.message);
        // The marks record which parts make up the amount. Unlike a double-click, this path also
        // writes an amount of 0 or less.
        sheet_.werkgrid.setCell(sheet::ColEstimateMarks, sheetRow, partsTag(estimate_));
        sheet_.werkgrid.setCell(k + sheet::LineTotal, sheetRow,
                                totals::amountText(amount(estimate_, estimateRow)));
    }
    return result;
}

EstimatePanel::Taken EstimatePanel::takeLineByDoubleClick(int estimateRow, int sheetRow) {
    Taken result;
    if (estimateRow < 1 || estimateRow >= estimate_.rowCount())
        return result;
    const QString code = estimate_.cell(ColControl, estimateRow);
    if (isRefused(code)) {
        result.message = QStringLiteral("regels met stuurkode ") + code +
                         QStringLiteral(" kunnen niet naar het offertevergelijkingsformulier "
                                        "weggeschreven worden");
        return result;
    }
    result.sheetRow = insertLine(estimateRow, sheetRow);
    if (result.sheetRow < 0) {
        result.message = sheet_.insertLine(sheetRow); // refused again: the reason
        return result;
    }
    result.taken = true;
    const qlonglong a = amount(estimate_, estimateRow);
    // An amount that rounds to 0 neither makes the estimate column nor fills a cell: ",50" goes to
    // the even 0, and the line stands without an amount.
    if (a > 0) {
        const int k = ensureEstimateGroup(true, &result.message);
        sheet_.werkgrid.setCell(k + sheet::LineTotal, sheetRow, QString::number(a));
    }
    return result;
}

bool EstimatePanel::dropLine(int estimateRow, int sheetRow,
                             const std::function<void(const QString&)>& inform,
                             const std::function<bool(const QString&)>& ask) {
    StringGrid& w = sheet_.werkgrid;
    if (estimateRow < 1 || estimateRow >= estimate_.rowCount() || sheetRow < sheet::FirstLineRow ||
        sheetRow >= w.rowCount())
        return false;
    const QString code = estimate_.cell(ColControl, estimateRow);
    QString refusal;
    // Only the first reason that applies is told. The column selection is checked ahead of the
    // sum, since without a selection the sum is 0 and the message about an empty amount would
    // mislead.
    if (sheet_.isSubtotalRow(sheetRow))
        refusal = QStringLiteral("u kunt geen bedrag in een subtotaal regel invoeren");
    else if (!anySelected(estimate_))
        refusal = QStringLiteral("U dient een of meerdere kolommen met prijzen in de begroting te "
                                 "selecteren om een bedrag te kunnen importeren");
    else if (isRefused(code))
        refusal = QStringLiteral("bedragen van een regel met stuurcode \"") + code +
                  QStringLiteral("\" kunnen niet ingevoerd worden");
    else if (selectedSum(estimate_, estimateRow) == 0)
        refusal = QStringLiteral("een leeg bedrag kan niet ingevoerd worden");
    if (!refusal.isEmpty()) {
        inform(refusal);
        return false;
    }
    QString message;
    // Made before the questions below, so the column stays even when ask then stops the drop: a
    // result of false does not mean that the sheet is unchanged.
    const int k = ensureEstimateGroup(true, &message);
    if (!message.isEmpty())
        inform(message);
    const struct {
        int sheetCol, estimateCol;
        const char* question;
    } checks[] = {
        {sheet::ColDescription, ColDescription,
         "de omschrijvingen komen niet overeen, moet de prijs toch ingevoerd worden?"},
        {sheet::ColQuantity, ColQuantity,
         "de hoeveelheden komen niet overeen, moet de prijs toch ingevoerd worden?"},
        {sheet::ColUnit, ColUnit,
         "de eenheden komen niet overeen, moet de prijs toch ingevoerd worden?"},
    };
    // Asks once for each field that differs, so up to three times, and the first no ends the drop
    // without writing the amount.
    for (const auto& check : checks)
        if (w.cell(check.sheetCol, sheetRow).trimmed() !=
                estimate_.cell(check.estimateCol, estimateRow).trimmed() &&
            !ask(QString::fromUtf8(check.question)))
            return false;
    w.setCell(k + sheet::LineTotal, sheetRow, totals::amountText(amount(estimate_, estimateRow)));
    return true;
}

int EstimatePanel::matchingRow(int sheetRow) const {
    const StringGrid& w = sheet_.werkgrid;
    if (sheetRow < 0 || sheetRow >= w.rowCount())
        return -1;
    for (int r = 1; r < estimate_.rowCount(); ++r)
        if (estimate_.cell(ColCode, r).trimmed() == w.cell(sheet::ColCode, sheetRow).trimmed() &&
            estimate_.cell(ColDescription, r).trimmed() ==
                w.cell(sheet::ColDescription, sheetRow).trimmed() &&
            estimate_.cell(ColQuantity, r).trimmed() ==
                w.cell(sheet::ColQuantity, sheetRow).trimmed() &&
            estimate_.cell(ColUnit, r).trimmed() == w.cell(sheet::ColUnit, sheetRow).trimmed())
            return r;
    return -1;
}

std::pair<int, int> EstimatePanel::blockOf(const StringGrid& estimate, int row,
                                           const platform::CellRect& selection) {
    const int last = estimate.rowCount() - 1;
    // A right click outside the selection takes the clicked row's own block instead. The clamping
    // keeps the header row out.
    if (selection.rows > 1 && selection.contains(selection.col, row))
        return {std::max(1, selection.row), std::min(last, selection.lastRow())};
    const QString sign = estimate.cell(ColControl, row);
    QStringList stops;
    if (sign == QLatin1String("*"))
        stops = {QStringLiteral("*")};
    else if (sign == QLatin1String("#"))
        stops = {QStringLiteral("#"), QStringLiteral("*")};
    else if (sign == QLatin1String("+"))
        stops = {QStringLiteral("+"), QStringLiteral("*")};
    else
        return {row, row};
    // The block ends just above the next stop sign: in a grid whose last row is 20, a "#" in row 3
    // and the next "*" in row 7 give rows 3 to 6.
    for (int r = row + 1; r < last; ++r)
        if (stops.contains(estimate.cell(ColControl, r)))
            return {row, r - 1};
    return {row, std::max(row, last)};
}

EstimatePanel::BlockTaken EstimatePanel::takeBlock(int firstRow, int lastRow, int sheetRow) {
    BlockTaken result;
    const bool withAmounts = anySelected(estimate_);
    int k = -1;
    if (withAmounts)
        k = ensureEstimateGroup(true, &result.columnMessage);
    QStringList refused;
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, estimate_.rowCount() - 1);
    // A refused row uses up no sheet row, so the taken lines stay adjacent and in order. From
    // sheet row 5, three estimate rows with the second refused fill rows 5 and 6; `lines` is then
    // 2 and nextSheetRow 7.
    for (int r = firstRow; r <= lastRow; ++r) {
        const QString code = estimate_.cell(ColControl, r);
        if (isRefused(code)) {
            if (!refused.contains(code))
                refused.append(code);
            continue;
        }
        // When the sheet refuses a line the block stops here; lines taken earlier stay and are
        // counted.
        if (insertLine(r, sheetRow) < 0)
            break;
        const qlonglong a = amount(estimate_, r);
        if (withAmounts && a > 0)
            sheet_.werkgrid.setCell(k + sheet::LineTotal, sheetRow, QString::number(a));
        ++sheetRow;
        ++result.lines;
    }
    result.nextSheetRow = sheetRow;
    result.refusedMessage = refusedCodesMessage(refused);
    return result;
}

// The last code is split off to follow "en": the codes ".", "," and "-" are listed as ".","," en
// "-".
QString EstimatePanel::refusedCodesMessage(const QStringList& codes) {
    QStringList quoted;
    for (const QString& c : codes)
        quoted.append(u'"' + c + u'"');
    if (quoted.isEmpty())
        return {};
    if (quoted.size() == 1)
        return QStringLiteral("regel met de stuurcode ") + quoted[0] +
               QStringLiteral(" is niet weggeschreven");
    const QString last = quoted.takeLast();
    return QStringLiteral("regels met de stuurcodes ") + quoted.join(u',') +
           QStringLiteral(" en ") + last + QStringLiteral(" zijn niet weggeschreven");
}

QString EstimatePanel::takeAmounts(bool fileOpen) {
    if (!fileOpen)
        return kNoEstimate;
    int k = estimateColumnByName(sheet_);
    // Made without a message and before the selection is checked, so the column can be new even
    // when a refusal is returned.
    if (k < 0) {
        sheet_.offerte_toevoegen(sheet::Estimate);
        k = sheet::FirstQuoteCol;
    }
    if (!anySelected(estimate_))
        return kNoAmountColumn;
    QHash<QString, int> rows;
    rows.reserve(estimate_.rowCount());
    // Going upward lets the topmost of equal rows win, because insert replaces the value under an
    // equal key: with rows 3 and 8 alike, 3 remains.
    for (int r = estimate_.rowCount() - 1; r >= 1; --r) {
        estimate_.setCell(ColDescription, r, estimate_.cell(ColDescription, r).trimmed());
        rows.insert(matchKey(estimate_.cell(ColDescription, r), estimate_.cell(ColQuantity, r),
                             estimate_.cell(ColUnit, r)),
                    r);
    }
    StringGrid& w = sheet_.werkgrid;
    for (int r = sheet::FirstLineRow; r < w.rowCount(); ++r) {
        if (w.cell(sheet::ColDescription, r).trimmed().isEmpty() || sheet_.isSubtotalRow(r))
            continue;
        const int e = rows.value(matchKey(w.cell(sheet::ColDescription, r),
                                          w.cell(sheet::ColQuantity, r), w.cell(sheet::ColUnit, r)),
                                 -1);
        // The "?" also replaces an amount written earlier, so no old price stays on a line that
        // has lost its match.
        w.setCell(k + sheet::LineTotal, r,
                  e < 0 ? QStringLiteral("?") : totals::amountText(amount(estimate_, e)));
    }
    return {};
}

// `field` ends as the last filled index, so it is meaningful only when the result is empty; with
// nothing filled in it is left untouched.
QString EstimatePanel::checkCriteria(const std::array<QString, 4>& criteria, int& field) {
    int filled = 0;
    for (int i = 0; i < 4; ++i)
        if (!criteria[size_t(i)].trimmed().isEmpty()) {
            ++filled;
            field = i;
        }
    if (filled == 0)
        return QStringLiteral("U dient eerst zoekcriteria op te geven");
    if (filled > 1)
        return QStringLiteral("U kunt maar in een veld een zoekcriterium invoeren");
    return {};
}

int EstimatePanel::findRow(const StringGrid& estimate, const std::array<QString, 4>& criteria,
                           int fromRow) {
    // One matching criterion is enough. Blank ones must be skipped, since every text contains the
    // empty text and each row would match.
    for (int r = std::max(fromRow, 1); r < estimate.rowCount(); ++r)
        for (size_t i = 0; i < 4; ++i)
            if (!criteria[i].trimmed().isEmpty() &&
                estimate.cell(kSearchCols[i], r).toUpper().contains(criteria[i].toUpper()))
                return r;
    return -1;
}

} // namespace comparison
