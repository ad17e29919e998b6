#include "app/u_monitor.h"

#include "widgets/WindowCommands.h"

#include "core/SettingsFile.h"
#include "platform/Dialogs.h"
#include "widgets/ImageList.h"
#include "widgets/MenuHeight.h"

#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace app {

QRect windowFrame(const QWidget& window) {
    return window.frameGeometry();
}

void placeWindowFrame(QWidget& window, const QRect& bounds) {
    // Before the window is shown its frame is unknown and counts as none.
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    window.move(bounds.topLeft());
    window.resize(bounds.size() - frameExtra);
}

QString Tf_monitor::restartNotice() {
    return QStringLiteral(
        "U dient Vorplando opnieuw op te starten voordat deze wijziging aktief wordt\"");
}

Tf_monitor::Tf_monitor(QWidget& mainWindow, QList<QRect> workAreas, QString settingsPath,
                       const widgets::ImageList& images, QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow), workAreas_(std::move(workAreas)),
      settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("f_monitor"));
    setWindowTitle(QStringLiteral("monitor selectie"));

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, qMax(1, int(workAreas_.size())));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("monitor nummer selectie"), SpinEdit1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpinEdit1, &QSpinBox::valueChanged, this, &Tf_monitor::SpinEdit1Change);
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Opslaan"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("activiteit invoeren"), images.icon(2),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Monitorkeuze verwijderen"), QStringLiteral("verwijderen_menubutton"),
          QStringLiteral("keuze verijderen"), images.icon(37),
          [this] {
              verwijderen_menubuttonClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"), images.icon(16), [this] {
              done(platform::Dialogs::ResultCancel);
          }}});
    menubutton_opslaan = bar.buttons[0];
    verwijderen_menubutton = bar.buttons[1];
    scherm_sluiten_menubutton = bar.buttons[2];

    widgets::applyMenuItemHeight(bar.menuBar, settingsPath_);
}

void Tf_monitor::SpinEdit1Change() {
    const int monitor = qBound(SpinEdit1->minimum(), SpinEdit1->value(), SpinEdit1->maximum());
    if (monitor - 1 < workAreas_.size())
        placeWindowFrame(mainWindow_, workAreas_[monitor - 1]);
}

void Tf_monitor::menubutton_opslaanClick() {
    core::SettingsFile(settingsPath_).writeWindowBounds(windowFrame(mainWindow_));
    platform::Dialogs::info(restartNotice());
    done(platform::Dialogs::ResultCancel);
}

void Tf_monitor::verwijderen_menubuttonClick() {
    core::SettingsFile(settingsPath_).eraseWindowBounds();
    platform::Dialogs::info(restartNotice());
    done(platform::Dialogs::ResultCancel);
}

} // namespace app
