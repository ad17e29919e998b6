#include "DialogScript.h"
#include "ProgramFolder.h"
#include "WaysOut.h"

#include "app/u_instellingen.h"
#include "core/Configuration.h"
#include "core/SettingsFile.h"
#include "platform/IniFile.h"
#include "widgets/ImageList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using app::Tf_instellingen;
using core::SettingsFile;
using platform::Dialogs;
using testsupport::DialogScript;
using testsupport::ProgramFolder;

namespace {

class SettingsDialogTest : public testing::Test {
protected:
    ProgramFolder home;
    widgets::ImageList images;
    core::Configuration config{home.path(), QProcessEnvironment()};
    QString settingsPath() const { return home.file(QStringLiteral("instellingen.dat")); }

    // Opens the dialog as the menu does and lets fill work on it; the
    // information boxes it shows meanwhile must be these.
    int open(const std::function<void(Tf_instellingen&)>& fill, const QStringList& infos = {}) {
        Tf_instellingen dialog(config, images);
        DialogScript script;
        script.expectDialog<Tf_instellingen>(fill);
        for (const QString& info : infos)
            script.expectInfo(info);
        return Dialogs::execModal(dialog);
    }
};

TEST_F(SettingsDialogTest, WithoutASettingsFileTheDialogShowsItsDefaultsAndClosingWritesNothing) {
    const int result = open([](Tf_instellingen& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("instellingen"));
        EXPECT_EQ(d.PageControl1->currentIndex(), 0);
        EXPECT_EQ(d.focusWidget(), d.Edit5);
        EXPECT_EQ(d.cbSMTPServerSSLMethod->currentText(), QStringLiteral("sslvTLSv1"));
        EXPECT_EQ(d.cbSMTPServerUseTLS->currentText(), QStringLiteral("utUseRequireTLS"));
        EXPECT_EQ(d.cbSMTPServerAuthType->currentText(), QStringLiteral("satDefault"));
        // No port is set: the submission port is proposed, as 0 would be
        // refused on saving.
        EXPECT_EQ(d.edSMTPServerPort->value(), 587);
        EXPECT_EQ(d.edMaxAttemptCount->value(), 1);
        EXPECT_TRUE(d.chbSMTPServerSSL->isChecked());
        EXPECT_TRUE(d.RadioButton1->isChecked());
        EXPECT_FALSE(d.SpinEdit1->isEnabled());
        EXPECT_EQ(d.SpinEdit1->value(), 22);
        EXPECT_EQ(d.edPassword->echoMode(), QLineEdit::Password);
        d.menubutton_scherm_sluiten->trigger();
    });
    EXPECT_EQ(result, Dialogs::ResultCancel);
    EXPECT_FALSE(home.exists(QStringLiteral("instellingen.dat")));
}

TEST_F(SettingsDialogTest, WhatTheDialogWritesIsWhatTheReadersRead) {
    const int result = open(
        [](Tf_instellingen& d) {
            d.Edit5->setText(QStringLiteral("Bouw & Zonen"));
            d.Edit1->setText(QStringLiteral("Piet Calculator"));
            d.Edit2->setText(QStringLiteral("PC"));
            d.Edit3->setText(QStringLiteral("030 - 123"));
            d.Edit4->setText(QStringLiteral("piet@bouw.nl"));
            d.RadioButton2->setChecked(true);
            EXPECT_TRUE(d.SpinEdit1->isEnabled());
            d.SpinEdit1->setValue(30);
            d.edUserName->setText(QStringLiteral("piet@bouw.nl"));
            d.edPassword->setText(QStringLiteral("g=heim;"));
            d.edSMTPServer->setText(QStringLiteral("smtp.bouw.nl"));
            d.edSMTPServerPort->setValue(465);
            d.chbSMTPServerSSL->setChecked(false);
            d.cbSMTPServerSSLMethod->setCurrentIndex(5);
            d.cbSMTPServerUseTLS->setCurrentIndex(1);
            d.cbSMTPServerAuthType->setCurrentIndex(2);
            d.edMaxAttemptCount->setValue(4);
            d.menubutton_opslaan->trigger();
        },
        {Tf_instellingen::menuHeightNotice()});
    EXPECT_EQ(result, Dialogs::ResultOk);

    const SettingsFile settings(settingsPath());
    const core::LocalSettings local = settings.local();
    EXPECT_EQ(local.bedrijfsnaam, QStringLiteral("Bouw & Zonen"));
    EXPECT_EQ(local.gebruiker, QStringLiteral("Piet Calculator"));
    EXPECT_EQ(local.paraaf, QStringLiteral("PC"));
    EXPECT_EQ(local.telefoonnummer, QStringLiteral("030 - 123"));
    EXPECT_EQ(local.emailadres, QStringLiteral("piet@bouw.nl"));
    EXPECT_FALSE(local.standaard);
    EXPECT_TRUE(local.gewenst);
    EXPECT_EQ(settings.menuItemHeight(), 30);
    // The mail senders now read what the dialog showed.
    const core::SmtpSettings smtp = settings.smtp(SettingsFile::SmtpDefaults::MailSender);
    EXPECT_EQ(smtp.userName, QStringLiteral("piet@bouw.nl"));
    EXPECT_EQ(smtp.password, QStringLiteral("g=heim;"));
    EXPECT_EQ(smtp.server, QStringLiteral("smtp.bouw.nl"));
    EXPECT_EQ(smtp.port, 465);
    EXPECT_FALSE(smtp.useSsl);
    EXPECT_EQ(smtp.sslMethod, 5);
    EXPECT_EQ(smtp.useTls, 1);
    EXPECT_EQ(smtp.authType, 2);
    EXPECT_EQ(smtp.maxAttemptCount, 4);
    EXPECT_EQ(settings.senderName(), QStringLiteral("Bouw & Zonen"));
    // The database connection was not touched.
    EXPECT_FALSE(platform::IniFile(settingsPath()).sectionExists(QStringLiteral("database")));

    // Opened again it shows the same; an unchanged chosen height needs no restart.
    open([](Tf_instellingen& d) {
        EXPECT_EQ(d.Edit5->text(), QStringLiteral("Bouw & Zonen"));
        EXPECT_TRUE(d.RadioButton2->isChecked());
        EXPECT_EQ(d.SpinEdit1->value(), 30);
        EXPECT_EQ(d.cbSMTPServerSSLMethod->currentText(), QStringLiteral("sslvTLSv1_2"));
        EXPECT_EQ(d.cbSMTPServerUseTLS->currentText(), QStringLiteral("utUseImplicitTLS"));
        EXPECT_EQ(d.cbSMTPServerAuthType->currentText(), QStringLiteral("satSASL"));
        EXPECT_EQ(d.edMaxAttemptCount->value(), 4);
        d.menubutton_opslaan->trigger();
    });
}

// Typed settings go by no way out but "Opslaan" without "wijzigingen
// opslaan?": Ja stores them as "Opslaan" does, Nee writes nothing, Annuleren
// keeps the window with what was typed.
TEST_F(SettingsDialogTest, EveryWayOutAsksBeforeTypedSettingsGo) {
    using platform::BoxButton;
    using testsupport::WayOut;
    struct Answer {
        BoxButton button;
        bool stays;
        bool stored;
    };
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
        for (const Answer answer : {Answer{BoxButton::Yes, false, true},
                                    Answer{BoxButton::No, false, false},
                                    Answer{BoxButton::Cancel, true, false}}) {
            SCOPED_TRACE(testing::Message() << testsupport::wayOutName(way) << ", answer "
                                            << static_cast<int>(answer.button));
            QFile::remove(settingsPath());
            bool stayed = false;
            open([&](Tf_instellingen& d) {
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                ASSERT_EQ(d.focusWidget(), d.Edit5);
                QTest::keyClicks(d.Edit5, QStringLiteral("Bouw BV"));
                DialogScript script;
                script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                                 answer.button);
                testsupport::leaveBy(d, way, QStringLiteral("Scherm sluiten"),
                                     d.menubutton_scherm_sluiten);
                EXPECT_TRUE(script.finished());
                stayed = d.isVisible();
                EXPECT_EQ(d.Edit5->text(), QStringLiteral("Bouw BV"));
                if (stayed) {
                    script.expectBox(platform::BoxKind::Custom,
                                     QStringLiteral("wijzigingen opslaan?"), BoxButton::No);
                    d.menubutton_scherm_sluiten->trigger();
                }
            });
            EXPECT_EQ(stayed, answer.stays);
            EXPECT_EQ(home.exists(QStringLiteral("instellingen.dat")), answer.stored);
            if (answer.stored) {
                EXPECT_EQ(SettingsFile(settingsPath()).local().bedrijfsnaam,
                          QStringLiteral("Bouw BV"));
            }
        }
}

TEST(SettingsDialogRules, WhenTheMenuHeightNeedsARestart) {
    struct Case {
        bool wasStandard;
        int wasHeight;
        bool isStandard;
        int isHeight;
        bool notice;
    } cases[] = {
        {true, 22, true, 22, false},   {true, 22, true, 30, false}, // the height does not count
        {true, 22, false, 22, true},   {false, 22, true, 22, true},
        {false, 22, false, 22, false}, {false, 22, false, 30, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tf_instellingen::menuHeightChanged(c.wasStandard, c.wasHeight, c.isStandard,
                                                     c.isHeight),
                  c.notice);
}

// A setting changed by the mouse, an arrow key or the wheel is a change as a
// typed one is: Escape asks. Annuleren keeps it in the window, Ja stores it.
// Changed and changed back, it is none: Escape closes and writes nothing.
TEST_F(SettingsDialogTest, EscapeAsksAfterASettingChangedByMouseOrArrowKey) {
    using platform::BoxButton;
    const auto clickOn = [](QWidget* field) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, field->height() / 2));
    };
    const auto roll = [](QWidget* field, int steps) {
        const QPointF at(field->width() / 2.0, field->height() / 2.0);
        for (int i = 0; i < std::abs(steps); ++i) {
            QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, steps > 0 ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(field, &wheel);
        }
    };
    const struct {
        const char* what;
        std::function<void(Tf_instellingen&)> change;
        std::function<bool(const SettingsFile&)> stored; // after Ja
        std::function<void(Tf_instellingen&)> back; // the change undone, if it can be
        QString noticeOnSave;
    } cases[] = {
        {"Use SSL unticked with the mouse",
         [&](Tf_instellingen& d) {
             d.PageControl1->setCurrentIndex(1);
             clickOn(d.chbSMTPServerSSL);
             ASSERT_FALSE(d.chbSMTPServerSSL->isChecked());
         },
         [](const SettingsFile& f) { return !f.smtp(SettingsFile::SmtpDefaults::Dialog).useSsl; },
         [&](Tf_instellingen& d) { clickOn(d.chbSMTPServerSSL); }, {}},
        {"an SSL method chosen from its list with the mouse",
         [](Tf_instellingen& d) {
             d.PageControl1->setCurrentIndex(1);
             d.cbSMTPServerSSLMethod->showPopup();
             QAbstractItemView* view = d.cbSMTPServerSSLMethod->view();
             ASSERT_TRUE(view->isVisible());
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(view->model()->index(5, 0)).center());
             ASSERT_EQ(d.cbSMTPServerSSLMethod->currentText(), QStringLiteral("sslvTLSv1_2"));
         },
         [](const SettingsFile& f) {
             return f.smtp(SettingsFile::SmtpDefaults::Dialog).sslMethod == 5;
         },
         nullptr, {}},
        {"an authentication chosen with the arrow key",
         [](Tf_instellingen& d) {
             d.PageControl1->setCurrentIndex(1);
             d.cbSMTPServerAuthType->setFocus();
             QTest::keyClick(d.cbSMTPServerAuthType, Qt::Key_Down);
             ASSERT_EQ(d.cbSMTPServerAuthType->currentText(), QStringLiteral("satSASL"));
         },
         [](const SettingsFile& f) {
             return f.smtp(SettingsFile::SmtpDefaults::Dialog).authType == 2;
         },
         [](Tf_instellingen& d) { QTest::keyClick(d.cbSMTPServerAuthType, Qt::Key_Up); }, {}},
        {"the SMTP port stepped with the arrow key",
         [](Tf_instellingen& d) {
             d.PageControl1->setCurrentIndex(1);
             d.edSMTPServerPort->setFocus();
             QTest::keyClick(d.edSMTPServerPort, Qt::Key_Up);
             ASSERT_EQ(d.edSMTPServerPort->value(), 588);
         },
         [](const SettingsFile& f) {
             return f.smtp(SettingsFile::SmtpDefaults::Dialog).port == 588;
         },
         [](Tf_instellingen& d) { QTest::keyClick(d.edSMTPServerPort, Qt::Key_Down); }, {}},
        {"the attempts rolled up with the wheel",
         [&](Tf_instellingen& d) {
             d.PageControl1->setCurrentIndex(1);
             roll(d.edMaxAttemptCount, 2);
             ASSERT_EQ(d.edMaxAttemptCount->value(), 3);
         },
         [](const SettingsFile& f) {
             return f.smtp(SettingsFile::SmtpDefaults::Dialog).maxAttemptCount == 3;
         },
         [&](Tf_instellingen& d) { roll(d.edMaxAttemptCount, -2); }, {}},
        {"the chosen menu height clicked and stepped",
         [&](Tf_instellingen& d) {
             clickOn(d.RadioButton2);
             ASSERT_TRUE(d.RadioButton2->isChecked());
             d.SpinEdit1->setFocus();
             QTest::keyClick(d.SpinEdit1, Qt::Key_Up);
             ASSERT_EQ(d.SpinEdit1->value(), 23);
         },
         [](const SettingsFile& f) {
             return !f.local().standaard && f.local().menuhoogte_getal == 23;
         },
         nullptr, Tf_instellingen::menuHeightNotice()},
        {"a company name typed",
         [](Tf_instellingen& d) {
             d.Edit5->setFocus();
             QTest::keyClicks(d.Edit5, QStringLiteral("Bouw BV"));
         },
         [](const SettingsFile& f) { return f.local().bedrijfsnaam == QStringLiteral("Bouw BV"); },
         [](Tf_instellingen& d) {
             for (int i = 0; i < 7; ++i)
                 QTest::keyClick(d.Edit5, Qt::Key_Backspace);
         }, {}},
    };
    const auto escape = [] {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(settingsPath());
        open([&](Tf_instellingen& d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            c.change(d);
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             BoxButton::Cancel);
            escape();
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(home.exists(QStringLiteral("instellingen.dat")));
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             BoxButton::Yes);
            if (!c.noticeOnSave.isEmpty())
                script.expectInfo(c.noticeOnSave);
            escape();
            EXPECT_TRUE(script.finished());
            EXPECT_FALSE(d.isVisible());
        });
        ASSERT_TRUE(home.exists(QStringLiteral("instellingen.dat")));
        EXPECT_TRUE(c.stored(SettingsFile(settingsPath())));

        if (!c.back)
            continue;
        QFile::remove(settingsPath());
        open([&](Tf_instellingen& d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            c.change(d);
            c.back(d);
            escape(); // a question fails the test
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_FALSE(home.exists(QStringLiteral("instellingen.dat")));
    }
}

TEST_F(SettingsDialogTest, AnSmtpPortOutsideOneTo65535IsRefusedNotWrapped) {
    struct Case {
        const char* server;
        int port;
        bool accepted;
    } cases[] = {{"smtp.bouw.nl", 70000, false},
                 {"smtp.bouw.nl", 100000, false},
                 {"smtp.bouw.nl", 0, false},
                 {"", 0, false},
                 {"", 70000, false},
                 {"smtp.bouw.nl", 1, true},
                 {"smtp.bouw.nl", 65535, true}};
    for (const Case& c : cases) {
        QFile::remove(settingsPath());
        QStringList infos;
        if (!c.accepted)
            infos << Tf_instellingen::portRefusal();
        const int result = open(
            [&](Tf_instellingen& d) {
                d.edSMTPServer->setText(QString::fromLatin1(c.server));
                d.edSMTPServerPort->setValue(c.port);
                d.menubutton_opslaan->trigger();
                if (!c.accepted) {
                    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
                    EXPECT_EQ(d.PageControl1->currentIndex(), 1);
                    EXPECT_EQ(d.focusWidget(), d.edSMTPServerPort);
                    DialogScript drop;
                    drop.expectBox(platform::BoxKind::Custom,
                                   QStringLiteral("wijzigingen opslaan?"),
                                   platform::BoxButton::No);
                    d.menubutton_scherm_sluiten->trigger();
                }
            },
            infos);
        EXPECT_EQ(result, c.accepted ? Dialogs::ResultOk : Dialogs::ResultCancel) << c.port;
        EXPECT_EQ(home.exists(QStringLiteral("instellingen.dat")), c.accepted) << c.port;
        if (c.accepted) {
            EXPECT_EQ(SettingsFile(settingsPath()).smtp(SettingsFile::SmtpDefaults::Dialog).port,
                      c.port);
        }
    }
}

TEST_F(SettingsDialogTest, AFieldIsYellowOnlyWhileItHasTheFocus) {
    open([](Tf_instellingen& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        const QColor normal = d.edSMTPServer->palette().color(QPalette::Base);
        ASSERT_NE(normal, QColor(Qt::yellow));
        ASSERT_EQ(d.focusWidget(), d.Edit5);
        EXPECT_EQ(d.Edit5->palette().color(QPalette::Base), QColor(Qt::yellow));
        const QList<QLineEdit*> fields = {d.Edit5, d.Edit1,      d.Edit2,      d.Edit3,
                                          d.Edit4, d.edUserName, d.edPassword, d.edSMTPServer};
        for (QLineEdit* field : fields) {
            d.PageControl1->setCurrentWidget(field->parentWidget());
            field->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::yellow))
                << field->objectName().toStdString();
            // Leaving by Tab, by a click elsewhere, or to another tab.
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_NE(d.focusWidget(), field);
            EXPECT_EQ(field->palette().color(QPalette::Base), normal)
                << field->objectName().toStdString();
        }
        d.Edit5->setFocus(Qt::MouseFocusReason);
        d.PageControl1->setCurrentIndex(1);
        d.edSMTPServer->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(d.Edit5->palette().color(QPalette::Base), normal);
        d.menubutton_scherm_sluiten->trigger();
    });
}

TEST_F(SettingsDialogTest, EnterAndTheArrowsMoveBetweenTheUserFields) {
    open([](Tf_instellingen& d) {
        d.Edit4->setFocus();
        QTest::keyClick(d.Edit4, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.Edit1);
        QTest::keyClick(d.Edit1, Qt::Key_Down);
        EXPECT_EQ(d.focusWidget(), d.Edit2);
        QTest::keyClick(d.Edit2, Qt::Key_Up);
        EXPECT_EQ(d.focusWidget(), d.Edit1);
        QTest::keyClick(d.Edit1, Qt::Key_Up);
        EXPECT_EQ(d.focusWidget(), d.Edit4);
        d.menubutton_scherm_sluiten->trigger();
    });
}

TEST_F(SettingsDialogTest, TheDatabaseConnectionIsWrittenWhenChangedUnlessTheEnvironmentSetsIt) {
    open(
        [](Tf_instellingen& d) {
            EXPECT_EQ(d.edDatabaseHost->text(), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(d.edDatabaseName->text(), QStringLiteral("admin_vp"));
            d.edDatabaseHost->setText(QStringLiteral("db.bouw.nl"));
            d.edDatabaseUser->setText(QStringLiteral("calc"));
            d.menubutton_opslaan->trigger();
        },
        {Tf_instellingen::databaseNotice()});
    const platform::DatabaseSettings db = config.database();
    EXPECT_EQ(db.host, QStringLiteral("db.bouw.nl"));
    EXPECT_EQ(db.user, QStringLiteral("calc"));
    const platform::IniFile ini(settingsPath());
    EXPECT_FALSE(ini.valueExists(QStringLiteral("database"), QStringLiteral("name")))
        << "unchanged values are not written";

    QProcessEnvironment env;
    env.insert(QStringLiteral("VORPLANDO_DB_HOST"), QStringLiteral("uit-env"));
    const core::Configuration fromEnv(home.path(), env);
    Tf_instellingen dialog(fromEnv, images);
    EXPECT_EQ(dialog.edDatabaseHost->text(), QStringLiteral("uit-env"));
    EXPECT_FALSE(dialog.edDatabaseHost->isEnabled());
    EXPECT_TRUE(dialog.edDatabaseUser->isEnabled());
}

TEST_F(SettingsDialogTest, ADatabasePasswordKeepsItsOuterBlanks) {
    const QString passwords[] = {QStringLiteral("  geheim "), QStringLiteral("\"tussen\""),
                                 QStringLiteral("gewoon")};
    for (const QString& password : passwords) {
        open(
            [&password](Tf_instellingen& d) {
                d.edDatabasePassword->setText(password);
                d.menubutton_opslaan->trigger();
            },
            {Tf_instellingen::databaseNotice()});
        EXPECT_EQ(config.database().password, password);
        // The dialog opened again shows it as typed, and saves nothing anew.
        open([&password](Tf_instellingen& d) {
            EXPECT_EQ(d.edDatabasePassword->text(), password);
            d.menubutton_opslaan->trigger();
        });
    }
}

} // namespace
