/*
 * Brings up a real main window for tests, with its surroundings replaced by fixed answers.
 * startLoggedIn() writes a login, builds the configuration and then the window on top of it;
 * start() goes on from there and creates a project through the menu and its dialog, which
 * fillProjectInfo() fills in.
 */
#include "MainWindowFixture.h"

#include "DialogScript.h"
#include "app/MainMenu.h"
#include "app/u_projectinfo.h"
#include "platform/Connectivity.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace testsupport {

void fillProjectInfo(app::Tf_projectinfo& d, const QString& name, const QString& number) {
    d.Edit1->setText(name);
    d.Edit2->setText(number);
    d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(QStringLiteral("Woningbouw")));
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(QStringLiteral("Bouwteam")));
    d.Edit3->setText(QStringLiteral("Jan Jansen"));
    d.Edit4->setText(QStringLiteral("JJ"));
    d.Edit6->setText(QStringLiteral("jan@bouw.nl"));
    d.locatieveld_leegmaken_buttonClick();
    // Sent as key presses, since setText() would bypass the field's key handling; Return has to
    // turn "amers" into the full place name.
    QTest::keyClicks(d.Edit9, QStringLiteral("amers"));
    QTest::keyClick(d.Edit9, Qt::Key_Return);
    EXPECT_EQ(d.Edit9->text(), QStringLiteral("Amersfoort"));
}

app::Tf_s&
MainWindowLoggedIn::startLoggedIn(QSize screen,
                                  const std::optional<platform::DatabaseSettings>& database) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    config = std::make_unique<core::Configuration>(
        home.path(), ProgramFolder::environment(database.value_or(testDb.settings())));
    app::Tf_s::Services services;
    services.connectivity = std::make_shared<platform::FixedConnectivity>(true);
    // Reports success without opening the address.
    services.shell = platform::Shell([](const QUrl&) { return true; });
    services.workAreas = [] {
        return QList<QRect>{QRect(0, 0, 1280, 1000)};
    };
    window = std::make_unique<app::Tf_s>(*config, services);
    app::Tf_s& w = *window;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void; a failed start
    // is recorded and the code runs on.
    EXPECT_EQ(w.FormCreate(), app::Tf_s::Start::Running);
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    w.tabgrids.setScreenSize(screen);
    return w;
}

app::Tf_s& MainWindowWithProject::start() {
    app::Tf_s& w = startLoggedIn(QSize(600, 400));
    DialogScript script;
    // The answer has to be in place before the menu action is triggered, as the dialog opens
    // during trigger().
    script.expectDialog<app::Tf_projectinfo>([](app::Tf_projectinfo& d) {
        fillProjectInfo(d, QStringLiteral("Brug"), QStringLiteral("P-1"));
        d.menubutton_opslaan->click();
    });
    w.menu().Nieuw1->trigger();
    EXPECT_TRUE(script.finished());
    return w;
}

} // namespace testsupport
