/*
 * Turns each request for a box into a MessageBoxRecord and passes it through show(), which tidies
 * the record and gives it either to an installed handler or to showReal() and its QMessageBox.
 * Modal dialogs take a parallel path through execModal(). The only lasting state is the pair of
 * function-local handlers, empty until a setter fills them, so a setter has to run before the box
 * or dialog it is to catch. toString() and describe() turn records into readable text.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <utility>

namespace platform {

namespace {

// Returned by reference so that the setter can swap the stored function in place. The static is
// built on the first call, so a handler can be set even while other statics are still being
// initialised.
Dialogs::BoxHandler& boxHandler() {
    static Dialogs::BoxHandler handler;
    return handler;
}

Dialogs::ModalHandler& modalHandler() {
    static Dialogs::ModalHandler handler;
    return handler;
}

// Messages are written with "\r\n", "\n\r" or "\n" between their lines, as
// the Windows boxes accepted them all; a Qt label only breaks on "\n".
QString normaliseLineBreaks(QString text) {
    // The pairs go before the lone "\r": the other way round, "a\r\nb" would become "a\n\nb" and
    // show an empty line. A doubled "\n\r" keeps its count too: "\n\r\n\r" becomes "\n\n\r" here
    // and "\n\n" in the next step.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The order in which showReal() adds the buttons and toString() lists them, which is not the order
// of the bits. A new BoxButton has to be added here, or it is neither shown nor listed.
constexpr BoxButton allButtons[] = {BoxButton::Yes, BoxButton::No, BoxButton::Ok,
                                    BoxButton::Cancel};

QMessageBox::StandardButton standardButton(BoxButton button) {
    switch (button) {
    case BoxButton::Ok:
        return QMessageBox::Ok;
    case BoxButton::Cancel:
        return QMessageBox::Cancel;
    case BoxButton::Yes:
        return QMessageBox::Yes;
    case BoxButton::No:
        return QMessageBox::No;
    case BoxButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

// The reverse of standardButton(). Qt buttons without a BoxButton of their own end in the default
// branch as None.
BoxButton boxButton(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return BoxButton::Ok;
    case QMessageBox::Cancel:
        return BoxButton::Cancel;
    case QMessageBox::Yes:
        return BoxButton::Yes;
    case QMessageBox::No:
        return BoxButton::No;
    default:
        return BoxButton::None;
    }
}

QMessageBox::Icon messageIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The button Enter chooses: the first of the box, as Windows does it.
BoxButton defaultButton(BoxButtons buttons) {
    // OK comes before No here, unlike in allButtons: a box of OK and No gives OK, one of No and
    // Cancel gives No.
    for (BoxButton b : {BoxButton::Yes, BoxButton::Ok, BoxButton::No, BoxButton::Cancel})
        if (buttons.testFlag(b))
            return b;
    return BoxButton::None;
}

} // namespace

void Dialogs::showMessage(const QString& text) {
    // The Enter button is left out of the list, so it keeps the record's default None and
    // showReal() settles on OK.
    show({BoxKind::Plain, applicationTitle(), text, BoxIcon::None, BoxButton::Ok});
}

void Dialogs::info(const QString& text) {
    show({BoxKind::Information, QStringLiteral("Informatie"), text, BoxIcon::Information,
          BoxButton::Ok});
}

QString Dialogs::question(const QString& text) {
    return question(text, BoxButton::Yes);
}

QString Dialogs::question(const QString& text, BoxButton defaultButton) {
    const BoxButton answer =
        show({BoxKind::Question, QStringLiteral("Vraag"), text, BoxIcon::Question,
              BoxButton::Yes | BoxButton::No, defaultButton});
    // Closing the box arrives here as No, because show() falls back on the escape button and this
    // box has no Cancel.
    return answer == BoxButton::Yes ? QStringLiteral("yes") : QStringLiteral("no");
}

void Dialogs::error(const QString& text, const QString& caption) {
    show({BoxKind::Error, caption, text, BoxIcon::Error, BoxButton::Ok});
}

BoxButton Dialogs::messageBox(const QString& text, const QString& caption, BoxIcon icon,
                              BoxButtons buttons, BoxButton enterButton) {
    return show({BoxKind::Custom, caption, text, icon, buttons, enterButton});
}

BoxButton Dialogs::show(MessageBoxRecord record) {
    record.text = normaliseLineBreaks(record.text);
    // Tests for the known buttons, not for an empty set, so that a value with only other bits,
    // such as 0x10, gets OK as well. Without this the box would have no button at all.
    if (!(record.buttons & (BoxButton::Ok | BoxButton::Cancel | BoxButton::Yes | BoxButton::No)))
        record.buttons = BoxButton::Ok;
    if (const BoxHandler& handler = boxHandler()) {
        // A copy, so that a handler may replace itself while it answers.
        const BoxHandler current = handler;
        const BoxButton answer = current(record);
        // An answer that is not a button of the box counts as closing it.
        if (answer != BoxButton::None && record.buttons.testFlag(answer))
            return answer;
        // For a box of Yes and No, an answer of None or OK becomes No here. A box with only Yes
        // has no escape button, so the result is then None.
        return escapeButton(record.buttons);
    }
    return showReal(record);
}

// Expects a record that show() has prepared, with "\n" line breaks and at least one known button.
BoxButton Dialogs::showReal(const MessageBoxRecord& record) {
    // An open modal dialog goes first as owner, so that the box stacks above it and not just above
    // the window underneath. With neither, the box has no parent.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(record.caption);
    // Names of projects and firms may hold "<" and "&": never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(record.text);
    box.setIcon(messageIcon(record.icon));
    for (BoxButton b : allButtons) {
        if (!record.buttons.testFlag(b))
            continue;
        // Buttons are added before the default and escape button are set below, because
        // QMessageBox looks both up among the buttons it already has.
        QPushButton* button = box.addButton(standardButton(b));
        button->setText(buttonText(b));
    }
    // A requested button that the box lacks is ignored: No asked for in a box of OK and Cancel
    // gives OK. None is never found in a filled set, so it takes the same route.
    const BoxButton enter = record.buttons.testFlag(record.defaultButton)
                                ? record.defaultButton
                                : defaultButton(record.buttons);
    box.setDefaultButton(standardButton(enter));
    const BoxButton escape = escapeButton(record.buttons);
    if (escape != BoxButton::None)
        box.setEscapeButton(standardButton(escape));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return escape;
    return boxButton(box.standardButton(clicked));
}

int Dialogs::execModal(QDialog& dialog) {
    int result = 0;
    if (const ModalHandler& handler = modalHandler()) {
        const ModalHandler current = handler;
        // Shown as exec() would show it, so that its show and activation
        // handlers run before the test fills it; only the event loop is left
        // out.
        const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
        dialog.setAttribute(Qt::WA_ShowModal, true);
        // A dialog shown for the second time would otherwise still carry its previous result while
        // the handler runs.
        dialog.setResult(0);
        dialog.show();
        // The handler's return value counts, not dialog.result(), so a handler that clicks a
        // button has to pass the outcome on itself.
        result = current(dialog);
        // A click in the handler may have closed the dialog already. It is hidden before the
        // attribute is put back, since Qt applies a change of modality only to a hidden window.
        if (dialog.isVisible())
            dialog.hide();
        dialog.setAttribute(Qt::WA_ShowModal, wasShowModal);
    } else {
        result = dialog.exec();
    }
    // QDialog::Rejected is 0, so reject() and done(0) both come out as 2, the same as done(2).
    return result == QDialog::Rejected ? ResultCancel : result;
}

QString Dialogs::buttonText(BoxButton button) {
    switch (button) {
    case BoxButton::Ok:
        return QStringLiteral("OK");
    case BoxButton::Cancel:
        return QStringLiteral("Annuleren");
    case BoxButton::Yes:
        return QStringLiteral("Ja");
    case BoxButton::No:
        return QStringLiteral("Nee");
    case BoxButton::None:
        break;
    }
    return {};
}

BoxButton Dialogs::escapeButton(BoxButtons buttons) {
    for (BoxButton b : {BoxButton::Cancel, BoxButton::No, BoxButton::Ok})
        if (buttons.testFlag(b))
            return b;
    return BoxButton::None;
}

QString Dialogs::applicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

Dialogs::BoxHandler Dialogs::setBoxHandler(BoxHandler handler) {
    return std::exchange(boxHandler(), std::move(handler));
}

Dialogs::ModalHandler Dialogs::setModalHandler(ModalHandler handler) {
    return std::exchange(modalHandler(), std::move(handler));
}

QString toString(BoxKind kind) {
    switch (kind) {
    case BoxKind::Plain:
        return QStringLiteral("Plain");
    case BoxKind::Information:
        return QStringLiteral("Information");
    case BoxKind::Question:
        return QStringLiteral("Question");
    case BoxKind::Error:
        return QStringLiteral("Error");
    case BoxKind::Custom:
        return QStringLiteral("Custom");
    }
    return {};
}

QString toString(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::None:
        return QStringLiteral("none");
    case BoxIcon::Information:
        return QStringLiteral("information");
    case BoxIcon::Question:
        return QStringLiteral("question");
    case BoxIcon::Warning:
        return QStringLiteral("warning");
    case BoxIcon::Error:
        return QStringLiteral("error");
    }
    return {};
}

// Follows allButtons whatever order the flags were combined in: Cancel with OK gives
// "OK|Annuleren". An empty set gives an empty string.
QString toString(BoxButtons buttons) {
    QStringList names;
    for (BoxButton b : allButtons)
        if (buttons.testFlag(b))
            names << Dialogs::buttonText(b);
    return names.join(QLatin1Char('|'));
}

QString describe(const MessageBoxRecord& record) {
    // All values go into one arg() call, which fills the places in a single pass. With chained
    // calls a message that itself holds "%2" would have the next value put inside it.
    return QStringLiteral("%1 box \"%2\" (caption \"%3\", icon %4, buttons %5)")
        .arg(toString(record.kind), record.text, record.caption, toString(record.icon),
             toString(record.buttons));
}

} // namespace platform
