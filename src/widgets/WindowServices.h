#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QMenuBar;

namespace widgets {

// What the smaller windows take from the main window: its image list, its
// menu drawing and its information box. Every member may be left empty;
// the windows then fall back to their own pictures, the standard menu
// height and the plain information box.
struct WindowServices {
    // A picture of the main window's image list, by index.
    std::function<QIcon(int index)> image;
    // Draws a window's main menu at the item height the user chose.
    std::function<void(QMenuBar& menu)> processMenu;
    // The information box that also holds the project grids' painting
    // (Tf_s::informatie).
    std::function<void(const QString& text)> informatie;

    // Picture `index`, or the editor picture `fallback` (a name such as
    // "save" or "close") when the image list has none.
    QIcon imageAt(int index, const QString& fallback) const;
    // One of the pictures that come with the program ("save", "close",
    // "bold", ...).
    static QIcon builtIn(const QString& name);
    void drawMenu(QMenuBar& menu) const;
    void showInformatie(const QString& text) const;
};

} // namespace widgets
