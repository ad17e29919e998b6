/*
 * Moves the main window onto a chosen monitor and stores or erases its bounds in the settings
 * file. A change of the spin box runs through SpinEdit1Change to placeWindowFrame, which places
 * the window at once and, while its frame is still unknown, leaves a FrameFit behind to place it
 * again. Saving reads the frame back from the window itself, so the spin box value is not stored.
 * pullIntoWorkArea is separate arithmetic on rectangles and touches no window.
 */
#include "app/u_monitor.h"

#include "widgets/WindowCommands.h"

#include "core/SettingsFile.h"
#include "platform/Dialogs.h"
#include "widgets/ImageList.h"
#include "widgets/MenuHeight.h"

#include <QEvent>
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

namespace {

// The outer and inner sizes differ only once title bar or borders are counted, so equal sizes mean
// that no frame is known. A window without decoration stays in that state.
bool frameKnown(const QWidget& window) {
    return window.frameGeometry().size() != window.geometry().size();
}

void placeFrame(QWidget& window, const QRect& bounds) {
    // Before the window manager has framed the window its frame counts as none.
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    // For a top-level window move() takes the frame's corner but resize() the inside, hence the
    // subtraction. With bounds of 1920 x 1040 and a frame adding 16 x 39, the inside becomes 1904
    // x 1001.
    window.move(bounds.topLeft());
    window.resize(bounds.size() - frameExtra);
}

// Places the window again when the window manager first reports its frame:
// placed before that, the title bar and borders would come on top of the
// bounds and push the bottom of the window off the screen.
class FrameFit : public QObject {
public:
    // The window is the parent, so a filter still waiting is destroyed together with it.
    FrameFit(QWidget& window, const QRect& bounds) : QObject(&window), bounds_(bounds) {
        setObjectName(QStringLiteral("frameFit"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            frameKnown(*window)) {
            // The filter comes off first, because placeFrame causes new move and resize events
            // that would otherwise lead back in here. deleteLater is needed since this object's
            // own method is still running.
            window->removeEventFilter(this);
            deleteLater();
            if (windowFrame(*window) != bounds_)
                placeFrame(*window, bounds_);
        }
        return false;
    }

private:
    QRect bounds_;
};

} // namespace

// An older FrameFit left in place would pull the window back to its earlier bounds when the frame
// arrives.
void placeWindowFrame(QWidget& window, const QRect& bounds) {
    // Only the latest placement waits for the frame.
    for (QObject* waiting :
         window.findChildren<QObject*>(QStringLiteral("frameFit"), Qt::FindDirectChildrenOnly))
        delete waiting;
    placeFrame(window, bounds);
    if (!frameKnown(window))
        new FrameFit(window, bounds);
}

QRect pullIntoWorkArea(const QRect& bounds, const QList<QRect>& workAreas) {
    if (workAreas.isEmpty())
        return bounds;
    QRect area = workAreas.first();
    qint64 best = 0;
    for (const QRect& candidate : workAreas) {
        const QRect common = candidate.intersected(bounds);
        // An empty intersection has width and height 0, so it does not beat the starting value. On
        // equal overlap the earlier area stays, and qint64 keeps the product of two ints from
        // overflowing.
        const qint64 overlap = qint64(common.width()) * common.height();
        if (overlap > best) {
            best = overlap;
            area = candidate;
        }
    }
    // Shrinking comes first, so that the upper limits below cannot fall under the lower ones.
    // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919, bounds at 1800
    // with width 400 move to 1920 - 400 = 1520.
    const QSize size = bounds.size().boundedTo(area.size());
    const int left = qBound(area.left(), bounds.left(), area.right() + 1 - size.width());
    const int top = qBound(area.top(), bounds.top(), area.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

QString Tf_monitor::restartNotice() {
    return QStringLiteral(
        "U dient Vorplando opnieuw op te starten voordat deze wijziging aktief wordt\"");
}

// The main window is kept by reference and must outlive the dialog.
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

    // Connected only after setRange, which lifts the initial value 0 to 1 and would otherwise
    // already move the main window while the dialog is being built.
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

// Monitor 1 is index 0 of the list. Without work areas the range is 1 to 1 and the check keeps the
// index out of the empty list. Closing the dialog does not move the window back.
void Tf_monitor::SpinEdit1Change() {
    const int monitor = qBound(SpinEdit1->minimum(), SpinEdit1->value(), SpinEdit1->maximum());
    if (monitor - 1 < workAreas_.size())
        placeWindowFrame(mainWindow_, workAreas_[monitor - 1]);
}

// Stores where the main window stands now, including any move by hand after the choice. The result
// is the same as for closing, so a caller cannot tell from it that something was saved.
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
