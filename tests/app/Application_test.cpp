/*
 * Checks what the user gets to read: the text describeFailure makes of an exception, and the Dutch
 * locale and Qt translations set up by useDutch. The database failures are real ones, provoked by
 * a missing table and by an unreachable port. The language test changes the default locale of the
 * whole process and leaves it changed for tests that run after it.
 */
#include "TestEnvironment.h"

#include "app/Application.h"
#include "platform/Database.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using testsupport::TestDatabase;

namespace {

TEST(Failure, ADatabaseFailureIsShownInDutchAndAnUnreachableDatabasePointsToTheSettings) {
    TestDatabase testDb;
    try {
        testDb.db().execute(QStringLiteral("select * from bestaat_niet"));
        // Reached only if the statement did not throw; without it the test would pass with nothing
        // checked.
        FAIL() << "no error";
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(app::describeFailure(e),
                  QStringLiteral("De database mist een tabel of kolom; laat de beheerder het "
                                 "schema bijwerken.\nMelding van de server: ") +
                      e.serverText());
    }

    platform::DatabaseSettings nowhere = testDb.settings();
    // Only the port and the timeout differ from the working settings, so the failure can only lie
    // in connecting.
    nowhere.port = 1;
    nowhere.connectTimeoutSeconds = 2;
    platform::Database down(nowhere);
    try {
        down.execute(QStringLiteral("select 1"));
        FAIL() << "no error";
    } catch (const platform::DatabaseError& e) {
        const QString text = app::describeFailure(e);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Er is geen verbinding met de database.\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Instellingen")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\nMelding van de server: ") + e.serverText()));
    }

    // An exception that is no DatabaseError keeps its own message, without a server line.
    const std::runtime_error other("Kan het bestand niet schrijven");
    EXPECT_EQ(app::describeFailure(other), QStringLiteral("Kan het bestand niet schrijven"));
}

TEST(Dutch, EveryWindowIsDutchWhateverTheMachinesLocale) {
    // A machine set to English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(app::useDutch(*QCoreApplication::instance()));

    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("januari"));
    // Created after useDutch, because a widget without a parent takes the default locale when it
    // is made.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Dutch);
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("ma"));

    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    // Part of the word is enough: it avoids the accented letter, the accelerator mark and the
    // shortcut Qt may append.
    EXPECT_FALSE(texts.filter(QStringLiteral("Kopi")).isEmpty()) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("Copy")).isEmpty()) << texts.join(u'|').toStdString();
}

} // namespace
