#pragma once

#include <QList>

class QWidget;

namespace app {

// Stops a widget from painting (true) or lets it paint again and repaints
// it (false); nothing happens without a widget. The main window's project
// grids are frozen and thawed through it.
void LockControl(QWidget* control, bool lock);

// The hourglass for as long as it lives; the pointer comes back after a
// failure too.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Widgets kept from painting for as long as it lives, and repainted at its
// end, after a failure too.
class PaintLock {
public:
    explicit PaintLock(QList<QWidget*> widgets);
    explicit PaintLock(QWidget* widget) : PaintLock(QList<QWidget*>{widget}) {}
    ~PaintLock();
    PaintLock(const PaintLock&) = delete;
    PaintLock& operator=(const PaintLock&) = delete;

private:
    QList<QWidget*> widgets_;
};

} // namespace app
