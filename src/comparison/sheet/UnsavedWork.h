#pragma once

#include <QString>

namespace comparison {

// What the user wants done with work that is not stored yet, before a window
// closes or shows something else: store it first, drop it, or go back.
enum class UnsavedAnswer { Store, Drop, Cancel };

// Asks "wijzigingen opslaan?" with Ja, Nee and Annuleren; Enter, Escape and
// the close box go back (Annuleren), so that no key loses the work.
UnsavedAnswer askStoreChanges();

} // namespace comparison
