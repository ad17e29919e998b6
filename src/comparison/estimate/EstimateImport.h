#pragma once

#include "platform/StringGrid.h"

#include <QByteArray>
#include <QString>

namespace comparison {

// The columns of the estimate grid `StringGrid1`: one header row, one row
// per line of the contractor's estimate from row 1.
namespace estimate {
constexpr int ColCode = 0;    // element lines: the element's code
constexpr int ColControl = 1; // control code, comment ".", or level sign
constexpr int ColDescription = 2;
constexpr int ColQuantity = 3;
constexpr int ColUnit = 4;
constexpr int ColLabour = 5;      // "loon"
constexpr int ColMaterial = 6;    // "materiaal"
constexpr int ColEquipment = 7;   // "materieel"
constexpr int ColSubcontract = 8; // "oa"
constexpr int ColTotal = 9;       // "totaal"
constexpr int ColType = 10;       // hidden from here on
constexpr int ColId = 11;
constexpr int ColParent = 12;
constexpr int ColResource = 13;
constexpr int ColRowKey = 14;
constexpr int ColCount = 15;
} // namespace estimate

// Reads an estimate file of the estimating package ("*.xtbf": a ZIP of
// dBase tables) into the estimate grid (`trad_begroting_inlezen`). The
// archive is read in memory: nothing is unpacked to disk, so the program's
// shared temporary folder is never touched, and members with a path are
// never taken. What a damaged or forged file can cost is bounded before it
// is spent: the tables together unpack to at most 256 MiB (checked on the
// archive's stated sizes), and an estimate has at most 100,000 lines.
class EstimateImport {
public:
    // The grid's columns, headers and widths, with row 1 hidden until an
    // import has run to its end.
    static void layOut(platform::StringGrid& grid);

    // Replaces every estimate row of `grid` by the lines of the file at
    // `path`. Gives the message to show, or empty when the file was read
    // whole: "De begroting kon niet geopend worden" and a line that names
    // the table and its fault. A file is read whole or not at all: after a
    // failure the grid holds no estimate rows, with row 1 hidden.
    static QString read(const QString& path, platform::StringGrid& grid);
    // The same over the file's bytes.
    static QString readData(const QByteArray& archive, platform::StringGrid& grid);

    // A quantity or amount as the grid shows it: empty for 0, otherwise
    // grouped thousands and two decimals ("1.234,50", ",50").
    static QString formatAmount(double value);

    // The sign of a cost line's state (STT), put after its control code.
    static QString statusSign(const QString& stt);
    // The level sign of the k-th parent of an element (from 0).
    static QString levelSign(int k);

    inline static const QString kCannotOpen =
        QStringLiteral("De begroting kon niet geopend worden");
};

} // namespace comparison
