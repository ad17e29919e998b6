#include "platform/DbfTable.h"

#include "DbfFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::DbfTable;
using testsupport::dbfTable;

namespace {

#define S(x) QStringLiteral(x)

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DbfTableTest : public testing::Test {
protected:
    QTemporaryDir dir;

    // Writes one table with python3-dbf and opens it with its memo file.
    DbfTable make(const QJsonObject& table, const QJsonArray& deleted = {}) {
        QJsonObject t = table;
        t[S("deleted")] = deleted;
        testsupport::makeDbfFixture({{S("dir"), dir.path()}, {S("tables"), QJsonArray{t}}});
        const QString base = dir.filePath(t[S("name")].toString());
        QByteArray memo = readFile(base + S(".fpt"));
        if (memo.isEmpty())
            memo = readFile(base + S(".dbt"));
        DbfTable result;
        EXPECT_TRUE(result.open(readFile(base + S(".dbf")), memo)) << result.error().toStdString();
        return result;
    }
};

// The field kinds each dialect knows, with what python3-dbf writes and what
// we read back as text.
TEST_F(DbfTableTest, ReadsEveryFieldKindOfEachDialect) {
    struct Case {
        const char* type;
        const char* spec;
        QJsonArray row;
        std::vector<const char*> expected;
    };
    const QJsonArray common{S("Kozijn  "),   1234.5, -0.25,
                            S("2024-03-01"), true,   S("eerste regel\r\ntweede")};
    const std::vector<const char*> commonText{"Kozijn",   "1234.50", "-0.250",
                                              "20240301", "T",       "eerste regel\r\ntweede"};
    const char* commonSpec = "OMS C(20); HVH N(12,2); FAC F(10,3); DAG D; OK L; TXT M";
    const Case cases[] = {
        {"db3", commonSpec, common, commonText},
        {"fp", commonSpec, common, commonText},
        {"vfp", commonSpec, common, commonText},
        {"vfp",
         "NTOTOT B; AANTAL I; PRIJS Y",
         QJsonArray{1234.5678, -42, 12.25},
         {"1234.5678", "-42", "12.2500"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString name = S("t%1").arg(n++);
        const DbfTable t = make(dbfTable(name, QString::fromLatin1(c.spec), QJsonArray{c.row},
                                         QString::fromLatin1(c.type)));
        ASSERT_EQ(t.recordCount(), 1);
        ASSERT_EQ(t.fields().size(), c.expected.size());
        for (size_t f = 0; f < c.expected.size(); ++f)
            EXPECT_EQ(t.text(0, int(f)), QString::fromLatin1(c.expected[f]))
                << t.fields()[f].name.toStdString();
    }
}

TEST_F(DbfTableTest, NumbersDatesAndLogicalsAsValues) {
    const DbfTable t =
        make(dbfTable(S("w"), S("HVH N(12,2); DAG D; OK L; NTOTOT B"),
                      QJsonArray{QJsonArray{1234.5, S("2024-02-29"), false, -7.5},
                                 QJsonArray{QJsonValue::Null, QJsonValue::Null, true, 0.0}}));
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_DOUBLE_EQ(t.number(0, S("hvh")), 1234.5);
    EXPECT_DOUBLE_EQ(t.number(0, S("NTOTOT")), -7.5);
    EXPECT_EQ(t.date(0, t.fieldIndex(S("DAG"))), QDate(2024, 2, 29));
    EXPECT_FALSE(t.logical(0, t.fieldIndex(S("OK"))));
    EXPECT_DOUBLE_EQ(t.number(1, S("HVH")), 0);
    EXPECT_FALSE(t.date(1, t.fieldIndex(S("DAG"))).isValid());
    EXPECT_TRUE(t.logical(1, t.fieldIndex(S("OK"))));
    EXPECT_EQ(t.fieldIndex(S("ontbreekt")), -1);
    EXPECT_EQ(t.text(0, S("ontbreekt")), QString());
    EXPECT_DOUBLE_EQ(t.number(0, S("ontbreekt")), 0);
}

TEST_F(DbfTableTest, DeletedRecordsStayInPlaceWithTheirFlag) {
    const DbfTable t =
        make(dbfTable(S("d"), S("ID C(5); TXT M"),
                      QJsonArray{QJsonArray{S("a"), S("memo a")}, QJsonArray{S("b"), S("memo b")},
                                 QJsonArray{S("c"), S("")}}),
             QJsonArray{1});
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_FALSE(t.isDeleted(0));
    EXPECT_TRUE(t.isDeleted(1));
    EXPECT_FALSE(t.isDeleted(2));
    EXPECT_EQ(t.text(1, S("ID")), S("b"));
    EXPECT_EQ(t.text(1, S("TXT")), S("memo b"));
    EXPECT_EQ(t.text(2, S("TXT")), QString());
    EXPECT_FALSE(t.isDeleted(3));
}

TEST_F(DbfTableTest, TextsAreDecodedByTheTablesCodePage) {
    const QString text = S("Café Über straße");
    for (const char* codepage : {"cp437", "cp850", "cp1252"}) {
        SCOPED_TRACE(codepage);
        const QString name = S("c") + QString::fromLatin1(codepage);
        const DbfTable t =
            make(dbfTable(name, S("OMS C(30); TXT M"), QJsonArray{QJsonArray{text, text}}, S("fp"),
                          QString::fromLatin1(codepage)));
        EXPECT_NE(t.codePage(), 0);
        EXPECT_EQ(t.text(0, S("OMS")), text);
        EXPECT_EQ(t.text(0, S("TXT")), text);
    }
}

TEST_F(DbfTableTest, DamagedTablesAreRefusedWithAReason) {
    const DbfTable good = make(dbfTable(S("g"), S("ID C(5)"), QJsonArray{QJsonArray{S("x")}}));
    const QByteArray bytes = readFile(dir.filePath(S("g.dbf")));
    ASSERT_FALSE(bytes.isEmpty());

    QByteArray headerPastEnd = bytes;
    headerPastEnd[8] = char(0xff);
    headerPastEnd[9] = char(0x7f);
    QByteArray fieldTooLong = bytes;
    fieldTooLong[32 + 16] = char(200); // longer than the record
    QByteArray zeroRecordLength = bytes;
    zeroRecordLength[10] = 0;
    zeroRecordLength[11] = 0;
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"short", bytes.left(20)},
        {"header past the end", headerPastEnd},
        {"field longer than the record", fieldTooLong},
        {"record length 0", zeroRecordLength},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        DbfTable t;
        EXPECT_FALSE(t.open(data));
        EXPECT_FALSE(t.error().isEmpty());
        EXPECT_EQ(t.recordCount(), 0);
        EXPECT_EQ(t.text(0, 0), QString());
    }
}

TEST_F(DbfTableTest, ATruncatedTableReadsTheRecordsItHolds) {
    make(dbfTable(S("k"), S("ID C(4)"),
                  QJsonArray{QJsonArray{S("1")}, QJsonArray{S("2")}, QJsonArray{S("3")}}));
    const QByteArray bytes = readFile(dir.filePath(S("k.dbf")));
    DbfTable t;
    ASSERT_TRUE(t.open(bytes.left(bytes.size() - 4)));
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.text(1, S("ID")), S("2"));
}

TEST_F(DbfTableTest, AMissingOrDamagedMemoFileGivesEmptyMemos) {
    make(dbfTable(S("m"), S("TXT M"), QJsonArray{QJsonArray{S("inhoud")}}, S("fp")));
    const QByteArray table = readFile(dir.filePath(S("m.dbf")));
    const QByteArray memo = readFile(dir.filePath(S("m.fpt")));
    QByteArray cut = memo.left(memo.size() / 2 + 4);
    for (const QByteArray& m : {QByteArray(), cut, QByteArray(8, '\xff')}) {
        DbfTable t;
        ASSERT_TRUE(t.open(table, m));
        (void)t.text(0, 0);
    }
    DbfTable whole;
    ASSERT_TRUE(whole.open(table, memo));
    EXPECT_EQ(whole.text(0, 0), S("inhoud"));
}

} // namespace
