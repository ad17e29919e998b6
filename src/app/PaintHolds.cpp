/*
 * Freezes widgets and sets the hourglass through objects whose destructors undo it, so an early
 * return or an exception ends the hold too.
 */
#include "app/PaintHolds.h"

#include <QApplication>
#include <QWidget>

namespace app {

void LockControl(QWidget* control, bool lock) {
    if (control == nullptr)
        return;
    if (lock) {
        control->setUpdatesEnabled(false);
    } else {
        control->setUpdatesEnabled(true);
        control->update();
    }
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    // Qt stacks override cursors, so nested holds each remove one and the outermost ends the
    // hourglass.
    QApplication::restoreOverrideCursor();
}

PaintLock::PaintLock(QList<QWidget*> widgets) : widgets_(std::move(widgets)) {
    for (QWidget* widget : widgets_)
        LockControl(widget, true);
}

PaintLock::~PaintLock() {
    for (QWidget* widget : widgets_)
        LockControl(widget, false);
}

} // namespace app
