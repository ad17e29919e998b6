#pragma once

#include "platform/StringGrid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <vector>

namespace project {

// The texts in which a project's grids travel to the `plivtor_projects` row
// and back: the project grids (`grids`), the comparisons (`mirror`) and the
// estimate file path (`begrotingsfile`); and the pointer file beside them.
//
// The project grids: one line per cell, each ended by CR LF. Per grid i of
// the list, a header line "g" i "-" tab key "-" column count "-" row count,
// then column by column (and within a column row by row) one line
// "g" i "-" column "-" row "-" text per cell that is not empty.
//
// Rows written by earlier versions carry the cell texts with escapes that
// lose information: a carriage return written "!13" in the e-mail texts
// (column 7) and price requests (column 18) of the data rows, but line feeds
// unescaped, inside the line; a backslash of an e-mail text
// written "~", so that a "~" typed by the user came back as a backslash; file
// paths ((3,5) and row 4 of the attachment columns) with "/" and "\" both
// written "|"; the three characters before the last cut from every e-mail
// text and price request; and header counts taken from the counters, which
// fall short once rows were inserted. Such rows are still read as they were
// meant.
//
// What this program writes gives every cell back exactly. Its first line is
// "#v2", which the old reading skips as unreadable. The cells carry the same
// escapes where they are unambiguous, and these besides: "!10" a line feed,
// "!13" a carriage return in any cell, "!33" a "!" before what would read as
// one of these escapes,
// "!126" a "~" of an e-mail text, "!92" a backslash and "!124" a "|" in a
// file path. Nothing is cut from a text; the header holds the grid's real
// counts. A text without line breaks, such a "!", "~" (in e-mail texts) or
// "\" and "|" (in paths) is written exactly as before.
//
// A tab key may hold "-": the counts are the last two fields of the header.
QString serialiseProjectGrids(const std::vector<const platform::StringGrid*>& grids);
// The same text as the UTF-8 bytes the row takes (QString::toUtf8() of the
// text, byte for byte), written straight from the grids: a save need not
// hold the text in UTF-16, at twice the size, first.
QByteArray serialiseProjectGridsUtf8(const std::vector<const platform::StringGrid*>& grids);
// The same bytes handed to `put` in order, a piece at a time, as they are
// made: the first line, then each grid once it is read. Nothing holds the
// whole text; a save sends the pieces on as they come.
void writeProjectGridsUtf8(const std::vector<const platform::StringGrid*>& grids,
                           const std::function<void(QByteArrayView)>& put);

struct StoredCell {
    int col = 0;
    int row = 0;
    QString text;
    friend bool operator==(const StoredCell&, const StoredCell&) = default;
};

// One grid as stored: its tab key, its counts and its cells in stored order.
struct StoredGrid {
    QString tabKey;
    int cols = 0;
    int rows = 0;
    std::vector<StoredCell> cells;
};

// Reads both forms. A line whose grid number is above the last grid read so
// far starts a grid; any other readable line is a cell of the last grid
// started (also when its number names an earlier grid). Lines that cannot be
// read, and cells that lie outside what a grid may hold, are skipped. In the
// earlier form, a line that begins no cell (as the line feeds of a text
// make them) goes on the text of the cell before it, with its line break.
std::vector<StoredGrid> parseProjectGrids(const QString& text);
// The same from the text as the row's UTF-8 bytes, without making the whole
// text UTF-16 first.
std::vector<StoredGrid> parseProjectGridsUtf8(QByteArrayView text);

// The comparisons: one text without line breaks; per cell that is not empty,
// column by column and within a column row by row: column "~" row "~" text
// and a backtick. Earlier versions wrote every "/" and "\" of a cell as "|"
// (read back as stored); this program writes a first piece "#v2" (skipped by
// the old reading), keeps "/" and "\" as they are, and writes a backtick in a
// cell as "!96" and a "!" before "96" or "33" as "!33".
QString serialiseMirror(const platform::StringGrid& mirror);
// Fills the comparison grid from the text: it grows to take every cell; a
// piece without its two "~" or with a column or row that is no number is
// skipped. The grid is not emptied first. A text whose cells would make the
// grid larger than kMaxMirrorCells is damaged: it is refused, before the
// grid changes, with a std::runtime_error that says so in Dutch.
void parseMirror(const QString& text, platform::StringGrid& mirror);

// The path of the estimate file as the project row keeps it ("/" and "\"
// written "|") and back, with this system's separator.
QString storedFilePath(const QString& path);
QString filePathFromStored(const QString& stored);

// The pointer file of a project: "a1-" and the project key on one line.
QByteArray pointerFileText(const QString& projectKeyno);
// The key in a pointer file's text: the text after the first "-" of the last
// line that begins with "a"; empty when there is none.
QString projectKeyFromPointer(const QByteArray& text);

// Limits of what a stored text can make a grid: beyond them a cell or a
// count is not taken. Opening also bounds the cells of all grids together.
constexpr int kMaxStoredCols = 5000;
constexpr int kMaxStoredRows = 1'000'000;
// The comparisons hold a row of 11 fields per work package that has one.
// The largest project we reckon with has some 500 work packages (see the
// bound of the project grids); 10,000 comparisons of 16 fields leave twenty
// times that and room for fields to come, and still take only a few
// megabytes. More is a damaged text.
constexpr qint64 kMaxMirrorCells = 16 * 10'000;

} // namespace project
