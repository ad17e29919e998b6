/*
 * Sets a proxy style on a window's menus that overrides the height of their items. The settings
 * are read once to decide whether to install it, and again at each measurement, so a changed
 * height needs no new style.
 */
#include "widgets/MenuHeight.h"

#include "core/SettingsFile.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace widgets {

namespace {

class MenuItemHeightStyle : public QProxyStyle {
public:
    explicit MenuItemHeightStyle(QString settingsPath) : settingsPath_(std::move(settingsPath)) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type != CT_MenuItem)
            return size;
        // The cast gives null for an option of another type, which then keeps the base size.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item == nullptr || item->menuItemType == QStyleOptionMenuItem::Separator)
            return size;
        // The standard height may have come back since the menu was prepared.
        if (const std::optional<int> height = core::SettingsFile(settingsPath_).menuItemHeight())
            size.setHeight(*height);
        return size;
    }

private:
    QString settingsPath_;
};

} // namespace

void applyMenuItemHeight(QWidget* root, const QString& settingsPath) {
    if (root == nullptr || !core::SettingsFile(settingsPath).menuItemHeight())
        return;
    auto* style = new MenuItemHeightStyle(settingsPath);
    // QWidget::setStyle takes no ownership, so root owns the one style its menus share.
    style->setParent(root);
    // findChildren lists descendants only, so a root that is itself a menu is set here.
    if (auto* menu = qobject_cast<QMenu*>(root))
        menu->setStyle(style);
    for (QMenu* menu : root->findChildren<QMenu*>())
        menu->setStyle(style);
}

} // namespace widgets
