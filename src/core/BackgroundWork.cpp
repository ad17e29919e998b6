#include "core/BackgroundWork.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace core {

namespace {

std::vector<const BackgroundWork*>& works() {
    static std::vector<const BackgroundWork*> list;
    return list;
}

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
    QStringList names;
    for (const BackgroundWork* work : works())
        if (!names.contains(work->what_))
            names << work->what_;
    return QStringLiteral("Wacht tot %1 klaar is; tot dan kan het project niet gesloten, geopend "
                          "of verwijderd worden.")
        .arg(names.join(QStringLiteral(" en ")));
}

} // namespace core
