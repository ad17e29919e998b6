#pragma once

#include "platform/Shell.h"

#include <QString>

namespace widgets {

// The program's help. A topic is a page "<number>.html" in the `help`
// folder of the program folder; a topic without its own page opens
// "index.html" there. Without either the user is told that no help is
// installed.
class HelpService {
public:
    HelpService(QString helpFolder, platform::Shell shell);

    static constexpr int kMainTopic = 100;
    static QString noHelpMessage();

    // The page of a topic; empty when no help is installed.
    QString pageFor(int topic) const;
    // Opens the page of a topic, or says that there is no help.
    void showTopic(int topic) const;

private:
    QString folder_;
    platform::Shell shell_;
};

} // namespace widgets
