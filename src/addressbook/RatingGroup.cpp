/*
 * Builds the rating widgets in one row under the owner, which deletes them, and connects only the
 * hiding of the text; the clearing button is returned without a click handler.
 */
#include "addressbook/RatingGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace addressbook {

RatingGroup makeRatingGroup(QWidget* owner, const QString& clearHint) {
    RatingGroup r;
    r.group = new QGroupBox(QStringLiteral("beoordeling"), owner);
    auto* layout = new QHBoxLayout(r.group);
    r.SpinEdit6 = new QSpinBox(r.group);
    r.SpinEdit6->setObjectName(QStringLiteral("SpinEdit6"));
    r.SpinEdit6->setRange(0, 10);
    r.Edit3 = new QLineEdit(r.group);
    r.Edit3->setObjectName(QStringLiteral("Edit3"));
    r.Edit3->setReadOnly(true);
    r.Edit3->setFrame(false);
    r.beoordeling_leegmaken_button = new QPushButton(QStringLiteral("x"), r.group);
    r.beoordeling_leegmaken_button->setToolTip(clearHint);
    layout->addWidget(r.SpinEdit6);
    layout->addWidget(r.Edit3);
    layout->addWidget(r.beoordeling_leegmaken_button);
    QLineEdit* noRating = r.Edit3;
    // Fires on a change made by code too, but not when the value stays the same, so whoever wants
    // the text back must show it after setting the number. The pointer is captured by value
    // because r is a local.
    QObject::connect(r.SpinEdit6, &QSpinBox::valueChanged, noRating,
                     [noRating] { noRating->hide(); });
    return r;
}

} // namespace addressbook
