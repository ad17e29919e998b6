#pragma once

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace addressbook {

// The "beoordeling" group of the record windows: the company's rating 0 to
// 10 (`SpinEdit6`), the text shown while no rating is given (`Edit3`, gone as
// soon as a rating is chosen) and the button that clears the rating.
struct RatingGroup {
    QGroupBox* group = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* beoordeling_leegmaken_button = nullptr;
};

// Builds the group inside owner; clearHint is the clearing button's hint.
RatingGroup makeRatingGroup(QWidget* owner, const QString& clearHint);

} // namespace addressbook
