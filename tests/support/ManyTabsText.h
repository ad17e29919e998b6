#pragma once

#include <QByteArray>

namespace testsupport {

// The stored grids of a project of `tabs` document tabs, written line by
// line as the stored form lays them out: per grid i a header line "g" i "-"
// tab key "-" column count "-" row count, then a line "g" i "-" column "-"
// row "-" text for each cell that is not empty, column by column. Tab i is
// "tab i", with grid number i + 1, one attachment "tekening i" and the one
// work package every grid shares; every seventh tab from the fourth (3, 10,
// 17, ...) is sent as one file ("e" in (4,5)).
inline QByteArray manyTabsText(int tabs) {
    QByteArray text;
    for (int i = 0; i < tabs; ++i) {
        const QByteArray g = "g" + QByteArray::number(i) + "-";
        const QByteArray name = "tab " + QByteArray::number(i);
        text += g + name + "-20-12\r\n";
        const auto cell = [&](int col, int row, const QByteArray& value) {
            text +=
                g + QByteArray::number(col) + "-" + QByteArray::number(row) + "-" + value + "\r\n";
        };
        cell(0, 1, "uniek kolno");
        cell(0, 2, "uniek rowno");
        cell(0, 10, "0");
        cell(0, 11, "1");
        cell(1, 1, "10");
        cell(1, 2, "1");
        cell(1, 3, name);
        cell(1, 4, QByteArray::number(i + 1));
        cell(1, 5, name);
        if (i % 7 == 3)
            cell(4, 5, "e");
        cell(6, 10, "metselwerk");
        cell(19, 0, "10");
        cell(19, 6, "tekening " + QByteArray::number(i));
    }
    return text;
}

} // namespace testsupport
