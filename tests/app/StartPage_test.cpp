/*
 * Checks how the start page finds links, reads stored colours, restores its rich text and fetches
 * its database row. The link and colour tests run tables of inputs through the app functions, with
 * an empty string or an invalid QColor as the expected "no result". Both text checks go through
 * startPageText, which loads a stored string into a QTextDocument and returns the plain text, so
 * the seeded row is judged by what a user would read.
 */
#include "TestEnvironment.h"

#include "app/StartPage.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using testsupport::TestDatabase;

namespace {

TEST(StartPageLink, TheWordUnderTheCharacterIsALinkWhenItLooksLikeOne) {
    const QString line =
        QStringLiteral("Mail a@b.nl of info@bouw.nl, kijk op www.bouw.nl. of wwwx en zo");
    struct Case {
        const char* under; // the character's word, found in line
        int offset;        // within that word
        const char* link;  // expected; "" for none
    } cases[] = {
        {"info@bouw.nl,", 0, "info@bouw.nl,"},
        {"info@bouw.nl,", 12, "info@bouw.nl,"},
        {"www.bouw.nl.", 3, "www.bouw.nl"}, // a final full stop is no part of the link
        {"a@b.nl", 1, "a@b.nl"},
        {"wwwx", 0, ""}, // four characters are never a link
        {"Mail", 2, ""},
        {"kijk", 0, ""},
    };
    for (const Case& c : cases) {
        const int at = int(line.indexOf(QString::fromUtf8(c.under))) + c.offset;
        EXPECT_EQ(app::startPageLink(line, at), QString::fromUtf8(c.link)) << c.under;
    }
    EXPECT_EQ(app::startPageLink(QStringLiteral("zie ab@c."), 5), QStringLiteral("ab@c"))
        << "five characters with the full stop still make a link";
    // The length is measured before a full stop is dropped: "ab@c." has five characters and
    // passes, "ab@c" has four and gives no link.
    EXPECT_EQ(app::startPageLink(QStringLiteral("zie ab@c"), 5), QString());
    // A blank and positions outside the line are under no word.
    EXPECT_EQ(app::startPageLink(line, int(line.indexOf(QLatin1Char(' ')))), QString());
    EXPECT_EQ(app::startPageLink(line, -1), QString());
    EXPECT_EQ(app::startPageLink(line, int(line.size())), QString());
    EXPECT_TRUE(app::isWebLink(QStringLiteral("www.bouw.nl")));
    EXPECT_FALSE(app::isWebLink(QStringLiteral("info@www.nl")));
}

TEST(StartPageColour, NamesAndStoredNumbers) {
    const QStringList names = app::startPageColourNames();
    ASSERT_EQ(names.size(), 19);
    EXPECT_EQ(names.first(), QStringLiteral("clTeal"));
    EXPECT_EQ(names.last(), QStringLiteral("clCream"));
    struct Case {
        // After the dollar sign the bytes run blue, green, red: "$00FF8000" has FF, 80 and 00,
        // giving QColor(0, 128, 255). Decimal 32768 is hex 8000, so green 128.
        const char* stored;
        QColor colour;
    } cases[] = {
        {"clTeal", QColor(0, 128, 128)},
        {"clCream", QColor(255, 251, 240)},
        {"clSkyBlue", QColor(166, 202, 240)},
        {"clBlack\t", QColor(0, 0, 0)}, // the menu caption's trailing tab
        {"&clRed", QColor(255, 0, 0)},  // a menu accelerator sign
        {"$00FF8000", QColor(0, 128, 255)},
        {"$01FF8000", QColor()}, // the high byte is set: no plain colour
        {"$008000FF", QColor(255, 0, 128)},
        {"32768", QColor(0, 128, 0)},
        {"-16777201", QColor()}, // a system colour
        {"paars", QColor()},
        {"", QColor()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::startPageColour(QString::fromUtf8(c.stored)), c.colour) << c.stored;
}

QString startPageText(const QString& stored) {
    QTextDocument document;
    app::loadStartPageText(stored, document);
    return document.toPlainText();
}

TEST(StartPageText, TheStoredTextIsRestoredWithItsParagraphsAndCharacters) {
    // Backticks stand where RTF has backslashes. The font, colour and generator groups give no
    // text, and the question mark after `u8364 is a fallback that is skipped once the euro sign is
    // read.
    const QString stored =
        QStringLiteral("f1`ansi`deff0{`fonttbl{`f0 Arial;}}!13{`colortbl ;`red255;}!13"
                       "`pard`b Welkom`b0`par!13Caf`'e9 `ldblquote Nieuw`rdblquote`par!13"
                       "{`*`generator Wordpad;}`u8364? en `{`}");
    EXPECT_EQ(startPageText(stored), QString::fromUtf8("Welkom\nCafé “Nieuw”\n€ en {}"));
    EXPECT_EQ(startPageText(QString()), QString());
}

TEST(StartPageRow, TheFirstRowOfTheTable) {
    TestDatabase empty;
    EXPECT_FALSE(app::readStartPage(empty.db()).has_value());

    TestDatabase seeded(TestDatabase::Seed::Yes);
    const auto row = app::readStartPage(seeded.db());
    // Ends the test when there is no row, since reading through an empty optional is undefined.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->kleur, QStringLiteral("clTeal"));
    EXPECT_TRUE(row->tekst.startsWith(QStringLiteral("f1`ansi")));
    const QString text = startPageText(row->tekst);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Begin met “Nieuw project aanmaken” in het menu")))
        << text.toStdString();
}

} // namespace
