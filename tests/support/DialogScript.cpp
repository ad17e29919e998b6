/*
 * Stands in for the user in tests of code that shows boxes and dialogs. DialogScript keeps a queue
 * of expected steps; its handlers take the front step for each window, compare it and return the
 * answer, reporting a mismatch as a test failure without stopping the test. ModalWatcher works on
 * real windows instead: a timer polls for the active modal window, hands it to the test's function
 * and then watches that it closes.
 */
#include "DialogScript.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <utility>

using platform::BoxButton;
using platform::BoxKind;
using platform::Dialogs;
using platform::MessageBoxRecord;

namespace testsupport {

// The handlers capture `this` and the ones they replace are kept, so nested scripts must end in
// the reverse order of their making; otherwise the destructor would put back a handler of a script
// that is gone.
DialogScript::DialogScript() {
    previousBoxHandler_ =
        Dialogs::setBoxHandler([this](const MessageBoxRecord& record) { return onBox(record); });
    previousModalHandler_ =
        Dialogs::setModalHandler([this](QDialog& dialog) { return onDialog(dialog); });
}

DialogScript::~DialogScript() {
    Dialogs::setBoxHandler(std::move(previousBoxHandler_));
    Dialogs::setModalHandler(std::move(previousModalHandler_));
    for (const Step& step : steps_)
        ADD_FAILURE() << "expected but never shown: " << describe(step).toStdString();
}

// Kind, text and caption stay unset, and onBox compares only what is set, so this step fits any
// box.
DialogScript& DialogScript::answer(BoxButton button) {
    Step step;
    step.answer = button;
    steps_.push_back(std::move(step));
    return *this;
}

DialogScript& DialogScript::expectBox(BoxKind kind, const QString& text, BoxButton answer) {
    Step step;
    step.kind = kind;
    step.text = text;
    step.answer = answer;
    steps_.push_back(std::move(step));
    return *this;
}

DialogScript& DialogScript::expectMessage(const QString& text) {
    return expectBox(BoxKind::Plain, text, BoxButton::Ok);
}

DialogScript& DialogScript::expectInfo(const QString& text) {
    return expectBox(BoxKind::Information, text, BoxButton::Ok);
}

DialogScript& DialogScript::expectQuestion(const QString& text, BoxButton answer) {
    return expectBox(BoxKind::Question, text, answer);
}

DialogScript& DialogScript::expectError(const QString& text, const QString& caption) {
    expectBox(BoxKind::Error, text, BoxButton::Ok);
    // expectBox has just put its step at the back, so this sets the caption of that same step.
    steps_.back().caption = caption;
    return *this;
}

DialogScript& DialogScript::expectDialog(DialogStep fill) {
    // An empty class name makes onDialog skip the class check.
    return expectDialogOf("", std::move(fill));
}

DialogScript& DialogScript::expectDialogOf(const char* className, DialogStep fill) {
    Step step;
    step.isDialog = true;
    step.dialogClass = QString::fromLatin1(className);
    step.fill = std::move(fill);
    steps_.push_back(std::move(step));
    return *this;
}

// Leaves `fill` empty; onDialog returns the result before it would call it.
DialogScript& DialogScript::expectDialogResult(int result) {
    Step step;
    step.isDialog = true;
    step.result = result;
    steps_.push_back(std::move(step));
    return *this;
}

DialogScript& DialogScript::allowOtherBoxes(BoxButton answer) {
    otherBoxes_ = answer;
    return *this;
}

QStringList DialogScript::texts() const {
    QStringList result;
    for (const MessageBoxRecord& record : boxes_)
        result << record.text;
    return result;
}

// Records the box first, so that boxes() and texts() include those that fail the test.
BoxButton DialogScript::onBox(const MessageBoxRecord& record) {
    boxes_.push_back(record);
    const BoxButton safe = Dialogs::escapeButton(record.buttons);
    if (steps_.empty() || steps_.front().isDialog) {
        // The allowance counts only once the script has run out: a box that comes while a dialog
        // step is due still fails the test.
        if (otherBoxes_ && steps_.empty())
            return *otherBoxes_;
        ADD_FAILURE() << "unexpected " << platform::describe(record).toStdString()
                      << (steps_.empty() ? QString()
                                         : QStringLiteral("; expected ") + describe(steps_.front()))
                             .toStdString()
                      << "; answered " << Dialogs::buttonText(safe).toStdString();
        // The dialog step is used up as well, so one surprise takes one step off the script.
        if (!steps_.empty())
            steps_.pop_front();
        return safe;
    }
    // Taken off the script before answering: the answer may lead to more boxes.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    const bool matches = (!step.kind || *step.kind == record.kind) &&
                         (!step.text || *step.text == record.text) &&
                         (!step.caption || *step.caption == record.caption);
    if (!matches) {
        ADD_FAILURE() << "expected " << describe(step).toStdString() << "\n     but got "
                      << platform::describe(record).toStdString() << "; answered "
                      << Dialogs::buttonText(safe).toStdString();
        return safe;
    }
    // None passes for any box, as it stands for closing it. A script that answers Yes to a box
    // with only Ok fails here and gives the escape button.
    if (step.answer != BoxButton::None && !record.buttons.testFlag(step.answer)) {
        ADD_FAILURE() << "the script answers " << Dialogs::buttonText(step.answer).toStdString()
                      << " to a box without that button: "
                      << platform::describe(record).toStdString();
        return safe;
    }
    return step.answer;
}

int DialogScript::onDialog(QDialog& dialog) {
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    dialogs_ << className;
    const QString shown = QStringLiteral("dialog %1 \"%2\"").arg(className, dialog.windowTitle());
    if (steps_.empty() || !steps_.front().isDialog) {
        ADD_FAILURE() << "unexpected " << shown.toStdString()
                      << (steps_.empty() ? QString()
                                         : QStringLiteral("; expected ") + describe(steps_.front()))
                             .toStdString()
                      << "; cancelled";
        if (!steps_.empty())
            steps_.pop_front();
        return Dialogs::ResultCancel;
    }
    // Moved out and popped before `fill` runs, since boxes shown by the dialog meanwhile take the
    // following steps from the same queue.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    // inherits() also accepts a class derived from the expected one.
    if (!step.dialogClass.isEmpty() && !dialog.inherits(step.dialogClass.toLatin1().constData())) {
        ADD_FAILURE() << "expected a dialog " << step.dialogClass.toStdString() << " but got "
                      << shown.toStdString() << "; cancelled";
        return Dialogs::ResultCancel;
    }
    if (step.result)
        return *step.result;
    step.fill(dialog);
    // accept() and reject() hide the dialog, so one still visible was never ended, for example
    // because its OK button refused the input. Its result would mean nothing yet.
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the script left " << shown.toStdString() << " open; cancelled";
        return Dialogs::ResultCancel;
    }
    return dialog.result();
}

// Words a step for the failure messages: expectDialogResult(2) reads "any dialog, result 2", and a
// step from answer() starts with "any box".
QString DialogScript::describe(const Step& step) {
    if (step.isDialog) {
        const QString which =
            step.dialogClass.isEmpty() ? QStringLiteral("any dialog") : step.dialogClass;
        return step.result ? QStringLiteral("%1, result %2").arg(which).arg(*step.result) : which;
    }
    QString text = step.kind ? platform::toString(*step.kind) + QStringLiteral(" box")
                             : QStringLiteral("any box");
    if (step.text)
        text += QStringLiteral(" \"%1\"").arg(*step.text);
    if (step.caption)
        text += QStringLiteral(" (caption \"%1\")").arg(*step.caption);
    return text + QStringLiteral(", answered ") +
           (step.answer == BoxButton::None ? QStringLiteral("by closing it")
                                           : Dialogs::buttonText(step.answer));
}

ModalWatcher::ModalWatcher(std::function<void(QWidget&)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    // exec() runs an event loop of its own, in which this timer keeps firing; that is how poll()
    // gets its turn while the code under test is blocked in the modal window.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalWatcher::~ModalWatcher() {
    timer_.stop();
    if (!acted_)
        ADD_FAILURE() << "no modal window was shown";
}

// Works in two phases, told apart by acted_: first it looks for a visible modal window, then it
// waits for that window to close. Each phase has its own 1000 ticks of 10 ms.
void ModalWatcher::poll() {
    // About ten seconds at 10 ms a tick: far beyond any box or dialog that
    // works, short enough that a broken test fails instead of hanging.
    constexpr int patience = 1000;
    ++ticks_;
    if (!acted_) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (ticks_ > patience) {
                // Only stops looking; the destructor reports that no window came.
                timer_.stop();
            }
            return;
        }
        modal_ = modal;
        // Set before act_ runs: if act_ opens an event loop itself, poll() can be entered again,
        // and must then watch the window instead of calling act_ a second time.
        acted_ = true;
        ticks_ = 0;
        act_(*modal);
        return;
    }
    // modal_ is a QPointer, so it turns null when the window is deleted, which counts as closed.
    if (!modal_ || !modal_->isVisible()) {
        timer_.stop();
        return;
    }
    if (ticks_ > patience) {
        timer_.stop();
        ADD_FAILURE() << "the modal window " << modal_->metaObject()->className()
                      << " stayed open; closed by force";
        // done() also ends the dialog's exec(), so the blocked code goes on with Rejected; any
        // other widget can only be hidden.
        if (auto* dialog = qobject_cast<QDialog*>(modal_.data()))
            dialog->done(QDialog::Rejected);
        else
            modal_->hide();
    }
}

} // namespace testsupport
