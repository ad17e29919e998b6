#pragma once

#include <QString>
#include <functional>

class QDialog;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace widgets {

// What the user wants done with work that is not stored yet, before a window
// closes or shows something else: store it first, drop it, or go back.
enum class UnsavedAnswer { Store, Drop, Cancel };

// Asks "wijzigingen opslaan?" with Ja, Nee and Annuleren; Enter, Escape and
// the close box go back (Annuleren), so that no key loses the work.
UnsavedAnswer askStoreChanges();

// Whether a window may close now, by whatever way out. Without unstored work
// it may; otherwise the user is asked the question above: Ja stores and lets
// it close only when `store` succeeded, Nee lets it close without storing,
// Annuleren keeps it open.
bool mayCloseAfterAsking(bool unsaved, const std::function<bool()>& store);

// The same for a window whose `store` closes it once stored (and leaves it
// open on a failure): without unstored work, or on Nee, it closes with
// `result`.
void closeAskingFirst(QDialog& window, int result, bool unsaved,
                      const std::function<void()>& store);

// For the done() of a window whose store command stores and then closes it
// with platform::Dialogs::ResultOk: whether it may close with `result`. That
// result comes from the store; every other way out asks first, as above.
bool mayCloseWith(int result, bool unsaved, const std::function<void()>& store);

// Whether the user typed in one of the window's fields since the window
// filled them: a line edit (also that of a spin or combo box) changed by the
// keyboard, or a text whose document changed. What the window sets itself
// does not count.
bool holdsTypedText(const QWidget& window);

// Empties an editor's text. Emptying a text that held something is a change,
// as typing is, so that closing asks before it goes.
void emptyAsAChange(QTextEdit& editor);
void emptyAsAChange(QPlainTextEdit& editor);

} // namespace widgets
