/*
 * Checks how IniFile reads and changes a settings file, byte for byte. The tests write raw
 * content, act through an IniFile on the same path and compare either the values read or the whole
 * file afterwards. Writes reach the disk within the call itself, as the file is read back while
 * the object still exists.
 */
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::IniFile;

namespace {

class IniFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so dir must stay declared above it: members are initialised in the order of
    // their declaration.
    QString path = dir.filePath(QStringLiteral("instellingen.dat"));

    // Opened without text mode so that CR LF and single bytes land as given. The file closes at
    // the end of the call, so the content is on disk before an IniFile looks at it.
    void writeRaw(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, AMissingFileGivesEveryDefault) {
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Lokaal"), QStringLiteral("bedrijfsnaam"),
                             QStringLiteral("niet opgegeven")),
              QStringLiteral("niet opgegeven"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Lokaal"), QStringLiteral("menuhoogte_getal"), 22),
              22);
    EXPECT_TRUE(ini.readBool(QStringLiteral("diversen"), QStringLiteral("demo"), true));
    EXPECT_FALSE(QFile::exists(path)) << "reading must not create the file";
}

TEST_F(IniFileTest, NamesAreFoundWithoutRegardToCaseAndValuesKeptVerbatim) {
    // Spaces around the name and value are dropped, but the value is otherwise kept whole. The
    // line splits at its first equals sign, so the password stays a=b;c"d, and neither the
    // semicolon nor the quote has a special meaning there.
    writeRaw("[FROM]\r\nUserName = jan@bouw.nl \r\nPassword=a=b;c\"d\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("from"), QStringLiteral("username")),
              QStringLiteral("jan@bouw.nl"));
    EXPECT_EQ(ini.readString(QStringLiteral("From"), QStringLiteral("PASSWORD")),
              QStringLiteral("a=b;c\"d"));
}

TEST_F(IniFileTest, NumbersAndBooleans) {
    writeRaw("[s]\nport=587\nhex=0x1F\nrubbish=12abc\nempty=\nja=1\nnee=0\nwaar=5\n");
    const IniFile ini(path);
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"port", 587}, {"hex", 31}, {"rubbish", -7}, {"empty", -7}, {"absent", -7}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QString::fromLatin1(c.key), -7), c.expected)
            << c.key;
    // The first three defaults are the opposite of the expected answer, so the result must come
    // from the file. Any number but 0 counts as true, as 5 shows; text that is no number gives the
    // default.
    EXPECT_TRUE(ini.readBool(QStringLiteral("s"), QStringLiteral("ja"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("s"), QStringLiteral("nee"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("s"), QStringLiteral("waar"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("s"), QStringLiteral("rubbish"), true));
}

TEST_F(IniFileTest, WritingKeepsOrderCommentsAndUnknownLines) {
    writeRaw("; kopregel\r\n[Lokaal]\r\nGebruiker=Piet\r\nonzin zonder is-teken\r\n\r\n"
             "[FROM]\r\nSMTPServer=mail\r\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("lokaal"), QStringLiteral("gebruiker"), QStringLiteral("Klaas"));
    ini.writeBool(QStringLiteral("Lokaal"), QStringLiteral("standaard"), false);
    ini.writeInteger(QStringLiteral("Position"), QStringLiteral("Left"), -1920);
    // A changed key keeps its place and its spelling in the file. A new key goes after the last
    // filled line of its section, before the blank line, and a new section goes at the end. New
    // lines take the CR LF of the file.
    EXPECT_EQ(readRaw(), QByteArray("; kopregel\r\n[Lokaal]\r\nGebruiker=Klaas\r\n"
                                    "onzin zonder is-teken\r\nstandaard=0\r\n\r\n"
                                    "[FROM]\r\nSMTPServer=mail\r\n[Position]\r\nLeft=-1920\r\n"));
    // A second object has to read from disk, so nothing remembered by the first can help it.
    const IniFile again(path);
    EXPECT_EQ(again.readInteger(QStringLiteral("position"), QStringLiteral("left"), 0), -1920);
    // Only key names are listed; the line without an equals sign is kept in the file but is not a
    // key.
    EXPECT_EQ(again.readSection(QStringLiteral("LOKAAL")),
              QStringList({QStringLiteral("Gebruiker"), QStringLiteral("standaard")}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    writeRaw("[projecten]\n0=Nieuwbouw\n1=Renovatie\n[Position]\nLeft=0\nTop=0\n");
    IniFile ini(path);
    ini.eraseSection(QStringLiteral("position"));
    ini.deleteKey(QStringLiteral("projecten"), QStringLiteral("0"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Position")));
    // The header goes together with its keys, and the remaining key 1 is not renumbered to fill
    // the gap.
    EXPECT_EQ(readRaw(), QByteArray("[projecten]\n1=Renovatie\n"));
}

TEST_F(IniFileTest, AnOlderFileInWindows1252ReadsItsAccents) {
    // In Windows-1252 byte E9 is é and byte 80 is the euro sign. Neither is valid UTF-8 in this
    // place, and Latin-1 would make the second a control character, so only the right code page
    // gives this text.
    writeRaw("[Lokaal]\r\nbedrijfsnaam=Bouwbedrijf Caf\xe9 \x80\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Lokaal"), QStringLiteral("bedrijfsnaam")),
              QStringLiteral("Bouwbedrijf Café €"));
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesAnErrorForTheUser) {
    // The folder does not exist, so the file cannot be created. Constructing the object is still
    // fine; the error comes with the write.
    IniFile ini(dir.filePath(QStringLiteral("bestaat-niet/instellingen.dat")));
    EXPECT_THROW(ini.writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")),
                 platform::IniWriteError);
}

TEST_F(IniFileTest, AWriteReplacesTheWholeFileAtOnce) {
    writeRaw("[a]\nb=c\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("e"));
    // No temporary file is left beside it, and the file is complete.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("instellingen.dat")}));
    EXPECT_EQ(readRaw(), QByteArray("[a]\nb=c\nd=e\n"));
}

} // namespace
