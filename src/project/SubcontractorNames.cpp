/*
 * Lists the subcontractor rows whose shown name differs from the address book and writes new names
 * into the project's grids. On a list reset by clear, collect gathers the rows, ids gives the ids
 * to look up, and keepChanged drops the rows that need nothing; applyNameChange then shows one
 * entry. noteNameChange enters a single change directly. They share one convention: an empty list
 * is one empty row, not zero rows.
 */
#include "project/SubcontractorNames.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace project::subcontractor_names {

namespace {

using namespace project::layout;
using project::RowCodes;
using Rules = project::ProjectGridRules;
using platform::StringGrid;

// Index 8 is the kind letter after the eight-character code, and a size above nine means some of
// the id follows: 12345678e42 passes, while the eight-letter onbekend is too short.
bool isResolvedKey(const QString& key) {
    return key.size() > 9 && (key[8] == RowCodes::AddressBook || key[8] == RowCodes::Portal);
}

} // namespace

void clear(StringGrid& idgrid) {
    if (idgrid.colCount() < 5)
        idgrid.setColCount(5);
    idgrid.setRowCount(1);
    idgrid.clearRows(0, 1);
}

void collect(StringGrid& idgrid, const StringGrid& grid) {
    const int end = Rules::usedRowsEnd(grid);
    for (int r = FirstDataRow; r < end; ++r) {
        const QString code = grid.cell(ColCode, r);
        const QString key = grid.cell(ColAddressKey, r);
        if (!RowCodes::isSubcontractor(code) || !isResolvedKey(key))
            continue;
        int row = idgrid.rowCount() - 1;
        // An empty (0,0) means the single row is still free; otherwise the list grows by one.
        if (!idgrid.cell(kReference, 0).isEmpty()) {
            row = idgrid.rowCount();
            idgrid.setRowCount(row + 1);
        }
        idgrid.setCell(kReference, row, key);
        idgrid.setCell(kId, row, RowCodes::addressBookId(key));
        idgrid.setCell(kCode, row, code);
        // Trimmed because keepChanged compares this with the current name, and the leading spaces
        // of a shown name would make it differ.
        idgrid.setCell(kShown, row, grid.cell(ColName, r).trimmed());
        idgrid.setCell(kCurrent, row, QString());
    }
}

QStringList ids(const StringGrid& idgrid) {
    QStringList list;
    for (int row = 0; row < idgrid.rowCount(); ++row) {
        const QString id = idgrid.cell(kId, row);
        if (!id.isEmpty() && !list.contains(id))
            list << id;
    }
    return list;
}

void keepChanged(StringGrid& idgrid, const QHash<QString, QString>& currentNames) {
    // Runs upwards so that removing a row does not shift those still to be checked. An id missing
    // from the hash gives an empty name, and its row is dropped too.
    for (int row = idgrid.rowCount() - 1; row >= 0; --row) {
        const QString current = currentNames.value(idgrid.cell(kId, row));
        idgrid.setCell(kCurrent, row, current);
        if (current.isEmpty() || current == idgrid.cell(kShown, row)) {
            if (idgrid.rowCount() > 1)
                idgrid.removeRows(row);
            else
                idgrid.clearRows(0, 1);
        }
    }
}

int noteNameChange(StringGrid& idgrid, const QString& reference, const QString& code,
                   const QString& shown, const QString& current) {
    if (idgrid.colCount() < 5)
        idgrid.setColCount(5);
    if (idgrid.rowCount() == 0)
        clear(idgrid);
    for (int row = idgrid.rowCount() - 1; row >= 0; --row) {
        if (idgrid.cell(kReference, row) != reference)
            continue;
        if (idgrid.rowCount() > 1)
            idgrid.removeRows(row);
        else
            idgrid.clearRows(0, 1);
    }
    int row = idgrid.rowCount() - 1;
    if (!idgrid.cell(kReference, row).isEmpty()) {
        row = idgrid.rowCount();
        idgrid.setRowCount(row + 1);
    }
    idgrid.setCell(kReference, row, reference);
    idgrid.setCell(kId, row, RowCodes::addressBookId(reference));
    idgrid.setCell(kCode, row, code);
    idgrid.setCell(kShown, row, shown);
    idgrid.setCell(kCurrent, row, current);
    return row;
}

int rowOfReference(const StringGrid& grid, const QString& reference) {
    // An empty reference would otherwise match the first row without a key.
    if (reference.isEmpty())
        return -1;
    const int end = Rules::usedRowsEnd(grid);
    for (int r = FirstDataRow; r < end; ++r)
        if (grid.cell(ColAddressKey, r) == reference)
            return r;
    return -1;
}

int applyNameChange(project::ProjectGrids& grids, const StringGrid& current,
                    const StringGrid& idgrid, int row) {
    // The row is found in one grid but written through all of them, so the grids must agree on row
    // order.
    const int target = rowOfReference(current, idgrid.cell(kReference, row));
    if (target >= 0)
        grids.setCell(ColName, target, QStringLiteral("      ") + idgrid.cell(kCurrent, row));
    return target;
}

} // namespace project::subcontractor_names
