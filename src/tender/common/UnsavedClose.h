#pragma once

#include <functional>

namespace tender {

// Whether a window may close now, by whatever way out. Without unstored
// work it may; otherwise the user is asked "wijzigingen opslaan?": Ja
// stores and lets it close only when that succeeded, Nee lets it close
// without storing, Annuleren keeps it open.
bool mayCloseAfterAsking(bool unsavedWork, const std::function<bool()>& store);

} // namespace tender
