#pragma once

#include <QFlags>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace platform {

// What a message box looks like, as the user sees it.
enum class BoxKind {
    Plain,       // the application's title as caption, no icon, OK
    Information, // "Informatie", information icon, OK
    Question,    // "Vraag", question icon, Yes and No
    Error,       // error icon, OK, a caption of the caller's
    Custom,      // caption, icon and buttons all chosen by the caller
};

enum class BoxIcon { None, Information, Question, Warning, Error };

// A button of a message box; also the answer. None is the answer of a box
// that was closed without any of its buttons, which only a test handler can
// give (a real box maps Escape and its close box to its escape button, see
// Dialogs::escapeButton).
enum class BoxButton : unsigned {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
};
Q_DECLARE_FLAGS(BoxButtons, BoxButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(BoxButtons)

// One box as it is shown: the record a test handler receives.
struct MessageBoxRecord {
    BoxKind kind = BoxKind::Plain;
    QString caption;
    QString text; // as shown: line breaks normalised to "\n"
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons;
    // The button Enter chooses; None: the first of the box (Yes, else OK).
    BoxButton defaultButton = BoxButton::None;
};

// Every message box and every modal window of the program goes through here.
//
// Without a handler the real thing is shown: a QMessageBox with Dutch button
// texts owned by the active window, or QDialog::exec(). A test installs a
// handler instead (tests/support/DialogScript.h does it for you); from then on
// each box is handed to the box handler as a record, and each modal dialog,
// already built, to the modal handler, which may fill its controls and click
// its buttons. The two handlers are process-wide on purpose: the code under
// test creates its boxes and dialogs deep inside, and a window can only be
// reached from outside through one shared place. They exist for tests only;
// the program never installs one. Use from the GUI thread only.
class Dialogs {
public:
    // The modal results of our dialogs: accept() gives 1, reject() (also
    // Escape and the close box) gives 2; done(n) with another n gives n.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    // A plain box: the application's title as caption, no icon, OK.
    static void showMessage(const QString& text);
    // Caption "Informatie", information icon, OK.
    static void info(const QString& text);
    // Caption "Vraag", question icon, Yes and No. Gives "yes" only when Yes
    // was chosen; No, Escape and the close box give "no".
    static QString question(const QString& text);
    // The same with another button for Enter: No, for a question whose "yes"
    // cannot be undone.
    static QString question(const QString& text, BoxButton defaultButton);
    // Error icon, OK.
    static void error(const QString& text, const QString& caption = QStringLiteral("Foutmelding"));
    // Any other box. The answer is the button chosen; Escape and the close
    // box choose escapeButton(buttons). No buttons at all means OK. Enter
    // chooses `defaultButton` (None: the first of the box).
    static BoxButton messageBox(const QString& text, const QString& caption, BoxIcon icon,
                                BoxButtons buttons, BoxButton defaultButton = BoxButton::None);

    // Shows a dialog modally and gives its modal result (ResultOk,
    // ResultCancel or what the dialog passed to done()). The caller owns the
    // dialog and reads its fields afterwards, so it must not delete itself
    // on close (no Qt::WA_DeleteOnClose).
    static int execModal(QDialog& dialog);

    // The Dutch text of a button: "OK", "Annuleren", "Ja", "Nee".
    static QString buttonText(BoxButton button);
    // The button that Escape and the close box choose: Cancel, else No, else
    // OK; None when the box has none of these.
    static BoxButton escapeButton(BoxButtons buttons);
    // The caption of plain boxes: the application's display name.
    static QString applicationTitle();

    // Test seams. Each setter returns the handler it replaces, so that a
    // guard can put it back; an empty function restores the real boxes.
    using BoxHandler = std::function<BoxButton(const MessageBoxRecord&)>;
    using ModalHandler = std::function<int(QDialog&)>;
    static BoxHandler setBoxHandler(BoxHandler handler);
    static ModalHandler setModalHandler(ModalHandler handler);

private:
    static BoxButton show(MessageBoxRecord record);
    static BoxButton showReal(const MessageBoxRecord& record);
};

// Texts for test output and logs ("Question", "Ja|Nee", ...).
QString toString(BoxKind kind);
QString toString(BoxIcon icon);
QString toString(BoxButtons buttons);
QString describe(const MessageBoxRecord& record);

} // namespace platform
