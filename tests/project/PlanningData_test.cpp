/*
 * Tests how planning rows become one text of "#description~date~stored text" records and are read
 * back, and which planning dates are refused. The round-trip tests make a real RTF memo with
 * rtfOf, pass it through serialisePlanningData and parsePlanningData, and compare its visible text
 * through plainOf. The date tests run a table of inputs through checkPlanningDate and compare the
 * refusal message, so the order of the checks counts as well as their outcome.
 */
#include "QtPrinters.h"
#include "project/PlanningData.h"

#include "core/RichTextCodec.h"
#include "platform/Rtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using project::PlanningDateInput;
using project::PlanningRow;

namespace {

// Goes through a QTextDocument and the platform's own writer, so a memo is real RTF with a font
// table and control words rather than a hand-written imitation. Font and size are set explicitly
// to keep the result independent of the default font.
QString rtfOf(const QString& text, bool bold = false) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(10);
    if (bold)
        format.setFontWeight(QFont::Bold);
    cursor.insertText(text, format);
    return platform::writeRtf(document);
}

// Compares memos by what a reader sees, not by their RTF source. A failed read is recorded but
// does not stop the test, so the caller then compares whatever the document holds.
QString plainOf(const QString& rtf) {
    QTextDocument document;
    EXPECT_TRUE(platform::readRtf(rtf, document));
    return document.toPlainText();
}

} // namespace

TEST(PlanningDataTest, EachDateIsHashDescriptionTildeDateTildeStoredText) {
    const QString memo = rtfOf(QStringLiteral("eerst de fundering"), true);
    // Two rows without a memo and a last one with a bold memo: an empty text must still leave its
    // closing "~", directly followed by the "#" of the next record.
    const std::vector<PlanningRow> rows = {
        {QStringLiteral("datum binnenkomst"), QStringLiteral("4-3-2024"), QString()},
        {QStringLiteral("uiterste datum offertes"), QStringLiteral("25-3-2024"), QString()},
        {QStringLiteral("datum aanbesteding"), QStringLiteral("28-3-2024"), memo},
    };
    const QString data = project::serialisePlanningData(rows);
    // Each record puts two "~" before its text, so three records with the first two texts empty
    // give six fields: 0 and 1 for the first date, 2 and 3 for the second, 4 and 5 for the third.
    // The memo therefore starts at section 6.
    EXPECT_EQ(data, QStringLiteral("#datum binnenkomst~4-3-2024~#uiterste datum offertes~25-3-2024~"
                                   "#datum aanbesteding~28-3-2024~") +
                        core::rtf_naar_regel(memo));
    // The stored text is the codec's short form: no backslash, no line break.
    EXPECT_TRUE(data.section(u'~', 6).startsWith(QStringLiteral("f1`"))) << data.toStdString();
    EXPECT_FALSE(data.contains(u'\\'));
}

TEST(PlanningDataTest, SeparatorsInAPlanningTextSurviveARoundTrip) {
    // Holds both separators of the planning text, and also the backtick, braces and backslash that
    // have a meaning in the codec's short form or in RTF. The C++ literal's "\\" is one backslash.
    const QString memo = rtfOf(QStringLiteral("vraag #3 ~ antwoord! `code` {x}\\y"));
    const std::vector<PlanningRow> rows = {
        {QStringLiteral("datum binnenkomst"), QStringLiteral("4-3-2024"), QString()},
        {QStringLiteral("uiterste datum offertes"), QStringLiteral("25-3-2024"), QString()},
        {QStringLiteral("datum aanbesteding"), QStringLiteral("28-3-2024"), memo},
        {QStringLiteral("aanwijzing"), QStringLiteral("12-3-2024"), memo},
    };
    const QString data = project::serialisePlanningData(rows);
    // Four dates, each with exactly two "~": nothing of the texts leaks out.
    EXPECT_EQ(data.count(u'#'), 4);
    EXPECT_EQ(data.count(u'~'), 8);

    const std::vector<PlanningRow> back = project::parsePlanningData(data);
    // Stops the test here on a wrong count, because the lines below index up to back[3].
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].description, QStringLiteral("aanwijzing"));
    EXPECT_EQ(back[3].dateText, QStringLiteral("12-3-2024"));
    EXPECT_EQ(plainOf(back[2].rtf), QStringLiteral("vraag #3 ~ antwoord! `code` {x}\\y"));
    // A row saved without a memo comes back with an empty text, not with an RTF document that has
    // no words in it.
    EXPECT_TRUE(back[0].rtf.isEmpty());
    // Saving what was read stores the same text again.
    EXPECT_EQ(project::serialisePlanningData(back), data);
}

TEST(PlanningDataTest, ReadsStoredDataLeniently) {
    // Empty records are skipped; a record without "~" is a description alone;
    // a stored text as older saves wrote it is read.
    const QString old = core::rtf_naar_regel(rtfOf(QStringLiteral("oude memo")));
    // Cut at each "#", this gives five pieces: an empty one before the first "#", the first date,
    // an empty one inside "##", "losse tekst" and "aanwijzing" with its memo. The two empty ones
    // give no row, which leaves three.
    const std::vector<PlanningRow> rows = project::parsePlanningData(
        QStringLiteral("#datum binnenkomst~1-2-2023~##losse tekst#aanwijzing~3-2-2023~") + old);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (PlanningRow{QStringLiteral("datum binnenkomst"), QStringLiteral("1-2-2023"),
                                    QString()}));
    EXPECT_EQ(rows[1].description, QStringLiteral("losse tekst"));
    EXPECT_TRUE(rows[1].dateText.isEmpty());
    EXPECT_EQ(plainOf(rows[2].rtf), QStringLiteral("oude memo"));
    EXPECT_TRUE(project::parsePlanningData(QString()).empty());
}

TEST(PlanningDateChecksTest, ChecksInTheirOrder) {
    const QDate receipt(2024, 3, 4);
    const QDate tender(2024, 3, 28);
    // Each case gets this same list, receipt date and tender date; the cases differ only in the
    // arguments of the lambda below.
    const QStringList inUse = {QStringLiteral("datum binnenkomst"),
                               QStringLiteral("uiterste datum offertes"),
                               QStringLiteral("datum aanbesteding"), QStringLiteral("aanwijzing")};
    // A new date is described by its description, an existing one by its caption, so the caption
    // defaults to empty and the cases for existing dates pass an empty description.
    const auto input = [&](bool newDate, const char* description, const QDate& date,
                           const char* caption = "") {
        PlanningDateInput in;
        in.newDate = newDate;
        in.description = QString::fromUtf8(description);
        in.existingCaption = QString::fromUtf8(caption);
        in.date = date;
        in.receiptDate = receipt;
        in.tenderDate = tender;
        in.descriptions = inUse;
        return in;
    };
    // The case with only spaces is dated 1 March, before the receipt on 4 March, yet expects the
    // description message: the description is checked before the date, and blanks count as empty.
    const struct {
        PlanningDateInput in;
        const char* message; // nullptr: accepted
    } cases[] = {
        {input(true, "uiterste datum vragen indienen", QDate(2024, 3, 12)), nullptr},
        {input(true, "", QDate(2024, 3, 12)),
         "U dient een omschrijving voor de planningsdatum op te geven"},
        {input(true, "  ", QDate(2024, 3, 1)),
         "U dient een omschrijving voor de planningsdatum op te geven"},
        {input(true, "vragen #1", QDate(2024, 3, 12)),
         "Het gebruik van het karakter \"#\" is niet toegestaan in de omschrijving van een "
         "planningsdatum"},
        {input(true, "bouw~overleg", QDate(2024, 3, 12)),
         "Het gebruik van het karakter \"~\" is niet toegestaan in de omschrijving van een "
         "planningsdatum"},
        // On the receipt date is accepted, a day before is not.
        {input(true, "kick-off", receipt), nullptr},
        {input(true, "kick-off", receipt.addDays(-1)),
         "De ingevoerde datum valt voor binnenkomst project"},
        {input(true, "kick-off", tender), nullptr},
        {input(true, "kick-off", tender.addDays(1)),
         "De ingevoerde datum valt na de aanbesteding van het project"},
        // The tender date itself may move later; no other date may.
        {input(false, "", tender.addDays(7), "datum aanbesteding"), nullptr},
        {input(false, "", receipt.addDays(-1), "datum aanbesteding"),
         "De ingevoerde datum valt voor binnenkomst project"},
        {input(false, "", tender.addDays(1), "aanwijzing"),
         "De ingevoerde datum valt na de aanbesteding van het project"},
        // An existing date keeps its own description: no description checks.
        {input(false, "", QDate(2024, 3, 12), "aanwijzing"), nullptr},
        // Descriptions in use are refused exactly, case included.
        {input(true, "datum aanbesteding", QDate(2024, 3, 12)), "Deze omschrijving bestaat al"},
        {input(true, "aanwijzing", QDate(2024, 3, 12)), "Deze omschrijving bestaat al"},
        {input(true, "Aanwijzing", QDate(2024, 3, 12)), nullptr},
    };
    for (const auto& c : cases) {
        const auto refusal = project::checkPlanningDate(c.in);
        // Names the failing case in the output, as the table has no titles: the day before receipt
        // reads "kick-off||2024-03-03".
        const std::string what = (c.in.description + u'|' + c.in.existingCaption + u'|' +
                                  c.in.date.toString(Qt::ISODate))
                                     .toStdString();
        // An empty optional means the date is accepted. In the other branch a missing refusal
        // becomes an empty string, so it fails the comparison with the expected message instead of
        // throwing.
        if (c.message == nullptr)
            EXPECT_FALSE(refusal.has_value()) << what << ": " << refusal.value_or("").toStdString();
        else
            EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.message)) << what;
    }
}
