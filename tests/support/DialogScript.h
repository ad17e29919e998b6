#pragma once

#include "platform/Dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

// Answers the program's message boxes and modal dialogs in a test, in the
// order the test expects them, and keeps a record of every box shown.
//
// While a DialogScript lives it is the handler of platform::Dialogs: no real
// box or dialog is shown. Each box or dialog takes the next expected step;
// a box or dialog that does not match its step, or comes when no step is
// left, fails the test (with its text) and is answered the safe way: the
// box's escape button ("no", cancel), the dialog cancelled. Steps left over
// at the end fail the test too. Scripts nest: the innermost one answers.
//
//     DialogScript script;
//     script.expectQuestion("Wilt u het project opslaan?", platform::BoxButton::Yes)
//         .expectInfo("Het project is opgeslagen");
//     window.Opslaan1Click();
//
// A dialog step gets the dialog built and shown (not in an event loop) and
// fills it like a user: set its fields, click its OK button. The modal
// result is what the dialog then ends with (accept() gives 1, reject() 2).
// Boxes that the dialog shows meanwhile take the steps after it.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The next box, whatever it says, is answered with this button.
    DialogScript& answer(platform::BoxButton button);
    // The next box must be of this kind and show exactly this text.
    DialogScript& expectBox(platform::BoxKind kind, const QString& text,
                            platform::BoxButton answer);
    DialogScript& expectMessage(const QString& text);
    DialogScript& expectInfo(const QString& text);
    // Yes, No, or None for Escape or the close box.
    DialogScript& expectQuestion(const QString& text, platform::BoxButton answer);
    DialogScript& expectError(const QString& text,
                              const QString& caption = QStringLiteral("Foutmelding"));

    using DialogStep = std::function<void(QDialog&)>;
    // The next modal window is handed to fill, which must end it (accept,
    // reject, or a click on a button that does).
    DialogScript& expectDialog(DialogStep fill);
    // The same, and the window must be a D.
    template <class D> DialogScript& expectDialog(std::function<void(D&)> fill) {
        return expectDialogOf(D::staticMetaObject.className(), [fill](QDialog& dialog) {
            if (D* typed = qobject_cast<D*>(&dialog))
                fill(*typed);
        });
    }
    // The next modal window ends with this result without being touched.
    DialogScript& expectDialogResult(int result);

    // Boxes beyond the script are answered with this button instead of
    // failing the test (for tests that check something else).
    DialogScript& allowOtherBoxes(platform::BoxButton answer);

    // Every box shown while the script lived, in order.
    const std::vector<platform::MessageBoxRecord>& boxes() const { return boxes_; }
    QStringList texts() const;
    // The class names of the modal windows shown, in order.
    const QStringList& dialogs() const { return dialogs_; }
    // True when every expected step has come.
    bool finished() const { return steps_.empty(); }

private:
    struct Step {
        bool isDialog = false;
        std::optional<platform::BoxKind> kind;
        std::optional<QString> text;
        std::optional<QString> caption;
        platform::BoxButton answer = platform::BoxButton::None;
        QString dialogClass; // empty: any
        DialogStep fill;
        std::optional<int> result;
    };

    DialogScript& expectDialogOf(const char* className, DialogStep fill);
    platform::BoxButton onBox(const platform::MessageBoxRecord& record);
    int onDialog(QDialog& dialog);
    static QString describe(const Step& step);

    std::deque<Step> steps_;
    std::vector<platform::MessageBoxRecord> boxes_;
    QStringList dialogs_;
    std::optional<platform::BoxButton> otherBoxes_;
    platform::Dialogs::BoxHandler previousBoxHandler_;
    platform::Dialogs::ModalHandler previousModalHandler_;
};

// For tests of the real boxes and dialogs: once a modal window is shown (by
// exec() inside the code under test), act is called with it, e.g. to press
// Escape or click a button. The watcher stops with its scope. When no modal
// window comes, or the one that came is still open long after act ran, the
// test fails and the window is closed so that the test does not hang.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget&)> act);
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    bool acted() const { return acted_; }

private:
    void poll();

    std::function<void(QWidget&)> act_;
    QTimer timer_;
    QPointer<QWidget> modal_;
    bool acted_ = false;
    int ticks_ = 0;
};

} // namespace testsupport
