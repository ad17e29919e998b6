/*
 * Checks that a menu height from a settings file reaches the items of a menu bar and its submenus,
 * and that the standard height stays when the settings ask for it. Each case writes the file,
 * builds fresh menus, applies the setting and measures the items through actionGeometry, so no
 * menu has to be opened.
 */
#include "ProgramFolder.h"

#include "widgets/MenuHeight.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using testsupport::ProgramFolder;

namespace {

// The members initialise one another from top to bottom, so their order must stay: bar first, then
// the menu in it, then the submenu.
struct Menus {
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("Project"));
    QAction* item = file->addAction(QStringLiteral("Opslaan"));
    QAction* separator = file->addSeparator();
    QMenu* sub = file->addMenu(QStringLiteral("Onlangs geopende projecten"));
    QAction* subItem = sub->addAction(QStringLiteral("Brug"));
};

TEST(MenuHeight, TheChosenHeightOrTheStandard) {
    ProgramFolder home;
    const QString settings = home.file(QStringLiteral("instellingen.dat"));
    // Measured on menus that never had a height applied, so the expected values follow the style
    // in use instead of fixed numbers.
    Menus standard;
    const int standardHeight = standard.file->actionGeometry(standard.item).height();
    const int separatorHeight = standard.file->actionGeometry(standard.separator).height();

    // An empty file and standaard=1 both keep the standard, even though the second also names a
    // height of 30.
    for (const char* file : {"", "[Lokaal]\nstandaard=1\nmenuhoogte_getal=30\n"}) {
        home.write(QStringLiteral("instellingen.dat"), file);
        Menus menus;
        widgets::applyMenuItemHeight(&menus.bar, settings);
        EXPECT_EQ(menus.file->actionGeometry(menus.item).height(), standardHeight) << file;
    }

    home.write(QStringLiteral("instellingen.dat"), "[Lokaal]\nstandaard=0\nmenuhoogte_getal=30\n");
    Menus chosen;
    widgets::applyMenuItemHeight(&chosen.bar, settings);
    EXPECT_EQ(chosen.file->actionGeometry(chosen.item).height(), 30);
    EXPECT_EQ(chosen.sub->actionGeometry(chosen.subItem).height(), 30);
    // The separator keeps its own height; the 30 is for items with text.
    EXPECT_EQ(chosen.file->actionGeometry(chosen.separator).height(), separatorHeight);
    // Items added later take the height too.
    QAction* later = chosen.sub->addAction(QStringLiteral("School"));
    EXPECT_EQ(chosen.sub->actionGeometry(later).height(), 30);

    // Without a height the default of 22 applies.
    home.write(QStringLiteral("instellingen.dat"), "[Lokaal]\nstandaard=0\n");
    Menus fallback;
    // A single menu is passed here instead of the bar, and is accepted as well.
    widgets::applyMenuItemHeight(fallback.file, settings);
    EXPECT_EQ(fallback.file->actionGeometry(fallback.item).height(), 22);
}

} // namespace
