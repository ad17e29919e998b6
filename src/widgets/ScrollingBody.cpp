#include "widgets/ScrollingBody.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace widgets {

namespace {

// Room left on the screen for the window's frame, menu and toolbar.
constexpr int ChromeHeight = 160;

class BodyArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    // What the fields need, up to the screen's height; a scroll area
    // otherwise asks for a small fixed size whatever it holds.
    QSize sizeHint() const override {
        QSize size = widget()->sizeHint();
        size.rwidth() += 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        size.rheight() += 2 * frameWidth();
        if (const QScreen* shown = screen())
            size.setHeight(
                std::min(size.height(), shown->availableGeometry().height() - ChromeHeight));
        return size;
    }
};

// Opens the window at the height its fields ask for: a window otherwise
// starts at no more than two thirds of the screen.
class FirstShowSize : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QSize hint = window->sizeHint();
        if (hint.height() > window->height()) {
            window->resize(std::max(window->width(), hint.width()), hint.height());
            if (const QScreen* shown = window->screen()) {
                const QRect room = shown->availableGeometry();
                QRect frame = window->frameGeometry();
                if (frame.bottom() > room.bottom())
                    frame.moveBottom(room.bottom());
                if (frame.top() < room.top())
                    frame.moveTop(room.top());
                window->move(frame.topLeft());
            }
        }
        window->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

} // namespace

QVBoxLayout* addScrollingBody(QWidget* window, QBoxLayout* outer) {
    auto* area = new BodyArea(window);
    area->setObjectName(QStringLiteral("scrollingBody"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(area);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    area->setWidget(body);
    outer->addWidget(area, 1);
    window->installEventFilter(new FirstShowSize(window));
    return layout;
}

} // namespace widgets
