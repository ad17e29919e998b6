#pragma once

#include "platform/StringGrid.h"

#include <QString>

namespace requests {

// The price request that a pricing-sheet e-mail row keeps in column 18, shown
// again as the workbook the subcontractor got: one cell per line, "column ~
// row ~ text", counted from 0.
class PriceRequestSheet {
public:
    // The request as a grid: cell (column, row) holds the text of its line.
    // Lines that do not read as two numbers and a text are passed over.
    static platform::StringGrid requestGrid(const QString& lines);

    // Writes the worksheet "Prijsaanvraag": the heading cells, the lines from
    // grid row 4 on (sheet row 5 holds the column headings), the formulas
    // "=D6*F6" down column G and their total under them, the widths and
    // formats of the columns, and protection with only the prices and remarks
    // (F6 to H of the last line) open to input. Gives false and an error text
    // when the file could not be written.
    static bool write(const platform::StringGrid& request, const QString& path,
                      QString* error = nullptr);

    // The file for the request of the e-mail row with this sequence number.
    static QString fileName(const QString& sequence);
};

} // namespace requests
