/*
 * Fills placeholders in request e-mails and compares the outcome as text, reading RTF results back
 * through readRtf so that escaping mistakes show up. The values come from the activity's rows in
 * the grids, the project information and a given date. The attachment lists are built from the
 * entries in a mail's attachments cell, which refer to a grid number and an attachment number. The
 * RTF and plain variants differ on purpose in empty values, lapsed attachments and quoting, so a
 * change to one should not be copied blindly to the other.
 */
#include "QtPrinters.h"
#include "RequestFixture.h"
#include "platform/Rtf.h"
#include "project/ProjectInfoStore.h"
#include "requests/RequestText.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using requests::RequestText;
using namespace requeststest;

namespace {

// An unreadable result fails the test but the function still returns. ASSERT_TRUE cannot be used
// here, because it needs a void function.
QString plainOf(const QString& rtf) {
    QTextDocument document;
    EXPECT_TRUE(platform::readRtf(rtf, document)) << rtf.toStdString();
    return document.toPlainText();
}

QString rtfOf(const QString& plain) {
    QTextDocument document;
    document.setPlainText(plain);
    return platform::writeRtf(document);
}

TEST(RequestText, EachPlaceholderIsFilledOnceAndItsValueStaysText) {
    // Braces and the backslash are RTF syntax and must be escaped to survive as text. The value
    // also contains a placeholder that has a value of its own: a second pass over the filled text
    // would expand it again.
    const QString tricky = QStringLiteral("Bouw {A} \\ [project_naam] ë`!");
    // An empty value and a missing key are different cases: architect is present but empty and
    // becomes "onbekend", while onbekend_woord has no key and stays in the text with its brackets.
    // The unclosed "[datum" is kept as well.
    const QHash<QString, QString> values = {{QStringLiteral("project_naam"), tricky},
                                            {QStringLiteral("werkno"), QStringLiteral("2026-14")},
                                            {QStringLiteral("architect"), QString()}};
    const QString rtf = rtfOf(QStringLiteral(
        "Project [project_naam] nr [werkno], architect [architect], [onbekend_woord] [datum"));
    const QString filled = RequestText::fillRtf(rtf, values, {});
    EXPECT_EQ(plainOf(filled), QStringLiteral("Project ") + tricky +
                                   QStringLiteral(" nr 2026-14, architect onbekend, "
                                                  "[onbekend_woord] [datum"));

    // The plain fill of the request view leaves an empty value empty.
    EXPECT_EQ(RequestText::fillPlain(QStringLiteral("[project_naam]/[architect]/[bijlagen]"),
                                     values, QStringLiteral("lijst")),
              tricky + QStringLiteral("//lijst"));
}

TEST(RequestText, ControlCharactersAndNoBreakSpacesInAValue) {
    // Found by fuzzing: a value read as Windows-1252 with NUL bytes and a
    // no-break space; the NULs are dropped, the space stays a space.
    const QString value = QStringLiteral("a") + QChar(0) + QChar(0) + QStringLiteral("b") +
                          QChar(0xa0) + QStringLiteral("c");
    const QString filled = RequestText::fillRtf(rtfOf(QStringLiteral("[werkno]")),
                                                {{QStringLiteral("werkno"), value}}, {});
    QTextDocument document;
    ASSERT_TRUE(platform::readRtf(filled, document));
    // toRawText is needed because toPlainText turns U+00A0 into an ordinary space, which would
    // hide whether the no-break space survived.
    EXPECT_EQ(document.toRawText(), QStringLiteral("ab") + QChar(0xa0) + QStringLiteral("c"));

    // Also found by fuzzing: a value of control characters only counts as empty.
    const QString invisible = QString(2, QChar(0)) + QChar(4);
    // The test for emptiness has to look at what remains after the control characters are dropped;
    // the raw value has length 3.
    EXPECT_EQ(plainOf(RequestText::fillRtf(rtfOf(QStringLiteral("[werkno]")),
                                           {{QStringLiteral("werkno"), invisible}}, {})),
              QStringLiteral("onbekend"));
}

TEST(RequestText, ValuesComeFromTheActivityAndTheProjectInformation) {
    RequestProject p({QStringLiteral("a@b.nl")});
    project::ProjectInfo info;
    info.project_name = QStringLiteral("Nieuwbouw");
    info.contact_name = QStringLiteral("Jan");
    info.tender_date = QDate(2026, 3, 4);
    // Dates are written day first and without leading zeros, so 2 January 2026 becomes "2-1-2026".
    // The activity and its code come from the grid, the other values below from info and the date
    // passed in.
    const auto values = RequestText::values(p.grids.first(), p.mails[0], info, QDate(2026, 1, 2));
    EXPECT_EQ(values.value(QStringLiteral("aktiviteit")), QStringLiteral("metselwerk"));
    EXPECT_EQ(values.value(QStringLiteral("stabukode")), QStringLiteral("21.11.00"));
    EXPECT_EQ(values.value(QStringLiteral("project_naam")), QStringLiteral("Nieuwbouw"));
    EXPECT_EQ(values.value(QStringLiteral("calculator")), QStringLiteral("Jan"));
    EXPECT_EQ(values.value(QStringLiteral("datum")), QStringLiteral("2-1-2026"));
    EXPECT_EQ(values.value(QStringLiteral("datum_aanbesteding")), QStringLiteral("4-3-2026"));
    EXPECT_EQ(values.value(QStringLiteral("datum_offerte")), QString());
    // Adding or removing a placeholder name means changing this number too.
    EXPECT_EQ(RequestText::placeholderNames().size(), 18);
}

TEST(RequestText, RevisionSuffixes) {
    // Each non-empty suffix starts with a space so that it can be appended directly to a
    // description. A date gets "d.d.", a bare "C" gets "rev.", and text that already begins with
    // "rev" gets only the space.
    const struct {
        const char* cell;
        const char* suffix;
    } cases[] = {{"", ""},
                 {"3-4-2026", " d.d. 3-4-2026"},
                 {"rev. B", " rev. B"},
                 {"revisie 2", " revisie 2"},
                 {"C", " rev. C"}};
    for (const auto& c : cases)
        EXPECT_EQ(RequestText::revisionSuffix(QString::fromUtf8(c.cell)),
                  QString::fromUtf8(c.suffix))
            << c.cell;
    // Paths may use | as the separator, so both this and / must be recognised.
    EXPECT_EQ(RequestText::fileNameOf(QStringLiteral("C:|tekeningen|gevel.pdf")),
              QStringLiteral("gevel.pdf"));
    EXPECT_EQ(RequestText::fileNameOf(QStringLiteral("/home/a/bestek.pdf")),
              QStringLiteral("bestek.pdf"));
}

TEST(RequestText, AttachmentListsOfBothKinds) {
    RequestProject p({QStringLiteral("a@b.nl")});
    platform::StringGrid& bestek = p.grids.grid(0);
    platform::StringGrid& tekeningen = p.grids.grid(1);
    // Columns are attachments and rows are their fields. The numbers in a mail's entries are not
    // column numbers: attachment 10 is in column 19 here, and attachment 11 of tekeningen in
    // column 20.
    bestek.setCell(19, RowDrawing, QStringLiteral("B-01"));
    bestek.setCell(19, RowRevision, QStringLiteral("C"));
    const int mail = p.mails[0];

    // ",1-10,2-11,": attachment 10 of bestek, 11 of tekeningen.
    const QString rtf = RequestText::attachmentListRtf(p.grids, mail);
    // The list is only an RTF fragment, meant to go inside a document, so it needs a wrapper
    // before readRtf can parse it.
    EXPECT_EQ(plainOf(QStringLiteral("{\\rtf1 ") + rtf + u'}'),
              QStringLiteral("   -bestek: \n         B-01 plattegrond 0 rev. C\n   -tekeningen: \n"
                             "         gevels 1"));
    EXPECT_EQ(RequestText::attachmentListPlain(p.grids, mail),
              QStringLiteral("   -bestek: \r\n         B-01 plattegrond 0 rev. C\r\n"
                             "   -tekeningen: \r\n         gevels 1\r\n"));

    // A lapsed attachment is left out of the mail's list, kept in the view's.
    tekeningen.setCell(20, RowLapsed, QStringLiteral("vervallen"));
    EXPECT_FALSE(
        plainOf(QStringLiteral("{\\rtf1 ") + RequestText::attachmentListRtf(p.grids, mail) + u'}')
            .contains(QStringLiteral("gevels")));
    EXPECT_TRUE(
        RequestText::attachmentListPlain(p.grids, mail).contains(QStringLiteral("gevels 1")));

    // A tab sent as one file names its file.
    tekeningen.setCell(20, RowLapsed, QString());
    tekeningen.setCell(SendMethodCol, SendMethodRow, OneFileTab);
    tekeningen.setCell(TabFileCol, TabFileRow, QStringLiteral("C:|map|alles.pdf"));
    EXPECT_TRUE(
        RequestText::attachmentListPlain(p.grids, mail)
            .contains(QStringLiteral("   -tekeningen:  (tekeningen wordt als één bestand nl. "
                                     "\"alles.pdf\" gedownload)\r\n         gevels 1")));
    EXPECT_TRUE(
        plainOf(QStringLiteral("{\\rtf1 ") + RequestText::attachmentListRtf(p.grids, mail) + u'}')
            .contains(QStringLiteral("(tekeningen wordt als één bestand nl. alles.pdf "
                                     "gedownload)")));

    // No entries, and entries whose attachments all lapsed.
    p.grids.setCell(ColAttachments, mail, QString());
    EXPECT_EQ(RequestText::attachmentListRtf(p.grids, mail),
              QStringLiteral("er zijn geen bijlagen aan deze email gekoppeld"));
    EXPECT_EQ(RequestText::attachmentListPlain(p.grids, mail), QString());
    p.grids.setCell(ColAttachments, mail, QStringLiteral(",1-10,"));
    bestek.setCell(19, RowLapsed, QStringLiteral("vervallen"));
    // Entries that have all lapsed give an empty string, not the sentence used when the cell has
    // no entries.
    EXPECT_EQ(RequestText::attachmentListRtf(p.grids, mail), QString());
}

TEST(RequestText, AnEntryOfGridElevenDoesNotSelectGridOne) {
    RequestProject p({QStringLiteral("a@b.nl")});
    p.grids.grid(1).setCell(1, RowGridNumber, QStringLiteral("11"));
    // ",11-10," contains "1-10,", so a search without the leading comma would also pick attachment
    // 10 of grid 1. The grid is found by the number in its own cell, not by its position in the
    // list.
    p.grids.setCell(ColAttachments, p.mails[0], QStringLiteral(",11-10,"));
    const QString list = RequestText::attachmentListPlain(p.grids, p.mails[0]);
    EXPECT_TRUE(list.contains(QStringLiteral("plattegrond 1"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("plattegrond 0"))) << list.toStdString();
}

} // namespace
