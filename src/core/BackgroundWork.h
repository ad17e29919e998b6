#pragma once

#include <QString>

#include <functional>

class QObject;

namespace core {

// Work that goes on while the windows still take input (a batch of mails, an
// upload run) and whose results belong to the project that started it. While
// any such work runs, the commands that would close, open or delete the open
// project are refused: the results would otherwise land in another project,
// or in none. The window that holds the project is kept open the same way
// (holdOpen).
//
// An object of this class marks one piece of work for as long as it lives.
// Main thread only.
class BackgroundWork {
public:
    // `what` names the work in the refusal ("het verzenden van de e-mails").
    explicit BackgroundWork(QString what);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    static bool running();
    // The Dutch sentence a refused project command shows; empty when nothing
    // runs.
    static QString refusal();

    // Keeps `window` open while any such work runs: its close (the close box,
    // Alt+F4, a close by the program) is refused, and `tell` shows the
    // refusal, as a refused command shows it. The hold goes with the window.
    static void holdOpen(QObject& window, std::function<void(const QString&)> tell);

private:
    QString what_;
};

} // namespace core
