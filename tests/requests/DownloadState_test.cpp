/*
 * Checks that downloads registered in the portal database come back as a changed state on the
 * project's e-mail rows. A test registers a row as a send would, follows its download link over
 * HTTP so that the portal records the use, and then lets DownloadState read the database and
 * update the grids. It needs a reachable portal, whose address comes from the environment, working
 * on the same database as the test.
 */
#include "GridInvariants.h"
#include "PortalDatabase.h"
#include "QtPrinters.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/HttpClient.h"
#include "requests/DownloadState.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using requests::DownloadState;
using namespace requeststest;

namespace {

class DownloadStateTest : public ::testing::Test {
protected:
    // Registers an e-mail row as the send does; gives the download key.
    QString registerRow(const QString& company, const QString& rowId) {
        platform::Query q(db);
        q << QStringLiteral("insert into plivtor_documents(project_key, contractor_id, documents, "
                            "row_id) values (%1, %2, \"100\", %3)")
                 .arg(platform::Database::quote(projectKey), platform::Database::quote(company),
                      platform::Database::quote(rowId));
        q.execute();
        // The key joins the registration's id, the project key and the company with dashes, so the
        // insert has to come first.
        return QString::number(q.lastInsertId()) + u'-' + projectKey + u'-' + company;
    }
    // A failed assertion here ends this helper but not the calling test, which then goes on to
    // fail on the states it expects.
    void download(const QString& key) {
        platform::HttpClient http;
        const auto answer = http.get(testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                                     QStringLiteral("/download?link_id=") + key);
        ASSERT_FALSE(answer.failed()) << answer.error.text().toStdString();
    }

    platform::Database db{portalDatabase()};
    // A random key of nine digits, from 100000000 to 999999999, keeps registrations of different
    // tests apart in the portal database.
    QString projectKey =
        QString::number(100000000 + QRandomGenerator::system()->bounded(900000000));
};

TEST_F(DownloadStateTest, AUsedLinkTurnsItsRowDownloadedInEveryGrid) {
    RequestProject p(
        {QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl"), QStringLiteral("c@x.nl")});
    // Turns the unsent codes into sent ones by replacing the third letter, for example "aboe1"
    // into "abve1".
    for (const int row : p.mails)
        p.grids.setCell(ColCode, row, p.grids.first().cell(ColCode, row).replace(2, 1, u'v'));
    // Registrations name a row by its sequence cell and not by its row number.
    const auto rowId = [&](int i) {
        return p.grids.first().cell(ColSequence, p.mails[size_t(i)]);
    };
    const QString first = registerRow(QStringLiteral("77"), rowId(0));
    registerRow(QStringLiteral("77"), rowId(1)); // sent, never downloaded
    // Another company's registration of the same project and row.
    const QString foreign = registerRow(QStringLiteral("78"), rowId(2));
    // The registration of a row that was deleted since.
    const QString gone = registerRow(QStringLiteral("77"), QStringLiteral("99999"));
    download(first);
    download(foreign);
    download(gone);

    DownloadState state(p.grids, db);
    // Three links were used but one row counts: one registration belongs to company 78, and the
    // other names row 99999, which the project does not have.
    EXPECT_EQ(state.Downloadsaktualiseren1Click(projectKey, QStringLiteral("77")), 1);
    // The download date is stored behind five spaces, so the comparison needs them too.
    const QString today = QStringLiteral("     ") + platform::formatShortDate(QDate::currentDate());
    for (const platform::StringGrid* g : p.grids.grids()) {
        EXPECT_EQ(g->cell(ColCode, p.mails[0]), QStringLiteral("abge1"));
        EXPECT_EQ(g->cell(ColWpCode, p.mails[0]), today);
        EXPECT_EQ(g->cell(ColCode, p.mails[1]), QStringLiteral("abve2"));
        EXPECT_EQ(g->cell(ColWpCode, p.mails[1]), QString());
        EXPECT_EQ(g->cell(ColCode, p.mails[2]), QStringLiteral("abve3"));
    }
    EXPECT_TRUE(testsupport::gridsAreConsistent(p.grids));

    // A resend's second registration downloaded later sets the state again.
    download(registerRow(QStringLiteral("77"), rowId(1)));
    // The count covers rows with a used download and not just changed ones: the first mail,
    // already "abge1", counts again beside the second.
    EXPECT_EQ(state.Downloadsaktualiseren1Click(projectKey, QStringLiteral("77")), 2);
    EXPECT_EQ(p.grids.grid(1).cell(ColCode, p.mails[1]), QStringLiteral("abge2"));
}

// Without tabs, or with an empty project key, the update returns 0 and raises no error.
TEST_F(DownloadStateTest, NothingWithoutTabsOrProject) {
    project::ProjectGrids grids{testsupport::projectgrid::FullHd};
    DownloadState state(grids, db);
    EXPECT_EQ(state.Downloadsaktualiseren1Click(projectKey, QStringLiteral("77")), 0);
    RequestProject p({QStringLiteral("a@x.nl")});
    DownloadState none(p.grids, db);
    EXPECT_EQ(none.Downloadsaktualiseren1Click(QString(), QStringLiteral("77")), 0);
}

} // namespace
