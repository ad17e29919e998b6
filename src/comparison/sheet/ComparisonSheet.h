#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <optional>
#include <vector>

namespace comparison {

// Where things stand in the comparison grid `werkgrid`.
//
// Columns 0-9 are hidden: 0 the line id of every row (cell (0,0) the last id
// handed out), 1 the labels of rows 1-4, the counter of hand-made quote
// columns in (1,0), the marked subcontractor's key in (1,6) and "sub" on a
// subtotal row; 4 the estimate parts taken into a line. Columns 10-13 are
// code, description, quantity and unit. From column 14 on, every quote is a
// group of five columns, found by the kind ("1" to "5") in row 2.
//
// Row 0 holds the quote names (one merged cell per group), rows 1-9 are
// hidden attribute rows, row 10 is the header, rows 11 and up are the lines.
namespace sheet {
constexpr int ColLineId = 0;
constexpr int ColLabels = 1;
constexpr int ColEstimateMarks = 4;
constexpr int ColCode = 10;
constexpr int ColDescription = 11;
constexpr int ColQuantity = 12;
constexpr int ColUnit = 13;
constexpr int FirstQuoteCol = 14;
constexpr int GroupWidth = 5;
constexpr int MinCols = FirstQuoteCol + GroupWidth;

constexpr int RowName = 0;
constexpr int RowKey = 1;
constexpr int RowKind = 2;
constexpr int RowOa = 3;
constexpr int RowEp = 4;
constexpr int RowKp = 5;
constexpr int RowMemo = 6;    // memo (unit-price column); blocked flag (line-total column)
constexpr int RowMarked = 6;  // in column 1: the marked subcontractor
constexpr int RowHeader = 10; // header; column totals
constexpr int FirstLineRow = 11;

// Offsets within a group.
constexpr int UnitPrice = 0;
constexpr int LineTotal = 1;
constexpr int Remarks = 2;
constexpr int OriginCode = 3;
constexpr int OriginData = 4;

// Pictures of the header icons.
constexpr int ImageBlocked = 0;
constexpr int ImageMemo = 1;

// Column widths of a group by offset.
constexpr int GroupColWidths[GroupWidth] = {90, 90, 150, 0, 0};

inline const QString Estimate = QStringLiteral("begroting");
inline const QString Subtotal = QStringLiteral("sub");
inline const QString HandMade = QStringLiteral("ZZ");
} // namespace sheet

// How a line's price came about, from the origin code of its group.
enum class Share { Oa, Ep, Kp };
Share shareOfOrigin(const QString& originCode);
// A line priced through a dialog: origin "1" to "6".
bool pricedThroughDialog(const QString& originCode);
// The offset within the group of the cell that shows the origin; -1 for none.
int originShownOn(const QString& originCode);

// The comparison sheet of one work package as data: the grid `werkgrid` with
// the lines and quote columns, and the ranking grids `resultaat`,
// `percentages` and `beggrid` that the totals fill. The window shows these
// grids; everything that changes them lives here, so that it runs unseen too.
class ComparisonSheet {
public:
    ComparisonSheet();

    platform::StringGrid werkgrid;
    platform::StringGrid resultaat;
    platform::StringGrid percentages;
    platform::StringGrid beggrid;

    // Lays the grid out empty with `rowCount` rows (`werkgrid_opbouwen`).
    void werkgrid_opbouwen(int rowCount);

    // --- quote groups -----------------------------------------------------------
    // The first columns (kind "1") of every group, left to right.
    std::vector<int> groups() const;
    // The first column of the group holding `col`, by the kind in row 2; only
    // kinds up to `maxKind` count.
    std::optional<int> groupStart(int col, int maxKind = 5) const;
    // Whether any quote column is there (a name in the first group).
    bool hasQuotes() const;
    QString key(int k) const { return werkgrid.cell(k, sheet::RowKey); }
    QString name(int k) const { return werkgrid.cell(k, sheet::RowName); }
    bool isEstimate(int k) const { return name(k).trimmed() == sheet::Estimate; }
    bool isBlocked(int k) const {
        return werkgrid.cell(k + sheet::LineTotal, sheet::RowMemo) == QLatin1String("1");
    }
    // The first group whose key is `key`; -1 when none.
    int groupOfKey(const QString& key) const;

    // Adds a group at column 14 (the others move right), or fills the empty
    // first group.
    void addQuoteGroup(const QString& key, const QString& name);
    // A hand-made quote column (`offerte_toevoegen`): key "ZZ" and the next
    // counter value; the name is taken as it is.
    void offerte_toevoegen(const QString& name);
    // Removes the group at k; the only group is emptied and hidden instead.
    void removeGroup(int k);
    // Widths of the quote columns by kind, the name rows merged, the subtotal
    // captions merged and the header icons set: after a load.
    void applyGroupLayout();
    // The header icons of the group at k (`hulpmiddelenm_images_invoeren`).
    void hulpmiddelenm_images_invoeren(int k);
    // The memo icon of the group at k after its memo changed.
    void updateMemoIcon(int k);

    // --- lines --------------------------------------------------------------------
    bool isSubtotalRow(int row) const {
        return werkgrid.cell(sheet::ColLabels, row) == sheet::Subtotal;
    }
    // Line ids are whole numbers up to this; larger ones count as damaged.
    static constexpr qlonglong kMaxLineId = 999'999'999'999'999;
    // The next line id (`uniek_rownummer`): above every id the sheet holds.
    QString uniek_rownummer();
    // Gives every line without an id, or with the id of a line above it, a
    // new one above every id in use; the ids of other lines stay as they
    // are, and the header rows take no part.
    void repairLineIds();
    // The data row carrying line id `id`; -1 when none.
    int rowOfLineId(const QString& id) const;
    // Appends a line with a new id.
    int appendLine();

    // --- commands; each gives the message that refuses it, or empty -----------------
    QString insertLine(int row);
    QString deleteLine(int row);
    // Moves a line, with its id, to another line's place (a dropped line);
    // header rows neither move nor take a line. False when nothing moved.
    bool moveLine(int from, int to);
    // `oa_blokkering` for the group holding `col`; editCol is the column of
    // the sheet's current cell.
    QString toggleBlocked(int col, int editCol);
    QString deleteQuoteColumn(int col, bool quoteColumnSelected);
    // Checks for renaming the group holding `col`; the name comes from the
    // name dialog afterwards.
    QString canRename(int col, bool quoteColumnSelected) const;
    QString sortQuoteColumns();
    QString deletePrice(int col, int row, bool quoteColumnSelected);
    // The names of every group in lower case, for the name dialog's check.
    QStringList lowerCaseNames() const;
    // The marked subcontractor (cell (1,6)).
    QString marked() const { return werkgrid.cell(sheet::ColLabels, sheet::RowMarked); }
    void setMarked(const QString& key) {
        werkgrid.setCell(sheet::ColLabels, sheet::RowMarked, key);
    }

    // The dialog's check of a new quote column name; empty when accepted.
    static QString checkNewName(const QString& typed, const QStringList& lowerCaseNames);

    // The line total in `col` of `row` as a whole number (0 when empty or
    // not a whole number), as totals::wholeAmount reads it. The amount is
    // kept with the text it was read from, so that a recompute reads again
    // only the cells whose text changed since.
    qlonglong lineAmount(int col, int row) const;

private:
    struct KeptAmount {
        QString text; // shares its data with the cell while the cell is unchanged
        qlonglong value = 0;
    };
    mutable std::vector<KeptAmount> amounts_;

    void swapGroups(int a, int b);
    qlonglong highestLineId() const;
    qlonglong nextLineId(qlonglong highest) const;
};

} // namespace comparison
