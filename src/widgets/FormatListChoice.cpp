#include "widgets/FormatListChoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

// The opened list is a popup of its own: it closes first, and the list then
// reports the entry taken in the same call. An activation that comes while
// the popup has only just closed is a choice from it; one without (an arrow
// key or typing on the closed list) is not.
class ChoiceFromOpenedList : public QObject {
public:
    ChoiceFromOpenedList(QComboBox& list, QWidget& text) : QObject(&list), text_(&text) {
        list.view()->window()->installEventFilter(this);
        connect(&list, &QComboBox::activated, this, [this] {
            if (justClosed_ && text_)
                text_->setFocus(Qt::OtherFocusReason);
            justClosed_ = false;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            justClosed_ = true;
            // Closed without a choice (Escape, a click elsewhere): forgotten
            // once the closing has been handled.
            QTimer::singleShot(0, this, [this] { justClosed_ = false; });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> text_;
    bool justClosed_ = false;
};

} // namespace

void giveKeysBackAfterChoice(QComboBox& list, QWidget& text) {
    new ChoiceFromOpenedList(list, text);
}

} // namespace widgets
