/*
 * Builds the small estimate that the import tests read, together with the grid rows it must give.
 * tables() describes five tables as JSON, and make() passes them with the archive's path and
 * member names to the DBF helper, which writes the files. The expected array follows the order of
 * the structure table, so a change to a record there or in a table it refers to has to be carried
 * into expected too. Keys are spelled in different case across the tables, such as k2 and K2, and
 * still have to meet.
 */
#pragma once

// A small estimate file as the estimating package hands it over, made with
// python3-dbf and zipfile, and what its import must show.

#include "DbfFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace estimatefixture {

inline QJsonArray row(std::initializer_list<QJsonValue> values) {
    return QJsonArray(values);
}

// The five tables. The structure's first record never becomes a row.
inline QJsonArray tables() {
    using testsupport::dbfTable;
    const QString N = QString();
    // Only the ELT records name a parent, and their depth decides the sign in expected: E1 under 1
    // gives *, E2 under E1 gives #, E4 under E2 gives + and E5 under E4 gives 3. E7 names e6 in
    // lower case and must still land one level below E6.
    QJsonArray stu{
        row({"HDR", "0", ""}),    row({"ELT", "E1", "1"}),  row({"KTP", "K1", N}),
        row({"KTP", "k2", N}),    row({"CMT", "C1", N}),    row({"ELT", "E2", "E1"}),
        row({"KTP", "K3", N}),    row({"ELT", "E3", "E1"}), row({"ELT", "E4", "E2"}),
        row({"ELT", "E5", "E4"}), row({"ELT", "E6", "1"}),  row({"ELT", "E7", "e6"}),
        row({"KTP", "K4", N}),
    };
    // KTPID, VZPID, STT, HVH, NTOARB, NTOMTA, NTOMTE, NTOODA, NTOTOT, MIDID
    QJsonArray ktp{
        row({"K1", "A1", "6", 1234.5, 100.0, 0.0, 0.0, 0.0, 100.4, "M1"}),
        row({"K2", "", "68", 0.5, 0.0, 10.0, 0.0, 0.0, 10.0, "M1"}),
        row({"K3", "B7", "132", 2.0, 0.0, 0.0, 0.0, 2500.5, 2500.5, "M2"}),
        row({"K4", "C2", "0", 1000.0, 1500.25, 250.5, 0.0, 0.0, 1750.75, "M3"}),
        row({"K9", "Z", "6", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, "M2"}), // no row
        row({"E1", "Z", "6", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, "M2"}), // an element's row
        row({"K3", "X", "8", 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, "M9"}), // deleted below
    };
    QJsonObject ktpTable = dbfTable(
        QStringLiteral("ktp"),
        QStringLiteral("KTPID C(10); VZPID C(10); STT C(4); HVH N(14,3); NTOARB B; NTOMTA B; "
                       "NTOMTE B; NTOODA B; NTOTOT B; MIDID C(10); NOTE M"),
        [&] {
            // The ten values above lack the NOTE field that closes the field list, so each record
            // gets an eleventh value, a text for the memo.
            QJsonArray rows;
            for (const QJsonValue& r : ktp) {
                QJsonArray a = r.toArray();
                a.append(QStringLiteral("kostenregel"));
                rows.append(a);
            }
            return rows;
        }());
    // The index counts from 0, so 6 is the second K3 record, whose amounts are all 9.0. It stays
    // in the file and in the header's count of 7; only its mark keeps it from competing with the
    // first K3.
    ktpTable[QStringLiteral("deleted")] = QJsonArray{6};
    QJsonArray mid{
        row({"m1", "Metselwerk Gevel", "m2"}),
        row({"M2", "Onderaanneming dak", "post"}),
        row({"M3", "Stelkozijn", "st"}),
        row({"M9", "Nergens", "x"}),
    };
    // C9 has no record in the structure, so its text must not reach the grid; the line break in
    // C1's text must come through unchanged.
    QJsonArray cmt{row({"C1", "Let op: fundering\r\nnog niet bekend"}), row({"C9", "weg"})};
    QJsonArray elt{
        row({"E1", "Ruwbouw", "21"}),          row({"E2", "Gevels", "21.1"}),
        row({"E3", "Daken", "21.2"}),          row({"E4", "Metselwerk", "21.1.1"}),
        row({"E5", "Halfsteens", "21.1.1.1"}), row({"E6", "Afbouw", "30"}),
        row({"E7", "Plafonds", "30.1"}),       row({"E99", "Nergens", "99"}),
    };
    return QJsonArray{
        dbfTable(QStringLiteral("stu"), QStringLiteral("TPE C(3); ID C(10); PRTID C(10)"), stu),
        ktpTable,
        dbfTable(QStringLiteral("mid"), QStringLiteral("MIDID C(10); OMS C(60); ENH C(6)"), mid),
        dbfTable(QStringLiteral("cmt"), QStringLiteral("ID C(10); TXT M"), cmt),
        dbfTable(QStringLiteral("elt"), QStringLiteral("ID C(10); OMS C(60); BSTCDE C(12)"), elt),
    };
}

inline QStringList allMembers() {
    QStringList m;
    for (const char* t : {"stu", "ktp", "mid", "cmt", "elt"})
        for (const char* ext : {"dbf", "fpt"})
            m << QStringLiteral("%1.%2").arg(QLatin1String(t), QLatin1String(ext));
    return m;
}

// Writes the tables into `dir` and the archive `path` of the given members.
inline void make(const QString& dir, const QString& path, const QStringList& members = allMembers(),
                 const QJsonObject& extra = {}) {
    testsupport::makeDbfFixture(
        {{QStringLiteral("dir"), dir},
         {QStringLiteral("tables"), tables()},
         {QStringLiteral("zip"),
          QJsonObject{{QStringLiteral("path"), path},
                      {QStringLiteral("members"), QJsonArray::fromStringList(members)},
                      {QStringLiteral("extra"), extra}}}});
}

// The rows the import shows: columns 0 to 13.
struct Row {
    const char* cols[14];
};
// K1 shows the rules for a cost line: 1234.5 becomes 1.234,50, amounts of zero stay blank, and A1
// joined with the sign for status 6 gives A1-. The key keeps the structure's spelling, hence k2.
inline const Row expected[] = {
    {{"21", "*", "Ruwbouw", "", "", "", "", "", "", "", "ELT", "E1", "1", ""}},
    {{"", "A1-", "Metselwerk Gevel", "1.234,50", "m2", "100,00", "", "", "", "100,40", "KTP", "K1",
      "", "M1"}},
    {{"", ".", "", ",50", "", "", "10,00", "", "", "10,00", "KTP", "k2", "", "M1"}},
    {{"", ".", "Let op: fundering\r\nnog niet bekend", "", "", "", "", "", "", "", "CMT", "C1", "",
      ""}},
    {{"21.1", "#", "Gevels", "", "", "", "", "", "", "", "ELT", "E2", "E1", ""}},
    {{"", "B7,", "Onderaanneming dak", "2,00", "post", "", "", "", "2.500,50", "2.500,50", "KTP",
      "K3", "", "M2"}},
    {{"21.2", "#", "Daken", "", "", "", "", "", "", "", "ELT", "E3", "E1", ""}},
    {{"21.1.1", "+", "Metselwerk", "", "", "", "", "", "", "", "ELT", "E4", "E2", ""}},
    {{"21.1.1.1", "3", "Halfsteens", "", "", "", "", "", "", "", "ELT", "E5", "E4", ""}},
    {{"30", "*", "Afbouw", "", "", "", "", "", "", "", "ELT", "E6", "1", ""}},
    {{"30.1", "#", "Plafonds", "", "", "", "", "", "", "", "ELT", "E7", "e6", ""}},
    {{"", "C2", "Stelkozijn", "1.000,00", "st", "1.500,25", "250,50", "", "", "1.750,75", "KTP",
      "K4", "", "M3"}},
};

} // namespace estimatefixture
