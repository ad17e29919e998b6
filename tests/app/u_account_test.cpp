#include "DialogScript.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "WaysOut.h"

#include "app/u_account.h"
#include "app/u_s.h"
#include "core/AccountFile.h"
#include "core/AccountStore.h"
#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Connectivity.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using app::Tf_account;
using platform::Dialogs;
using testsupport::DialogScript;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

class AccountWindowTest : public testing::Test {
protected:
    TestDatabase testDb{TestDatabase::Seed::Yes};
    ProgramFolder home;
    widgets::ImageList images;
    core::Configuration config{home.path(), ProgramFolder::environment(testDb.settings())};
    core::Session session;

    // Opens the window as the menu does; the information boxes it shows
    // meanwhile must be these.
    int open(const std::function<void(Tf_account&)>& fill, const QStringList& infos = {}) {
        Tf_account dialog(session, testDb.db(), config, images);
        DialogScript script;
        script.expectDialog<Tf_account>(fill);
        for (const QString& info : infos)
            script.expectInfo(info);
        return Dialogs::execModal(dialog);
    }

    static void fillCompany(Tf_account& d) {
        d.Edit3->setText(QStringLiteral("inkoop@bouw.nl"));
        d.Edit4->setText(QStringLiteral("adres\"boek"));
        d.Edit5->setText(QStringLiteral("Bouw & Zonen"));
        d.Edit6->setText(QStringLiteral("Dorpsstraat 1"));
        d.Edit7->setText(QStringLiteral("1234 AB"));
        d.Edit8->setText(QStringLiteral("Utrecht"));
        d.Edit9->setText(QStringLiteral("030 - 123"));
    }

    std::unique_ptr<app::Tf_s> restart() {
        app::Tf_s::Services services;
        services.connectivity = std::make_shared<platform::FixedConnectivity>(true);
        services.workAreas = [] {
            return QList<QRect>{QRect(0, 0, 1280, 1000)};
        };
        auto window = std::make_unique<app::Tf_s>(config, services);
        EXPECT_EQ(window->FormCreate(), app::Tf_s::Start::Running);
        return window;
    }
};

TEST_F(AccountWindowTest, ANewAccountWorksAtOnceAndLogsInAtTheNextStart) {
    const int result = open([](Tf_account& d) {
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        EXPECT_EQ(d.Edit2->echoMode(), QLineEdit::Password);
        d.Edit1->setText(QStringLiteral("calc@bouw.nl"));
        d.Edit2->setText(QStringLiteral(" geheim "));
        fillCompany(d);
        d.menubutton_opslaan->trigger();
    });
    ASSERT_EQ(result, Dialogs::ResultOk);
    EXPECT_EQ(session.login_contractor_id.size(), 10);
    EXPECT_FALSE(session.login_contractor_keyno.isEmpty());
    EXPECT_EQ(session.check_contractor_keyno, session.login_contractor_keyno);
    EXPECT_EQ(session.login_murvelin_email, QStringLiteral("inkoop@bouw.nl"));
    const core::AccountFile::Login written = core::AccountFile(config.accountFile()).login();
    EXPECT_EQ(written.email, QStringLiteral("calc@bouw.nl"));
    EXPECT_EQ(written.password, QStringLiteral(" geheim "));

    const auto stored = core::AccountStore(testDb.db()).storedForm(session.login_contractor_keyno);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->name, QStringLiteral("Bouw & Zonen"));
    EXPECT_EQ(stored->murvelinPassword, QStringLiteral("adres\"boek"));
    EXPECT_EQ(stored->telephone, QStringLiteral("030 - 123"));

    DialogScript script; // no "Uw accountgegevens zijn niet correct"
    const auto window = restart();
    EXPECT_EQ(window->session().login_contractor_id, session.login_contractor_id);
    EXPECT_EQ(window->session().login_contractor_keyno, session.login_contractor_keyno);
    EXPECT_EQ(window->session().login_murvelin_email, QStringLiteral("inkoop@bouw.nl"));
}

// Typed details go by no way out but "Opslaan" without "wijzigingen
// opslaan?": Ja makes the account as "Opslaan" does, Nee makes nothing,
// Annuleren keeps the window with what was typed.
TEST_F(AccountWindowTest, EveryWayOutAsksBeforeTypedDetailsGo) {
    using platform::BoxButton;
    using testsupport::WayOut;
    struct Answer {
        BoxButton button;
        bool stays;
        bool stored;
    };
    int round = 0;
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
        for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                    Answer{BoxButton::No, false, false},
                                    Answer{BoxButton::Cancel, true, false}}) {
            SCOPED_TRACE(testing::Message() << testsupport::wayOutName(way) << ", answer "
                                            << static_cast<int>(answer.button));
            session = core::Session();
            const QString login = QStringLiteral("calc%1@bouw.nl").arg(++round);
            bool stayed = false;
            open([&](Tf_account& d) {
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                fillCompany(d);
                d.Edit2->setText(QStringLiteral("geheim"));
                d.Edit1->setFocus();
                QTest::keyClicks(d.Edit1, login);
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                                 answer.button);
                testsupport::leaveBy(d, way, QStringLiteral("Scherm sluiten"),
                                     d.menubutton_scherm_sluiten);
                EXPECT_TRUE(script.finished());
                stayed = d.isVisible();
                EXPECT_EQ(d.Edit1->text(), login);
                if (stayed) {
                    script.expectBox(platform::BoxKind::Custom,
                                     QStringLiteral("wijzigingen opslaan?"), BoxButton::No);
                    d.menubutton_scherm_sluiten->trigger();
                }
            });
            EXPECT_EQ(stayed, answer.stays);
            EXPECT_EQ(!session.login_contractor_keyno.isEmpty(), answer.stored);
            EXPECT_EQ(core::AccountFile(config.accountFile()).login().email == login,
                      answer.stored);
        }
}

TEST_F(AccountWindowTest, RefusalsPutTheFocusOnTheirField) {
    struct Case {
        const char* email;
        const char* password;
        const char* message;
        int field;
    } cases[] = {
        {"  ", "x", "u dient een e-mail adres op te geven", 1},
        {"nieuw@bouw.nl", "   ", "u dient een wachtwoord op te geven", 2},
        {"demo@vorplando.test", "anders", "dit e-mailadres is al in gebruik", 1},
    };
    for (const Case& c : cases) {
        const int result = open(
            [&](Tf_account& d) {
                d.Edit1->setText(QString::fromUtf8(c.email));
                d.Edit2->setText(QString::fromUtf8(c.password));
                d.Edit5->setFocus();
                d.menubutton_opslaan->trigger();
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.focusWidget(), c.field == 1 ? d.Edit1 : d.Edit2) << c.message;
                DialogScript drop;
                drop.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                               platform::BoxButton::No);
                d.menubutton_scherm_sluiten->trigger();
            },
            {QString::fromUtf8(c.message)});
        EXPECT_EQ(result, Dialogs::ResultCancel);
    }
    EXPECT_TRUE(session.login_contractor_keyno.isEmpty());
    EXPECT_FALSE(home.exists(QStringLiteral("account.dat")));

    // Another company's password says nothing about this account.
    const int result = open([](Tf_account& d) {
        d.Edit1->setText(QStringLiteral("nieuw@bouw.nl"));
        d.Edit2->setText(QStringLiteral("demo"));
        d.menubutton_opslaan->trigger();
    });
    EXPECT_EQ(result, Dialogs::ResultOk);
}

TEST_F(AccountWindowTest, TheLoginOfAnExistingAccountJoinsThisWorkstationToIt) {
    const int result = open([](Tf_account& d) {
        d.Edit1->setText(QStringLiteral("demo@vorplando.test"));
        d.Edit2->setText(QStringLiteral("demo"));
        d.menubutton_opslaan->trigger();
    });
    ASSERT_EQ(result, Dialogs::ResultOk);
    EXPECT_EQ(session.login_contractor_id, QStringLiteral("DEMO000001"));
    EXPECT_EQ(session.login_contractor_keyno, QStringLiteral("1"));
    EXPECT_EQ(core::AccountFile(config.accountFile()).login().email,
              QStringLiteral("demo@vorplando.test"));
    platform::Query count(testDb.db());
    count << QStringLiteral("select count(*) as n from plivtor_contractors");
    count.open();
    EXPECT_EQ(count.field(QStringLiteral("n")), QStringLiteral("1"));
}

TEST_F(AccountWindowTest, AnExistingAccountShowsAndKeepsItsDetails) {
    core::AccountStore store(testDb.db());
    core::AccountStore::Form other;
    other.email = QStringLiteral("ander@bouw.nl");
    other.password = QStringLiteral("x");
    store.createAccount(other, QStringLiteral("OTHER00001"));
    session.login_contractor_id = QStringLiteral("DEMO000001");
    session.login_contractor_keyno = QStringLiteral("1");

    // The address of another company is refused for a changed account too.
    open(
        [](Tf_account& d) {
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("demo@vorplando.test"));
            EXPECT_EQ(d.Edit2->text(), QStringLiteral("demo"));
            EXPECT_EQ(d.Edit5->text(), QStringLiteral("Demo Bouw B.V."));
            EXPECT_EQ(d.Edit8->text(), QStringLiteral("Utrecht"));
            d.Edit1->setText(QStringLiteral("ander@bouw.nl"));
            d.menubutton_opslaan->trigger();
            DialogScript drop;
            drop.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                           platform::BoxButton::No);
            d.menubutton_scherm_sluiten->trigger();
        },
        {QStringLiteral("dit e-mailadres is al in gebruik")});

    const int result = open([](Tf_account& d) {
        d.Edit1->setText(QStringLiteral("calc@demo.nl"));
        d.Edit9->setText(QStringLiteral("06 - 12345678"));
        d.menubutton_opslaan->trigger();
    });
    ASSERT_EQ(result, Dialogs::ResultOk);
    EXPECT_EQ(session.login_contractor_id, QStringLiteral("DEMO000001"));
    const auto stored = store.storedForm(QStringLiteral("1"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->email, QStringLiteral("calc@demo.nl"));
    EXPECT_EQ(stored->password, QStringLiteral("demo"));
    EXPECT_EQ(stored->name, QStringLiteral("Demo Bouw B.V."));
    EXPECT_EQ(stored->telephone, QStringLiteral("06 - 12345678"));
    EXPECT_EQ(core::AccountFile(config.accountFile()).login().email,
              QStringLiteral("calc@demo.nl"));

    DialogScript script;
    const auto window = restart();
    EXPECT_EQ(window->session().login_contractor_id, QStringLiteral("DEMO000001"));
}

TEST_F(AccountWindowTest, EnterAndTheArrowsGoRoundTheNineFields) {
    open([](Tf_account& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Edit9->setFocus();
        QTest::keyClick(d.Edit9, Qt::Key_Enter);
        EXPECT_EQ(d.focusWidget(), d.Edit1);
        QTest::keyClick(d.Edit1, Qt::Key_Up);
        EXPECT_EQ(d.focusWidget(), d.Edit9);
        QTest::keyClick(d.Edit9, Qt::Key_Up);
        EXPECT_EQ(d.focusWidget(), d.Edit8);
        // The field that has the focus is yellow.
        EXPECT_EQ(d.Edit8->palette().color(QPalette::Base), QColor(Qt::yellow));
        EXPECT_NE(d.Edit9->palette().color(QPalette::Base), QColor(Qt::yellow));
        d.menubutton_scherm_sluiten->trigger();
    });
}

} // namespace
