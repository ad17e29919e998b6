/*
 * Checks what SubcontractorSearchStart::oa_toevoegen hands to the search and when it refuses. The
 * open callback is a lambda that records the request, so no window appears. An empty string
 * returned goes with a callback that ran, a text with one that did not. The first test uses the
 * test database, the second a database address that cannot be reached.
 */
#include "QtPrinters.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "requests/SubcontractorSearchStart.h"

#include <QTcpServer>

#include <gtest/gtest.h>
#include <optional>

using requests::SubcontractorSearchRequest;
using requests::SubcontractorSearchStart;
using namespace requeststest;

namespace {

TEST(SubcontractorSearchStart, TheSearchOpensOnTheCurrentWorkPackage) {
    testsupport::TestDatabase db;
    RequestProject p({QStringLiteral("a@x.nl")});
    // An optional tells "never called" from "called with default values". It is reset before each
    // later call, or the request of an earlier one would satisfy the check.
    std::optional<SubcontractorSearchRequest> opened;
    const auto open = [&](const SubcontractorSearchRequest& r) {
        opened = r;
    };
    platform::StringGrid& g = *p.grids.get_tempgrid();

    // The current cell is on a mail row, not on the work package. The request must still carry
    // p.wp, so the call has to find the package that the mail belongs to.
    g.setCurrentCell(3, p.mails[0]);
    EXPECT_EQ(SubcontractorSearchStart::oa_toevoegen(1, true, p.grids, db.db(), open), QString());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->navigation);
    EXPECT_EQ(opened->workPackageRow, p.wp);
    EXPECT_EQ(opened->workPackage, QStringLiteral("metselwerk"));
    EXPECT_EQ(opened->code, QStringLiteral("21.11.00"));

    // Without a project, or in mode 2, no work package is needed.
    opened.reset();
    project::ProjectGrids none{testsupport::projectgrid::FullHd};
    EXPECT_EQ(SubcontractorSearchStart::oa_toevoegen(1, false, none, db.db(), open), QString());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->navigation);

    const struct {
        std::function<void()> setUp;
        const project::ProjectGrids* grids;
        const char* refusal;
    } cases[] = {
        {[] {}, &none, "er zijn nog geen bijlagentabs aanwezig"},
        {[&] { g.setCurrentCell(3, FirstDataRow + 30); }, &p.grids,
         "U heeft geen activiteit geselecteerd"},
    };
    for (const auto& c : cases) {
        opened.reset();
        c.setUp();
        EXPECT_EQ(SubcontractorSearchStart::oa_toevoegen(1, true, *c.grids, db.db(), open),
                  QString::fromUtf8(c.refusal));
        EXPECT_FALSE(opened);
    }
}

TEST(SubcontractorSearchStart, AnUnreachableDatabaseOpensNothing) {
    // The configured server, not one written in the program: here a port
    // where nothing answers.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    platform::DatabaseSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    // The port is read while the probe still listens, because QTcpServer reports port 0 once it is
    // closed.
    settings.port = probe.serverPort();
    probe.close();
    settings.name = QStringLiteral("admin_vp");
    settings.user = QStringLiteral("niemand");
    settings.connectTimeoutSeconds = 2;
    platform::Database db(settings);
    RequestProject p({QStringLiteral("a@x.nl")});
    bool opened = false;
    EXPECT_EQ(
        SubcontractorSearchStart::oa_toevoegen(
            1, true, p.grids, db, [&](const SubcontractorSearchRequest&) { opened = true; }),
        QStringLiteral("er kon geen verbinding gemaakt worden met de server,\n\rcontroleer de "
                       "internetverbinding"));
    EXPECT_FALSE(opened);
}

} // namespace
