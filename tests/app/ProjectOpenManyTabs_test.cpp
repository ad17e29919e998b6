#include "DialogScript.h"
#include "MainWindowFixture.h"
#include "ManyTabsText.h"
#include "QtPrinters.h"

#include "app/u_s.h"
#include "platform/Database.h"
#include "platform/StringGrid.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "widgets/MenuCaption.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

using app::Tf_s;
using platform::Database;
using platform::StringGrid;
using namespace project::layout;

namespace {

// Far above the second a project of a thousand tabs takes to open on a
// machine busy with parallel builds, far below the minutes one of 5,000
// took while every tab went over all the others.
constexpr unsigned kMostSeconds = 60;

class OpeningManyTabsTest : public testsupport::MainWindowLoggedIn {
protected:
    // Stores the project `name` with the stored grids of `tabs` tabs, as a
    // row and a pointer file.
    void storeProject(int key, const QString& name, int tabs) {
        testDb.db().execute(
            S("insert into plivtor_projects (project_keyno, contractor_keyno, project_name, "
              "grids, mirror, begrotingsfile, emailonderlegger) values (%1, 1, %2, ")
                .arg(key)
                .arg(Database::quote(name)) +
            Database::quote(QString::fromUtf8(testsupport::manyTabsText(tabs))) +
            S(", \"\", \"\", \"\")"));
        home.write(S("projecten/%1/%1.dat").arg(name), S("a1-%1\r\n").arg(key).toLatin1());
    }

    void open(Tf_s& w, const QString& name) {
        w.projectmenuitemClick(home.file(S("projecten/%1/%1.dat").arg(name)));
    }

    // What is wrong with tab `i` of the open project, as the stored text made
    // it: its caption, its grid's number, attachment and work package, and
    // its picture.
    static QStringList wrongWithTab(const Tf_s& w, int i) {
        QStringList wrong;
        const QString name = S("tab %1").arg(i);
        if (widgets::plainCaption(w.TabSet1->tabText(i)) != name)
            wrong << S("tab %1 heet %2").arg(i).arg(w.TabSet1->tabText(i));
        const StringGrid* grid = w.tabgrids.gridOfTab(i);
        if (!grid)
            return wrong << S("tab %1 heeft geen tabel").arg(i);
        const QStringList expected{name, QString::number(i + 1), S("tekening %1").arg(i),
                                   S("metselwerk")};
        const QStringList found{grid->cell(1, RowTabName), grid->cell(1, RowGridNumber),
                                grid->cell(FirstAttachmentCol, RowDescription),
                                grid->cell(ColName, FirstDataRow)};
        if (found != expected)
            wrong << S("tab %1 toont %2").arg(i).arg(found.join(S(" | ")));
        const bool oneFile = i % 7 == 3;
        if (w.TabSet1->tabIcon(i).isNull() == oneFile)
            wrong << S("tab %1: het plaatje klopt niet").arg(i);
        return wrong;
    }

    // What is wrong with the project "Veel" of `tabs` tabs after opening it
    // through the recent-projects menu.
    QStringList openAndLook(Tf_s& w, int tabs) {
        open(w, S("Veel"));
        QStringList wrong;
        if (w.tabgrids.count() != tabs || w.TabSet1->count() != tabs)
            return wrong
                   << S("%1 tabellen, %2 tabs").arg(w.tabgrids.count()).arg(w.TabSet1->count());
        for (const int i : {0, 3, tabs / 2, tabs - 1})
            wrong << wrongWithTab(w, i);
        if (w.TabSet1->currentIndex() != tabs - 1 ||
            w.display()->grid() != w.tabgrids.gridOfTab(tabs - 1))
            wrong << S("de laatste tab is niet de huidige");
        return wrong;
    }

    // Opens the stored project twice, as the first project of the session
    // (the tab bar is made after it) and once more after closing it (the
    // tab bar follows the opening), within kMostSeconds (SIGALRM ends the
    // process otherwise). Ends the process: 0 when every tab looked at is
    // right, else 1; what it does and finds wrong on stderr.
    [[noreturn]] void openTwiceAndCheck(int tabs) {
        storeProject(51, S("Veel"), tabs);
        Tf_s& w = startLoggedIn(QSize(1280, 1000));
        alarm(kMostSeconds);
        bool right = true;
        for (const char* when : {"eerst", "opnieuw"}) {
            QElapsedTimer timer;
            timer.start();
            const QStringList wrong = openAndLook(w, tabs);
            std::fprintf(stderr, "%s geopend in %.1f s\n", when, double(timer.elapsed()) / 1000);
            if (!wrong.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(wrong.join(S("; "))));
            right = right && wrong.isEmpty();
            w.Projectsluiten1Click();
        }
        alarm(0);
        if (right)
            std::fprintf(stderr, "alles klopt\n");
        std::_Exit(right ? 0 : 1);
    }

    // Opens a stored project of more tabs than a project may have within
    // kMostSeconds. Ends the process: 0 when it was refused with its message
    // and nothing of it stayed open, else 1 with what happened on stderr.
    [[noreturn]] void openTooManyAndCheck(int tabs) {
        storeProject(52, S("Teveel"), tabs);
        Tf_s& w = startLoggedIn(QSize(1280, 1000));
        testsupport::DialogScript script;
        script.allowOtherBoxes(platform::BoxButton::Ok);
        alarm(kMostSeconds);
        open(w, S("Teveel"));
        alarm(0);
        const QString message = S("De opgeslagen projectgegevens zijn beschadigd: ze hebben meer "
                                  "dan 1.000 bijlagentabs. Het project is niet geopend.");
        // Told as every refusal is: "Informatie", with its icon.
        const bool told = script.boxes().size() == 1 &&
                          script.boxes().front().kind == platform::BoxKind::Information;
        const bool refused = script.texts() == QStringList{message} && told &&
                             w.tabgrids.isEmpty() && !w.session().projectOpen();
        std::fprintf(stderr, "%s\n",
                     refused ? "geweigerd" : qPrintable(script.texts().join(S(" | "))));
        std::_Exit(refused ? 0 : 1);
    }
};

// Each in a process of its own, which the alarm ends if opening hangs.
TEST_F(OpeningManyTabsTest, AProjectOfAThousandTabsOpensWithEveryTabOnItsGrid) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openTwiceAndCheck(project::kMaxTabs), testing::ExitedWithCode(0), "alles klopt");
}

TEST_F(OpeningManyTabsTest, AProjectOf5000TabsIsRefusedWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openTooManyAndCheck(5000), testing::ExitedWithCode(0), "geweigerd");
}

TEST_F(OpeningManyTabsTest, AProjectOfOneTabTooManyIsRefusedWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openTooManyAndCheck(project::kMaxTabs + 1), testing::ExitedWithCode(0),
                "geweigerd");
}

} // namespace
