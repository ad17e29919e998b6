#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <vector>

namespace project {

// The rules that read one project grid: which rows are in use, what belongs
// to a work package and to a subcontractor, where a new row goes, the
// counters and the attachment columns. Nothing here changes a grid; the
// changes that must reach every grid are ProjectGrids'.
//
// Rows in use form one unbroken run from row 10 down: the first row whose
// column 6 is empty ends it, and every row after it is a spare row.
// A work package's group is its row followed by the rows of the same column
// 0 (they all carry a code). A subcontractor's block is its row followed by
// the rows whose code, without the first three letters of an e-mail code,
// equals its code: e12 owns aboe12, not aboe123.
class ProjectGridRules {
public:
    using Grid = platform::StringGrid;

    static QString code(const Grid& grid, int row);
    static bool isDataRow(const Grid& grid, int row);
    // A data row with a description, name or template in column 6.
    static bool isInUse(const Grid& grid, int row);
    static bool isWorkPackageRow(const Grid& grid, int row);
    static bool isSubcontractorRow(const Grid& grid, int row);
    static bool isEmailRow(const Grid& grid, int row);

    // The first data row that is not in use (the grid's row count when every
    // row is).
    static int usedRowsEnd(const Grid& grid);
    // The row a new work package is written into: the first data row whose
    // columns 5, 6 and 7 are all empty; -1 when there is none.
    static int firstFreeRow(const Grid& grid);

    // The work-package row of a row: the row itself or the nearest row above
    // it with an empty code, not above row 10; -1 when there is none.
    static int workPackageRowOf(const Grid& grid, int row);
    // One past the last row of the work package's group.
    static int groupEnd(const Grid& grid, int workPackageRow);
    // Whether a row in use holds the selection mark "S" in column 2 or 15.
    static bool hasSelections(const Grid& grid);
    // One past the last row of the subcontractor's block.
    static int blockEnd(const Grid& grid, int subcontractorRow);

    // Where the insertion rule puts a new row.
    static int newSubcontractorRow(const Grid& grid, int workPackageRow) {
        return groupEnd(grid, workPackageRow);
    }
    static int newEmailRow(const Grid& grid, int subcontractorRow) {
        return blockEnd(grid, subcontractorRow);
    }

    // The subcontractors under a work package, each a run of rows with the
    // same subcontractor code (its row and its e-mail rows).
    struct Subcontractor {
        QString code;
        int first = 0;
        int last = 0;
        friend bool operator==(const Subcontractor&, const Subcontractor&) = default;
    };
    static std::vector<Subcontractor> subcontractors(const Grid& grid, int workPackageRow);

    // The data row whose column 8 holds this sequence number; -1 when none.
    static int findRowBySequence(const Grid& grid, const QString& sequence);

    // A counter in column 1 of the header ((1,1), (1,2), (1,8)); an empty or
    // unreadable counter counts as 0.
    static qint64 counter(const Grid& grid, int row);

    // --- attachment columns ------------------------------------------------
    static bool isAttachmentCol(int col);
    // Row 6 holds a description.
    static bool isAttachmentInUse(const Grid& grid, int col);
    static bool isLapsed(const Grid& grid, int col);
    // The first attachment column whose rows 5 to 8 are all empty: the end of
    // the columns that the routines walking all attachments visit.
    static int attachmentColsEnd(const Grid& grid);
    // The grid number, "-" and the attachment number: 2-10.
    static QString attachmentReference(const Grid& grid, int col);
    // An attachment list is a comma followed by one reference and a comma
    // per attachment: ,2-10,2-11,3-10,
    static bool listContains(const QString& list, const QString& reference);
    static QString addToList(const QString& list, const QString& reference);
    // The list without the first occurrence of the reference.
    static QString removeFromList(const QString& list, const QString& reference);

    // --- visibility ----------------------------------------------------------
    static bool isRowShown(const Grid& grid, int row);
    // The row an arrow key lands on from `row` going `step` (+1 down, -1 up),
    // passing over hidden rows; `row` itself when there is no shown data row
    // that way.
    static int nextVisibleRow(const Grid& grid, int row, int step);
};

} // namespace project
