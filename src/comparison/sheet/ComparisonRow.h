#pragma once

#include "project/BangEscape.h"

#include <QString>
#include <vector>

namespace comparison {

// The texts of one stored comparison (`offertespiegel`), a row of eleven
// cells of the project's grid `mirror`:
//   0 work-package code (the row's key), 1 its description, 2 the estimator,
//   3 the sheet's cells, 4 the keys of quotes still to be added ("key,"),
//   5 the ranking, 6 the blocked quotes, 7 the estimate line, 8 the quotes
//   without a total, 9 the marked subcontractor, 10 the memos of hand-made
//   quote columns.
namespace row {
constexpr int Code = 0;
constexpr int Description = 1;
constexpr int Estimator = 2;
constexpr int Cells = 3;
constexpr int Pending = 4;
constexpr int Ranking = 5;
constexpr int Blocked = 6;
constexpr int EstimateLine = 7;
constexpr int WithoutTotal = 8;
constexpr int Marked = 9;
constexpr int Memos = 10;
constexpr int CellCount = 11;
} // namespace row

// One sheet cell as stored.
struct SheetItem {
    int col = 0;
    int row = 0;
    QString text;
    friend bool operator==(const SheetItem&, const SheetItem&) = default;
};

// Cell 3: items "column^row^text~". Earlier versions wrote the text as it
// was, so that a "~" in a cell ended its item early. This program writes a
// first item "#v2~" and then "~" as "!126" and a "!" that would read as an
// escape as "!33"; a "^" needs no escape, since the text is all that follows
// the second "^". Rows without the first item are read as they were written.
QString encodeSheetItems(const std::vector<SheetItem>& items);
// Items whose column or row is not a whole number in range are skipped, and
// so is an item that would make the sheet larger than a sheet can be.
std::vector<SheetItem> decodeSheetItems(const QString& cell);

// Cell 10: per hand-made column key "@1@" memo "@2@". Earlier versions wrote
// the memo with "\" as "@#", a backtick as "@3@" and a carriage return as
// "!13", so that a memo holding "@2@", "@1@" or those escapes came back
// changed. This program writes "#v2" first and then every "@" of a memo as
// "@a", "\" as "@b", a backtick as "@c", a carriage return as "@d" and a line
// feed as "@e": an "@" of the text is never followed by a digit, so the
// separators cannot occur inside. No backtick remains in the cell.
struct StoredMemo {
    QString key;
    QString memo;
    friend bool operator==(const StoredMemo&, const StoredMemo&) = default;
};
QString encodeMemos(const std::vector<StoredMemo>& memos);
std::vector<StoredMemo> decodeMemos(const QString& cell);

// A field of the lists in cells 5, 6, 7 and 8 (fields ended by "^", entries by
// "~"): a name that holds "^" or "~" would split its entry, so these are
// written "!94" and "!126", and a "!" that would read as an escape "!33".
// Fields without these characters are written as they are.
using project::decodeListField;
using project::encodeListField;

// Limits of what a stored sheet may make: beyond them an item is not taken.
constexpr int kMaxSheetCols = 2000;
constexpr int kMaxSheetRows = 100'000;
constexpr qint64 kMaxSheetCells = 2'000'000;

} // namespace comparison
