#pragma once

#include <QString>

namespace widgets {

// A menu caption as the user reads it: the "&" that marks its Alt+letter
// taken out, "&&" (a shown "&") made one "&" ("&Project" -> "Project",
// "Kantoor A&&B" -> "Kantoor A&B").
QString plainCaption(const QString& caption);

// A text the user typed (a project, tab or template name) as the caption of
// a tab or a menu item: every "&" doubled, so that it is shown as typed and
// not taken as the mark of an Alt+letter ("Tekeningen &bestek" stays that,
// not "Tekeningen _bestek").
QString captionOf(const QString& text);

} // namespace widgets
