#pragma once

#include "comparison/sheet/ComparisonSheet.h"

#include <QString>
#include <QStringList>

namespace comparison {

// The subtotal rows of the comparison sheet: a row with "sub" in column 1
// and its name over columns 10-13 closes the block of lines above it.
// Every command gives the message that refuses it, or empty.
namespace subtotals {

// Whether a new subtotal may go at `row` (before the name is asked).
QString checkNew(const ComparisonSheet& sheet, int row);
// Inserts the subtotal row at `row` (the line there moves down), with a
// line id of its own.
QString insert(ComparisonSheet& sheet, int row, const QString& name);
// The names of every subtotal row, for the name dialog's check.
QStringList names(const ComparisonSheet& sheet);
QString checkIsSubtotal(const ComparisonSheet& sheet, int row);
QString rename(ComparisonSheet& sheet, int row, const QString& name);
// Removes the subtotal row and recomputes the sheet.
QString remove(ComparisonSheet& sheet, int row);
// Removes every subtotal row, adjacent ones too; gives how many.
int removeAll(ComparisonSheet& sheet);
QString nameOf(const ComparisonSheet& sheet, int row);

} // namespace subtotals
} // namespace comparison
