/*
 * Keeps the comparison grid consistent while lines and quote columns are added, moved, blocked,
 * sorted and removed. Quotes are located by the kind numbers in row 2, through groups() or
 * groupStart(), so a column position found earlier is stale once groups are inserted, removed or
 * swapped. Lines are identified by the ids in column 0, with cell (0,0) as the counter that keeps
 * new ids above old ones. The commands check first and change the grid only when nothing refuses
 * them; sorting also needs the ranking grid to be filled beforehand.
 */
#include "comparison/sheet/ComparisonSheet.h"

#include "comparison/sheet/ComparisonTotals.h"

#include <QSet>
#include <algorithm>

namespace comparison {

using namespace sheet;
using platform::StringGrid;

namespace {

// A line id: a whole number of at most fifteen digits, so that the next one
// never overflows.
bool isLineId(const QString& text, qlonglong& value) {
    // Surrounding blanks are tolerated here, so " 12 " counts as 12, whereas rowOfLineId compares
    // the stored text exactly.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 15)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    value = t.toLongLong();
    return value <= ComparisonSheet::kMaxLineId;
}

} // namespace

// The whole code is compared here, while pricedThroughDialog and originShownOn look only at its
// first character. An empty code, "3" and anything unlisted count as Oa.
Share shareOfOrigin(const QString& originCode) {
    if (originCode == QLatin1String("1") || originCode == QLatin1String("2") ||
        originCode == QLatin1String("5") || originCode == QLatin1String("6"))
        return Share::Ep;
    if (originCode == QLatin1String("4"))
        return Share::Kp;
    return Share::Oa;
}

bool pricedThroughDialog(const QString& originCode) {
    return !originCode.isEmpty() && originCode[0] >= u'1' && originCode[0] <= u'6';
}

// The result is an offset, to be added to the group's first column; callers must test for -1
// before adding it.
int originShownOn(const QString& originCode) {
    if (originCode.isEmpty())
        return -1;
    switch (originCode[0].unicode()) {
    case '1':
    case '6':
        return UnitPrice;
    case '2':
    case '4':
    case '5':
        return LineTotal;
    case '3':
        return Remarks;
    default:
        return -1;
    }
}

ComparisonSheet::ComparisonSheet()
    : werkgrid(MinCols, FirstLineRow + 1), resultaat(6, 1), percentages(3, 1), beggrid(3, 1) {
    werkgrid.setFixedCols(FirstQuoteCol);
    werkgrid.setFixedRows(FirstLineRow);
    for (StringGrid* g : {&resultaat, &percentages, &beggrid}) {
        g->setFixedCols(0);
        g->setFixedRows(0);
    }
    // The sixth column has width 0: it holds the quote's key, which sortQuoteColumns reads to find
    // the group belonging to a ranking row.
    const int resultWidths[] = {39, 147, 64, 64, 64, 0};
    for (int c = 0; c < 6; ++c)
        resultaat.setColWidth(c, resultWidths[c]);
    const int percentWidths[] = {50, 50, 47};
    const int estimateWidths[] = {39, 147, 64};
    for (int c = 0; c < 3; ++c) {
        percentages.setColWidth(c, percentWidths[c]);
        beggrid.setColWidth(c, estimateWidths[c]);
    }
}

void ComparisonSheet::werkgrid_opbouwen(int rowCount) {
    StringGrid::UpdateBlock block(werkgrid);
    werkgrid.splitAllCells();
    werkgrid.setColCount(MinCols);
    // At least twelve rows are made, so that row 11, the first line, exists even when rowCount is
    // 0.
    werkgrid.setRowCount(std::max(rowCount, FirstLineRow + 1));
    werkgrid.clear();
    for (int c = 0; c < MinCols; ++c)
        for (int r = 0; r <= RowHeader; ++r)
            werkgrid.removeImage(c, r);
    for (int c = 0; c < ColCode; ++c)
        werkgrid.setColWidth(c, 0);
    for (int r = 1; r < RowHeader; ++r)
        werkgrid.setRowHeight(r, 0);
    const int widths[] = {64, 230, 80, 50};
    const QString headers[] = {QStringLiteral("kode"), QStringLiteral("omschrijving"),
                               QStringLiteral("hoeveelheid"), QStringLiteral("ehd")};
    for (int i = 0; i < 4; ++i) {
        werkgrid.setColWidth(ColCode + i, widths[i]);
        werkgrid.setCell(ColCode + i, RowHeader, headers[i]);
    }
    werkgrid.mergeCells(ColCode, RowName, 4, 1);
    // The empty first group stays in the grid but hidden until addQuoteGroup fills it. Its kind
    // cells are blank after the clear, so groups() does not find it.
    for (int c = FirstQuoteCol; c < MinCols; ++c)
        werkgrid.setColWidth(c, 0);
    const QString labels[] = {QStringLiteral("aktiviteitsnummer"), QStringLiteral("kode"),
                              QStringLiteral("omschrijving"), QStringLiteral("calculator")};
    for (int i = 0; i < 4; ++i)
        werkgrid.setCell(ColLabels, 1 + i, labels[i]);
    // Row numbers serve as the first ids, so the first line gets "11". Cell (0,0) stays empty:
    // with twelve rows highestLineId finds 11, and the next id is 12.
    for (int r = 1; r < werkgrid.rowCount(); ++r)
        werkgrid.setCell(ColLineId, r, QString::number(r));
    werkgrid.setCurrentCell(ColDescription, FirstLineRow);
}

std::vector<int> ComparisonSheet::groups() const {
    std::vector<int> starts;
    for (int c = FirstQuoteCol; c < werkgrid.colCount(); ++c)
        if (werkgrid.cell(c, RowKind) == QLatin1String("1"))
            starts.push_back(c);
    return starts;
}

// The kind tells how far to step back: kind 3 in column 16 gives 16 - 2 = 14. A maxKind of 3
// leaves out the two hidden origin columns. Nothing is returned for a column outside the quotes or
// without a valid kind.
std::optional<int> ComparisonSheet::groupStart(int col, int maxKind) const {
    if (col < FirstQuoteCol || col >= werkgrid.colCount())
        return std::nullopt;
    bool ok = false;
    const int kind = werkgrid.cell(col, RowKind).toInt(&ok);
    if (!ok || kind < 1 || kind > maxKind || col - (kind - 1) < FirstQuoteCol)
        return std::nullopt;
    return col - (kind - 1);
}

// Looking at the first group is enough, since addQuoteGroup always fills that place and
// removeGroup closes the gap unless it empties the only group.
bool ComparisonSheet::hasQuotes() const {
    return !werkgrid.cell(FirstQuoteCol + LineTotal, RowName).isEmpty();
}

int ComparisonSheet::groupOfKey(const QString& key) const {
    for (int k : groups())
        if (this->key(k) == key)
            return k;
    return -1;
}

void ComparisonSheet::addQuoteGroup(const QString& key, const QString& name) {
    // An empty key marks the unused first group, which is then filled in place. Otherwise five
    // columns are inserted, and every existing group moves right by five.
    if (!werkgrid.cell(FirstQuoteCol, RowKey).isEmpty())
        werkgrid.insertCols(FirstQuoteCol, GroupWidth);
    for (int i = 0; i < GroupWidth; ++i) {
        werkgrid.setCell(FirstQuoteCol + i, RowKind, QString::number(i + 1));
        werkgrid.setColWidth(FirstQuoteCol + i, GroupColWidths[i]);
    }
    werkgrid.setCell(FirstQuoteCol, RowHeader, QStringLiteral("ehp"));
    werkgrid.setCell(FirstQuoteCol + Remarks, RowHeader, QStringLiteral("opmerkingen"));
    werkgrid.setCell(FirstQuoteCol, RowKey, key);
    werkgrid.splitCells(FirstQuoteCol, RowName);
    // The name goes into all five cells and not just the first, because hasQuotes and
    // toggleBlocked read it from the line-total column.
    for (int i = 0; i < GroupWidth; ++i)
        werkgrid.setCell(FirstQuoteCol + i, RowName, name);
    werkgrid.mergeCells(FirstQuoteCol, RowName, GroupWidth, 1);
    if (werkgrid.rowCount() > FirstLineRow)
        werkgrid.setCurrentCell(FirstQuoteCol, FirstLineRow);
}

// The counter is not lowered when a group is removed, so a key is not handed out twice: after
// "ZZ2" is deleted the next one is still "ZZ3". A counter cell that holds no number restarts at
// "ZZ1".
void ComparisonSheet::offerte_toevoegen(const QString& name) {
    bool ok = false;
    int counter = werkgrid.cell(ColLabels, RowName).toInt(&ok);
    if (!ok)
        counter = 0;
    ++counter;
    werkgrid.setCell(ColLabels, RowName, QString::number(counter));
    addQuoteGroup(HandMade + QString::number(counter), name);
}

void ComparisonSheet::removeGroup(int k) {
    // With one group left the columns must stay, since the grid keeps at least MinCols. Clearing
    // from row 0 down also wipes kind and key, so groups() no longer finds the group and
    // addQuoteGroup can reuse it.
    if (werkgrid.colCount() <= MinCols) {
        werkgrid.splitCells(k, RowName);
        for (int i = 0; i < GroupWidth; ++i) {
            werkgrid.clearCells({k + i, 0, 1, werkgrid.rowCount()});
            werkgrid.removeImage(k + i, RowHeader);
            werkgrid.setColWidth(k + i, 0);
        }
        return;
    }
    werkgrid.removeCols(k, GroupWidth);
}

void ComparisonSheet::applyGroupLayout() {
    for (int c = FirstQuoteCol; c < werkgrid.colCount(); ++c) {
        bool ok = false;
        const int kind = werkgrid.cell(c, RowKind).toInt(&ok);
        // Kind "3" takes GroupColWidths[2], which is 150; kinds "4" and "5" take 0. A column
        // without a valid kind is hidden as well.
        if (ok && kind >= 1 && kind <= GroupWidth)
            werkgrid.setColWidth(c, GroupColWidths[kind - 1]);
        else
            werkgrid.setColWidth(c, 0);
    }
    for (int k : groups()) {
        if (k + GroupWidth <= werkgrid.colCount() && !werkgrid.isMergeBase(k, RowName))
            werkgrid.mergeCells(k, RowName, GroupWidth, 1);
        hulpmiddelenm_images_invoeren(k);
    }
    for (int r = RowHeader; r < werkgrid.rowCount(); ++r)
        if (isSubtotalRow(r) && !werkgrid.isMergeBase(ColCode, r))
            werkgrid.mergeCells(ColCode, r, 4, 1);
}

// This only sets icons and takes none away; updateMemoIcon and toggleBlocked remove them when the
// state changes. The estimate column gets neither icon.
void ComparisonSheet::hulpmiddelenm_images_invoeren(int k) {
    // Both marks follow the quote's state, so that a blocked quote with a
    // memo shows both after a load.
    const bool estimate = isEstimate(k);
    const Qt::Alignment at = Qt::AlignRight | Qt::AlignVCenter;
    const bool memo = !werkgrid.cell(k, RowMemo).trimmed().isEmpty();
    if (memo && !estimate)
        werkgrid.setImage(k + Remarks, RowHeader, ImageMemo, at);
    if (isBlocked(k) && !estimate)
        werkgrid.setImage(k, RowHeader, ImageBlocked, at);
}

void ComparisonSheet::updateMemoIcon(int k) {
    if (!werkgrid.cell(k, RowMemo).trimmed().isEmpty() && !isEstimate(k))
        werkgrid.setImage(k + Remarks, RowHeader, ImageMemo, Qt::AlignRight | Qt::AlignVCenter);
    else
        werkgrid.removeImage(k + Remarks, RowHeader);
}

// Ids that isLineId rejects are passed over, and 0 comes back when no valid one is found.
qlonglong ComparisonSheet::highestLineId() const {
    // The counter in (0,0) counts too: a number once handed out may live on
    // in a pricing sheet after its line was deleted. The header rows hold no
    // lines.
    qlonglong highest = 0;
    qlonglong value = 0;
    for (int r = 0; r < werkgrid.rowCount(); ++r) {
        if (r > RowName && r < FirstLineRow)
            continue;
        if (isLineId(werkgrid.cell(ColLineId, r), value))
            highest = std::max(highest, value);
    }
    return highest;
}

qlonglong ComparisonSheet::nextLineId(qlonglong highest) const {
    if (highest < kMaxLineId)
        return highest + 1;
    // Only a damaged sheet gets here: take the smallest number not in use.
    QSet<qlonglong> used;
    qlonglong value = 0;
    // All rows are scanned here, the header rows included, so their numbers are avoided too. The
    // set is finite, so the search below ends.
    for (int r = 0; r < werkgrid.rowCount(); ++r)
        if (isLineId(werkgrid.cell(ColLineId, r), value))
            used.insert(value);
    qlonglong next = 1;
    while (used.contains(next))
        ++next;
    return next;
}

// Storing the new id in (0,0) raises the counter at once, so a second call gives a higher id even
// if the first was not yet put on a line. With counter 40 and lines up to 37, the result is 41.
QString ComparisonSheet::uniek_rownummer() {
    const QString next = QString::number(nextLineId(highestLineId()));
    werkgrid.setCell(ColLineId, 0, next);
    return next;
}

void ComparisonSheet::repairLineIds() {
    // Taken once over the whole sheet before anything changes, so that a new id cannot equal one
    // further down. Ids 12, 12, 15 with an empty counter become 12, 16, 15.
    qlonglong highest = highestLineId();
    QSet<qlonglong> seen;
    for (int r = FirstLineRow; r < werkgrid.rowCount(); ++r) {
        qlonglong value = 0;
        if (!isLineId(werkgrid.cell(ColLineId, r), value) || seen.contains(value)) {
            if (highest < kMaxLineId) {
                value = ++highest;
                werkgrid.setCell(ColLineId, 0, QString::number(value));
            } else {
                // At the top of the range the grid is searched for a gap on each pass. This works
                // because the id is written to its row below before the next line is handled.
                value = nextLineId(highest);
            }
            werkgrid.setCell(ColLineId, r, QString::number(value));
        }
        seen.insert(value);
    }
}

// An empty id is turned away first, as it would otherwise match a line that has no id.
int ComparisonSheet::rowOfLineId(const QString& id) const {
    if (id.isEmpty())
        return -1;
    for (int r = FirstLineRow; r < werkgrid.rowCount(); ++r)
        if (werkgrid.cell(ColLineId, r) == id)
            return r;
    return -1;
}

int ComparisonSheet::appendLine() {
    const int row = werkgrid.rowCount();
    werkgrid.insertRows(row, 1);
    werkgrid.setCell(ColLineId, row, uniek_rownummer());
    return row;
}

QString ComparisonSheet::insertLine(int row) {
    // The row after the last line is refused too; appendLine is the way to add at the end.
    if (row < FirstLineRow || row >= werkgrid.rowCount())
        return QStringLiteral("U kunt alleen tussen de regels van de offertevergelijking een "
                              "regel tussenvoegen");
    werkgrid.insertRows(row, 1);
    werkgrid.setCell(ColLineId, row, uniek_rownummer());
    return {};
}

bool ComparisonSheet::moveLine(int from, int to) {
    const auto isLine = [this](int r) {
        return r >= FirstLineRow && r < werkgrid.rowCount();
    };
    if (!isLine(from) || !isLine(to) || from == to)
        return false;
    werkgrid.moveRow(from, to);
    return true;
}

QString ComparisonSheet::deleteLine(int row) {
    if (row < FirstLineRow || row >= werkgrid.rowCount())
        return QStringLiteral("U kunt alleen regels van de offertevergelijking verwijderen");
    if (isSubtotalRow(row))
        return QStringLiteral("U kunt een subtotaalregel alleen verwijderen met de menuoptie "
                              "\"Subtotaal verwijderen\"");
    // The counter in (0,0) is left alone, so the removed line's id does not come back, not even on
    // the line appended below.
    werkgrid.removeRows(row, 1);
    // The sheet keeps at least one line to type in.
    if (werkgrid.rowCount() <= FirstLineRow)
        appendLine();
    return {};
}

// The flag is kept in the memo row under the line-total column, while its icon stands on the
// unit-price column; both must change together. Only the three visible columns of a group are
// accepted.
QString ComparisonSheet::toggleBlocked(int col, int editCol) {
    if (werkgrid.cell(FirstQuoteCol + LineTotal, RowName).isEmpty())
        return QStringLiteral("er zijn geen onderaannemerskolommen aanwezig");
    const std::optional<int> k = groupStart(col, 3);
    if (editCol <= ColUnit || !k)
        return QStringLiteral("U dient eerst een onderaannemerskolom te selecteren");
    // Only blocking is refused for the estimate: if it already carries the flag, the call goes on
    // and clears it.
    if (isEstimate(*k) && !isBlocked(*k))
        return QStringLiteral("U kunt een begrotingskolom niet blokkeren");
    if (isBlocked(*k)) {
        werkgrid.setCell(*k + LineTotal, RowMemo, QString());
        werkgrid.removeImage(*k, RowHeader);
    } else {
        werkgrid.setCell(*k + LineTotal, RowMemo, QStringLiteral("1"));
        werkgrid.setImage(*k, RowHeader, ImageBlocked, Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QString ComparisonSheet::deleteQuoteColumn(int col, bool quoteColumnSelected) {
    if (!hasQuotes())
        return QStringLiteral("er zijn geen offertekolommen aanwezig");
    const std::optional<int> k = groupStart(col);
    if (!quoteColumnSelected || !k)
        return QStringLiteral("u heeft geen offertekolom geselecteerd die verwijdert moet worden");
    // Any key beginning with "Z" may be deleted here, while canRename asks for the full "ZZ".
    if (!key(*k).startsWith(u'Z'))
        return QStringLiteral("deze onderaannemer is ingevoerd in het aanvragenscherm\n\r"
                              "de offertekolom kan alleen daar verwijderd worden\"");
    if (werkgrid.rowCount() > FirstLineRow)
        werkgrid.setCurrentCell(werkgrid.currentCol(), FirstLineRow);
    removeGroup(*k);
    return {};
}

QString ComparisonSheet::canRename(int col, bool quoteColumnSelected) const {
    const std::optional<int> k = groupStart(col);
    if (!quoteColumnSelected || !k)
        return QStringLiteral("u heeft nog geen offertekolom geselecteerd");
    const QString k1 = key(*k);
    // A key shorter than two characters passes this test and is judged by the name check that
    // follows.
    if (k1.size() >= 2 && !k1.startsWith(HandMade))
        return QStringLiteral(
            "U kunt alleen de naam van een handmatig aangemaakte offertekolom wijzigen");
    if (name(*k) == Estimate)
        return QStringLiteral("U kunt de naam van de begrotingskolom niet wijzigenn");
    return {};
}

QStringList ComparisonSheet::lowerCaseNames() const {
    QStringList names;
    for (int k : groups())
        names << name(k).toLower();
    return names;
}

QString ComparisonSheet::checkNewName(const QString& typed, const QStringList& lowerCaseNames) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("U dient eerst een naam in te voeren");
    for (const QString& n : lowerCaseNames)
        if (n.compare(trimmed.toLower(), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Deze naam is al aanwezig");
    // isEstimate knows the estimate by its name alone, so a quote called "begroting" would be
    // taken for it. The word is refused in any mix of upper and lower case.
    if (trimmed.toUpper() == QLatin1String("BEGROTING"))
        return QLatin1Char('"') + trimmed + QStringLiteral("\" is niet toegestaan als naam");
    return {};
}

void ComparisonSheet::swapGroups(int a, int b) {
    if (a == b)
        return;
    // The merged name cells are split first so that ownCell and setCell below deal with each
    // column separately; the merges are restored at the end.
    werkgrid.splitCells(a, RowName);
    werkgrid.splitCells(b, RowName);
    for (int i = 0; i < GroupWidth; ++i) {
        const int ca = a + i;
        const int cb = b + i;
        // Going through every row carries key, memo, blocked flag and prices along with the name.
        // The kinds are equal at equal offsets, so they still read 1 to 5 afterwards.
        for (int r = 0; r < werkgrid.rowCount(); ++r) {
            const QString ta = werkgrid.ownCell(ca, r);
            werkgrid.setCell(ca, r, werkgrid.ownCell(cb, r));
            werkgrid.setCell(cb, r, ta);
        }
        const int ia = werkgrid.image(ca, RowHeader);
        werkgrid.setImage(ca, RowHeader, werkgrid.image(cb, RowHeader),
                          werkgrid.imageAlignment(cb, RowHeader));
        werkgrid.setImage(cb, RowHeader, ia, Qt::AlignRight | Qt::AlignVCenter);
        const int wa = werkgrid.colWidth(ca);
        werkgrid.setColWidth(ca, werkgrid.colWidth(cb));
        werkgrid.setColWidth(cb, wa);
    }
    werkgrid.mergeCells(a, RowName, GroupWidth, 1);
    werkgrid.mergeCells(b, RowName, GroupWidth, 1);
}

// Each ranking row in turn swaps its group into place. Groups A, B, C with ranking C, A, B become
// C, B, A after the first swap and C, A, B after the second; the third is already in place and
// swapGroups returns at once.
QString ComparisonSheet::sortQuoteColumns() {
    if (resultaat.cell(1, 0).isEmpty())
        return QStringLiteral("er zijn geen offertekolommen aanwezig om te sorteren");
    for (int i = 0; i < resultaat.rowCount(); ++i) {
        const int target = FirstQuoteCol + GroupWidth * i;
        const QString wanted = resultaat.cell(5, i);
        for (int b = FirstQuoteCol; b + GroupWidth <= werkgrid.colCount(); ++b) {
            if (werkgrid.cell(b, RowKind) == QLatin1String("1") && key(b) == wanted) {
                // A ranking row beyond the last group in the grid has no place to go to and is
                // passed over.
                if (target + GroupWidth <= werkgrid.colCount())
                    swapGroups(b, target);
                break;
            }
        }
    }
    return {};
}

QString ComparisonSheet::deletePrice(int col, int row, bool quoteColumnSelected) {
    // Header rows give an empty message although nothing is changed, so an empty result does not
    // prove that a price was removed.
    if (row <= RowHeader)
        return {};
    if (!hasQuotes())
        return QStringLiteral("er zijn geen offertekolommen aanwezig");
    const std::optional<int> k = groupStart(col, 3);
    if (!quoteColumnSelected || !k)
        return QStringLiteral("U heeft geen offertekolom geselecteerd");
    if (isSubtotalRow(row))
        return QStringLiteral("U kunt een subregel alleen verwijderen met de menuoptie "
                              "Subtotalen>Subtotaal verwijderen");
    // All five cells are emptied, the hidden origin code and data included, so no origin is left
    // behind without its price. The line itself and the other quotes stay.
    for (int i = 0; i < GroupWidth; ++i)
        werkgrid.setCell(*k + i, row, QString());
    return {};
}

// Although const, this fills amounts_, so calls on one sheet must not run at the same time in
// several threads.
qlonglong ComparisonSheet::lineAmount(int col, int row) const {
    const QString text = werkgrid.cell(col, row);
    if (text.isEmpty())
        return 0;
    // One place per line and quote: line totals stand five columns apart.
    const int groupCount = std::max(1, (werkgrid.colCount() - FirstQuoteCol) / GroupWidth);
    const size_t places = static_cast<size_t>(werkgrid.rowCount()) * static_cast<size_t>(groupCount);
    // A change in the number of places drops every kept amount. If rows and groups change but
    // their product does not, entries may belong to other cells; the text comparison below then
    // makes them be read again.
    if (amounts_.size() != places)
        amounts_.assign(places, KeptAmount{});
    // With 29 columns there are (29 - 14) / 5 = 3 groups; column 20 is in group 1, so row 12 uses
    // place 12 * 3 + 1 = 37. The clamp keeps columns outside the groups within the row's places.
    const int group = std::clamp((col - FirstQuoteCol) / GroupWidth, 0, groupCount - 1);
    KeptAmount& kept = amounts_[static_cast<size_t>(row) * static_cast<size_t>(groupCount) +
                                static_cast<size_t>(group)];
    // The same data means the same text: the kept copy holds it, so no other
    // text can have taken its place.
    if (kept.text.constData() != text.constData() || kept.text.size() != text.size()) {
        kept.value = totals::wholeAmount(text);
        kept.text = text;
    }
    return kept.value;
}

} // namespace comparison
