// Sends mail to the SMTP server of tools/test (runs alone, see CMakeLists).
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "../platform/MailTestSupport.h"
#include "comparison/pricing/PricingRun.h"
#include "comparison/sheet/ComparisonSheet.h"
#include "core/MailSender.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace comparison;
using namespace testsupport::projectgrid;
namespace grid = project::layout;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Sets up one work package, 21.00.00, with three subcontractors who each end differently: Jansen
// has a working address, Pietersen/Zn an address the server refuses, and Klaassen no address. The
// tests fill a list from the grids, let PricingRun mail the ticked rows, and then check the
// messages told, the grids and what the server received.
class PricingRunTest : public testing::Test {
protected:
    void SetUp() override {
        env = mailtest::SmtpEnv::fromEnvironment();
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        // Work packages before and after 21.00.00 let the tests see that its block is cut off on
        // both sides.
        addWorkPackage(grids, S("20.00.00"), S("Sloopwerk"));
        const int wp = addWorkPackage(grids, S("21.00.00"), S("Metselwerk"));
        good = mailtest::uniqueAddress();
        refused = mailtest::uniqueAddress(S("geweigerd"));
        const int a = addSubcontractor(grids, wp, S("e1"), S("Jansen"));
        // The address stands between the "#" after 06 and the closing "#". Klaassen's cell has
        // nothing between them, which the list shows as "leeg".
        grids.setCell(grid::ColAddressee, a, S("Jan#06#") + good + u'#');
        grids.setCell(grid::ColQuote, a, S("wel"));
        const int b = addSubcontractor(grids, wp, S("e2"), S("Pietersen/Zn"));
        grids.setCell(grid::ColAddressee, b, S("Piet#06#") + refused + u'#');
        const int c = addSubcontractor(grids, wp, S("e3"), S("Klaassen"));
        grids.setCell(grid::ColAddressee, c, S("Klaas#06##"));
        // Gives Jansen a mail row, abve1, below his own, so that a new row has to go after the
        // whole block and not straight after his name.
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
        settings.account.AuthType = 0; // plain SMTP: a password would never go over it
        settings.account.CAFile = env.caFile;
        settings.info.project_name = S("School");
        settings.projectKey = S("7");
        settings.workPackageCode = S("21.00.00");
        settings.workPackageDescription = S("Metselwerk");
        settings.folder = dir.path();
        settings.timestamp = S("12-3-2026 10:15:00");
    }
    // Runs before the fixture's members are destroyed, so no sender is still busy when the grids
    // and the temporary folder go.
    void TearDown() override { core::TMailSender::StopAllAndWait(); }

    mailtest::SmtpEnv env;
    project::ProjectGrids grids{FullHd};
    ComparisonSheet sheet;
    QTemporaryDir dir;
    PricingRun::Settings settings;
    // Made anew for each test, so that asking the server for an address does not turn up another
    // test's mail.
    QString good, refused;
};

TEST_F(PricingRunTest, TheListHoldsTheWorkPackagesSubcontractorsOnly) {
    platform::StringGrid list;
    PricingRun::fillList(list, grids.first(), S("21.00.00"));
    // The heading row plus three subcontractors.
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.cell(pricingList::Name, 1), S("Jansen"));
    EXPECT_EQ(list.cell(pricingList::Status, 1), S("wel"));
    EXPECT_EQ(list.cell(pricingList::Email, 2), refused);
    EXPECT_EQ(list.cell(pricingList::Status, 3), S("leeg"));
    // A missing address does not untick the row; the run itself reports it.
    EXPECT_TRUE(list.isChecked(pricingList::Box, 3));
    PricingRun::fillList(list, grids.first(), S("99.00.00"));
    // Without subcontractors the list keeps one row under the heading, at height 0 so that it does
    // not show.
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.rowHeight(1), 0);
}

TEST_F(PricingRunTest, OnlyTheMailThatWentOutIsRecordedAndTheFilesGo) {
    platform::StringGrid list;
    PricingRun::fillList(list, grids.first(), S("21.00.00"));
    PricingRun run(list, grids, settings);
    QStringList told;
    PricingRun::Ui ui;
    // The messages are gathered in the order they are told, which the checks on told[0] and
    // told[1] rely on.
    ui.info = [&](const QString& text) {
        told << text;
    };
    const int sent = run.run(PricingSheet::lines(sheet), PricingSheet::headings(sheet),
                             S("{\\rtf1\\ansi Beste [aktiviteit] voor [project_naam] "
                               "[telefoon]\\par }"),
                             ui);
    EXPECT_EQ(sent, 1);
    ASSERT_EQ(told.size(), 2);
    // Klaassen stands below Pietersen in the list, yet is named first: a missing address is told
    // by itself, while refused mails are collected into one closing message.
    EXPECT_EQ(told[0], S("het e-mail adres van Klaassen ontbreekt"));
    EXPECT_TRUE(told[1].startsWith(S("de volgende afprijsstaten zijn niet verzonden:\r\n"
                                     "Pietersen/Zn: ")))
        << told[1].toStdString();
    // No workbook stays behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Jansen: one pricing-sheet row after his block, in every grid.
    for (const platform::StringGrid* g : grids.grids()) {
        // Counted per grid, so a grid that missed the new row fails as surely as one that got a
        // row for Pietersen or Klaassen too.
        int rows = 0;
        for (int row = grid::FirstDataRow; row < g->rowCount(); ++row) {
            if (!g->cell(grid::ColCode, row).startsWith(S("alv")))
                continue;
            ++rows;
            EXPECT_EQ(g->cell(grid::ColCode, row), S("alve1"));
            // The new row follows abve1, the last row of Jansen's block, and takes over its group.
            EXPECT_EQ(g->cell(grid::ColCode, row - 1), S("abve1"));
            EXPECT_EQ(g->cell(grid::ColGroup, row), g->cell(grid::ColGroup, row - 1));
            EXPECT_EQ(g->cell(grid::ColName, row), QString(15, u' ') + S("afprijsstaat"));
            EXPECT_EQ(g->cell(grid::ColMemo, row), S("t12-3-2026 10:15:00"));
            EXPECT_TRUE(g->cell(grid::ColState, row).contains(S("0~1~@afprijsstaat\r\n")));
            // The mail text is kept with its placeholders filled in. The fixture sets no telephone
            // number, so [telefoon] becomes "onbekend".
            EXPECT_TRUE(g->cell(grid::ColMailText, row)
                            .contains(S("Metselwerk voor School "
                                        "onbekend")));
        }
        EXPECT_EQ(rows, 1);
    }
    // The row that was sent loses its box; the two that were not keep theirs ticked, so the list
    // still shows what has to go.
    EXPECT_FALSE(list.hasCheckBox(pricingList::Box, 1));
    EXPECT_TRUE(list.isChecked(pricingList::Box, 2));
    EXPECT_TRUE(list.isChecked(pricingList::Box, 3));

    const auto received = mailtest::receivedFor(env, good);
    ASSERT_EQ(received.size(), 1u);
    // The attached copy is named after the subcontractor, with the key between "(#" and "#)" by
    // which a returned file is recognised.
    EXPECT_TRUE(received[0].raw.contains("afprijsstaat voor Jansen(#"));
}

// The mail names the work package by its own row, as a request does: its
// description and code, whatever the subcontractor's row holds in those
// columns (its name with leading blanks, the date its quote came in). Read
// back from what the server received, by Python's own e-mail parser.
TEST_F(PricingRunTest, TheMailNamesTheWorkPackageFromItsOwnRow) {
    const platform::StringGrid& g = grids.first();
    int jansen = -1;
    // Looks up the row by its code, as its position depends on what the fixture added above it. It
    // stays -1 when not found, and the assert then stops the test before that is used as a row.
    for (int row = grid::FirstDataRow; row < g.rowCount() && jansen < 0; ++row)
        if (g.cell(grid::ColCode, row) == S("e1"))
            jansen = row;
    ASSERT_GE(jansen, 0);
    // As the quote receipt writes the date the quote came in.
    grids.setCell(grid::ColWpCode, jansen, S("     12-3-2026"));
    platform::StringGrid list;
    PricingRun::fillList(list, g, S("21.00.00"));
    // With Pietersen and Klaassen unticked nothing can go wrong in this run, so any message at all
    // counts as a failure.
    for (int row : {2, 3})
        list.setChecked(pricingList::Box, row, false);
    PricingRun run(list, grids, settings);
    PricingRun::Ui ui;
    ui.info = [](const QString& text) {
        ADD_FAILURE() << text.toStdString();
    };
    // Turns the filled-in RTF into the HTML part of the mail, which is read back below.
    ui.html = [](const QString& rtf) {
        QTextDocument document;
        platform::readRtf(rtf, document);
        return document.toHtml();
    };
    ASSERT_EQ(run.run(PricingSheet::lines(sheet), PricingSheet::headings(sheet),
                      S("{\\rtf1\\ansi Afprijsstaat [aktiviteit] ([stabukode]) voor "
                        "[project_naam]\\par }"),
                      ui),
              1);
    const auto received = mailtest::receivedFor(env, good);
    ASSERT_EQ(received.size(), 1u);
    const QJsonObject mail = mailtest::parsed(received[0]);
    EXPECT_EQ(mail.value(S("defects")).toArray().size(), 0);
    QTextDocument body;
    // Goes back from HTML to plain text, so that the comparison looks at the words and not at the
    // markup. A code taken from Jansen's own row would show here as 12-3-2026 instead of 21.00.00.
    body.setHtml(mail.value(S("html")).toString());
    EXPECT_EQ(body.toPlainText().trimmed().toStdString(),
              "Afprijsstaat Metselwerk (21.00.00) voor School");
}

// The box names why a pricing sheet did not go: a Dutch sentence by what
// happened, and below it the server's own words (or the library's, where the
// server said none, as when it broke the connection off).
TEST_F(PricingRunTest, TheBoxSaysInDutchWhyWithTheServersWordsBelow) {
    struct Case {
        const char* prefix;
        QString error;
        QString detail; // empty: any words, as long as there are some
    };
    // The start of the address decides how the test server behaves: "afgewezen" gets a refusal
    // with a fixed text, "verbroken" a connection that is cut. The latter has no fixed words, so
    // its detail stays empty here.
    const std::vector<Case> cases = {
        {"afgewezen", S("De mailserver weigert de e-mail"),
         S("554 5.7.1 Message rejected: looks like spam")},
        {"verbroken", S("De verbinding met de mailserver is verbroken"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        const QString address = mailtest::uniqueAddress(S(c.prefix));
        platform::StringGrid list;
        // Filled again for each case, because the address and the ticks are changed below. The new
        // address is set in the list alone; the grids keep the old one, so the run must mail to
        // what the list shows.
        PricingRun::fillList(list, grids.first(), S("21.00.00"));
        // Pietersen alone, at the address that fails.
        list.setCell(pricingList::Email, 2, address);
        for (int row : {1, 3})
            list.setChecked(pricingList::Box, row, false);
        PricingRun run(list, grids, settings);
        QStringList told;
        PricingRun::Ui ui;
        ui.info = [&](const QString& text) {
            told << text;
        };
        EXPECT_EQ(run.run(PricingSheet::lines(sheet), PricingSheet::headings(sheet),
                          S("{\\rtf1\\ansi Beste [aktiviteit]\\par }"), ui),
                  0);
        // One message exactly: Klaassen is unticked, so nothing is told about his missing address.
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        const QString head = S("de volgende afprijsstaten zijn niet verzonden:\r\nPietersen/Zn: ") +
                             c.error + S("\r\n    melding: ");
        EXPECT_TRUE(told[0].startsWith(head)) << told[0].toStdString();
        // What is left after the expected opening is the detail. For the refusal it must equal the
        // server's line in full, so nothing may follow it either.
        const QString detail = told[0].mid(head.size());
        if (c.detail.isEmpty()) {
            EXPECT_FALSE(detail.trimmed().isEmpty());
        } else {
            EXPECT_EQ(detail.toStdString(), c.detail.toStdString());
        }
        EXPECT_FALSE(told[0].contains(S("Weird"))) << told[0].toStdString();
        EXPECT_TRUE(mailtest::receivedFor(env, address).empty());
    }
}

} // namespace
