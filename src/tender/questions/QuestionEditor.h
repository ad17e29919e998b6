#pragma once

#include <QTextEdit>
#include <functional>

namespace tender {

// The rich-text editor laid over the question being edited. Text comes into
// a question by many ways: typed, pasted (by key, by the context menu, by the
// middle mouse button), dropped, or chosen through an input method. Each of
// them asks the same question first, so that a question that may not take
// text is refused alike, whichever way the text came.
class QuestionEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit QuestionEditor(QWidget* parent = nullptr);

    // Whether text may come in now; while unset, it always may.
    std::function<bool()> takesText;
    // Tells the user that text was refused, once for every refused arrival.
    std::function<void()> refused;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Where every paste and every taken drop arrives.
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool mayTakeText() const;
    // The answer to a drag over the editor, which its source acts on.
    void answerDrag(QDragMoveEvent* event);
    // Asks; a refusal is told at once.
    bool admits();
};

} // namespace tender
