/*
 * Filters the key presses of a search field and its suggestion list, moving the focus between the
 * two and calling take_ on Enter; returning true eats the key, false lets it go on.
 */
#include "widgets/SuggestionListKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <utility>

namespace widgets {

SuggestionListKeys::SuggestionListKeys(QLineEdit* field, QListWidget* list,
                                       std::function<void()> take, Options options)
    : QObject(field), field_(field), list_(list), take_(std::move(take)),
      options_(std::move(options)) {
    field->installEventFilter(this);
    list->installEventFilter(this);
}

SuggestionListKeys::SuggestionListKeys(QLineEdit* field, QListWidget* list,
                                       std::function<void()> take)
    : SuggestionListKeys(field, list, std::move(take), Options{}) {}

bool SuggestionListKeys::isOpen() const {
    return options_.open ? options_.open() : list_->isVisible();
}

bool SuggestionListKeys::eventFilter(QObject* watched, QEvent* event) {
    // The pointers turn null when their widget is destroyed, so a key that arrives during teardown
    // is let through.
    if (event->type() != QEvent::KeyPress || !field_ || !list_)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == field_ && isOpen()) {
        if (key == Qt::Key_Down) {
            list_->setFocus();
            if (options_.downSelectsFirst)
                list_->setCurrentRow(0);
            return true;
        }
        if (enter) {
            take_();
            return true;
        }
    } else if (watched == list_) {
        if (enter) {
            take_();
            return true;
        }
        // currentRow() is -1 when no entry is current, so the up arrow then leaves the list as it
        // does from row 0.
        if (key == Qt::Key_Up && list_->currentRow() <= 0) {
            field_->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace widgets
