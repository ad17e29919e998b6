#pragma once

#include "platform/Dates.h"

#include "widgets/DateField.h"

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
// Extra date i's picker carries number i + 100, its buttons number i.
inline constexpr int kPickerNumber = 100;
inline constexpr char kTag[] = "Tag";

inline widgets::DateField* makePicker(QWidget* parent, const char* name) {
    auto* picker = new widgets::DateField(parent);
    if (name)
        picker->setObjectName(QString::fromLatin1(name));
    return picker;
}

} // namespace app::projectinfo_layout
