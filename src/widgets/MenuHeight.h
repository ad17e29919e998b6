#pragma once

#include <QString>

class QWidget;

namespace widgets {

// Gives the items of a window's menus the height the user chose in the
// settings ([Lokaal] `menuhoogte_getal`), unless the settings keep the
// standard height (`standaard` true or missing). root is a menu bar or a
// menu; its submenus are included, and items added to them later too.
// Separators keep their own height. The height is read from the settings
// file each time a menu measures its items.
void applyMenuItemHeight(QWidget* root, const QString& settingsPath);

} // namespace widgets
