#pragma once

#include "comparison/sheet/ComparisonSheet.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace comparison::origins {

// Where a price on a line of a quote column came from when the subcontractor
// did not give it, kept in the group's origin-code and origin-data cells:
//   "1" an estimated unit price, "2" an estimated total price,
//   "3" the subcontractor's own quantity ("oq#unit"),
//   "4" a price copied from another quote (the source name as remark),
//   "5" an own labour calculation ("unit|norm|wage|material|equipment|view|"),
//   "6" a price from the shared price table
//       ("description@@@start@@@percent@@@entered@@@-1 or 0@@@").
// A field that holds its separator is escaped (comparison/sheet/OriginData.h),
// so that a unit "m|2" or a description with "@@@" shifts no other field.
// The functions here check, write, reopen and remove these entries on the
// sheet's current line; the dialogs only collect the values.

inline const QString kCode1 = QStringLiteral("1");
inline const QString kCode2 = QStringLiteral("2");
inline const QString kCode3 = QStringLiteral("3");
inline const QString kCode4 = QStringLiteral("4");
inline const QString kCode5 = QStringLiteral("5");
inline const QString kCode6 = QStringLiteral("6");

// Where the sheet stands: the grid's current cell, and whether a quote column
// is the sheet's editing cell (not the floating editor of a fixed column).
struct Cursor {
    int col = 0;
    int row = 0;
    bool quoteColumnSelected = false;
};

// The first column of the quote group of the current cell (its unit-price,
// line-total or remarks column); nothing elsewhere.
std::optional<int> groupOf(const ComparisonSheet& sheet, const Cursor& at);
// A sheet with one group and no name in it: no quotes at all.
bool oneNamelessGroup(const ComparisonSheet& sheet);

// The entries made through a dialog of their own.
enum class Entry { Estimate, Copy, Labour, Quantity };

// The checks before an entry dialog opens, in their order; the refusal, or
// empty when the dialog may open. A refusal of an existing origin ends in
// the line that it is to be removed first.
QString entryRefusal(const ComparisonSheet& sheet, Entry entry, const Cursor& at);
// Whether `entry` may replace a line of origin `code` (the replace matrix).
bool replaces(Entry entry, const QString& code);
// The checks before the price list opens for taking a price over.
QString priceTableRefusal(const ComparisonSheet& sheet, const Cursor& at);
// The checks before a quoted price is exported to the price table.
// `editorShown`: the floating editor of a fixed column is up.
QString exportRefusal(const ComparisonSheet& sheet, const Cursor& at, bool editorShown);

// The estimate dialog's mode for the current column: 1 unit price, 2 line
// total, 0 remarks.
int estimateMode(const ComparisonSheet& sheet, const Cursor& at);

// --- writing an entry (every writer recomputes the sheet afterwards) ---------
// A line total of a quantity at a unit price is rounded as the sheet rounds
// it when the quantity is edited later (totals::lineTotal).
// An estimated unit price (origin "1"), as typed.
void writeEstimatedUnitPrice(ComparisonSheet& sheet, int k, int row, const QString& unitPrice);
// An estimated total price (origin "2"), as typed.
void writeEstimatedTotal(ComparisonSheet& sheet, int k, int row, const QString& total);
// The subcontractor's own quantity (origin "3"); a quantity or unit price
// ending in a comma is completed with "0".
void writeOwnQuantity(ComparisonSheet& sheet, int k, int row, QString quantity, const QString& unit,
                      QString unitPrice, const QString& totalPrice);
// A copied price (origin "4").
void writeCopy(ComparisonSheet& sheet, int k, int row, const QString& sourceName,
               const QString& sourceTotal);

// What the labour dialog holds (origin "5").
struct Labour {
    QString unit;
    QString norm;
    QString wage;
    QString material;
    QString equipment;
    QString view; // the remembered view of the norms list
    QString toData() const;
    static Labour fromData(const QString& data);
};
// loon: nearest(q x norm x wage), halves to even; empty when quantity, norm
// or wage is empty, or one of them is not a number.
QString labourAmount(const QString& quantity, const QString& norm, const QString& wage);
// totaal: loon + nearest(material) + nearest(equipment), the last two read
// leniently; empty when loon is.
QString labourTotal(const QString& quantity, const Labour& l);
void writeLabour(ComparisonSheet& sheet, int k, int row, const Labour& l, const QString& total);

// What the take-over dialog holds (origin "6").
struct TakenPrice {
    QString description;
    QString start;   // the price as the table gave it
    int percent = 0; // -100 to 100
    QString entered; // the price to enter, as shown
    bool withDescription = false;
    QString toData() const;
    static TakenPrice fromData(const QString& data);
};
// A price written with exactly two decimals, a decimal comma and no grouping,
// no digit before the comma below 1 (",50"); unit prices of a thousand and
// more thus stay readable.
QString priceText(double value);
// The starting price raised or lowered by `percent`.
QString raisedPrice(const QString& start, int percent);
// Writes origin "6" with the entered price; false (nothing written) when the
// entered price is no number.
bool writeTakenPrice(ComparisonSheet& sheet, int k, int row, const TakenPrice& p);

// --- reopening and removing ---------------------------------------------------
enum class Origin { Estimate, Copy, Labour, Quantity, PriceTable };
// The checks of reopening the entry of the current cell; empty when accepted.
QString reopenRefusal(const ComparisonSheet& sheet, Origin origin, const Cursor& at);
// The origin whose entry a double-click on the current cell reopens.
std::optional<Origin> reopenedByDoubleClick(const ComparisonSheet& sheet, int col, int row);
// The checks of removing an entry; empty when the general remove command may
// clear the group's cells of the line.
QString removeRefusal(const ComparisonSheet& sheet, Origin origin, const Cursor& at);

// --- the formula calculator ---------------------------------------------------
// The checks before the calculator opens; empty when it may.
QString calculatorRefusal(const ComparisonSheet& sheet, const Cursor& at);
// Puts the calculator's result into the current cell of a quote column: a
// unit price (with its line total), a line total (the unit price emptied)
// or a remark. A line total of the quantity at the result is rounded as the
// sheet rounds every such line total; a total or a remark taken as it stands
// is a whole number, halves to even. Then recomputes.
void handBack(ComparisonSheet& sheet, const Cursor& at, double result);

// --- the copy list --------------------------------------------------------------
struct CopySource {
    QString name;
    QString total;
};
// The other quotes' line totals on the row, for copying into the group at k:
// the estimate column and empty totals left out; the list ends at a total
// that is no number, and is sorted by amount only when it did not end early.
std::vector<CopySource> copySources(const ComparisonSheet& sheet, int k, int row);

// The default unit price the store window proposes for a line quoted with a
// total only: total / quantity with two decimals; empty when the quantity is
// 0 or no number.
QString defaultUnitPrice(const QString& lineTotal, const QString& quantity);

} // namespace comparison::origins
