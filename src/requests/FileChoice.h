#pragma once

#include "platform/StringGrid.h"
#include "requests/DocumentTabs.h"

#include <QString>
#include <functional>
#include <optional>

namespace requests {

// What happens to a file the user chose in one of the tab and attachment
// dialogs: the checks of that dialog, in its order, and the questions that
// offer to adapt a name the portal cannot take. The file on disk keeps its
// name and its path stays what is read and uploaded; only the name it goes
// by changes.
class FileChoice {
public:
    enum class Dialog {
        NewTab,     // apostrophe and ampersand rules
        OneFileTab, // same file on another tab, special characters (no "+"), apostrophe, ampersand
        Attachment, // special characters (with "+"), same file, apostrophe, ampersand
    };
    struct Prompts {
        // A yes/no question; true for yes.
        std::function<bool(const QString&)> ask;
        std::function<void(const QString&)> inform;
    };

    // The file as linked, or nothing when a check refused it or the user
    // said no. `tab` is the dialog's own tab (for the one-file tab dialog).
    static std::optional<LinkedFile> take(Dialog dialog, const QString& path,
                                          const DocumentTabs& tabs, const platform::StringGrid* tab,
                                          const Prompts& prompts);
};

} // namespace requests
