#include "TestEnvironment.h"

#include "app/Application.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using testsupport::TestDatabase;

namespace {

TEST(Failure, AStatementShowsItsOwnTextAndAnUnreachableDatabaseSaysSo) {
    TestDatabase testDb;
    try {
        testDb.db().execute(QStringLiteral("select * from bestaat_niet"));
        FAIL() << "no error";
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(app::describeFailure(e),
                  QStringLiteral("De database mist een tabel; laat de beheerder het schema "
                                 "bijwerken.\n") +
                      e.message());
    }
    try {
        testDb.db().execute(QStringLiteral("selec 1"));
        FAIL() << "no error";
    } catch (const platform::DatabaseError& e) {
        EXPECT_EQ(app::describeFailure(e),
                  QStringLiteral("De database meldt een fout:\n") + e.message());
    }

    platform::DatabaseSettings nowhere = testDb.settings();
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
        EXPECT_TRUE(text.contains(e.message()));
        EXPECT_TRUE(text.contains(QStringLiteral("Instellingen")));
    }

    const std::runtime_error other("Kan het bestand niet schrijven");
    EXPECT_EQ(app::describeFailure(other), QStringLiteral("Kan het bestand niet schrijven"));
}

} // namespace
