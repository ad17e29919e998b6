/*
 * Decides what may be done with the price in a cell of the comparison sheet, and writes prices
 * together with a record of where they came from. The refusal functions leave the sheet alone and
 * return a message, or an empty text for permission; the write functions do not repeat those
 * checks, so callers ask first. A quote group starts at column k and holds unit price, line total,
 * remarks, origin code and origin data at fixed offsets. The code says which command made the
 * price and the data keeps its input, so the two must change together. Writes end in a full
 * recalculation.
 */
#include "comparison/prices/PriceOrigins.h"

#include "comparison/sheet/ComparisonTotals.h"
#include "comparison/sheet/OriginData.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace comparison::origins {

using namespace comparison::sheet;

namespace {

const QString kNameless = QStringLiteral("er zijn geen onderannemerskolommen aanwezig");
// Starts with a line break because originRefusal puts it straight after its own sentence.
const QString kRemoveFirst = QStringLiteral("\n\rdeze dient U eerst te verwijderen");
const QString kNoData = QStringLiteral("deze regel bevat geen gegevens");
const QString kSelectQuote = QStringLiteral("U dient eerst een offertekolom te selecteren");
const QString kSelectSub = QStringLiteral("U dient eerst een onderaannemerskolom te selecteren");

// Lies just under 2^53, about 9.007e15, up to which a double holds whole numbers exactly. It is
// also far inside the range of qlonglong, so the cast in nearest is defined and a few such amounts
// can be added without overflow.
constexpr double kLargest = 9.0e15;

// Whole number, halves to the even neighbour; 0 for what is no amount.
qlonglong nearest(double x) {
    // Must come before the clamp: NaN passes through std::clamp unchanged, and converting it to an
    // integer is undefined.
    if (!std::isfinite(x))
        return 0;
    // Halves go to the even side, so 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<qlonglong>(std::clamp(platform::roundHalfEven(x), -kLargest, kLargest));
}

// For calculations in which a blank or unreadable cell has to count as 0. Infinity and NaN become
// 0 as well, so they cannot spread into totals. Where a missing number must be noticed, the code
// uses totals::typedNumber instead.
double lenient(const QString& text) {
    const double v = platform::numberOrZero(text);
    return std::isfinite(v) ? v : 0.0;
}

QString cell(const ComparisonSheet& s, int col, int row) {
    return s.werkgrid.cell(col, row);
}

// Reads the kind of a column from the header row RowKind. As used below, 1 is a unit price, 2 a
// line total and 3 the remarks; 0 covers text that is no number, and no rule here accepts it.
int kindOf(const ComparisonSheet& s, int col) {
    bool ok = false;
    const int kind = s.werkgrid.cell(col, RowKind).toInt(&ok);
    return ok ? kind : 0;
}

// The name is trimmed and lowercased before the comparison, so the constant Estimate has to be in
// lower case itself.
bool isEstimateGroup(const ComparisonSheet& s, int k) {
    return s.name(k).trimmed().toLower() == Estimate;
}

// Rows above FirstLineRow are headers and carry layout such as the column kinds; writing a price
// there would damage the layout.
bool isDataRow(const ComparisonSheet& s, int row) {
    return row >= FirstLineRow && row < s.werkgrid.rowCount();
}

// Replaces all five cells of the group at once, with empty texts where an origin has nothing to
// keep. That way no remark or data of an earlier origin is left beside a new code. The
// recalculation comes last because it has to see the finished line.
void setGroup(ComparisonSheet& s, int k, int row, const QString& price, const QString& total,
              const QString& remark, const QString& code, const QString& data) {
    s.werkgrid.setCell(k + UnitPrice, row, price);
    s.werkgrid.setCell(k + LineTotal, row, total);
    s.werkgrid.setCell(k + Remarks, row, remark);
    s.werkgrid.setCell(k + OriginCode, row, code);
    s.werkgrid.setCell(k + OriginData, row, data);
    totals::recomputeAll(s);
}

// Finishes a number that was left at the decimal comma: "12," becomes "12,0". Other texts, the
// empty one included, stay as typed.
QString completed(QString typed) {
    if (typed.endsWith(u','))
        typed.append(u'0');
    return typed;
}

// The refusal of an existing origin by an entry command.
QString originRefusal(Entry entry, const QString& code) {
    // Codes that this entry may overwrite leave here. Own labour entered over own labour is one of
    // them, so the kCode5 text below is reached by the other entries.
    if (replaces(entry, code))
        return {};
    // Picks between "is" and "is already". Estimates and labour use the "already" wording for both
    // estimate codes; a copy or a quantity uses it when it meets its own kind.
    const bool estimateOrLabour = entry == Entry::Estimate || entry == Entry::Labour;
    QString text;
    if (code == kCode1)
        text = estimateOrLabour ? QStringLiteral("deze prijs is al een een geschatte eenheidprijs")
                                : QStringLiteral("deze prijs is een geschatte eenheidprijs");
    else if (code == kCode2)
        text = estimateOrLabour ? QStringLiteral("deze prijs is al een geschatte totaalprijs")
                                : QStringLiteral("deze prijs is een geschatte totaalprijs");
    else if (code == kCode3)
        text = entry == Entry::Quantity
                   ? QStringLiteral("Ddeze prijs is al gebaseerd op een door de onderaannemer "
                                    "opgegeven hoeveelheid")
                   : QStringLiteral("deze prijs is gebaseerd op een door de onderaannemer "
                                    "opgegeven hoeveelheid");
    else if (code == kCode4)
        text = entry == Entry::Copy ? QStringLiteral("dit is al een gekopieerde prijs")
                                    : QStringLiteral("dit is een gekopieerde prijs");
    else if (code == kCode5)
        text = QStringLiteral("dit zijn al loonkosten");
    else
        return {};
    return text + kRemoveFirst;
}

// Estimate and Labour leave the switch and share the text after it.
QString estimateColumnRefusal(Entry entry) {
    switch (entry) {
    case Entry::Copy:
        return QStringLiteral("in een begrotingskolom kunt U geen gekopieede prijzen invoeren");
    case Entry::Quantity:
        return QStringLiteral("in een begrotingskolom kunt U door een onderaannemer opgegeven "
                              "hoeveelheid invoeren");
    case Entry::Estimate:
    case Entry::Labour:
        break;
    }
    return QStringLiteral("in een begrotingskolom kunt U geen geschatte prijzen invoeren");
}

} // namespace

// The shared way from a cell to the first column of its quote group, so the rules and the commands
// agree on the group. The result is empty for a cell outside the groups and must be tested before
// it is dereferenced.
std::optional<int> groupOf(const ComparisonSheet& sheet, const Cursor& at) {
    return sheet.groupStart(at.col, 3);
}

// Recognises a sheet still without quotes: it has the minimum number of columns and its first
// group has a blank name. A name or an extra column ends this state.
bool oneNamelessGroup(const ComparisonSheet& sheet) {
    return sheet.werkgrid.colCount() == MinCols && sheet.name(FirstQuoteCol).trimmed().isEmpty();
}

// A line without origin code, or with a price from the price table (kCode6), may be overwritten by
// each entry command. Own labour (kCode5) gives way only to new labour; the remaining codes have
// to be removed first.
bool replaces(Entry entry, const QString& code) {
    if (code.isEmpty() || code == kCode6)
        return true;
    return entry == Entry::Labour && code == kCode5;
}

// The order of the tests decides which message the user sees. The group is looked up before its
// origin code is read, and an existing origin is reported before the ban on estimate columns, so a
// copied price in such a column is first reported as a copy.
QString entryRefusal(const ComparisonSheet& sheet, Entry entry, const Cursor& at) {
    if (oneNamelessGroup(sheet))
        return kNameless;
    if (!isDataRow(sheet, at.row) || cell(sheet, ColDescription, at.row).trimmed().isEmpty())
        return kNoData;
    const std::optional<int> k = groupOf(sheet, at);
    if (!at.quoteColumnSelected || !k)
        return entry == Entry::Labour ? kSelectSub : kSelectQuote;
    if (sheet.isSubtotalRow(at.row))
        return QStringLiteral("U kunt zelf geen gegevens invoeren op een subtotaalregel");
    const QString origin = originRefusal(entry, cell(sheet, *k + OriginCode, at.row));
    if (!origin.isEmpty())
        return origin;
    if (isEstimateGroup(sheet, *k))
        return estimateColumnRefusal(entry);
    // Labour alone needs quantity and unit, because its amount is quantity times norm times wage;
    // without a quantity labourAmount would give no result.
    if (entry == Entry::Labour) {
        if (cell(sheet, ColQuantity, at.row).trimmed().isEmpty())
            return QStringLiteral("er is geen hoeveelheid ingevoerd op deze regel");
        if (cell(sheet, ColUnit, at.row).trimmed().isEmpty())
            return QStringLiteral("er is geen eenheid ingevoerd op deze regel");
    }
    return {};
}

QString priceTableRefusal(const ComparisonSheet& sheet, const Cursor& at) {
    if (oneNamelessGroup(sheet))
        return QStringLiteral("er zijn geen onderaannemerskolommen aanwezig");
    const std::optional<int> k = groupOf(sheet, at);
    if (!at.quoteColumnSelected || !k)
        return kSelectSub;
    // Header rows hold the layout, never a price.
    if (!isDataRow(sheet, at.row))
        return kNoData;
    if (sheet.isSubtotalRow(at.row))
        return QStringLiteral("U kunt geen prijs invoeren op een subtotaalregel");
    // Stricter than entryRefusal: a filled unit price or total blocks the command whatever its
    // origin code, so a price from the table does not silently replace another.
    if (!cell(sheet, *k + UnitPrice, at.row).trimmed().isEmpty() ||
        !cell(sheet, *k + LineTotal, at.row).trimmed().isEmpty())
        return QStringLiteral("er is al een prijs ingevoerd op deze regel voor deze offerte");
    return {};
}

QString exportRefusal(const ComparisonSheet& sheet, const Cursor& at, bool editorShown) {
    if (oneNamelessGroup(sheet))
        return kNameless;
    const std::optional<int> k = groupOf(sheet, at);
    // A visible cell editor is treated like a missing quote column, and the same message covers
    // both.
    if (editorShown || !k)
        return kSelectQuote;
    if (sheet.name(*k) == Estimate)
        return QStringLiteral(
            "U kunt geen prijzen uit een begrotingskolom in het prijzenbestand opnemen");
    if (sheet.key(*k).startsWith(HandMade))
        return QStringLiteral("U kunt geen prijzen uit een handmatig aangemaakte offertekolom in "
                              "het prijzenbestand opnemen");
    const int row = at.row;
    // On a header row both amounts are taken as empty, so the test below reports "no price" and
    // layout texts are never read as a price.
    const QString price =
        isDataRow(sheet, row) ? cell(sheet, *k + UnitPrice, row).trimmed() : QString();
    const QString total =
        isDataRow(sheet, row) ? cell(sheet, *k + LineTotal, row).trimmed() : QString();
    if (price.isEmpty() && total.isEmpty())
        return QStringLiteral("er is geen prijs ingevoerd op deze regel voor deze offerte");
    // The total has to be a number only when there is no unit price, because the export then
    // divides it by the quantity to get one.
    if (price.isEmpty() && !totals::typedNumber(total))
        return QStringLiteral("dit is geen getal");
    const QString code = cell(sheet, *k + OriginCode, row);
    if (cell(sheet, ColDescription, row).trimmed().isEmpty())
        return QStringLiteral("er is geen omschrijving voor deze regel ingevoerd");
    // Lines with the subcontractor's own quantity (kCode3) skip the tests on quantity and unit.
    // They are refused further down anyway, and this way the user gets that reason rather than a
    // remark about a missing quantity.
    if (code != kCode3 && cell(sheet, ColQuantity, row).trimmed().isEmpty())
        return QStringLiteral("er is geen hoeveelheid voor deze regel ingevoerd");
    if (code != kCode3 && cell(sheet, ColUnit, row).trimmed().isEmpty())
        return QStringLiteral("er is geen eenheid voor deze regel ingevoerd");
    if (sheet.isSubtotalRow(row))
        return QStringLiteral("U kunt geen prijs van een subregel in het prijzenbestand opnemen");
    // From here each known origin code is refused with its own text. What may be exported is thus
    // a price without one of these codes, not an estimate, a copy, own labour or something that
    // came from the price table itself.
    if (code == kCode1)
        return QStringLiteral("U kunt geen geschatte eenheidsprijs in het prijzenbestand opnemen");
    if (code == kCode2)
        return QStringLiteral("U kunt geen geschatte totaalprijs in het prijzenbestand opnemen");
    if (code == kCode4)
        return QStringLiteral("U kunt geen gekopieerde prijs in het prijzenbestand opnemen");
    if (code == kCode3)
        return QStringLiteral("U kunt geen prijs gebaseerd op een door een onderaannemer "
                              "opgegeven hoeveelheid in het prijzenbestand opnemen");
    if (code == kCode5)
        return QStringLiteral("U kunt geen zelf opgenomen prijs gebaseerd op manuren in het "
                              "prijzenbestand opnemen");
    if (code == kCode6)
        return QStringLiteral("U kunt geen prijs die afkomstig is uit het prijzenbestand in het "
                              "prijzenbestand opnemen");
    if (sheet.name(*k).toLower() == Estimate)
        return QStringLiteral("U kunt geen begrotingsprijs in het prijzenbestand opnemen");
    return {};
}

// Tells the estimate dialog which amount is meant: 1 in a unit price column, 2 in a line total
// column, 0 elsewhere in the group.
int estimateMode(const ComparisonSheet& sheet, const Cursor& at) {
    const int kind = kindOf(sheet, at.col);
    return kind == 1 ? 1 : kind == 2 ? 2 : 0;
}

// The unit price is stored as typed and the total is worked out from the line's quantity. A blank
// or unreadable quantity counts as 0. kCode1 records that the unit price was the input, which is
// what reopening goes by.
void writeEstimatedUnitPrice(ComparisonSheet& sheet, int k, int row, const QString& unitPrice) {
    const double q = lenient(cell(sheet, ColQuantity, row));
    setGroup(sheet, k, row, unitPrice, totals::amountText(totals::lineTotal(q, lenient(unitPrice))),
             QString(), kCode1, QString());
}

// The reverse of the estimated unit price: the total is the input, and the unit price is emptied
// so that no older one contradicts it.
void writeEstimatedTotal(ComparisonSheet& sheet, int k, int row, const QString& total) {
    setGroup(sheet, k, row, QString(), total, QString(), kCode2, QString());
}

void writeOwnQuantity(ComparisonSheet& sheet, int k, int row, QString quantity, const QString& unit,
                      QString unitPrice, const QString& totalPrice) {
    // Completed before use, because the text goes into the calculation, the remark and the stored
    // data. "12," with unit "m2" gives the remark "12,0 m2" and the data "12,0#m2".
    quantity = completed(quantity);
    unitPrice = completed(unitPrice);
    QString price;
    QString total = totalPrice;
    // With a unit price the total is calculated from the subcontractor's quantity, not the line's,
    // and totalPrice is dropped. Without one, totalPrice is kept and the unit price stays empty.
    if (!unitPrice.trimmed().isEmpty()) {
        price = unitPrice;
        total = totals::amountText(totals::lineTotal(lenient(quantity), lenient(unitPrice)));
    }
    setGroup(sheet, k, row, price, total, quantity + u' ' + unit, kCode3, quantity + u'#' + unit);
}

void writeCopy(ComparisonSheet& sheet, int k, int row, const QString& sourceName,
               const QString& sourceTotal) {
    // The source's name is stored as the remark and nowhere else; openCopy reads it back to select
    // the source again. The copied total is a plain text and does not follow later changes in the
    // source column.
    setGroup(sheet, k, row, QString(), sourceTotal, sourceName, kCode4, QString());
}

// The order of the fields is the storage format. fromData reads them by position, so a change here
// must be made there too, and lines already stored keep the old order.
QString Labour::toData() const {
    return origindata::join({unit, norm, wage, material, equipment, view}, origindata::kLabour);
}

Labour Labour::fromData(const QString& data) {
    // The six fields are read without a length check, so split has to return at least as many as
    // it is asked for.
    const QStringList f = origindata::split(data, origindata::kLabour, 6);
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

QString labourAmount(const QString& quantity, const QString& norm, const QString& wage) {
    // A blank factor gives an empty result instead of an amount of 0, so "not filled in yet" stays
    // distinct from "costs nothing". Text that is no number is treated the same way below.
    if (quantity.trimmed().isEmpty() || norm.trimmed().isEmpty() || wage.trimmed().isEmpty())
        return {};
    const std::optional<double> q = totals::typedNumber(quantity);
    const std::optional<double> n = totals::typedNumber(norm);
    const std::optional<double> w = totals::typedNumber(wage);
    if (!q || !n || !w)
        return {};
    // Rounded once, after the full product: 3 units at norm 0.25 and wage 42 make 31.5, which is
    // stored as 32.
    return QString::number(nearest(*q * *n * *w));
}

// Without a labour amount there is no total, even if material or equipment is filled in; those two
// count as 0 when blank. Each part is rounded before adding: labour 100.5 and material 20.5 give
// 100 + 20 = 120, while rounding their sum would give 121. The total therefore matches the
// separately rounded amounts.
QString labourTotal(const QString& quantity, const Labour& l) {
    const QString loon = labourAmount(quantity, l.norm, l.wage);
    if (loon.isEmpty())
        return {};
    return QString::number(loon.toLongLong() + nearest(lenient(l.material)) +
                           nearest(lenient(l.equipment)));
}

// Stores the total it is given without recalculating it from the labour fields; the caller answers
// for the two belonging together.
void writeLabour(ComparisonSheet& sheet, int k, int row, const Labour& l, const QString& total) {
    setGroup(sheet, k, row, QString(), total, QString(), kCode5, l.toData());
}

QString TakenPrice::toData() const {
    // Five fields in the order fromData expects, with the yes/no choice written as "-1" or "0".
    return origindata::join({description, start, QString::number(percent), entered,
                             withDescription ? QStringLiteral("-1") : QStringLiteral("0")},
                            origindata::kPriceTable);
}

TakenPrice TakenPrice::fromData(const QString& data) {
    const QStringList f = origindata::split(data, origindata::kPriceTable, 5);
    TakenPrice p;
    p.description = f[0];
    p.start = f[1];
    // An unreadable percentage becomes 0, since toInt returns 0 on failure, and a stored 250 is
    // cut to 100. At the lower bound of -100 the price drops to 0, so a raised price never turns
    // negative through the percentage.
    p.percent = std::clamp(f[2].toInt(), -100, 100);
    p.entered = f[3];
    p.withDescription = f[4] == QLatin1String("-1");
    return p;
}

QString priceText(double value) {
    return platform::formatNumber(value, QStringLiteral("#.#0"));
}

QString raisedPrice(const QString& start, int percent) {
    // A start price of 80 raised by 25 gives 125 / 100.0 * 80 = 100. Dividing by 100.0 instead of
    // 100 matters: integer division would turn 1.25 into 1.
    return priceText((percent + 100) / 100.0 * lenient(start));
}

bool writeTakenPrice(ComparisonSheet& sheet, int k, int row, const TakenPrice& p) {
    // Checked before anything is written, so a false result means that the sheet is unchanged.
    const std::optional<double> x = totals::typedNumber(p.entered);
    if (!x || p.entered.trimmed().isEmpty())
        return false;
    // Before the origin code is overwritten: a line of the subcontractor's own
    // quantity keeps that quantity.
    const double qp = totals::lineQuantity(sheet, k, row);
    // The description belongs to the whole line and not to one quote group, so this changes what
    // the other quotes on the line are shown for.
    if (p.withDescription)
        sheet.werkgrid.setCell(ColDescription, row, p.description);
    setGroup(sheet, k, row, priceText(*x), totals::amountText(totals::lineTotal(qp, *x)), QString(),
             kCode6, p.toData());
    return true;
}

// Reopening needs the right code and also the right column. Estimates open from the amount that
// was typed, copies and labour from the total, an own quantity from the remarks and a table price
// from the unit price. A labour line clicked in its unit price column is therefore refused.
QString reopenRefusal(const ComparisonSheet& sheet, Origin origin, const Cursor& at) {
    if (oneNamelessGroup(sheet))
        return kNameless;
    const std::optional<int> k = groupOf(sheet, at);
    const int kind = kindOf(sheet, at.col);
    // Without a group or on a header row the code is left empty, the state of a line without
    // origin, so the cases below end in their refusal.
    const QString code =
        k && isDataRow(sheet, at.row) ? cell(sheet, *k + OriginCode, at.row) : QString();
    switch (origin) {
    case Origin::Estimate:
        if ((kind == 1 && code == kCode1) || (kind == 2 && code == kCode2))
            return {};
        return QStringLiteral("dit is geen geschatte prijs");
    case Origin::Copy:
        if (kind == 2 && code == kCode4)
            return {};
        return QStringLiteral("dit is geen gekopieerde prijs");
    case Origin::Labour:
        if (kind == 2 && code == kCode5)
            return {};
        return QStringLiteral("dit is geen prijs gebaseerd op zelf ingevoerde manuren");
    case Origin::Quantity:
        if (kind == 3 && code == kCode3)
            return {};
        return QStringLiteral("dit is geen onderaannemers hoeveelheid");
    case Origin::PriceTable:
        if (kind == 1 && code == kCode6)
            return {};
        return QStringLiteral("dit is geen prijs die afkomstig is uit het prijzenbestand");
    }
    return {};
}

// Asks reopenRefusal for each origin in turn and returns the first one it allows, so a
// double-click and the menu follow the same rules. Each origin demands its own pairing of column
// kind and code, so the order of the list is not a ranking.
std::optional<Origin> reopenedByDoubleClick(const ComparisonSheet& sheet, int col, int row) {
    for (Origin o :
         {Origin::Estimate, Origin::Copy, Origin::Labour, Origin::Quantity, Origin::PriceTable})
        if (reopenRefusal(sheet, o, {col, row, true}).isEmpty())
            return o;
    return std::nullopt;
}

// Looser than reopenRefusal: the column kind is not tested, so a price can be removed from any
// cell of its group as long as the code fits. Both estimate codes fall under the single origin
// Estimate.
QString removeRefusal(const ComparisonSheet& sheet, Origin origin, const Cursor& at) {
    if (oneNamelessGroup(sheet))
        return origin == Origin::Estimate
                   ? QStringLiteral("er zijn geen onderaanemerskolommen aanwezig")
                   : kNameless;
    const std::optional<int> k = groupOf(sheet, at);
    const QString code =
        k && isDataRow(sheet, at.row) ? cell(sheet, *k + OriginCode, at.row) : QString();
    switch (origin) {
    case Origin::PriceTable:
        if (code == kCode6)
            return {};
        return QStringLiteral("dit is geen prijs die afkomstig is uit het prijzenbestand");
    case Origin::Copy:
        if (code == kCode4)
            return {};
        return QStringLiteral("dit is geen gekopieerde prijs");
    case Origin::Estimate:
        if (code == kCode1 || code == kCode2)
            return {};
        return QStringLiteral("dit is geen geschatte prijs");
    case Origin::Labour:
        if (code == kCode5)
            return {};
        return QStringLiteral("dit is geen met eigen uren afgeprijsd item");
    case Origin::Quantity:
        if (code == kCode3)
            return {};
        return QStringLiteral("dit is geen onderaannemers hoeveelheid");
    }
    return {};
}

QString calculatorRefusal(const ComparisonSheet& sheet, const Cursor& at) {
    if (oneNamelessGroup(sheet))
        return kNameless;
    const std::optional<int> k = groupOf(sheet, at);
    if (!at.quoteColumnSelected || !k)
        return kSelectSub;
    // Header rows hold the layout, never a result.
    if (!isDataRow(sheet, at.row))
        return kNoData;
    if (sheet.isSubtotalRow(at.row))
        return QStringLiteral("U kunt zelf geen gegevens invoeren op een subtotaalregel");
    const QString code = cell(sheet, *k + OriginCode, at.row);
    // The calculator may overwrite own labour and table prices. Labour has to be named here
    // because originRefusal would refuse it for an estimate; the remaining codes take over the
    // estimate's rules and texts.
    if (code == kCode5 || code == kCode6)
        return {};
    return originRefusal(Entry::Estimate, code);
}

// The column kind decides what the result means: a unit price, a line total or a remark. Without a
// group, on a header row or with a result that is not finite, nothing is written.
void handBack(ComparisonSheet& sheet, const Cursor& at, double result) {
    const std::optional<int> k = groupOf(sheet, at);
    if (!k || !isDataRow(sheet, at.row) || !std::isfinite(result))
        return;
    platform::StringGrid& g = sheet.werkgrid;
    switch (kindOf(sheet, at.col)) {
    case 1:
        // Written without grouping, so that the sheet reads it back.
        g.setCell(*k + UnitPrice, at.row, platform::formatNumber(result, QStringLiteral("0.##")));
        // Written after the unit price and calculated from the unrounded result, not from the text
        // just stored, so the rounding of the shown price does not affect the total.
        g.setCell(*k + LineTotal, at.row,
                  totals::amountText(
                      totals::lineTotal(lenient(cell(sheet, ColQuantity, at.row)), result)));
        break;
    case 2:
        // The result is a total here, so the unit price is emptied; an old one would no longer fit
        // it.
        g.setCell(*k + LineTotal, at.row, totals::amountText(totals::wholeLineTotal(result)));
        g.setCell(*k + UnitPrice, at.row, QString());
        break;
    case 3:
        // Remarks take a whole number: a result of 12.5 is stored as "12", halves going to the
        // even side.
        g.setCell(*k + Remarks, at.row, QString::number(nearest(result)));
        break;
    default:
        // Leaves before the recalculation, as nothing was written.
        return;
    }
    totals::recomputeAll(sheet);
}

// Lists the quotes whose total on this line can be copied into group k, cheapest first. Estimate
// columns and empty totals are skipped, and the group itself is left out because copying onto
// itself has no use.
std::vector<CopySource> copySources(const ComparisonSheet& sheet, int k, int row) {
    std::vector<CopySource> out;
    for (int i : sheet.groups()) {
        if (isEstimateGroup(sheet, i))
            continue;
        const QString total = cell(sheet, i + LineTotal, row);
        if (total.isEmpty())
            continue;
        // This test comes before the one on the own group, so an unreadable total in group k ends
        // the search as well.
        if (!platform::parseNumberLenient(total))
            return out; // as far as it got, unsorted
        if (i != k)
            out.push_back({sheet.name(i).trimmed(), total});
    }
    // Stable, so quotes with equal totals keep their column order: totals 300, 100 and 300 come
    // out as 100, the first 300 and then the second.
    std::stable_sort(out.begin(), out.end(), [](const CopySource& a, const CopySource& b) {
        return lenient(a.total) < lenient(b.total);
    });
    return out;
}

// Gives an empty text when the quantity is blank, no number or 0, which also avoids a division by
// zero. An unreadable total counts as 0; otherwise 250 over 4 gives 62.5, formatted by priceText.
QString defaultUnitPrice(const QString& lineTotal, const QString& quantity) {
    const std::optional<double> q = totals::typedNumber(quantity);
    if (!q || *q == 0.0 || quantity.trimmed().isEmpty())
        return {};
    return priceText(lenient(lineTotal) / *q);
}

} // namespace comparison::origins
