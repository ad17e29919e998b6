// The planning dates of a project (the `data` column of `cp_data`) over any
// bytes: damaged dates or planning texts read as something, never a crash.
#include "project/PlanningData.h"

#include <QGuiApplication>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Planning texts pass through a text document, which needs the fonts of
    // a GUI application.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "planning_fuzz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<project::PlanningRow> rows = project::parsePlanningData(text);
    (void)project::serialisePlanningData(rows);
    return 0;
}
