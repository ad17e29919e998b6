#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace comparison {

// What the user wants done with work that is not stored yet, before a window
// closes or shows something else: store it first, drop it, or go back.
enum class UnsavedAnswer { Store, Drop, Cancel };

// Asks "wijzigingen opslaan?" with Ja, Nee and Annuleren; Enter, Escape and
// the close box go back (Annuleren), so that no key loses the work.
UnsavedAnswer askStoreChanges();

// Every way out of a window that may hold unstored work: without any it
// closes with `result`; otherwise it asks the question above: Ja runs `store`
// (which closes the window once stored and leaves it open on a failure), Nee
// closes with `result`, Annuleren keeps the window as it is.
void closeAskingFirst(QDialog& window, int result, bool unsaved,
                      const std::function<void()>& store);

} // namespace comparison
