/*
 * Checks the estimate import against files made on the spot: the rows and layout a sound archive
 * gives, and the message and emptied grid a refused one leaves. The tests on a file write tables
 * or plain bytes into a temporary folder, pack them where needed, and call EstimateImport::read,
 * whose empty result means success. Damage to a table is done in the folder before packing, damage
 * to a stated size in the archive afterwards. Where the cost matters, the same file is read again
 * in a separate process and its memory and CPU time are held to limits.
 */
#include "comparison/estimate/EstimateImport.h"

#include "DbfBytes.h"
#include "EstimateFixture.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "ReaderCost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using comparison::EstimateImport;
using platform::StringGrid;
namespace col = comparison::estimate;

namespace {

// Takes string literals only, as QStringLiteral does; text held in a const char* goes through
// QString::fromLatin1 instead.
#define S(x) QStringLiteral(x)

// A file that cannot be opened gives the same empty array as an empty file, so callers that look
// into a table's header need the fixture to have been made first.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT returns from this helper only; the calling test records the failure and goes
    // on. The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // packs them.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Where field `name` starts in a record of a dBase table, after the flag.
int fieldOffset(const QByteArray& table, const char* name) {
    // Field descriptors are 32 bytes each, start at byte 32 and end at a 0x0D byte. Adding up the
    // lengths of the fields passed gives the offset: for TXT in the comment table, 1 for the flag
    // plus 10 for ID makes 11.
    int offset = 1;
    for (int pos = 32; pos + 32 <= table.size() && table[pos] != '\x0d'; pos += 32) {
        if (qstrcmp(table.constData() + pos, name) == 0)
            return offset;
        // Without the cast a length above 127 would turn negative where char is signed.
        offset += static_cast<unsigned char>(table[pos + 16]);
    }
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// The archive with the uncompressed size of `member` changed, in its local
// header and in the central directory, as a forger would.
QByteArray statingSize(QByteArray zip, const char* member, quint32 size) {
    const QByteArray name(member);
    // The signature may also turn up by chance inside packed data, so an entry counts only when
    // the name at offset 46 matches as well.
    for (qsizetype c = zip.indexOf("PK\x01\x02"); c >= 0; c = zip.indexOf("PK\x01\x02", c + 4)) {
        const int length = qFromLittleEndian<quint16>(zip.constData() + c + 28);
        if (zip.mid(c + 46, length) != name)
            continue;
        // The central entry keeps the position of the member's local header at offset 42. Both
        // headers state the unpacked size, at 24 and at 22, and both are changed so that they
        // agree with each other; the packed data stays as it was.
        const quint32 local = qFromLittleEndian<quint32>(zip.constData() + c + 42);
        qToLittleEndian<quint32>(size, zip.data() + c + 24);
        qToLittleEndian<quint32>(size, zip.data() + local + 22);
        return zip;
    }
    ADD_FAILURE() << "no member " << member;
    return zip;
}

// Reads the estimate in a process of its own: what the reading cost, and
// its message as one line.
testsupport::ReaderCost importCost(const QString& file) {
    return testsupport::readerCost(QStringLiteral("begroting"), file);
}

// Gives each test its own temporary folder and a grid that is already laid out, since googletest
// builds a new object for every test.
class EstimateImportTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it. Nothing exists at this path until a
    // test writes it.
    QString file = dir.filePath(S("begroting.xtbf"));
    StringGrid grid;

    void SetUp() override { EstimateImport::layOut(grid); }
};

TEST_F(EstimateImportTest, TheLayoutOfTheGrid) {
    EXPECT_EQ(grid.colCount(), 15);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.cell(2, 0), S("omschrijving"));
    EXPECT_EQ(grid.cell(9, 0), S("totaal"));
    EXPECT_EQ(grid.colWidth(2), 310);
    EXPECT_EQ(grid.colWidth(5), grid.defaultColWidth() + 10);
    // The columns from ColType on have no width but still carry data: type, keys and the row key
    // are read from them in the tests below.
    for (int c = col::ColType; c < col::ColCount; ++c)
        EXPECT_EQ(grid.colWidth(c), 0);
    // An empty grid keeps one row of height 0 under the header. Every refusal below has to bring
    // the grid back to this state.
    EXPECT_EQ(grid.rowHeight(1), 0);
}

TEST_F(EstimateImportTest, ReadsLinesLevelsAndAmounts) {
    estimatefixture::make(dir.path(), file);
    ASSERT_EQ(EstimateImport::read(file, grid), QString());
    const int rows = int(std::size(estimatefixture::expected));
    // The header takes row 0, hence one row more than expected holds and the r + 1 below. It is an
    // ASSERT because the loop would otherwise read cells of rows that are not there.
    ASSERT_EQ(grid.rowCount(), rows + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 14; ++c)
            EXPECT_EQ(grid.cell(c, r + 1), QString::fromUtf8(estimatefixture::expected[r].cols[c]))
                << "row " << r + 1 << " col " << c;
    // The key joins the type and the ID as the structure spells it. Row 1 is element E1, so K1 and
    // k2 stand in rows 2 and 3.
    EXPECT_EQ(grid.cell(col::ColRowKey, 2), S("KTPK1"));
    EXPECT_EQ(grid.cell(col::ColRowKey, 3), S("KTPk2"));
    EXPECT_EQ(grid.cell(2, 0), S("omschrijving")); // the header stays
    EXPECT_EQ(grid.rowHeight(1), grid.defaultRowHeight());
}

TEST_F(EstimateImportTest, ASecondImportReplacesEveryRowAndKeepsTheHeaderImages) {
    estimatefixture::make(dir.path(), file);
    grid.setImage(col::ColTotal, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    ASSERT_EQ(EstimateImport::read(file, grid), QString());
    // Leaves more rows than the estimate has, with old text in the last one; the second import
    // must bring the count back to 13, twelve lines and the header.
    grid.setRowCount(40);
    grid.setCell(3, 39, S("oud"));
    ASSERT_EQ(EstimateImport::read(file, grid), QString());
    EXPECT_EQ(grid.rowCount(), int(std::size(estimatefixture::expected)) + 1);
    EXPECT_EQ(grid.image(col::ColTotal, 0), 0);
}

TEST_F(EstimateImportTest, FilesThatCannotBeReadSayWhy) {
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("geen zip");
    // Closing writes out the buffered text before the import opens the same path.
    plain.close();
    const std::pair<const char*, QString> cases[] = {
        {"not a zip", file},
        {"missing", dir.filePath(S("weg.xtbf"))},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        // Rows and text from before make sure that the empty grid checked below is the work of the
        // failed read and not simply how it started.
        grid.setRowCount(5);
        grid.setCell(2, 3, S("oud"));
        const QString message = EstimateImport::read(path, grid);
        EXPECT_TRUE(message.startsWith(EstimateImport::kCannotOpen)) << message.toStdString();
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cell(2, 1), QString());
        EXPECT_EQ(grid.rowHeight(1), 0);
    }
}

// Damaged tables and archives, as a file that was cut off, mended by hand or
// forged arrives: the import reads the file whole or takes nothing of it, and
// its second line names the table and the fault.
TEST_F(EstimateImportTest, ADamagedFileIsRefusedWithItsTableAndTakesNothing) {
    estimatefixture::make(dir.path(), file);
    const QStringList members = estimatefixture::allMembers();
    struct Table {
        QByteArray bytes;
        int header = 0, record = 0;
    };
    const auto table = [&](const char* name) {
        Table t{readFile(dir.filePath(QString::fromLatin1(name)))};
        // The header keeps its own length at byte 8 and the length of a record at byte 10, both as
        // 16-bit little-endian numbers. The cases use them to cut or change a table at an exact
        // record.
        t.header = qFromLittleEndian<quint16>(t.bytes.constData() + 8);
        t.record = qFromLittleEndian<quint16>(t.bytes.constData() + 10);
        return t;
    };
    const Table stu = table("stu.dbf"), ktp = table("ktp.dbf"), cmt = table("cmt.dbf");
    const QByteArray cmtMemo = readFile(dir.filePath(S("cmt.fpt")));

    QByteArray tooMany = stu.bytes;
    // The record count stands at byte 4. The structure has 13 records, so the header now claims 18
    // while the data stays the same.
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(tooMany.constData() + 4) + 5,
                             tooMany.data() + 4);
    // C1's comment, the first record, points far past the memo file.
    QByteArray farPointer = cmt.bytes;
    // The pointer is a 4-byte block number inside the record, found by adding the header, which
    // puts us at record 1, and the field's offset.
    qToLittleEndian<quint32>(100000,
                             farPointer.data() + cmt.header + fieldOffset(cmt.bytes, "TXT"));
    const QByteArray oneByte = testsupport::oneByteRecords(stu.bytes, 20000);

    // A case can damage the estimate in two ways: member and bytes replace or drop a file before
    // packing, statedSize and stated change a size after it. An empty member or a statedSize of 0
    // leaves that step out.
    struct Case {
        const char* what;
        const char* member; // replaced by `bytes`; removed when `bytes` is empty
        QByteArray bytes;
        const char* reason;
        int statedSize = 0; // the archive's size of `stated`, when forged
        const char* stated = "";
    };
    // In the first case the header, three whole records and 7 bytes of the next remain, so record
    // 4 is the first one cut. The reasons are parts of the second line of the message, not the
    // whole of it.
    const Case cases[] = {
        {"cost lines cut in the middle of record 4", "ktp.dbf",
         ktp.bytes.left(ktp.header + 3 * ktp.record + 7), "ktp.dbf: Record 4 van de 7"},
        {"structure counts five records more than it holds", "stu.dbf", tooMany,
         "stu.dbf: De kop noemt 18 records, de tabel bevat er 13"},
        {"comment points past its memo file", "cmt.dbf", farPointer,
         "cmt.dbf, record 1, veld TXT: de memo wijst voorbij het einde"},
        {"comment memo file cut", "cmt.fpt", cmtMemo.left(512),
         "cmt.dbf, record 1, veld TXT: de memo wijst voorbij het einde"},
        {"comment memo file missing",
         "cmt.fpt",
         {},
         "cmt.dbf, record 1, veld TXT: het memobestand ontbreekt"},
        {"structure of one-byte records", "stu.dbf", oneByte, "stu.dbf: Het veld TPE"},
        {"elements missing", "elt.dbf", {}, "elt.dbf ontbreekt"},
        // A table's stated size is held against its header before the
        // table is unpacked; a memo file is held to it as it unpacks.
        {"cost lines stated smaller than their header says",
         "",
         {},
         "ktp.dbf: De kop van de tabel is beschadigd",
         100,
         "ktp.dbf"},
        {"comment memo file unpacks to more than the archive says",
         "",
         {},
         "\"cmt.fpt\" is groter dan het archief opgeeft",
         100,
         "cmt.fpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What an earlier import showed goes.
        estimatefixture::make(dir.path(), file);
        // The grid must hold a full estimate before the damaged one is read, or the check that
        // nothing is left would prove little. Making the fixture again also undid the previous
        // case's damage in the folder.
        ASSERT_EQ(EstimateImport::read(file, grid), QString());
        QStringList taken = members;
        if (*c.member && c.bytes.isEmpty())
            taken.removeAll(QString::fromLatin1(c.member));
        else if (*c.member)
            writeFile(dir.filePath(QString::fromLatin1(c.member)), c.bytes);
        // The sound archive goes first, so that a repack that failed could not leave it behind to
        // be read.
        QFile::remove(file);
        // No tables are passed this time: the helper packs the files as they now lie in the
        // folder, damage included.
        testsupport::makeDbfFixture(
            {{S("dir"), dir.path()},
             {S("zip"),
              QJsonObject{{S("path"), file}, {S("members"), QJsonArray::fromStringList(taken)}}}});
        // Has to follow the packing, because the stated sizes exist only in the archive.
        if (c.statedSize)
            writeFile(file, statingSize(readFile(file), c.stated, quint32(c.statedSize)));

        const QString message = EstimateImport::read(file, grid);
        const QStringList lines = message.split(u'\n');
        EXPECT_EQ(lines.size(), 2) << message.toStdString();
        // value() gives an empty string when the message has fewer lines, so a short message fails
        // the check instead of reading past the list.
        EXPECT_EQ(lines.value(0), S("De begroting kon niet geopend worden"));
        EXPECT_TRUE(lines.value(1).contains(QString::fromLatin1(c.reason)))
            << message.toStdString();
        EXPECT_EQ(grid.rowCount(), 2);
        // The loop variable hides the namespace alias of the same name, but col::ColCount still
        // compiles: a name before :: is looked up among namespaces and types, not variables.
        for (int col = 0; col < col::ColCount; ++col)
            EXPECT_EQ(grid.cell(col, 1), QString()) << col;
        EXPECT_EQ(grid.rowHeight(1), 0);
    }
    // The same tables whole still read as before.
    estimatefixture::make(dir.path(), file);
    EXPECT_EQ(EstimateImport::read(file, grid), QString());
    EXPECT_EQ(grid.rowCount(), int(std::size(estimatefixture::expected)) + 1);
}

// A small file that unpacks to far more than an estimate is refused on the
// sizes its archive states, before a byte is unpacked.
TEST_F(EstimateImportTest, TablesThatUnpackBeyondTheCapAreRefusedBeforeUnpacking) {
    // Each under what one member may unpack to, together over the cap.
    const qint64 each = qint64(150) << 20;
    // Two members of 150 MiB make 300 MiB, above the cap of 256 MiB named in the message. They are
    // filled with zeros, which pack so well that the archive stays under 2 MiB, as the ASSERT
    // below confirms.
    testsupport::makeDbfFixture(
        {{S("dir"), dir.path()},
         {S("zip"), QJsonObject{{S("path"), file},
                                {S("zeros"), QJsonObject{{S("stu.dbf"), double(each)},
                                                         {S("ktp.dbf"), double(each)}}}}}});
    ASSERT_LT(QFileInfo(file).size(), 2 << 20);
    const QString message = EstimateImport::read(file, grid);
    EXPECT_EQ(message, S("De begroting kon niet geopend worden\nde tabellen pakken samen uit tot "
                         "300 MiB, meer dan de 256 MiB die een begroting mag hebben (het grootst: "
                         "stu.dbf, 150 MiB)"));
    EXPECT_EQ(grid.rowCount(), 2);
    // Peak memory belongs to a whole process and never goes down, so measured here it would
    // include what earlier tests used. The helper's own baseline is subtracted to leave the growth
    // caused by the reading.
    const testsupport::ReaderCost cost = importCost(file);
    // The helper gives the message on one line, so the line break is replaced in a copy before
    // comparing.
    EXPECT_EQ(cost.outcome, QString(message).replace(u'\n', u' '));
    EXPECT_LT(cost.peakMb - testsupport::helperBaselineMb(), testsupport::kMostGrowthMb);
    EXPECT_LT(cost.cpuSeconds, testsupport::kMostCpuSeconds);
}

// A structure table counting more lines than any estimate has, or records of
// one byte that hold no field, would become millions of grid rows: refused,
// at the cost of reading the small file.
TEST_F(EstimateImportTest, MoreLinesThanAnEstimateHasAreRefusedCheaply) {
    estimatefixture::make(dir.path(), file);
    const QByteArray stu = readFile(dir.filePath(S("stu.dbf")));
    const int header = qFromLittleEndian<quint16>(stu.constData() + 8);
    const int record = qFromLittleEndian<quint16>(stu.constData() + 10);
    // Skips the first record, which never becomes a row, and takes the second, element E1.
    const QByteArray line = stu.mid(header + record, record); // a sound element line

    // One more than the 100000 records an estimate may have, to test the limit at its edge.
    const int many = 100'001;
    QByteArray manyLines = stu.left(header);
    qToLittleEndian<quint32>(quint32(many), manyLines.data() + 4);
    manyLines.append(stu.mid(header, record));
    // Starts at 1 because the structure's first record is already in place; 100000 equal lines
    // follow, which also pack small enough for the 64 KiB check below.
    for (int i = 1; i < many; ++i)
        manyLines.append(line);
    const QByteArray oneByte = testsupport::oneByteRecords(stu, 1'000'000);

    const std::pair<QByteArray, const char*> cases[] = {
        {manyLines,
         "stu.dbf: de tabel telt 100001 records, meer dan de 100000 die een begroting kan "
         "hebben"},
        {oneByte, "stu.dbf: Het veld TPE van de tabel heeft geen lengte"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        writeFile(dir.filePath(S("stu.dbf")), bytes);
        QFile::remove(file);
        testsupport::makeDbfFixture(
            {{S("dir"), dir.path()},
             {S("zip"), QJsonObject{{S("path"), file},
                                    {S("members"),
                                     QJsonArray::fromStringList(estimatefixture::allMembers())}}}});
        ASSERT_LT(QFileInfo(file).size(), 64 << 10);
        const QString message = EstimateImport::read(file, grid);
        EXPECT_EQ(message,
                  S("De begroting kon niet geopend worden\n") + QString::fromLatin1(reason));
        EXPECT_EQ(grid.rowCount(), 2);
        // The unpacked table and little more, in a process of its own.
        const testsupport::ReaderCost cost = importCost(file);
        EXPECT_EQ(cost.outcome, QString(message).replace(u'\n', u' '));
        EXPECT_LT(cost.peakMb - testsupport::helperBaselineMb(), testsupport::kMostGrowthMb);
        EXPECT_LT(cost.cpuSeconds, testsupport::kMostCpuSeconds);
    }
}

// Amounts may be kept in memos, as in some versions of the estimating
// package: one that reads as a number is the amount; one that cannot be read
// ends the import rather than pass for nothing.
TEST_F(EstimateImportTest, AmountsKeptInMemosAreReadOrRefused) {
    using dbfbytes::Field;
    std::vector<quint32> blocks;
    // Returns the memo file and fills blocks with the block number at which each text starts. The
    // spaces around 100.40 have to be ignored when it is read as a number.
    const QByteArray memo =
        dbfbytes::memoFile(dbfbytes::MemoForm::FoxPro, 64, {"1234.5", " 100.40 "}, &blocks);
    const QByteArray stu = dbfbytes::table(
        0xF5, {{"TPE", 'C', 3}, {"ID", 'C', 10}, {"PRTID", 'C', 10}}, {"HDR0", "KTPK1"});
    const auto costLines = [&](quint64 total) {
        const auto amount = [](quint64 block) {
            return dbfbytes::pointer(block, 10);
        };
        // The parts must add up to the field widths listed below. The 30 spaces are three empty
        // pointers of 10 characters, for NTOMTA, NTOMTE and NTOODA; HVH points to the first memo
        // and NTOARB to the second.
        const QByteArray record = QByteArray("K1").leftJustified(10, ' ') +
                                  QByteArray("A1").leftJustified(10, ' ') + "6   " +
                                  amount(blocks.at(0)) + amount(blocks.at(1)) +
                                  QByteArray(30, ' ') + amount(total) + "M1";
        std::vector<Field> fields{{"KTPID", 'C', 10}, {"VZPID", 'C', 10}, {"STT", 'C', 4}};
        for (const char* name : {"HVH", "NTOARB", "NTOMTA", "NTOMTE", "NTOODA", "NTOTOT"})
            fields.push_back({name, 'M', 10});
        fields.push_back({"MIDID", 'C', 10});
        return dbfbytes::table(0xF5, fields, {record});
    };
    writeFile(dir.filePath(S("stu.dbf")), stu);
    writeFile(dir.filePath(S("ktp.fpt")), memo);
    // The three tables without records are still written, since an archive that lacks a table is
    // refused.
    writeFile(dir.filePath(S("mid.dbf")),
              dbfbytes::table(0xF5, {{"MIDID", 'C', 10}, {"OMS", 'C', 60}, {"ENH", 'C', 6}}, {}));
    writeFile(dir.filePath(S("cmt.dbf")),
              dbfbytes::table(0xF5, {{"ID", 'C', 10}, {"TXT", 'M', 10}}, {}));
    writeFile(dir.filePath(S("elt.dbf")),
              dbfbytes::table(0xF5, {{"ID", 'C', 10}, {"OMS", 'C', 60}, {"BSTCDE", 'C', 12}}, {}));
    // Block 1000 at 64 bytes a block lies at byte 64000, far behind the two short texts in the
    // memo file.
    const struct {
        const char* what;
        quint64 total; // the block of NTOTOT's memo
        const char* message;
    } cases[] = {
        {"every memo sound", blocks.at(1), ""},
        {"the total points past the memo file", 1000,
         "De begroting kon niet geopend worden\nktp.dbf, record 1, veld NTOTOT: de memo wijst "
         "voorbij het einde van het memobestand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.filePath(S("ktp.dbf")), costLines(c.total));
        QFile::remove(file);
        testsupport::makeDbfFixture(
            {{S("dir"), dir.path()},
             {S("zip"),
              QJsonObject{{S("path"), file},
                          {S("members"), QJsonArray{S("stu.dbf"), S("ktp.dbf"), S("ktp.fpt"),
                                                    S("mid.dbf"), S("cmt.dbf"), S("elt.dbf")}}}}});
        EXPECT_EQ(EstimateImport::read(file, grid), QString::fromLatin1(c.message));
        // An empty expected message marks the case that must succeed, as a null QString and an
        // empty one compare equal.
        if (*c.message == '\0') {
            ASSERT_EQ(grid.rowCount(), 2);
            EXPECT_EQ(grid.cell(col::ColControl, 1), S("A1-"));
            EXPECT_EQ(grid.cell(col::ColQuantity, 1), S("1.234,50"));
            EXPECT_EQ(grid.cell(col::ColLabour, 1), S("100,40"));
            // An empty pointer means no memo and so no amount, which shows as a blank cell rather
            // than as an error.
            EXPECT_EQ(grid.cell(col::ColMaterial, 1), QString());
            EXPECT_EQ(grid.cell(col::ColTotal, 1), S("100,40"));
        } else {
            // The grid is shared by both cases, so this also shows that the row imported by the
            // sound case is gone.
            EXPECT_EQ(grid.cell(col::ColId, 1), QString());
        }
    }
}

TEST_F(EstimateImportTest, AMissingFieldIsNamed) {
    // A structure table without its parent field.
    testsupport::makeDbfFixture(
        {{S("dir"), dir.path()},
         {S("tables"),
          QJsonArray{testsupport::dbfTable(S("stu"), S("TPE C(3); ID C(10)"),
                                           testsupport::dbfRows({QJsonArray{S("X"), S("0")}}))}},
         {S("zip"), QJsonObject{{S("path"), file}, {S("members"), QJsonArray{S("stu.dbf")}}}}});
    const QString message = EstimateImport::read(file, grid);
    EXPECT_TRUE(message.startsWith(EstimateImport::kCannotOpen));
    EXPECT_TRUE(message.contains(S("PRTID"))) << message.toStdString();
}

TEST_F(EstimateImportTest, MembersWithAPathAreNotTaken) {
    // The tables sit only under a path: the archive lacks its structure.
    estimatefixture::make(dir.path(), file, {},
                          {{S("../stu.dbf"), S("x")}, {S("a/stu.dbf"), S("x")}});
    const QString message = EstimateImport::read(file, grid);
    EXPECT_TRUE(message.contains(S("stu.dbf ontbreekt"))) << message.toStdString();
}

TEST_F(EstimateImportTest, TheSharedTemporaryFolderIsLeftAlone) {
    testsupport::ProgramFolder program;
    program.write(S("temp/prijsaanvraag.xlsx"), "in gebruik");
    // Points the program at the test's own folder, whose temp folder already holds a file in use.
    // The import must neither change that file nor leave one of its own beside it.
    qputenv("VORPLANDO_HOME", program.path().toUtf8());
    estimatefixture::make(dir.path(), file);
    EXPECT_EQ(EstimateImport::read(file, grid), QString());
    EXPECT_EQ(program.read(S("temp/prijsaanvraag.xlsx")), QByteArray("in gebruik"));
    EXPECT_EQ(QDir(program.file(S("temp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{S("prijsaanvraag.xlsx")});
    // The environment belongs to the process, so the variable would otherwise reach the tests that
    // run later. The checks above are EXPECTs, which do not end the test early.
    qunsetenv("VORPLANDO_HOME");
}

TEST(EstimateImportFormat, AmountsAndSigns) {
    // Zero gives blank text, an amount below one has no digit before the comma, and thousands are
    // set off by points.
    const std::pair<double, const char*> amounts[] = {
        {0, ""}, {0.5, ",50"}, {1234.5, "1.234,50"}, {-3, "-3,00"}, {1e6, "1.000.000,00"}};
    for (const auto& [value, text] : amounts)
        EXPECT_EQ(EstimateImport::formatAmount(value), QString::fromLatin1(text)) << value;
    // The status is matched as text and not as a number: 6 gives a minus sign, while 06 gives
    // nothing.
    const std::pair<const char*, const char*> signs[] = {
        {"6", "-"}, {"8", "?"}, {"68", "."}, {"132", ","}, {"0", ""}, {"", ""}, {"06", ""}};
    for (const auto& [stt, sign] : signs)
        EXPECT_EQ(EstimateImport::statusSign(QString::fromLatin1(stt)), QString::fromLatin1(sign));
    // The first three levels have a symbol of their own; from level 3 on the number itself is the
    // sign.
    EXPECT_EQ(EstimateImport::levelSign(0), S("*"));
    EXPECT_EQ(EstimateImport::levelSign(1), S("#"));
    EXPECT_EQ(EstimateImport::levelSign(2), S("+"));
    EXPECT_EQ(EstimateImport::levelSign(3), S("3"));
    EXPECT_EQ(EstimateImport::levelSign(12), S("12"));
}

} // namespace
