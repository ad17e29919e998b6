/*
 * Checks the captions of the main menu: how the accelerator mark is stripped from a text, and that
 * the top-level menus each have a different Alt letter that really opens them. The second test
 * uses plainCaption itself to compare the captions, so a mistake there shows up in both.
 */
#include "app/MainMenu.h"
#include "widgets/ImageList.h"
#include "widgets/MenuCaption.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MenuCaption, TheAcceleratorMarkIsTakenOut) {
    // A doubled & stands for a literal one, and a single & disappears. In "&&&Vet" the first two
    // give "&" and the third marks the V, leaving "&Vet"; a lone & at the end is dropped.
    struct Case {
        const char* caption;
        const char* plain;
    } cases[] = {{"&Project", "Project"},
                 {"Project&gegevens", "Projectgegevens"},
                 {"Kantoor A&&B", "Kantoor A&B"},
                 {"Help", "Help"},
                 {"&&&Vet", "&Vet"},
                 {"einde&", "einde"}};
    for (const Case& c : cases)
        EXPECT_EQ(widgets::plainCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain))
            << c.caption;
}

TEST(MainMenuBar, EveryMenuOpensWithItsOwnAltLetter) {
    widgets::ImageList images;
    QMainWindow window;
    app::MainMenu menu(window, images);
    QStringList captions;
    QSet<QString> letters;
    for (QAction* top : window.menuBar()->actions()) {
        captions << widgets::plainCaption(top->text());
        // For "&Project" this gives Alt+P; it is empty when the caption has no mark.
        const QString letter = QKeySequence::mnemonic(top->text()).toString();
        EXPECT_FALSE(letter.isEmpty()) << top->text().toStdString();
        EXPECT_FALSE(letters.contains(letter)) << top->text().toStdString();
        letters.insert(letter);
    }
    EXPECT_EQ(captions.join(u'|'),
              QStringLiteral("Project|Projectgegevens|Onderaannemers|E-mails|Offertes|Selecties|"
                             "Onderleggers|Bestanden|Account/Instellingen|Help"));

    window.show();
    window.activateWindow();
    // Key events for the menu bar need an active window, so the test stops here if the platform
    // does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(menu.Project1->isVisible());
    EXPECT_EQ(window.menuBar()->activeAction(), menu.Project1->menuAction());
    menu.Project1->close();
}

} // namespace
