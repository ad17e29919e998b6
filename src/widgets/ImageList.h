#pragma once

#include <QIcon>
#include <QList>

namespace widgets {

// The main window's image list `Images`: the pictures of its toolbar, its
// menus and the project grids, and of every window that borrows them, each
// known by its index. The pictures are drawn here (simple shapes in colour),
// so the program carries no image files.
class ImageList {
public:
    // Builds every picture; needs a QGuiApplication.
    ImageList();

    static constexpr int Count = 90;

    // The picture at index; an empty icon for an index outside the list.
    QIcon icon(int index) const;
    // All pictures by index, for a grid view's image list.
    const QList<QIcon>& icons() const { return icons_; }
    int count() const { return static_cast<int>(icons_.size()); }

    // The status pictures of the project grid's cells, numbered 1 to 20.
    static constexpr int GridPictureCount = 20;
    QIcon gridPicture(int number) const;

private:
    QList<QIcon> icons_;
    QList<QIcon> gridPictures_;
};

} // namespace widgets
