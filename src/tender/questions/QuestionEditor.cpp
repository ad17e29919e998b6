#include "tender/questions/QuestionEditor.h"

#include "widgets/KeyText.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>

namespace tender {

QuestionEditor::QuestionEditor(QWidget* parent) : QTextEdit(parent) {}

bool QuestionEditor::mayTakeText() const {
    return !takesText || takesText();
}

bool QuestionEditor::admits() {
    if (mayTakeText())
        return true;
    if (refused)
        refused();
    return false;
}

void QuestionEditor::keyPressEvent(QKeyEvent* event) {
    // Every key that changes the question asks, whichever modifiers bring it
    // (AltGr writes its character with Ctrl+Alt held). Copying, undoing and
    // Escape, the window's way out, change nothing and go on.
    if (widgets::keyEditsText(*event, widgets::TextTarget::LinesAndTabs) && !admits()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void QuestionEditor::insertFromMimeData(const QMimeData* source) {
    if (admits())
        QTextEdit::insertFromMimeData(source);
}

void QuestionEditor::answerDrag(QDragMoveEvent* event) {
    if (!event->isAccepted() || mayTakeText() || event->dropAction() != Qt::MoveAction)
        return;
    // A text that will be refused is offered a copy only: a drag's source
    // decides from this answer, before the drop, whether it removes what it
    // dragged. A source that can only move is turned away, so that its text
    // is never lost.
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else
        event->ignore();
}

void QuestionEditor::dragEnterEvent(QDragEnterEvent* event) {
    QTextEdit::dragEnterEvent(event);
    answerDrag(event);
}

void QuestionEditor::dragMoveEvent(QDragMoveEvent* event) {
    QTextEdit::dragMoveEvent(event);
    answerDrag(event);
}

void QuestionEditor::dropEvent(QDropEvent* event) {
    if (mayTakeText()) {
        QTextEdit::dropEvent(event);
        return;
    }
    // The drop is answered as not taken, and the editor stops showing where
    // it would land. The message comes once the drop is over: a box inside
    // it would keep the drag's source waiting for the answer.
    QDragLeaveEvent leave;
    QTextEdit::dragLeaveEvent(&leave);
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (refused)
                refused();
        },
        Qt::QueuedConnection);
}

void QuestionEditor::inputMethodEvent(QInputMethodEvent* event) {
    // Only a committed text comes in; what the input method shows while the
    // user composes is not the question's yet.
    if (!event->commitString().isEmpty() && !admits()) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

} // namespace tender
