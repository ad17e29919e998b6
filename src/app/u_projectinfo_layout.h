#pragma once

#include "platform/Dates.h"

#include "widgets/DateField.h"

#include <QLabel>

// Where the project information window puts its project dates. Shared by the
// window's two source files only.
namespace app::projectinfo_layout {

// The extra planning dates stand one row of 24 pixels apart below the tender
// date; their controls at these lefts and widths.
inline constexpr int kRowStep = 24;
inline constexpr int kLabelLeft = 5;
inline constexpr int kPickerLeft = 123;
inline constexpr int kPickerWidth = 97;
inline constexpr int kMemoLeft = 226;
inline constexpr int kDeleteLeft = 252;
inline constexpr int kButtonWidth = 21;
inline constexpr int kRowHeight = 21;
inline constexpr int kLabelWidth = 116;
// A date's description takes the whole height of its row, so that a long one
// ("uiterste datum vragen indienen") wraps onto a second line.
inline constexpr int kLabelTop = -1;
inline constexpr int kLabelHeight = kRowStep;
// Extra date i's picker carries number i + 100, its buttons number i.
inline constexpr int kPickerNumber = 100;
inline constexpr char kTag[] = "Tag";

inline QLabel* makeDateLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setToolTip(text);
    return label;
}

inline widgets::DateField* makePicker(QWidget* parent, const char* name) {
    auto* picker = new widgets::DateField(parent);
    if (name)
        picker->setObjectName(QString::fromLatin1(name));
    return picker;
}

} // namespace app::projectinfo_layout
