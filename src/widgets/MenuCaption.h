#pragma once

#include <QString>

namespace widgets {

// A menu caption as the user reads it: the "&" that marks its Alt+letter
// taken out, "&&" (a shown "&") made one "&" ("&Project" -> "Project",
// "Kantoor A&&B" -> "Kantoor A&B").
QString plainCaption(const QString& caption);

} // namespace widgets
