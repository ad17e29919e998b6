/*
 * Each living object is one pointer in a process-wide list: the constructor adds it, the
 * destructor takes it out, and work counts as running while the list is not empty. The refusal
 * text is built from the same list. The close filter asks the list afresh at each close event, so
 * one hold per window also covers work that starts later.
 */
#include "core/BackgroundWork.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace core {

namespace {

std::vector<const BackgroundWork*>& works() {
    static std::vector<const BackgroundWork*> list;
    return list;
}

// Refuses the close events of the window it watches while work runs.
class CloseHold : public QObject {
public:
    CloseHold(QObject& window, std::function<void(const QString&)> tell)
        : QObject(&window), tell_(std::move(tell)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !BackgroundWork::running())
            return QObject::eventFilter(watched, event);
        // Both steps are needed: ignoring the event tells Qt that the window stays open, and
        // returning true keeps it from the window's own handler, which could accept it again.
        event->ignore();
        if (tell_)
            tell_(BackgroundWork::refusal());
        return true;
    }

private:
    std::function<void(const QString&)> tell_;
};

} // namespace

BackgroundWork::BackgroundWork(QString what) : what_(std::move(what)) {
    works().push_back(this);
}

BackgroundWork::~BackgroundWork() {
    auto& list = works();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool BackgroundWork::running() {
    return !works().empty();
}

QString BackgroundWork::refusal() {
    if (works().empty())
        return {};
    // Two batches with the same description are named once.
    QStringList names;
    for (const BackgroundWork* work : works())
        if (!names.contains(work->what_))
            names << work->what_;
    return QStringLiteral("Wacht tot %1 klaar is; tot dan kan het project niet gesloten, geopend "
                          "of verwijderd worden.")
        .arg(names.join(QStringLiteral(" en ")));
}

void BackgroundWork::holdOpen(QObject& window, std::function<void(const QString&)> tell) {
    new CloseHold(window, std::move(tell));
}

} // namespace core
