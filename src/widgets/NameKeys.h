#pragma once

class QKeyEvent;

namespace widgets {

class WindowServices;

// The key filter of a field whose text becomes a file or folder name (a
// project, an e-mail template): a key that would write one of the characters
// such a name refuses is told and refused, whatever modifiers bring it.
// True when the key is refused.
bool refuseNameKey(const QKeyEvent& key, const WindowServices& services);

} // namespace widgets
