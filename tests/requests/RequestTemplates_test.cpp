/*
 * Takes template text through the store in a temporary folder: from RTF to the stored file, then
 * by name in varying case back to plain text. Other cases place raw files in the folder directly,
 * try names that would leave it, and check without any folder whether the text agrees with the
 * request having attachments. The helpers let expected values be written as ordinary text.
 */
#include "QtPrinters.h"
#include "core/RichTextCodec.h"
#include "core/TemplateLists.h"
#include "platform/Rtf.h"
#include "requests/RequestTemplates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using requests::RequestTemplates;
using requests::TemplateError;

namespace {

QString editorRtf(const QString& plain) {
    QTextDocument document;
    document.setPlainText(plain);
    return platform::writeRtf(document);
}

QString plainOf(const QString& rtf) {
    QTextDocument document;
    if (!platform::readRtf(rtf, document))
        return rtf;
    return document.toPlainText();
}

// The bytes go out untranslated, so CR LF and single-byte characters reach the disk exactly as
// given. The return type must be void, because a failing ASSERT_TRUE leaves the function with a
// plain return.
void writeRaw(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

TEST(RequestTemplates, TheStoredFormWrittenIsWhatEveryReaderOpens) {
    QTemporaryDir dir;
    const RequestTemplates templates(dir.filePath(QStringLiteral("onderleggers")));
    const QString text =
        QStringLiteral("Geachte heer,\nHierbij [bijlagen] voor [project_naam]. € é");
    EXPECT_EQ(templates.write(QStringLiteral("Offerte met bijlagen"), editorRtf(text)),
              QStringLiteral("Offerte met bijlagen.txt"));

    QFile file(QDir(templates.folder()).filePath(QStringLiteral("Offerte met bijlagen.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(stored.startsWith(QStringLiteral("f1`"))) << stored.toStdString();
    // RTF control words begin with a backslash, so its absence shows that the file does not hold
    // the RTF as the editor delivered it.
    EXPECT_FALSE(stored.contains(u'\\'));

    // The list reads it in lower case; the lower-case name still finds it.
    const core::TemplateLists lists = core::TemplateLists::read(templates.folder());
    ASSERT_TRUE(lists.bijlagen.contains(QStringLiteral("offerte met bijlagen.txt")));
    EXPECT_EQ(plainOf(templates.read(QStringLiteral("offerte met bijlagen.txt"))), text);

    // Writing again under the listed name replaces the same file.
    templates.writeFile(QStringLiteral("offerte met bijlagen.txt"),
                        editorRtf(QStringLiteral("nieuw")));
    // On a case-sensitive file system, writing under the literal lower-case name would leave two
    // files here.
    EXPECT_EQ(QDir(templates.folder()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(plainOf(templates.read(QStringLiteral("OFFERTE met bijlagen.txt"))),
              QStringLiteral("nieuw"));
}

TEST(RequestTemplates, PlainAndOldFilesAreReadUnchanged) {
    QTemporaryDir dir;
    const RequestTemplates templates(dir.path());
    // 0xF3 is ó in Windows-1252, but two of them in a row are not valid UTF-8, so decoding as
    // UTF-8 would lose both letters.
    writeRaw(dir.filePath(QStringLiteral("Offerte.txt")),
             QByteArray("Beste [aktiviteit],\r\nprijs graag v\xf3\xf3r vrijdag."));
    EXPECT_EQ(templates.read(QStringLiteral("offerte.txt")),
              QStringLiteral("Beste [aktiviteit],\r\nprijs graag vóór vrijdag."));
    EXPECT_TRUE(templates.exists(QStringLiteral("offerte.txt")));
    EXPECT_FALSE(templates.exists(QStringLiteral("?")));
    EXPECT_THROW(templates.read(QStringLiteral("weg.txt")), TemplateError);
}

TEST(RequestTemplates, UnsafeNamesAreRefused) {
    QTemporaryDir dir;
    const RequestTemplates templates(dir.filePath(QStringLiteral("onderleggers")));
    for (const char* name : {"../buiten", "a/b", "a\\b", "..", "", "naam\x01"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(templates.write(QString::fromUtf8(name), editorRtf(QStringLiteral("x"))),
                     TemplateError);
        // With the extension added, the empty name becomes ".txt" and ".." becomes "...txt"; these
        // must not resolve to a path either.
        EXPECT_TRUE(templates.resolve(QString::fromUtf8(name) + QStringLiteral(".txt")).isEmpty());
    }
    // Seen from the folder onderleggers, "../buiten" would land here, one level up.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("buiten.txt"))));
}

TEST(RequestTemplates, TheAttachmentsPlaceholderMustMatchTheRow) {
    // The first row also lacks [bijlagen] while attachments are expected, yet gets the message
    // about missing text: blank text takes precedence.
    const struct {
        const char* text;
        bool withAttachments;
        const char* refusalStart;
    } cases[] = {{"  ", true, "U heeft nog geen tekst ingevoerd"},
                 {"tekst", true, "in de e-mail moeten bijlagen opgenomen worden"},
                 {"tekst [bijlagen]", false, "in de e-mail moeten geen bijlagen"},
                 {"tekst [bijlagen]", true, ""},
                 {"tekst", false, ""}};
    for (const auto& c : cases) {
        const QString refusal =
            RequestTemplates::textRefusal(QString::fromUtf8(c.text), c.withAttachments);
        // Every string starts with the empty string, so the case without a refusal needs an exact
        // comparison.
        if (*c.refusalStart == 0)
            EXPECT_EQ(refusal, QString()) << c.text;
        else
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusalStart))) << c.text;
    }
}

} // namespace
