#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace addressbook {

// The statistics of a subcontractor's past quotes: per year, from four years
// before today's year up to today's year, how many quotes came in at each
// position.
struct PositionCount {
    // One past quote of a subcontractor: its place in the comparison
    // (`volgno`: 1 and up, or the special codes -1 to -4) and its date.
    struct Quote {
        QString volgno;
        QDate datum;
    };

    // Column of the table: 1-5 the positions, 6 ">5" (0 and above 5 too),
    // 7-10 the codes -1 to -4. Row 0 is the oldest year.
    static constexpr int columns = 11;
    static constexpr int years = 5;
    int firstYear = 0;
    std::array<std::array<int, columns>, years> cells{};

    int count(int year, int column) const;
    // The column a `volgno` is counted in, or -1 (not a number, below -4).
    static int columnOf(const QString& volgno);
    // Counts the quotes; quotes of other years and without a date are left out.
    static PositionCount of(const std::vector<Quote>& quotes, const QDate& today);
};

} // namespace addressbook
