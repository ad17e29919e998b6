#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace testsupport {

// Counts the spontaneous show events a window gets: those a restore from the
// task bar delivers, as opposed to the show of an opening.
class SpontaneousShows : public QObject {
public:
    explicit SpontaneousShows(QWidget& window) : window_(&window) { window.installEventFilter(this); }
    ~SpontaneousShows() override {
        if (window_)
            window_->removeEventFilter(this);
    }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && event->spontaneous())
            ++count_;
        return false;
    }

private:
    QPointer<QWidget> window_;
    int count_ = 0;
};

// Minimises a shown window and restores it, as a user does through the task
// bar; true when the window got the spontaneous show that such a restore
// brings (a test checks this, so that it tries what a user meets).
inline bool restoreFromTaskBar(QWidget& window) {
    SpontaneousShows shows(window);
    window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    window.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    return shows.count() > 0;
}

} // namespace testsupport
