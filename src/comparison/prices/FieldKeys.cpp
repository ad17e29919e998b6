/*
 * Judges key presses for number fields and moves the focus between them, by means of event filters
 * that see a key before the line edit does. A filter that returns true swallows the key; false
 * lets it travel on. The rule functions are stateless and are handed to install() as `accepts`,
 * while ring() works apart from them and handles just the navigation keys.
 */
#include "comparison/prices/FieldKeys.h"

#include "widgets/KeyText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace comparison::fieldkeys {

namespace {

// Compares with the ASCII range, because QChar::isDigit() also accepts digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Is a child of the field it watches, so the field's destruction frees it and edit_ needs no
// check.
class Filter : public QObject {
public:
    Filter(QLineEdit* edit, std::function<bool(const QString&, QChar)> accepts,
           std::function<void()> before)
        : QObject(edit), edit_(edit), accepts_(std::move(accepts)), before_(std::move(before)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        const bool erase = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        const bool writes = widgets::keyWritesText(*key);
        if (before_ && (erase || writes))
            before_();
        // Keys without text go on to the field unjudged. The line below reads typed[0], so
        // keyWritesText must not be true for an empty text.
        if (!writes)
            return false;
        QChar c = typed[0];
        if (key->modifiers() & Qt::KeypadModifier && (c == u'.' || c == u','))
            c = u',';
        if (!accepts_(edit_->text(), c))
            return true;
        // The event still carries the typed character, so a replaced one is inserted by hand and
        // the event swallowed; a keypad "." on "12" gives "12,".
        if (c != typed[0]) {
            edit_->insert(QString(c));
            return true;
        }
        return false;
    }

private:
    QLineEdit* edit_;
    std::function<bool(const QString&, QChar)> accepts_;
    std::function<void()> before_;
};

class Ring : public QObject {
public:
    Ring(QList<QLineEdit*> fields, QObject* parent) : QObject(parent), fields_(std::move(fields)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The cast serves just to compare addresses; an object outside the list gives -1 and is
        // left alone.
        const int i = fields_.indexOf(static_cast<QLineEdit*>(watched));
        if (i < 0)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const qsizetype n = fields_.size();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            fields_[(i + 1) % n]->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            // Adding n keeps the index from going negative: from field 0 of 3, (0 + 3 - 1) % 3 is
            // 2, the last field.
            fields_[(i + n - 1) % n]->setFocus();
            return true;
        }
        return false;
    }

private:
    QList<QLineEdit*> fields_;
};

} // namespace

bool decimal(const QString& text, QChar c, bool commaNeedsDigit) {
    if (c == u',')
        return !text.contains(u',') && !(commaNeedsDigit && text.isEmpty());
    return isDigit(c);
}

bool signedDecimal(const QString& text, QChar c) {
    if (c == u'-')
        return text.isEmpty();
    return decimal(text, c, false);
}

bool signedWhole(const QString& text, QChar c) {
    if (c == u'-')
        return text.isEmpty();
    return isDigit(c);
}

bool digitsOnly(const QString&, QChar c) {
    return isDigit(c);
}

bool wholeAmount(const QString&, QChar c) {
    // Whole amounts: the decimal comma is the one key refused.
    return c != u',';
}

// A second call on the same field adds a second filter beside the first. setStyleSheet replaces a
// style sheet set on the field earlier.
void install(QLineEdit* edit, std::function<bool(const QString&, QChar)> accepts,
             std::function<void()> before) {
    edit->installEventFilter(new Filter(edit, std::move(accepts), std::move(before)));
    edit->setStyleSheet(QStringLiteral("QLineEdit:focus { background: yellow; }"));
}

QObject* ring(const QList<QLineEdit*>& fields) {
    if (fields.isEmpty())
        return nullptr;
    // The first field owns the ring, so destroying that field ends the navigation for the others
    // too.
    auto* r = new Ring(fields, fields.front());
    for (QLineEdit* f : fields)
        f->installEventFilter(r);
    return r;
}

} // namespace comparison::fieldkeys
