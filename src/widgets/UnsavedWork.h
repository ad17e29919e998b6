#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QDialog;
class QPlainTextEdit;
class QShowEvent;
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

// Whether a show event opens the window. A window restored from the task bar
// (or taken along when the main window is restored) gets a spontaneous show:
// it was not opened again, so it fills nothing in, sets no default, moves no
// focus and remembers nothing anew. Every showEvent that does any of that asks
// this first.
bool opensWindow(const QShowEvent& event);

// What each of a window's fields shows: the text of a line edit, text field
// or spin box (a number typed, stepped or rolled alike), whether a check box
// or radio button is ticked, the choice of a list. Fields of popups and of
// other windows inside it do not count.
using ShownValues = std::map<const QWidget*, QString>;
ShownValues shownValues(const QWidget& window);

// What a window's fields showed when it was opened, to ask before closing
// about every change since, however it came: typed, pasted, clicked, chosen
// or stepped. Changed back to what it was, a field holds no change.
class FieldsAsOpened {
public:
    // Only these fields count, for a window whose other controls follow what
    // the user does (a format list showing the format under the cursor).
    void watchOnly(std::vector<const QWidget*> fields) { fields_ = std::move(fields); }
    // Called once the window shows what it opened with.
    void remember(const QWidget& window) { opened_ = shown(window); }
    // The same from the window's showEvent; false, remembering nothing, when
    // the show only restored the window from the task bar.
    bool rememberWhenOpened(const QWidget& window, const QShowEvent& event);
    // False before the window was shown.
    bool changedIn(const QWidget& window) const { return opened_ && shown(window) != *opened_; }

private:
    ShownValues shown(const QWidget& window) const;

    std::vector<const QWidget*> fields_; // empty: every field of the window
    std::optional<ShownValues> opened_;
};

// Empties an editor's text. Emptying a text that held something is a change,
// as typing is, so that closing asks before it goes.
void emptyAsAChange(QTextEdit& editor);
void emptyAsAChange(QPlainTextEdit& editor);

} // namespace widgets
