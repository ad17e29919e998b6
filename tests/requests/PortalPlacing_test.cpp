/*
 * Checks PortalPlacing from both sides. Some tests set marks and header cells in the grids of a
 * RequestProject and compare the texts and lists derived from them. Another places a request in
 * the database that the portal reads, then fetches the portal's own page to see whether the work
 * package appears there and is gone after withdrawing. That test needs the database server and a
 * running portal, both found through environment variables.
 */
#include "PortalDatabase.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "platform/HttpClient.h"
#include "platform/Rtf.h"
#include "requests/PortalPlacing.h"
#include "requests/PortalProjectDescription.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using requests::PortalPlacing;
using namespace requeststest;

namespace {

// The checks on the answer do not end the test: after a failed request the body is returned all
// the same, and the caller's own check on the text follows.
QString projectPage(const QString& key) {
    platform::HttpClient http;
    const auto page = http.get(testsupport::requiredEnv("VORPLANDO_PORTAL_URL") +
                               QStringLiteral("/project?project_keyno=") + key);
    EXPECT_FALSE(page.failed());
    EXPECT_EQ(page.value.status, 200);
    return QString::fromUtf8(page.value.body);
}

} // namespace

TEST(PortalPlacing, DocumentsAndAttachmentListsFollowTheMarksTabByTab) {
    RequestProject p;
    platform::StringGrid& bestek = p.grids.grid(0);
    platform::StringGrid& tek = p.grids.grid(1);
    // "tekeningen" goes as one file, uploaded as 300.
    tek.setCell(SendMethodCol, SendMethodRow, QStringLiteral("e"));
    // The number under which the whole tab was uploaded. It stands in for the numbers of the
    // separate attachments in the documents list.
    tek.setCell(TabUploadCol, TabUploadRow, QStringLiteral("300"));
    // Nothing is marked yet, but a tab that goes as one file is listed regardless of marks, so
    // "300," is already there. The attachment list goes by marks alone and is still empty.
    EXPECT_EQ(PortalPlacing::documents(p.grids, p.wp), QStringLiteral("300,"));
    EXPECT_EQ(PortalPlacing::bijlagen(p.grids, p.wp), QString());

    // The mark in "bestek" adds that attachment's own upload number, 101. The mark in "tekeningen"
    // adds no number to the documents, where 300 stands once for the whole tab, but it does enter
    // the attachment list.
    bestek.setCell(20, p.wp, QStringLiteral("X"));
    tek.setCell(19, p.wp, QStringLiteral("X"));
    // An attachment is named by the number of its grid and its own number with a hyphen between,
    // as in "1-11". The list has a comma before the first, between and after the last, so a search
    // for ",1-11," cannot hit part of a longer number.
    const auto ref = [](const platform::StringGrid& g, int col) {
        return g.cell(1, RowGridNumber) + u'-' + g.cell(col, RowAttachmentNumber);
    };
    EXPECT_EQ(PortalPlacing::documents(p.grids, p.wp), QStringLiteral("101,300,"));
    EXPECT_EQ(PortalPlacing::bijlagen(p.grids, p.wp),
              u',' + ref(bestek, 20) + u',' + ref(tek, 19) + u',');
    // Tab order, not the order the grids were made in.
    p.grids.moveTab(1, 0);
    EXPECT_EQ(PortalPlacing::documents(p.grids, p.wp), QStringLiteral("300,101,"));

    // Month and day are written without leading zeros and the year without padding: 8 May 2023
    // gives "2023-5-8" and the year 999 stays three digits.
    const struct {
        QDate date;
        const char* text;
    } dates[] = {
        {{2023, 5, 8}, "2023-5-8"}, {{2024, 12, 31}, "2024-12-31"}, {{999, 1, 1}, "999-1-1"}};
    for (const auto& c : dates)
        EXPECT_EQ(PortalPlacing::dateText(c.date), QString::fromLatin1(c.text));
}

TEST(PortalPlacing, PlacingTwiceKeepsOneRowInOneFormAndWithdrawingTakesItOffThePage) {
    platform::Database db(portalDatabase());
    platform::Query project(db);
    // The memo is written in the stored form of RTF, with a tilde where RTF has a backslash.
    project << QStringLiteral("insert into `plivtor_projects` (`contractor_keyno`, `project_name`, "
                              "`memo`) values ('5', 'Portaal', '{~rtf1 werk}')");
    project.execute();
    // The key the database has just handed out. All later statements go by it, which keeps this
    // test apart from other rows in the shared database.
    const QString key = QString::number(project.lastInsertId());
    // Removes the activities before the project they refer to. It is called once, at the end, so
    // the checks in between are EXPECTs: an ASSERT that fails would return first and leave the
    // rows in the shared database.
    const auto cleanup = [&] {
        db.execute(
            QStringLiteral("delete from `plivtor_projectactivities` where `project_keyno`=") +
            platform::Database::quote(key));
        db.execute(QStringLiteral("delete from `plivtor_projects` where `project_keyno`=") +
                   platform::Database::quote(key));
    };

    // The blanks around the description and its quotation marks are there on purpose, and so is
    // \'7e in the text: that is RTF's escape for a tilde, the very character that replaces the
    // backslash in storage.
    PortalPlacing::Request r{QStringLiteral("21.11.00"),
                             QStringLiteral("  metselwerk \"gevels\"  "),
                             QStringLiteral("{\\rtf1 eerste \\'7e tekst}"),
                             QDate(2023, 5, 8),
                             QStringLiteral("101,300,"),
                             QStringLiteral(",1-11,"),
                             QStringLiteral("Jan"),
                             QStringLiteral("010"),
                             QStringLiteral("jan@x.nl")};
    // Reads back what was placed. The count is checked at every call, so a second placing that
    // inserted another row instead of changing the first would fail here.
    const auto stored = [&] {
        platform::Query q(db);
        q << QStringLiteral("select * from `plivtor_projectactivities` where `project_keyno`=") +
                 platform::Database::quote(key);
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
        return std::make_tuple(q.field(QStringLiteral("description")),
                               q.field(QStringLiteral("quotation_text")),
                               q.dateField(QStringLiteral("quotation_date")));
    };
    EXPECT_FALSE(PortalPlacing::isPlaced(db, key, QStringLiteral("5"), QStringLiteral("4")));
    PortalPlacing::place(db, key, QStringLiteral("5"), QStringLiteral("4"), r);
    EXPECT_TRUE(PortalPlacing::isPlaced(db, key, QStringLiteral("5"), QStringLiteral("4")));
    EXPECT_EQ(stored(), std::make_tuple(r.description, QStringLiteral("{~rtf1 eerste ~'7e tekst}"),
                                        QDate(2023, 5, 8)));
    // Only the text and the date change; the keys stay the same, so this placing must land on the
    // existing row.
    r.rtf = QStringLiteral("{\\rtf1 tweede}");
    r.quotationDate = QDate(2024, 3, 5);
    PortalPlacing::place(db, key, QStringLiteral("5"), QStringLiteral("4"), r);
    // The description is compared without its outer blanks here, while after the first placing it
    // was compared with r.description.
    EXPECT_EQ(stored(), std::make_tuple(QStringLiteral("metselwerk \"gevels\""),
                                        QStringLiteral("{~rtf1 tweede}"), QDate(2024, 3, 5)));
    // Decoding turns the tildes back into backslashes, so the stored text gives exactly the RTF
    // that was placed.
    EXPECT_EQ(requests::PortalProjectDescription::decode(std::get<1>(stored())), r.rtf);
    // The page names the work package by the last key passed to place, here 4.
    EXPECT_TRUE(projectPage(key).contains(QStringLiteral("data-akt-id=\"4\"")));

    PortalPlacing::withdraw(db, key, QStringLiteral("5"), QStringLiteral("4"));
    EXPECT_FALSE(PortalPlacing::isPlaced(db, key, QStringLiteral("5"), QStringLiteral("4")));
    // Looks for the attribute without a value, so no work package at all may be left. The project
    // row still exists, and the page must still answer with status 200.
    EXPECT_FALSE(projectPage(key).contains(QStringLiteral("data-akt-id")));
    cleanup();
}

TEST(PortalPlacing, TheAttachmentListOfTheRequestNamesEachMarkedAttachmentAsThePortalShowsIt) {
    // The list as the request shows it (its last line break is the end of
    // the document).
    const auto shown = [](const QString& rtf) {
        // The list is a piece of RTF without a header of its own, so it is wrapped in a minimal
        // document before it is read.
        QTextDocument document;
        EXPECT_TRUE(platform::readRtf(QStringLiteral("{\\rtf1\\ansi ") + rtf + u'}', document));
        return document.toPlainText();
    };
    // Each case has two expected lines because the shown file name is left out when the tab goes
    // as one file. With a drawing number the name in brackets follows the description, without one
    // it comes before. A revision that is a date gets "d.d.", "rev.B" stays as it is, and a bare
    // "B" becomes "rev. B".
    const struct {
        const char* what;
        const char* drawing;
        const char* revision;
        const char* shownName;
        const char* line; // per-file tab
        const char* oneFileLine;
    } cases[] = {
        {"plain", "", "", "", "        gevels", "        gevels"},
        {"drawing number", " T01 ", "", "", "        T01 gevels", "        T01 gevels"},
        {"shown name", "", "", "a.pdf", "         (a.pdf) gevels", "        gevels"},
        {"dated", "T01", "8-5-2023", "a.pdf", "        T01 gevels (a.pdf)  d.d. 8-5-2023",
         "        T01 gevels d.d. 8-5-2023"},
        {"rev", "", "rev.B", "", "        gevels rev.B", "        gevels rev.B"},
        {"other revision", "", "B", "a.pdf", "         (a.pdf) gevels rev. B",
         "        gevels rev. B"},
    };
    for (const auto& c : cases) {
        for (const bool oneFile : {false, true}) {
            // A new project for each combination, so that no cell of the previous case remains.
            RequestProject p;
            platform::StringGrid& bestek = p.grids.grid(0);
            if (oneFile) {
                bestek.setCell(SendMethodCol, SendMethodRow, QStringLiteral("e"));
                // The path has a bar where a backslash would stand. The heading shows only the
                // last part, "bestek.pdf".
                bestek.setCell(TabFileCol, TabFileRow, QStringLiteral("C:|map|bestek.pdf"));
            }
            bestek.setCell(20, RowDescription, QStringLiteral("gevels"));
            bestek.setCell(20, RowDrawing, QString::fromLatin1(c.drawing));
            bestek.setCell(20, RowRevision, QString::fromLatin1(c.revision));
            bestek.setCell(20, RowFileName, QString::fromLatin1(c.shownName));
            bestek.setCell(20, p.wp, QStringLiteral("X"));
            const QString head = oneFile
                                     ? QStringLiteral("  -bestek:  (bestek wordt als één "
                                                      "bestand nl. \"bestek.pdf\" gedownload)\n")
                                     : QStringLiteral("  -bestek: \n");
            EXPECT_EQ(shown(PortalPlacing::attachmentListRtf(p.grids, p.wp)),
                      head + QString::fromLatin1(oneFile ? c.oneFileLine : c.line))
                << c.what << (oneFile ? " (one file)" : "");
        }
    }

    // Two tabs, the second with two lines: the second block is indented one
    // more, and a line without drawing number shows none after one with.
    RequestProject p;
    p.grids.grid(0).setCell(19, p.wp, QStringLiteral("X"));
    platform::StringGrid& tek = p.grids.grid(1);
    // Only the first of the two lines gets a drawing number. The shown names are cleared in this
    // tab and kept in the first, so both forms occur in one list.
    tek.setCell(19, RowDrawing, QStringLiteral("T01"));
    tek.setCell(19, RowFileName, QString());
    tek.setCell(20, RowFileName, QString());
    tek.setCell(19, p.wp, QStringLiteral("X"));
    tek.setCell(20, p.wp, QStringLiteral("X"));
    EXPECT_EQ(shown(PortalPlacing::attachmentListRtf(p.grids, p.wp)),
              QStringLiteral("  -bestek: \n         (plattegrond 0.pdf) plattegrond 0\n"
                             "   -tekeningen: \n        T01 plattegrond 1\n        gevels 1"));
    // Without marks, no list.
    EXPECT_EQ(PortalPlacing::attachmentListRtf(p.grids, p.wp + 1), QString());
}

TEST(PortalPlacing, TheWorkPackagesOfTheListComeFromTheFirstTabWithTheirMarks) {
    RequestProject p({QStringLiteral("a@x.nl")});
    // The mark is set in the second tab only, yet the list, which is read from the first tab, must
    // report timmerwerk as marked.
    p.grids.grid(1).setCell(20, p.wp + 3, QStringLiteral("X")); // timmerwerk, below a group of 3
    const auto list = PortalPlacing::activities(p.grids);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].row, p.wp);
    EXPECT_EQ(list[0].description, QStringLiteral("metselwerk"));
    EXPECT_EQ(list[0].code, QStringLiteral("21.11.00"));
    // The identifier is the text of the group cell in the first tab, not the row number, which
    // changes when rows are inserted above.
    EXPECT_EQ(list[0].aktId, p.grids.first().cell(ColGroup, p.wp));
    EXPECT_FALSE(list[0].marked);
    EXPECT_EQ(list[1].description, QStringLiteral("timmerwerk"));
    EXPECT_EQ(list[1].row, p.wp + 3);
    EXPECT_TRUE(list[1].marked);
}
