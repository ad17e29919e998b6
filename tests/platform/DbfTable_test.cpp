#include "platform/DbfTable.h"

#include "DbfBytes.h"
#include "DbfFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using dbfbytes::MemoForm;
using platform::DbfTable;
using testsupport::dbfRows;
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
        const DbfTable t = make(dbfTable(name, QString::fromLatin1(c.spec), dbfRows({c.row}),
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
                      dbfRows({QJsonArray{1234.5, S("2024-02-29"), false, -7.5},
                               QJsonArray{QJsonValue::Null, QJsonValue::Null, true, 0.0}})));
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
                      dbfRows({QJsonArray{S("a"), S("memo a")}, QJsonArray{S("b"), S("memo b")},
                               QJsonArray{S("c"), S("")}})),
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
            make(dbfTable(name, S("OMS C(30); TXT M"), dbfRows({QJsonArray{text, text}}), S("fp"),
                          QString::fromLatin1(codepage)));
        EXPECT_NE(t.codePage(), 0);
        EXPECT_EQ(t.text(0, S("OMS")), text);
        EXPECT_EQ(t.text(0, S("TXT")), text);
    }
}

TEST_F(DbfTableTest, DamagedTablesAreRefusedWithAReason) {
    const DbfTable good = make(dbfTable(S("g"), S("ID C(5)"), dbfRows({QJsonArray{S("x")}})));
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

// A table whose file does not hold every record its header counts is damaged,
// not short: reading the records that are there would pass a part for the
// whole.
TEST_F(DbfTableTest, ATableThatDoesNotHoldTheRecordsItCountsIsRefused) {
    QJsonArray rows;
    for (int i = 0; i < 24; ++i)
        rows.append(QJsonArray{S("r%1").arg(i), 10.0 * i});
    make(dbfTable(S("k"), S("ID C(4); NTOTOT N(12,2)"), rows));
    const QByteArray bytes = readFile(dir.filePath(S("k.dbf")));
    const int header = qFromLittleEndian<quint16>(bytes.constData() + 8);
    const int record = qFromLittleEndian<quint16>(bytes.constData() + 10);
    ASSERT_GE(bytes.size(), header + 24 * record);

    const auto withCount = [&](quint32 count) {
        QByteArray b = bytes;
        qToLittleEndian<quint32>(count, b.data() + 4);
        return b;
    };
    // The fields of a record one byte long: nothing to read, yet a tiny
    // file would count millions of records.
    const QByteArray oneByte = testsupport::oneByteRecords(bytes, 4000);

    struct Case {
        const char* what;
        QByteArray data;
        const char* reason; // empty: opens
        int records;
    };
    const Case cases[] = {
        {"whole", bytes, "", 24},
        {"without the end-of-file mark", bytes.left(header + 24 * record), "", 24},
        {"cut in record 11", bytes.left(header + 10 * record + record / 2), "Record 11 van de 24",
         0},
        {"cut after one byte of record 24", bytes.left(header + 23 * record + 1), "Record 24", 0},
        {"count too high", withCount(30), "noemt 30 records, de tabel bevat er 24", 0},
        {"count far too high", withCount(0xFFFFFFFF), "noemt 4294967295 records", 0},
        {"count lower than the records: the header counts", withCount(20), "", 20},
        {"fields of no length in one-byte records", oneByte, "geen lengte", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbfTable t;
        const bool opened = t.open(c.data);
        EXPECT_EQ(opened, *c.reason == '\0') << t.error().toStdString();
        EXPECT_TRUE(t.error().contains(QString::fromLatin1(c.reason))) << t.error().toStdString();
        EXPECT_EQ(t.recordCount(), c.records);
        if (opened) {
            EXPECT_EQ(t.text(c.records - 1, S("NTOTOT")),
                      QString::number(10 * (c.records - 1)) + S(".00"));
        }
        // The header alone and the table's size give the same verdict, so
        // that a packed table is checked before it is unpacked. (Without the
        // last byte a table one byte past its last whole record reads as
        // ending in its end-of-file mark.)
        if (QByteArrayView(c.what) != "cut after one byte of record 24") {
            EXPECT_EQ(DbfTable::headerFault(c.data.left(header), c.data.size()), t.error());
        }
    }
    // Bytes that declare hundreds of megabytes behind a damaged header.
    EXPECT_EQ(DbfTable::headerFault(QByteArray(100, '\0'), qint64(250) << 20),
              S("De kop van de tabel is beschadigd"));
    EXPECT_EQ(DbfTable::headerFault(bytes.left(40), bytes.size()),
              S("De kop van de tabel is afgebroken"));
}

// A memo that cannot be read shows as empty text; a reader that must not lose
// a text asks for the reason, and gets none for an empty memo.
TEST_F(DbfTableTest, AMemoThatCannotBeReadSaysWhyWhenAsked) {
    for (const char* type : {"vfp", "db3"}) {
        SCOPED_TRACE(type);
        const QString name = S("m") + QString::fromLatin1(type);
        make(dbfTable(name, S("ID C(4); TXT M"),
                      dbfRows({QJsonArray{S("a"), S("eerste opmerking")},
                               QJsonArray{S("b"), QJsonValue::Null}}),
                      QString::fromLatin1(type)));
        const QByteArray table = readFile(dir.filePath(name + S(".dbf")));
        QByteArray memo = readFile(dir.filePath(name + S(".fpt")));
        if (memo.isEmpty())
            memo = readFile(dir.filePath(name + S(".dbt")));
        ASSERT_FALSE(memo.isEmpty());
        struct Case {
            const char* what;
            QByteArray memo;
            const char* damage; // empty: reads whole
        };
        const Case cases[] = {
            {"whole", memo, ""},
            {"memo file cut before the text", memo.left(512), "voorbij het einde"},
            {"memo file missing", QByteArray(), "memobestand ontbreekt"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            DbfTable t;
            ASSERT_TRUE(t.open(table, c.memo)) << t.error().toStdString();
            QString damage = S("vooraf");
            const QString text = t.text(0, t.fieldIndex(S("TXT")), &damage);
            EXPECT_TRUE(damage.contains(QString::fromLatin1(c.damage))) << damage.toStdString();
            EXPECT_EQ(damage.isEmpty(), *c.damage == '\0') << damage.toStdString();
            EXPECT_EQ(text, *c.damage ? QString() : S("eerste opmerking"));
            // An empty memo reads whole: Visual FoxPro points nowhere (whatever
            // the memo file), dBase III to an empty block.
            if (*c.damage == '\0' || QByteArray(type) == "vfp") {
                EXPECT_EQ(t.text(1, t.fieldIndex(S("TXT")), &damage), QString());
                EXPECT_EQ(damage, QString());
            }
        }
    }
}

TEST_F(DbfTableTest, AMissingOrDamagedMemoFileGivesEmptyMemos) {
    make(dbfTable(S("m"), S("TXT M"), dbfRows({QJsonArray{S("inhoud")}}), S("fp")));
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

constexpr MemoForm kMemoForms[] = {MemoForm::FoxPro, MemoForm::DBase3, MemoForm::DBase4};

const char* nameOf(MemoForm form) {
    switch (form) {
    case MemoForm::FoxPro:
        return "FoxPro";
    case MemoForm::DBase3:
        return "dBase III";
    case MemoForm::DBase4:
        return "dBase IV";
    }
    return "";
}

// Reads every field of every record as text and as number.
void readEverything(const DbfTable& t) {
    for (int r = 0; r < t.recordCount(); ++r)
        for (int f = 0; f < int(t.fields().size()); ++f) {
            (void)t.text(r, f);
            (void)t.number(r, f);
        }
}

// A memo pointer far past any memo file, up to the largest a field can
// hold, is damage in each memo form: held to the blocks the file has before
// it becomes an offset, which times the block size would overflow and
// fault. Each table is first read in a process of its own, so that a read
// that faults fails the test instead of ending it.
TEST(DbfTableMemoPointers, APointerPastAnyMemoFileIsDamageInEveryMemoForm) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MemoForm form : kMemoForms) {
        SCOPED_TRACE(nameOf(form));
        std::vector<quint32> blocks;
        const QByteArray memo = dbfbytes::memoFile(form, 64, {"inhoud"}, &blocks);
        const quint64 blockSize = form == MemoForm::DBase3 ? 512 : 64;
        const quint64 pastEnd[] = {quint64(1) << 57, (quint64(1) << 63) - 1, quint64(1) << 53,
                                   0xFFFFFFFFu, memo.size() / blockSize};
        QList<QByteArray> records{dbfbytes::pointer(blocks.at(0), 20)};
        for (const quint64 block : pastEnd)
            records << dbfbytes::pointer(block, 20);
        records << QByteArray(20, '9'); // more than any 64-bit number
        DbfTable t;
        ASSERT_TRUE(
            t.open(dbfbytes::table(dbfbytes::versionOf(form), {{"TXT", 'M', 20}}, records), memo))
            << t.error().toStdString();
        ASSERT_EXIT((readEverything(t), std::exit(0)), testing::ExitedWithCode(0), "");

        QString damage;
        EXPECT_EQ(t.text(0, 0, &damage), S("inhoud"));
        EXPECT_EQ(damage, QString());
        for (int r = 1; r <= int(std::size(pastEnd)); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(t.text(r, 0, &damage), QString());
            EXPECT_EQ(damage, S("de memo wijst voorbij het einde van het memobestand"));
            EXPECT_EQ(t.number(r, 0, &damage), 0);
            EXPECT_EQ(damage, S("de memo wijst voorbij het einde van het memobestand"));
        }
        EXPECT_EQ(t.text(t.recordCount() - 1, 0, &damage), QString());
        EXPECT_EQ(damage, S("de verwijzing naar de memo is onleesbaar"));
    }
}

// Amounts kept in memos read as numbers. One longer than any number is
// refused before a byte of it is decoded, and numbers spend the memo budget
// as texts do: records that point at one block over and over stop once they
// have read as much as the memo file holds.
TEST(DbfTableMemoNumbers, AreHeldToANumbersLengthAndToTheMemoBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MemoForm form : kMemoForms) {
        SCOPED_TRACE(nameOf(form));
        const QByteArray repeated = QByteArray("7").leftJustified(200, ' ');
        std::vector<quint32> blocks;
        const QByteArray memo = dbfbytes::memoFile(
            form, 64, {"1234.5", QByteArray("12.5").leftJustified(1 << 20, ' '), repeated},
            &blocks);
        QList<QByteArray> records{dbfbytes::pointer(blocks.at(0), 10),
                                  dbfbytes::pointer(blocks.at(1), 10)};
        const int times = int(memo.size() / repeated.size()) + 2;
        for (int i = 0; i < times; ++i)
            records << dbfbytes::pointer(blocks.at(2), 10);
        DbfTable t;
        ASSERT_TRUE(
            t.open(dbfbytes::table(dbfbytes::versionOf(form), {{"HVH", 'M', 10}}, records), memo))
            << t.error().toStdString();
        ASSERT_EXIT((readEverything(t), std::exit(0)), testing::ExitedWithCode(0), "");

        QString damage;
        EXPECT_EQ(t.number(0, 0, &damage), 1234.5);
        EXPECT_EQ(damage, QString());
        EXPECT_EQ(t.number(1, 0, &damage), 0);
        EXPECT_EQ(damage, S("de memo is langer dan de 255 tekens die een getal kan hebben"));
        int read = 0;
        for (int r = 2; r < t.recordCount(); ++r) {
            const double value = t.number(r, 0, &damage);
            if (!damage.isEmpty())
                break;
            EXPECT_EQ(value, 7);
            ++read;
        }
        EXPECT_EQ(damage, S("de memo's zijn samen langer dan het memobestand, de verwijzingen "
                            "zijn beschadigd"));
        // As many as the memo file holds, less the first memo's bytes.
        EXPECT_EQ(read, int((memo.size() - 6) / repeated.size()));
    }
}

} // namespace
