#pragma once

#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

namespace widgets {

// How the dialogs' edit fields behave: Enter and the down arrow move the
// focus to the next field in the given order (the last goes back to the
// first), the up arrow to the previous one (the first goes to the last); and
// a field turns yellow while it has the focus.
class FieldNavigation : public QObject {
    Q_OBJECT
public:
    // fields in their order (the Tags of the original dialogs); owner owns
    // the navigation.
    FieldNavigation(QList<QWidget*> fields, QObject* owner);

    // Only the yellow focus colour, for fields outside the order.
    static void highlightOnFocus(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(int from, int step);

    QList<QPointer<QWidget>> fields_;
};

} // namespace widgets
