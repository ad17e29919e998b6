#pragma once

class QBoxLayout;
class QVBoxLayout;
class QWidget;

namespace widgets {

// The fields of a tall window in a scroll area under its menu and toolbar:
// the window opens as tall as its fields need, but never taller than the
// screen, so that on a small screen every field can still be reached. Gives
// the layout the fields go into.
QVBoxLayout* addScrollingBody(QWidget* window, QBoxLayout* outer);

} // namespace widgets
