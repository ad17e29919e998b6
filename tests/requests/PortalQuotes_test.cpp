/*
 * Checks how downloads made on the portal turn into rows of the project grids. A work package is
 * placed in the database, an HTTP form post to the portal plays the subcontractor's download, and
 * PortalQuotes then runs over the grids; the rows it leaves are compared tab by tab. A random
 * project key ties together what a test stores, and the fixture's destructor deletes the rows
 * under that key and the address book entries it noted. The package has to be placed before the
 * download, and the download made before the check.
 */
#include "GridInvariants.h"
#include "PortalDatabase.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "platform/HttpClient.h"
#include "project/ProjectGridRules.h"
#include "requests/PortalQuotes.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using requests::PortalQuotes;
using namespace requeststest;

namespace {

// Nine digits whatever the draw: 100000000 plus 0 to 899999999 gives 100000000 to 999999999.
QString randomNumber() {
    return QString::number(100000000 + QRandomGenerator::system()->bounded(900000000));
}

class PortalQuotesTest : public ::testing::Test {
protected:
    // Clean-up goes by the random key and ids, so rows of other projects stay untouched. In a
    // destructor it also runs after a failed ASSERT has left the test body early.
    ~PortalQuotesTest() override {
        for (const char* table : {"plivtor_internet_quotations", "plivtor_projectactivities"})
            db.execute(QStringLiteral("delete from `%1` where `project_keyno`=")
                           .arg(QLatin1String(table)) +
                       platform::Database::quote(projectKey));
        for (const QString& id : addressIds)
            db.execute(QStringLiteral("delete from `murvelin_onderaannemers` where "
                                      "`subcontractor_id`=") +
                       platform::Database::quote(id));
    }
    void place(const QString& aktId, const QString& code) {
        // The attachments value ",1-10," is the one expected back in the attachments column of
        // each inserted row.
        db.execute(QStringLiteral("insert into `plivtor_projectactivities` (`project_keyno`, "
                                  "`akt_id`, `kode`, `bijlagen`, `documents`) values (%1, %2, %3, "
                                  "',1-10,', '100,')")
                       .arg(platform::Database::quote(projectKey), platform::Database::quote(aktId),
                            platform::Database::quote(code)));
    }
    // A subcontractor downloads the work package on the portal.
    QString download(const QString& aktId, const QString& name, const QString& zip) {
        platform::HttpClient http;
        const auto answer = http.postForm(
            testsupport::requiredEnv("VORPLANDO_PORTAL_URL") + QStringLiteral("/activity/download"),
            {{QStringLiteral("project_keyno"), projectKey},
             {QStringLiteral("akt_id"), aktId},
             {QStringLiteral("subcontractor_name"), name},
             {QStringLiteral("street"), QStringLiteral("Dorpsstraat 1")},
             {QStringLiteral("zip_code"), zip},
             {QStringLiteral("city"), QStringLiteral("Delft")}});
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does
        // not compile in a function that returns a string.
        EXPECT_FALSE(answer.failed()) << answer.error.text().toStdString();
        EXPECT_EQ(answer.value.status, 200) << answer.value.body.toStdString();
        // The body is the key of this download: with an "i" in front it is the code of the grid
        // row.
        return QString::fromUtf8(answer.value.body);
    }
    QString addToAddressBook(const QString& name, const QString& zip) {
        const QString id = randomNumber().left(9);
        db.execute(QStringLiteral("insert into `murvelin_onderaannemers` (`subcontractor_id`, "
                                  "`onderaannemer`, `location_zip`) values (%1, %2, %3)")
                       .arg(platform::Database::quote(id), platform::Database::quote(name),
                            platform::Database::quote(zip)));
        // Noted for the destructor, because this table is not cleared by project key.
        addressIds << id;
        return id;
    }
    // Walks from the first data row to the first row without a name and keeps the rows whose code
    // starts with "i", each flattened to group|code|attachments|name|address key. One list
    // comparison then covers content, order and number of rows.
    QStringList portalRows(const platform::StringGrid& g) const {
        QStringList rows;
        for (int row = FirstDataRow; !g.cell(ColName, row).isEmpty(); ++row)
            if (g.cell(ColCode, row).startsWith(u'i'))
                rows << g.cell(ColGroup, row) + u'|' + g.cell(ColCode, row) + u'|' +
                            g.cell(ColAttachments, row) + u'|' + g.cell(ColName, row) + u'|' +
                            g.cell(ColAddressKey, row);
        return rows;
    }

    platform::Database db{portalDatabase()};
    QString projectKey = randomNumber();
    QStringList addressIds;
};

} // namespace

TEST_F(PortalQuotesTest, DownloadsOnThePortalBecomeOneResolvedRowEachInEveryGrid) {
    RequestProject p;
    const platform::StringGrid& first = p.grids.first();
    const QString wpId = first.cell(ColGroup, p.wp);
    const int other = p.wp + 1; // "timmerwerk", deleted from the project below
    const QString otherId = first.cell(ColGroup, other);
    place(wpId, QStringLiteral("21.11.00"));
    place(otherId, QStringLiteral("22.00.00"));
    // The quotation marks here and the "&" in the next name have to survive form encoding and SQL
    // quoting on their way to the grid.
    const QString known = QStringLiteral("Bouw \"De Steen\" B.V.");
    const QString id = addToAddressBook(known, QStringLiteral("2611 AB"));
    const QString k1 = download(wpId, known, QStringLiteral("2611 AB"));
    const QString k2 = download(wpId, QStringLiteral("Onbekend & Zn"), QStringLiteral("9999 ZZ"));
    download(otherId, QStringLiteral("Timmer BV"), QStringLiteral("1000 AA"));
    p.grids.removeRows(other, 1); // its download is skipped without a word
    // Counted after the removal, so the sums below see inserted rows alone.
    const int rowsBefore = first.rowCount();

    PortalQuotes quotes(p.grids, db);
    const PortalQuotes::Outcome outcome = quotes.check_server_op_downloads(projectKey);
    EXPECT_EQ(outcome.inserted, 2);
    // The first name and zip code are in the address book, so the key column gets the package's
    // code, "i" and the book's id, as in 21.11.00i123456789. The second subcontractor is not in
    // the book and gets "onbekend".
    const QStringList expected = {
        wpId + QStringLiteral("|i") + k1 + QStringLiteral("|,1-10,|      ") + known +
            QStringLiteral(" - Delft|21.11.00i") + id,
        wpId + QStringLiteral("|i") + k2 +
            QStringLiteral("|,1-10,|      Onbekend & Zn - Delft|onbekend")};
    for (const platform::StringGrid* g : p.grids.grids())
        EXPECT_EQ(portalRows(*g), expected);
    // The rows stand right after the work package's group.
    EXPECT_EQ(first.cell(ColCode, p.wp + 1), QStringLiteral("i") + k1);
    // Two downloads add two rows each, the quotation and a spare one: 4 in all.
    EXPECT_EQ(first.rowCount(), rowsBefore + 2 * 2);

    // A second run inserts nothing; each download found still gets its spare row.
    const PortalQuotes::Outcome again = quotes.check_server_op_downloads(projectKey);
    EXPECT_EQ(again.inserted, 0);
    EXPECT_EQ(again.resolved, 0);
    for (const platform::StringGrid* g : p.grids.grids())
        EXPECT_EQ(portalRows(*g), expected);
    // The 4 rows of the first run plus one spare row for each of the 2 downloads make 6.
    EXPECT_EQ(first.rowCount(), rowsBefore + 2 * 2 + 2);
    EXPECT_TRUE(testsupport::gridsAreConsistent(p.grids));
}

TEST_F(PortalQuotesTest, AProjectWithoutDownloadsOrGridsIsLeftAsItIs) {
    // No tab at all, so there is no first grid to look in.
    project::ProjectGrids none(QSize(600, 400));
    PortalQuotes empty(none, db);
    EXPECT_EQ(empty.check_server_op_downloads(projectKey).inserted, 0);

    RequestProject p;
    // Nothing was placed or downloaded under this fresh key, so not even a spare row may appear.
    const int rowsBefore = p.grids.first().rowCount();
    PortalQuotes quotes(p.grids, db);
    EXPECT_EQ(quotes.check_server_op_downloads(projectKey).inserted, 0);
    EXPECT_EQ(p.grids.first().rowCount(), rowsBefore);
}
