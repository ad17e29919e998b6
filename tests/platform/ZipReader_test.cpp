/*
 * Drives ZipReader against small archives that are built anew in a temporary directory. makeZip
 * turns a map of member names to contents into the file at `archive`; a test then opens it by
 * path, or loads the bytes and opens those, and reads members by name, index or full path. A
 * refused read gives an empty optional and leaves the reason in error(), of which the tests match
 * a Dutch fragment. Some tests write or alter the archive bytes themselves to get input that a
 * normal zip writer would not produce.
 */
#include "platform/ZipReader.h"

#include "DbfFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using platform::ZipReader;

namespace {

#define S(x) QStringLiteral(x)

class ZipReaderTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from `dir`, so it has to stay declared after it.
    QString archive = dir.filePath(S("begroting.xtbf"));

    void makeZip(const QJsonObject& extra) {
        testsupport::makeDbfFixture(
            {{S("dir"), dir.path()},
             {S("zip"), QJsonObject{{S("path"), archive}, {S("extra"), extra}}}});
    }
};

TEST_F(ZipReaderTest, ListsAndReadsMembersByNameInAnyCase) {
    makeZip({{S("STU.DBF"), S("structuur")}, {S("ktp.dbf"), QString(5000, u'k')}});
    ZipReader zip;
    ASSERT_TRUE(zip.open(archive)) << zip.error().toStdString();
    const auto entries = zip.entries();
    ASSERT_EQ(entries.size(), 2u);
    // A QJsonObject keeps its keys sorted and capitals sort before small letters, so STU.DBF comes
    // ahead of ktp.dbf.
    EXPECT_EQ(entries[0].name, S("STU.DBF"));
    EXPECT_EQ(entries[0].size, 9);
    EXPECT_EQ(entries[1].size, 5000);
    // value_or turns a failed read into a plain mismatch in the report, where dereferencing an
    // empty optional would be undefined.
    EXPECT_EQ(zip.read(S("stu.dbf")).value_or("?"), QByteArray("structuur"));
    EXPECT_EQ(zip.read(S("KTP.dbf")).value_or("?"), QByteArray(5000, 'k'));
    EXPECT_FALSE(zip.read(S("mid.dbf")));
    EXPECT_FALSE(zip.error().isEmpty());
}

TEST_F(ZipReaderTest, MembersWithAPathAreRefused) {
    makeZip({{S("../x"), S("buiten")},
             {S("map/stu.dbf"), S("in een map")},
             {S("..\\y"), S("buiten")},
             {S("ok.dbf"), S("binnen")}});
    ZipReader zip;
    ASSERT_TRUE(zip.open(archive));
    ASSERT_EQ(zip.entries().size(), 4u);
    EXPECT_FALSE(zip.find(S("../x")));
    // The path is not stripped to a base name: "../x" cannot be reached as "x", nor "map/stu.dbf"
    // as "stu.dbf".
    EXPECT_FALSE(zip.find(S("x")));
    EXPECT_FALSE(zip.find(S("stu.dbf")));
    EXPECT_FALSE(zip.find(S("map/stu.dbf")));
    // Reading by index does not go through find, so read has to refuse these names itself. The
    // three bad names sort before "ok.dbf", which leaves that one at index 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(zip.read(i));
        EXPECT_TRUE(zip.error().contains(S("geweigerd"))) << zip.error().toStdString();
    }
    EXPECT_EQ(zip.read(3).value_or("?"), QByteArray("binnen"));
}

TEST_F(ZipReaderTest, PackagePartsAreReadByTheirPathInAnyCase) {
    makeZip({{S("xl/workbook.xml"), S("<workbook/>")}, {S("xl/groot.xml"), QString(5000, u'g')}});
    ZipReader zip;
    ASSERT_TRUE(zip.open(archive));
    EXPECT_EQ(zip.readPath(S("XL/Workbook.xml")).value_or("?"), QByteArray("<workbook/>"));
    // readPath compares the whole path, so the last part alone does not match.
    EXPECT_FALSE(zip.readPath(S("workbook.xml")));
    EXPECT_TRUE(zip.error().contains(S("bevat geen"))) << zip.error().toStdString();
    // The second argument is a cap in bytes: 5000 is over 1000.
    EXPECT_FALSE(zip.readPath(S("xl/groot.xml"), 1000));
    EXPECT_TRUE(zip.error().contains(S("te groot"))) << zip.error().toStdString();
    EXPECT_FALSE(ZipReader().readPath(S("xl/workbook.xml")));
}

TEST_F(ZipReaderTest, PlainNames) {
    // Both kinds of slash, a colon, a control character and ".." anywhere make a name not plain,
    // so "a..b" fails too although it holds no separator.
    const std::pair<const char*, bool> cases[] = {
        {"stu.dbf", true}, {"ktp.fpt", true}, {"", false},     {"..", false},
        {"../x", false},   {"a/b", false},    {"a\\b", false}, {"c:x", false},
        {"a..b", false},   {"tab\tx", false}, {".", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(ZipReader::isPlainName(QString::fromLatin1(name)), plain) << name;
}

TEST_F(ZipReaderTest, NotAZipOrMissingGivesAnError) {
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dit is geen zip-archief maar platte tekst");
    // Closing flushes the text to disk; before that the reader could find an empty file.
    f.close();
    ZipReader zip;
    EXPECT_FALSE(zip.open(archive));
    EXPECT_FALSE(zip.error().isEmpty());
    EXPECT_FALSE(zip.isOpen());
    EXPECT_TRUE(zip.entries().empty());
    EXPECT_FALSE(zip.read(S("stu.dbf")));
    EXPECT_FALSE(zip.open(dir.filePath(S("ontbreekt.xtbf"))));
    EXPECT_FALSE(zip.openData(QByteArray()));
}

TEST_F(ZipReaderTest, AMemberAboveTheCapIsRefused) {
    // Compresses to almost nothing, unpacks to a megabyte.
    makeZip({{S("groot.dbf"), QString(1 << 20, u'0')}});
    ZipReader zip;
    ASSERT_TRUE(zip.open(archive));
    EXPECT_FALSE(zip.read(S("groot.dbf"), 1000));
    EXPECT_TRUE(zip.error().contains(S("te groot")));
    // The cap is inclusive: 1048576 bytes pass a cap of 1048576. The refusal above leaves the
    // reader usable.
    EXPECT_EQ(zip.read(S("groot.dbf"), 1 << 20).value_or("").size(), 1 << 20);
}

// The archive's stated sizes are what a caller can check before unpacking;
// a member that unpacks to more than its size says would slip past that.
TEST_F(ZipReaderTest, AMemberThatUnpacksToOtherThanItsStatedSizeIsRefused) {
    makeZip({{S("ktp.dbf"), QString(5000, u'k')}});
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The uncompressed size stands in the local header (offset 22) and in
    // the central directory (offset 24): both changed, as a forger would.
    const auto stating = [&](quint32 size) {
        // A fresh copy per case, so one patched size does not carry over into the next.
        QByteArray b = bytes;
        const qsizetype local = b.indexOf("PK\x03\x04");
        const qsizetype central = b.indexOf("PK\x01\x02");
        // EXPECT, as gtest's ASSERT macros return without a value and cannot stand in a lambda
        // that returns one.
        EXPECT_TRUE(local >= 0 && central > local);
        qToLittleEndian<quint32>(size, b.data() + local + 22);
        qToLittleEndian<quint32>(size, b.data() + central + 24);
        return b;
    };
    const std::tuple<const char*, quint32, const char*> cases[] = {
        {"stated smaller", 1000, "groter dan het archief opgeeft"},
        {"stated larger", 6000, "beschadigd"},
        {"stated right", 5000, ""},
    };
    for (const auto& [what, stated, error] : cases) {
        SCOPED_TRACE(what);
        ZipReader zip;
        ASSERT_TRUE(zip.openData(stating(stated)));
        ASSERT_EQ(zip.entries().at(0).size, stated);
        const std::optional<QByteArray> member = zip.read(S("ktp.dbf"));
        // An empty error text marks the case that must succeed. For that case the contains check
        // below passes whatever error() holds.
        EXPECT_EQ(member.has_value(), *error == '\0');
        EXPECT_TRUE(zip.error().contains(QString::fromLatin1(error))) << zip.error().toStdString();
        // A refused member falls back to the expected bytes, so this check bites just where a
        // member came back: its content must be complete.
        EXPECT_EQ(member.value_or(QByteArray(5000, 'k')), QByteArray(5000, 'k'));
    }
}

TEST_F(ZipReaderTest, ReadsFromMemoryToo) {
    makeZip({{S("cmt.dbf"), S("opmerking")}});
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ZipReader zip;
    // The byte array is a temporary that ends with this statement, so the read below depends on
    // the reader keeping the data.
    ASSERT_TRUE(zip.openData(f.readAll()));
    EXPECT_EQ(zip.read(S("cmt.dbf")).value_or("?"), QByteArray("opmerking"));
}

} // namespace
