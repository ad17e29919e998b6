#pragma once

#include <QByteArray>
#include <QObject>

class QSessionManager;

namespace app {

class Tf_s;

// Keeps the open project's work from going with a close. It remembers what
// a save would store, as it was when the project was opened or last saved;
// before the project closes (Project sluiten, Vorplando sluiten, the main
// window's close box, Alt+F4, the end of the session, a command that opens
// or makes another project) it asks "Wilt u het project opslaan?" when that
// changed: Ja saves and lets the close go on only when the save succeeded,
// Nee lets it go on without saving, Annuleren (Escape and the question's
// close box too) keeps the project open as it is. An answer counts for the
// close it was given for: a command that still keeps the project open
// afterwards leaves its work unsaved, and the next close asks again.
//
// While mails or an upload of the project are under way nothing closes it:
// the commands are refused here, the window's own close by the hold of that
// work (core::BackgroundWork::holdOpen), which this guard puts on the
// window ahead of its own question.
class ProjectCloseGuard : public QObject {
public:
    explicit ProjectCloseGuard(Tf_s& window);

    // What the open project is now is what a close compares with.
    void remember();
    // Whether the open project differs from what was remembered.
    bool changed() const;

    // Whether a command that closes, opens or deletes the project may run;
    // false, with the reason shown, while work of the project runs.
    bool commandMayRun();
    // Whether the open project may close (also true when none is open);
    // asks and saves as above.
    bool mayClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The end of the session sends the window no close event: the session
    // manager asks the program first, and this asks as the close box does and
    // stops the session's end when the project must stay. Without leave to
    // ask the user, the session ends as it must.
    void sessionEnds(QSessionManager& manager);
    // What a save of the open project would store, as a digest; empty when
    // no project is open.
    QByteArray digest() const;

    Tf_s& window_;
    QByteArray remembered_;
};

} // namespace app
