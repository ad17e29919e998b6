// Sends mail to the SMTP server of tools/test (runs alone, see CMakeLists).
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "../platform/MailTestSupport.h"
#include "comparison/pricing/PricingRun.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "core/MailSender.h"
#include "project/ProjectGridLayout.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace comparison;
using namespace testsupport::projectgrid;
namespace grid = project::layout;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

class PricingRunTest : public testing::Test {
protected:
    void SetUp() override {
        env = mailtest::SmtpEnv::fromEnvironment();
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        addWorkPackage(grids, S("20.00.00"), S("Sloopwerk"));
        const int wp = addWorkPackage(grids, S("21.00.00"), S("Metselwerk"));
        good = mailtest::uniqueAddress();
        refused = mailtest::uniqueAddress(S("geweigerd"));
        const int a = addSubcontractor(grids, wp, S("e1"), S("Jansen"));
        grids.setCell(grid::ColAddressee, a, S("Jan#06#") + good + u'#');
        grids.setCell(grid::ColQuote, a, S("wel"));
        const int b = addSubcontractor(grids, wp, S("e2"), S("Pietersen/Zn"));
        grids.setCell(grid::ColAddressee, b, S("Piet#06#") + refused + u'#');
        const int c = addSubcontractor(grids, wp, S("e3"), S("Klaassen"));
        grids.setCell(grid::ColAddressee, c, S("Klaas#06##"));
        addEmail(grids, a, S("abv"));
        addWorkPackage(grids, S("22.00.00"), S("Timmerwerk"));

        sheet.werkgrid_opbouwen(20);
        sheet.werkgrid.setCell(sheet::ColDescription, 11, S("metselwerk"));
        sheet.werkgrid.setCell(sheet::ColQuantity, 11, S("12,5"));
        sheet.repairLineIds();

        settings.account.SMTPServer = env.host;
        settings.account.SMTPServerPort = env.plainPort;
        settings.account.UserName = env.user;
        settings.account.Password = env.password;
        settings.account.AuthType = 1;
        settings.account.CAFile = env.caFile;
        settings.info.project_name = S("School");
        settings.projectKey = S("7");
        settings.workPackageCode = S("21.00.00");
        settings.workPackageDescription = S("Metselwerk");
        settings.folder = dir.path();
        settings.timestamp = S("12-3-2026 10:15:00");
    }
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

    mailtest::SmtpEnv env;
    project::ProjectGrids grids{FullHd};
    ComparisonSheet sheet;
    QTemporaryDir dir;
    PricingRun::Settings settings;
    QString good, refused;
};

TEST_F(PricingRunTest, TheListHoldsTheWorkPackagesSubcontractorsOnly) {
    platform::StringGrid list;
    PricingRun::fillList(list, grids.first(), S("21.00.00"));
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.cell(pricingList::Name, 1), S("Jansen"));
    EXPECT_EQ(list.cell(pricingList::Status, 1), S("wel"));
    EXPECT_EQ(list.cell(pricingList::Email, 2), refused);
    EXPECT_EQ(list.cell(pricingList::Status, 3), S("leeg"));
    EXPECT_TRUE(list.isChecked(pricingList::Box, 3));
    PricingRun::fillList(list, grids.first(), S("99.00.00"));
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.rowHeight(1), 0);
}

TEST_F(PricingRunTest, OnlyTheMailThatWentOutIsRecordedAndTheFilesGo) {
    platform::StringGrid list;
    PricingRun::fillList(list, grids.first(), S("21.00.00"));
    PricingRun run(list, grids, settings);
    QStringList told;
    PricingRun::Ui ui;
    ui.info = [&](const QString& text) {
        told << text;
    };
    const int sent = run.run(PricingSheet::lines(sheet), PricingSheet::headings(sheet),
                             S("{\\rtf1\\ansi Beste [aktiviteit] voor [project_naam] "
                               "[telefoon]\\par }"),
                             ui);
    EXPECT_EQ(sent, 1);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], S("het e-mail adres van Klaassen ontbreekt"));
    EXPECT_TRUE(told[1].startsWith(S("de volgende afprijsstaten zijn niet verzonden:\r\n"
                                     "Pietersen/Zn: ")))
        << told[1].toStdString();
    // No workbook stays behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Jansen: one pricing-sheet row after his block, in every grid.
    for (const platform::StringGrid* g : grids.grids()) {
        int rows = 0;
        for (int row = grid::FirstDataRow; row < g->rowCount(); ++row) {
            if (!g->cell(grid::ColCode, row).startsWith(S("alv")))
                continue;
            ++rows;
            EXPECT_EQ(g->cell(grid::ColCode, row), S("alve1"));
            EXPECT_EQ(g->cell(grid::ColCode, row - 1), S("abve1"));
            EXPECT_EQ(g->cell(grid::ColGroup, row), g->cell(grid::ColGroup, row - 1));
            EXPECT_EQ(g->cell(grid::ColName, row), QString(15, u' ') + S("afprijsstaat"));
            EXPECT_EQ(g->cell(grid::ColMemo, row), S("t12-3-2026 10:15:00"));
            EXPECT_TRUE(g->cell(grid::ColState, row).contains(S("0~1~@afprijsstaat\r\n")));
            EXPECT_TRUE(g->cell(grid::ColMailText, row)
                            .contains(S("Jansen voor School "
                                        "onbekend")));
        }
        EXPECT_EQ(rows, 1);
    }
    EXPECT_FALSE(list.hasCheckBox(pricingList::Box, 1));
    EXPECT_TRUE(list.isChecked(pricingList::Box, 2));
    EXPECT_TRUE(list.isChecked(pricingList::Box, 3));

    const auto received = mailtest::receivedFor(env, good);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].raw.contains("afprijsstaat voor Jansen(#"));
}

} // namespace
