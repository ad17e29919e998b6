/*
 * Moves one work package's comparison between its row of the project's `mirror` grid and the live
 * sheet. Loading lays the sheet out, puts the stored cells and pending quotes over it, removes
 * dropped quotes, refreshes names and memos, ranks the result and takes a digest; storing writes
 * all of that back and renews the digest. The caller sets the row, code and description before
 * loading, and storing does nothing until a load has finished. Project rows are read through
 * `get_tempgrid()` and written to `tabgrids` under the same row numbers. The two free functions at
 * the end run the same cycle on a temporary sheet.
 */
#include "comparison/sheet/ComparisonStore.h"

#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>

namespace comparison {

using namespace sheet;
using platform::StringGrid;
namespace grid = project::layout;

namespace {

const QString kAssessed = QStringLiteral("beoordeeld");

// Whether the answer in the quote column takes a subcontractor out of the comparison. Blanks
// around the text are ignored, but the two words must match in lower case: "niet " drops out,
// "Niet" does not.
bool droppedOut(const QString& answer) {
    const QString a = answer.trimmed();
    return a.isEmpty() || a == QLatin1String("niet") || a == QLatin1String("vervallen");
}

// The mark closes each field instead of standing between two, so records can be built by plain
// concatenation and an empty field still holds its place.
QString field(const QString& text) {
    return encodeListField(text) + QLatin1Char('^');
}

} // namespace

ComparisonStore::ComparisonStore(ComparisonSheet& sheet, project::OpenProject& project)
    : sheet_(sheet), project_(project) {}

// The first match wins when a code occurs twice. An empty code is turned away up front, because
// the unused first row of a fresh mirror has an empty code too and would match.
int ComparisonStore::mirrorRowOf(const StringGrid& mirror, const QString& code) {
    if (code.isEmpty())
        return -1;
    for (int r = 0; r < mirror.rowCount(); ++r)
        if (mirror.cell(row::Code, r) == code)
            return r;
    return -1;
}

// The work package's own row is the one that carries its code in ColWpCode while ColCode is empty;
// a row with something in ColCode is passed over even if it names the same work package.
int ComparisonStore::activityRow() const {
    const StringGrid* g = project_.get_tempgrid();
    if (!g || kodeveld.isEmpty())
        return -1;
    for (int r = grid::FirstDataRow; r < g->rowCount(); ++r)
        if (g->cell(grid::ColCode, r).isEmpty() && g->cell(grid::ColWpCode, r) == kodeveld)
            return r;
    return -1;
}

std::vector<int> ComparisonStore::blockRows() const {
    std::vector<int> rows;
    const StringGrid* g = project_.get_tempgrid();
    const int a = activityRow();
    if (!g || a < 0)
        return rows;
    for (int r = a + 1; r < g->rowCount(); ++r) {
        // The block is contiguous: the first row without a name or a code ends it, and rows after
        // such a gap are not picked up.
        if (g->cell(grid::ColName, r).isEmpty() || g->cell(grid::ColCode, r).isEmpty())
            break;
        rows.push_back(r);
    }
    return rows;
}

// Adds a quote group for the key under the name the project grid gives it. The whole grid is
// searched, not just the block of this work package, and a key found nowhere leaves the sheet as
// it was.
void ComparisonStore::eerste_offertekolom_invoeren(const QString& key) {
    const StringGrid* g = project_.get_tempgrid();
    if (!g || key.isEmpty())
        return;
    for (int r = grid::FirstDataRow; r < g->rowCount(); ++r) {
        if (g->cell(grid::ColCode, r) == key) {
            sheet_.addQuoteGroup(key, g->cell(grid::ColName, r));
            return;
        }
    }
}

void ComparisonStore::dropVanishedQuotes() {
    const StringGrid* g = project_.get_tempgrid();
    if (!g || activityRow() < 0)
        return; // without the work package nothing is known to have dropped out
    QHash<QString, int> rowOfKey;
    for (int r : blockRows()) {
        const QString code = g->cell(grid::ColCode, r);
        // Only keys that begin with e or i enter the lookup. When a code occurs twice in the block
        // the later row replaces the earlier one, so its answer decides.
        if (code.startsWith(u'e') || code.startsWith(u'i'))
            rowOfKey.insert(code, r);
    }
    const std::vector<int> groups = sheet_.groups();
    // The column numbers were collected before anything is removed. Going from the last group back
    // keeps the remaining numbers valid while columns disappear.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const QString key = sheet_.key(*it);
        // A handmade quote has no row in the project grid; without this test it would count as
        // vanished and be removed on every load.
        if (key.startsWith(HandMade))
            continue;
        const auto found = rowOfKey.constFind(key);
        if (found == rowOfKey.constEnd() || droppedOut(g->cell(grid::ColQuote, *found)))
            sheet_.removeGroup(*it);
    }
}

void ComparisonStore::oa_memos_inlezen() {
    const StringGrid* g = project_.get_tempgrid();
    if (!g)
        return;
    for (int r : blockRows()) {
        const QString memo = g->cell(grid::ColMemo, r);
        // An empty memo in the project grid does not wipe what the sheet already shows.
        if (memo.isEmpty())
            continue;
        const int k = sheet_.groupOfKey(g->cell(grid::ColCode, r));
        if (k >= 0)
            sheet_.werkgrid.setCell(k, RowMemo, memo);
    }
}

// Puts back the memos kept in the mirror row, which storing writes for handmade quotes only. A
// memo whose group is no longer on the sheet is passed over.
void ComparisonStore::memos_inlezen(const QString& cell) {
    for (const StoredMemo& m : decodeMemos(cell)) {
        const int k = sheet_.groupOfKey(m.key);
        if (k >= 0)
            sheet_.werkgrid.setCell(k, RowMemo, m.memo);
    }
}

void ComparisonStore::load(int layoutRows, const QString& estimator) {
    StringGrid& w = sheet_.werkgrid;
    const StringGrid& mirror = project_.mirror;
    StringGrid::UpdateBlock block(w);
    // The layout must come first: stored cells are written over it, and only nonempty cells were
    // stored.
    sheet_.werkgrid_opbouwen(layoutRows);
    // A row number outside the mirror is treated like -1: the sheet starts as a new one with the
    // given estimator.
    const bool stored = mirror_rij >= 0 && mirror_rij < mirror.rowCount();
    calculatorveld = stored ? mirror.cell(row::Estimator, mirror_rij) : estimator;
    begroting_veld = project_.begrotingsfile();

    if (stored) {
        // The layout numbers every row; a stored line keeps the id it was
        // stored with (pricing sheets and combined lines point to it), and a
        // line stored without one must not keep a layout number that another
        // line may hold: it gets a fresh id below.
        QSet<int> storedIds;
        for (const SheetItem& item : decodeSheetItems(mirror.cell(row::Cells, mirror_rij))) {
            // Stored cells may lie outside the fresh layout, so the grid grows to fit: an item in
            // column 20 of a grid with 20 columns makes it 21.
            if (item.col >= w.colCount())
                w.setColCount(item.col + 1);
            if (item.row >= w.rowCount())
                w.setRowCount(item.row + 1);
            w.setCell(item.col, item.row, item.text);
            if (item.col == ColLineId)
                storedIds.insert(item.row);
        }
        for (int r = FirstLineRow; r < w.rowCount(); ++r)
            if (!storedIds.contains(r))
                w.setCell(ColLineId, r, QString());
        for (const QString& key :
             mirror.cell(row::Pending, mirror_rij).split(u',', Qt::SkipEmptyParts)) {
            // Storing leaves the pending list in the mirror row, so the same keys come by at every
            // load. This test keeps a quote that already has its column from getting a second one.
            if (sheet_.groupOfKey(key) < 0)
                eerste_offertekolom_invoeren(key);
        }
    }
    // Runs after the pending quotes were added, so that a pending quote that has since been
    // declined is taken out as well.
    dropVanishedQuotes();

    const StringGrid& idgrid = project_.idgrid;
    // An empty first cell means there are no names to take over. Otherwise column 2 holds the key
    // and column 4 the current name, which replaces the stored one.
    if (!idgrid.cell(0, 0).isEmpty()) {
        for (int r = 0; r < idgrid.rowCount(); ++r) {
            const int k = sheet_.groupOfKey(idgrid.cell(2, r));
            if (k >= 0 && !idgrid.cell(2, r).isEmpty())
                w.setCell(k, RowName, idgrid.cell(4, r));
        }
    }
    oa_memos_inlezen();
    if (stored)
        memos_inlezen(mirror.cell(row::Memos, mirror_rij));
    sheet_.applyGroupLayout();
    sheet_.repairLineIds();
    if (w.rowCount() > FirstLineRow)
        w.setCurrentCell(ColDescription, FirstLineRow);
    // Only the ranking is rebuilt here. It reads the column totals as they stand in the stored
    // cells; the totals themselves are not added up again.
    totals::bereken_resultaat(sheet_);
    loaded_ = true;
    // Taken last, so that what loading itself changed, such as new names or removed quotes, does
    // not count as unsaved work.
    clean_ = fingerprint();
}

QByteArray ComparisonStore::fingerprint() const {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const StringGrid& w = sheet_.werkgrid;
    const auto add = [&hash](const QString& text) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                    text.size() * qsizetype(sizeof(QChar))));
        // Two zero bytes, one UTF-16 unit, close each text. Without them "ab" followed by "c"
        // would give the same digest as "a" followed by "bc".
        hash.addData(QByteArrayView("\0", 2));
    };
    add(calculatorveld);
    // The dimensions go in too, so that the same run of texts in a grid of another shape gives
    // another digest.
    add(QString::number(w.colCount()) + u'x' + QString::number(w.rowCount()));
    for (int r = 0; r < w.rowCount(); ++r)
        for (int c = 0; c < w.colCount(); ++c)
            add(w.ownCell(c, r));
    return hash.result();
}

bool ComparisonStore::hasUnsavedWork() const {
    return loaded_ && fingerprint() != clean_;
}

void ComparisonStore::offerteformulier_invoeren() {
    if (!loaded_)
        return; // a sheet that was never loaded must not replace the stored one
    // The code is the row's key: a row without one could never be found, and
    // every store would add another.
    if (kodeveld.trimmed().isEmpty())
        return;
    StringGrid& mirror = project_.mirror;
    if (mirror.colCount() < row::CellCount)
        mirror.setColCount(row::CellCount);
    // The row is looked up by code, not taken from `mirror_rij`, so a sheet loaded without a row
    // finds one that was made in the meantime.
    int a = mirrorRowOf(mirror, kodeveld);
    if (a < 0) {
        // A mirror whose first row has no code is still unused, and that row is filled instead of
        // adding one. With three rows in use the count becomes 4 and the new row is 3.
        if (!mirror.cell(row::Code, 0).isEmpty())
            mirror.setRowCount(mirror.rowCount() + 1);
        a = mirror.rowCount() - 1;
    }
    mirror.setCell(row::Code, a, kodeveld);
    mirror.setCell(row::Description, a, aktiviteitsveld);
    mirror.setCell(row::Estimator, a, calculatorveld);

    const StringGrid& w = sheet_.werkgrid;
    const std::vector<int> groups = sheet_.groups();
    QSet<int> memoCols;
    std::vector<StoredMemo> memos;
    const std::vector<int> block = blockRows();
    const StringGrid* g = project_.get_tempgrid();
    // Memos are stored in two places: those of handmade quotes in this mirror row, the others on
    // the subcontractor's project row. An empty memo is written to the project row too, so
    // clearing it on the sheet clears it there.
    for (int k : groups) {
        memoCols.insert(k);
        const QString key = sheet_.key(k);
        const QString memo = w.cell(k, RowMemo);
        if (key.startsWith(HandMade)) {
            if (!memo.isEmpty())
                memos.push_back({key, memo});
            continue;
        }
        if (!g)
            continue;
        for (int r : block)
            if (g->cell(grid::ColCode, r) == key)
                project_.tabgrids.setCell(grid::ColMemo, r, memo);
    }
    mirror.setCell(row::Memos, a, encodeMemos(memos));

    std::vector<SheetItem> items;
    for (int r = 0; r < w.rowCount(); ++r) {
        for (int c = 0; c < w.colCount(); ++c) {
            // These memos were stored above. Keeping them among the cells as well would bring an
            // old text back on loading after the project row's memo had been emptied.
            if (r == RowMemo && memoCols.contains(c))
                continue;
            QString text = w.cell(c, r);
            if (!text.isEmpty())
                items.push_back({c, r, std::move(text)});
        }
    }
    mirror.setCell(row::Cells, a, encodeSheetItems(items));

    QString ranking;
    const StringGrid& res = sheet_.resultaat;
    // When nothing ranks, `bereken_resultaat` leaves one cleared row, so the row count cannot
    // tell; the name in the first row does. Each ranked quote becomes nine fields, six from the
    // result and three shares, closed by a tilde.
    if (!res.cell(1, 0).isEmpty()) {
        for (int i = 0; i < res.rowCount(); ++i) {
            for (int c = 0; c < 6; ++c)
                ranking += field(res.cell(c, i));
            for (int c = 0; c < 3; ++c)
                ranking += field(sheet_.percentages.cell(c, i));
            ranking += QLatin1Char('~');
        }
    }
    mirror.setCell(row::Ranking, a, ranking);

    QString blocked;
    QString withoutTotal;
    for (int k : groups) {
        // A blocked quote is listed as blocked even when it has no total either. A quote that is
        // not blocked and has a total appears in neither list.
        if (sheet_.isBlocked(k)) {
            blocked += field(sheet_.name(k)) + field(w.cell(k + LineTotal, RowOa)) +
                       field(sheet_.key(k)) + QLatin1Char('~');
        } else if (w.cell(k + LineTotal, RowHeader).isEmpty()) {
            withoutTotal +=
                field(sheet_.key(k)) + field(sheet_.name(k).trimmed()) + QLatin1Char('~');
        }
    }
    mirror.setCell(row::Blocked, a, blocked);
    const StringGrid& beg = sheet_.beggrid;
    mirror.setCell(row::EstimateLine, a,
                   beg.cell(1, 0).isEmpty() ? QString()
                                            : encodeListField(beg.cell(1, 0)) + QLatin1Char('^') +
                                                  encodeListField(beg.cell(2, 0)));
    mirror.setCell(row::WithoutTotal, a, withoutTotal);
    mirror.setCell(row::Marked, a, sheet_.marked());
    project_.setBegrotingsfile(begroting_veld);

    // The row was filled above and goes again when no group is left. Removing it moves the later
    // mirror rows up by one, so row numbers held elsewhere no longer fit; a sole row is emptied
    // and stays as the unused first row.
    if (groups.empty()) {
        if (mirror.rowCount() == 1)
            mirror.clearRows(0, 1);
        else
            mirror.removeRows(a, 1);
    }
    clean_ = fingerprint();
}

void ComparisonStore::beoordeeld_markeren() {
    const StringGrid* g = project_.get_tempgrid();
    const int a = activityRow();
    if (!g || a < 0)
        return;
    const QString group = g->cell(grid::ColGroup, a);
    // Clears old marks from the work package's row down for as long as the group stays the same,
    // so that a quote that is no longer ranked or blocked loses its mark.
    for (int r = a; r < g->rowCount() && g->cell(grid::ColGroup, r) == group; ++r)
        if (!g->cell(grid::ColCode, r).isEmpty() && !g->cell(grid::ColAssessed, r).isEmpty())
            project_.tabgrids.setCell(grid::ColAssessed, r, QString());

    QStringList keys;
    for (int i = 0; i < sheet_.resultaat.rowCount(); ++i)
        if (!sheet_.resultaat.cell(5, i).isEmpty())
            keys << sheet_.resultaat.cell(5, i);
    // Blocked quotes count as assessed too, and are added from the groups because the ranking need
    // not contain them.
    for (int k : sheet_.groups())
        if (sheet_.isBlocked(k))
            keys << sheet_.key(k);
    // The address key may hold the code filled up to eight characters or as it is: code "12.3"
    // with key "e45" matches both "12.3    e45" and "12.3e45". A code longer than eight characters
    // is not cut.
    const QString padded = kodeveld.leftJustified(8, u' ');
    for (const QString& key : keys) {
        const bool addressBook = key.startsWith(u'e');
        // Other keys, such as those of handmade quotes, have no project row to mark.
        if (!addressBook && !key.startsWith(u'i'))
            continue;
        for (int r = grid::FirstDataRow; r < g->rowCount(); ++r) {
            const bool match = addressBook ? (g->cell(grid::ColAddressKey, r) == padded + key ||
                                              g->cell(grid::ColAddressKey, r) == kodeveld + key)
                                           : g->cell(grid::ColCode, r) == key;
            if (match) {
                project_.tabgrids.setCell(grid::ColAssessed, r, kAssessed);
                break;
            }
        }
    }
}

void ComparisonStore::storeAndMark() {
    offerteformulier_invoeren();
    beoordeeld_markeren();
}

void addPendingQuote(project::OpenProject& project, const QString& code, const QString& description,
                     const QString& key, const QString& name, const QString& estimator) {
    StringGrid& mirror = project.mirror;
    if (mirror.colCount() < row::CellCount)
        mirror.setColCount(row::CellCount);
    int m = ComparisonStore::mirrorRowOf(mirror, code);
    if (m < 0) {
        if (!mirror.cell(row::Code, 0).isEmpty())
            mirror.setRowCount(mirror.rowCount() + 1);
        m = mirror.rowCount() - 1;
        mirror.setCell(row::Code, m, code);
        mirror.setCell(row::Description, m, description);
        // The estimator is written only for a new row. Loading reads it back from there, which is
        // why the call to `load` below passes none.
        mirror.setCell(row::Estimator, m, estimator);
    }
    const QStringList pending = mirror.cell(row::Pending, m).split(u',', Qt::SkipEmptyParts);
    // A key already listed ends the work here: nothing is loaded, stored or marked again.
    if (pending.contains(key))
        return;
    // Each key is followed by a comma, so a key must not contain one itself; the empty part after
    // the last comma is skipped on reading.
    mirror.setCell(row::Pending, m, mirror.cell(row::Pending, m) + key + QLatin1Char(','));
    mirror.setCell(row::WithoutTotal, m,
                   mirror.cell(row::WithoutTotal, m) + encodeListField(key) + QLatin1Char('^') +
                       encodeListField(name) + QStringLiteral("^~"));

    ComparisonSheet sheet;
    ComparisonStore store(sheet, project);
    store.mirror_rij = m;
    store.kodeveld = code;
    store.aktiviteitsveld = mirror.cell(row::Description, m);
    // Loading turns the pending key into a column if the project grid knows it. If the sheet ends
    // up without any group, storing takes the mirror row away again.
    store.load(kUnseenRows);
    store.storeAndMark();
}

// Leaves the assessed marks alone, as it stores without marking. Storing can remove the row when
// all its quotes have dropped out, so a caller going through the mirror must allow for the row
// count shrinking.
void refreshNames(project::OpenProject& project, int mirrorRow) {
    const StringGrid& mirror = project.mirror;
    if (mirrorRow < 0 || mirrorRow >= mirror.rowCount() ||
        mirror.cell(row::Code, mirrorRow).isEmpty())
        return;
    ComparisonSheet sheet;
    ComparisonStore store(sheet, project);
    store.mirror_rij = mirrorRow;
    store.kodeveld = mirror.cell(row::Code, mirrorRow);
    store.aktiviteitsveld = mirror.cell(row::Description, mirrorRow);
    store.load(kUnseenRows);
    store.offerteformulier_invoeren();
}

} // namespace comparison
