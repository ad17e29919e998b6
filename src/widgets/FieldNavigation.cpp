/*
 * Moves the focus between fields by key and tints the focused one, all through event filters on
 * the fields themselves. The constructor puts two filters on each field: the navigation, which
 * turns Enter and arrow presses into moveFocus, and a FocusColour, which swaps the palette's base
 * colour. The colour's state lives in dynamic properties of the widget, not in the filter.
 */
#include "widgets/FieldNavigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace widgets {

namespace {

const char* const kNormalBase = "vorplandoNormalBase";
const char* const kHighlighted = "vorplandoHighlighted";
const char* const kHasFocusColour = "vorplandoFocusColour";

// Turns a field yellow while it has the focus. A field can get the focus
// twice without losing it in between (set before its window is shown, then
// again when the window becomes active): its own colour is remembered only
// the first time, so that leaving always gives it back.
class FocusColour : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        if (event->type() == QEvent::FocusIn) {
            if (!widget->property(kHighlighted).toBool()) {
                widget->setProperty(kNormalBase, widget->palette().color(QPalette::Base));
                widget->setProperty(kHighlighted, true);
            }
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Base, Qt::yellow);
            widget->setPalette(palette);
        } else if (event->type() == QEvent::FocusOut) {
            const QVariant normal = widget->property(kNormalBase);
            if (widget->property(kHighlighted).toBool() && normal.isValid()) {
                widget->setProperty(kHighlighted, false);
                QPalette palette = widget->palette();
                palette.setColor(QPalette::Base, normal.value<QColor>());
                widget->setPalette(palette);
            }
        }
        // The event goes on, since the field must still handle its own focus change.
        return false;
    }
};

} // namespace

FieldNavigation::FieldNavigation(QList<QWidget*> fields, QObject* owner) : QObject(owner) {
    for (QWidget* field : fields) {
        fields_.append(field);
        field->installEventFilter(this);
        highlightOnFocus(field);
    }
}

void FieldNavigation::highlightOnFocus(QWidget* field) {
    // The mark keeps a field that comes here twice to a single colour filter.
    if (field->property(kHasFocusColour).toBool())
        return;
    field->setProperty(kHasFocusColour, true);
    field->installEventFilter(new FocusColour(field));
}

bool FieldNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl and Alt combinations stay with the field; Shift exempts nothing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    int index = -1;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i] == watched)
            index = i;
    if (index < 0)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        moveFocus(index, 1);
        // True consumes the key, so the field itself never acts on it, even when the focus found
        // nowhere to go.
        return true;
    case Qt::Key_Up:
        moveFocus(index, -1);
        return true;
    default:
        return false;
    }
}

void FieldNavigation::moveFocus(int from, int step) {
    const int count = static_cast<int>(fields_.size());
    for (int n = 1; n <= count; ++n) {
        // Adding count keeps the index from going negative: with 3 fields, from 0 and step -1 give
        // (-1 + 3) % 3 = 2. Deleted fields are null here and skipped, like disabled ones. At n =
        // count the search is back at from.
        QWidget* next = fields_[((from + step * n) % count + count) % count];
        if (next && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace widgets
