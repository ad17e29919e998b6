#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {

// Replaces every "[name]" in `text` for which `valueOf` gives a value, in one
// pass from the start: what a value brings in is never looked at again, so a
// value holding "[project_naam]" stays as it is. A bracket whose name has no
// value is kept as text.
QString fillPlaceholders(const QString& text,
                         const std::function<std::optional<QString>(const QString& name)>& valueOf);

} // namespace platform
