#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace comparison {

class ComparisonSheet;

// One line of a pricing sheet, from a line of the comparison sheet.
struct PricingLine {
    QString id;
    QString code;
    QString description;
    QString quantity;
    QString unit;
};

// What identifies a pricing sheet and heads it.
struct PricingHeader {
    QString timestamp; // when sending began, short date and long time
    QString projectKey;
    QString workPackageCode;
    QString projectName;
    QString workPackageDescription;
    QStringList headings; // the comparison's headings of its columns 10 to 13
};

// The pricing sheet ("afprijsstaat"): the comparison's lines as a protected
// workbook in which a subcontractor fills in unit prices and remarks.
//
// One worksheet "Prijsaanvraag": A1 "t" + timestamp, A2 "@afprijsstaat", A3
// the project key, A4 the work package code, B1 to B3 the heading texts, row
// 5 the column headings, from row 6 one line each (A id, B code, C
// description, D quantity, E unit, F unit price, G quantity times unit price,
// empty for a quantity in words, H remark), after them "TOTAAL" with the sum
// of G. Only F to H of the lines take input.
class PricingSheet {
public:
    static inline const QString Marker = QStringLiteral("@afprijsstaat");
    static inline const QString Password = QStringLiteral("wolmerpank");
    static constexpr int FirstLineRow = 5; // 0-based sheet row of line 1

    static QString baseFileName(const QString& workPackageDescription);
    // The copy of one subcontractor, its row key between "(#" and "#)".
    static QString copyFileName(const QString& subcontractorName, const QString& rowKey);
    // The row key in a returned copy's file name (not its folders); empty
    // when it carries none.
    static QString keyOfFile(const QString& path);

    // Whether the comparison has a line with text in columns 10 to 13.
    static bool hasLines(const ComparisonSheet& sheet);
    // The lines from row 11 to the last with text, subtotal rows left out.
    static std::vector<PricingLine> lines(const ComparisonSheet& sheet);
    static QStringList headings(const ComparisonSheet& sheet);

    // Writes the workbook whole or not at all; false with `error`.
    static bool write(const QString& path, const PricingHeader& header,
                      const std::vector<PricingLine>& lines, QString* error);
};

} // namespace comparison
