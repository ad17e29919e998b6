// What the project grid's everyday operations cost on a large project: 20
// document tabs of 2,000 rows with 40 attachment columns each. Inserting a
// subcontractor with its e-mail row, marking an attachment on every work
// package (which inserts or extends the subcontractors' e-mail rows in every
// grid) and switching tabs. Inserting moves the rows behind the new one in
// each grid; it never copies a grid.
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/ProjectGridDisplay.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace project;
using namespace requests;
using namespace project::layout;
using Rules = ProjectGridRules;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int GridCount = 20;
constexpr int AttachmentCols = 40;
// 19 fixed columns and 40 attachment columns: ceil((w - 256) / 64) + 20 = 59.
const QSize Screen(256 + 39 * 64, 1080);

// A project of `rows` data rows: work packages of five rows each (the work
// package, two subcontractors, each with one e-mail row of the kind given).
std::unique_ptr<ProjectGrids> buildProject(int rows, const QString& mailPrefix) {
    auto grids = std::make_unique<ProjectGrids>(Screen);
    platform::StringGrid& first = grids->grid_aanmaken(QStringLiteral("tab 1"));
    while (first.rowCount() < FirstDataRow + rows + 5)
        grids->voeg_gridrow_toe();
    int sequence = static_cast<int>(Rules::counter(first, RowSequenceCounter));
    int sub = 1000;
    for (int row = FirstDataRow; row + 5 <= FirstDataRow + rows; row += 5) {
        const QString group = first.cell(ColGroup, row);
        first.setCell(ColWpCode, row,
                      QStringLiteral("%1.00.00").arg(row % 100, 2, 10, QLatin1Char('0')));
        first.setCell(ColName, row, QStringLiteral("werkpakket %1").arg(row));
        for (int s = 0; s < 2; ++s) {
            const QString code = QStringLiteral("e%1").arg(++sub);
            const int subRow = row + 1 + 2 * s;
            for (int r : {subRow, subRow + 1}) {
                first.setCell(ColGroup, r, group);
                first.setCell(ColSequence, r, QString::number(++sequence));
            }
            first.setCell(ColCode, subRow, code);
            first.setCell(ColName, subRow,
                          QStringLiteral("      onderaannemer %1 - Delft").arg(sub));
            first.setCell(ColAddressKey, subRow, QStringLiteral("01.00.00") + code);
            first.setCell(ColCode, subRow + 1, mailPrefix + code);
            first.setCell(ColAttachments, subRow + 1, QStringLiteral(",1-10,"));
            first.setCell(ColName, subRow + 1, QStringLiteral("               aanvraag"));
        }
    }
    first.setCell(1, RowSequenceCounter, QString::number(sequence));
    for (int g = 2; g <= GridCount; ++g)
        grids->grid_aanmaken(QStringLiteral("tab %1").arg(g));
    grids->forEachGrid([](platform::StringGrid& grid) {
        for (int col = FirstAttachmentCol; col < FirstAttachmentCol + AttachmentCols; ++col)
            grid.setCell(col, RowDescription, QStringLiteral("tekening %1").arg(col));
    });
    return grids;
}

// Arguments: the rows of each grid, and whether one of the grids is shown.
void insertSubcontractorWithEmail(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const auto grids = buildProject(rows, QStringLiteral("abv"));
    AttachmentMarking marking(*grids);
    std::unique_ptr<ProjectGridDisplay> display;
    if (state.range(1) != 0) {
        display = std::make_unique<ProjectGridDisplay>(*grids, marking);
        display->resize(1600, 900);
        display->show();
        QApplication::processEvents();
    }
    const int rowCount = grids->first().rowCount();
    const int workPackage = FirstDataRow + (rows / 10) * 5; // in the middle
    for (auto _ : state) {
        const auto start = Clock::now();
        const int sub = grids->insertSubcontractorRow(
            workPackage, {{ColCode, QStringLiteral("e99999")},
                          {ColName, QStringLiteral("      nieuw - Gouda")}});
        grids->insertEmailRow(sub, {{ColCode, QStringLiteral("aloe99999")},
                                    {ColName, QStringLiteral("               aanvraag")}});
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        grids->removeRows(sub, 2);
        grids->forEachGrid([&](platform::StringGrid& grid) { grid.setRowCount(rowCount); });
    }
    state.counters["grids"] = GridCount;
    state.counters["rows"] = rowCount;
}

// Marks attachment column 19 of tab 2 on every work package. "insert": the
// subcontractors have only sent e-mails, so each gets a new one; "extend":
// each has an unsent e-mail with attachments whose list grows.
void markAttachmentOnEveryWorkPackage(benchmark::State& state) {
    const bool insert = state.range(0) != 0;
    const auto grids = buildProject(2000, insert ? QStringLiteral("abv") : QStringLiteral("abo"));
    AttachmentMarking marking(*grids);
    platform::StringGrid& tab = grids->grid(1);
    const int rowCount = tab.rowCount();
    const auto toggleAll = [&] {
        int packages = 0;
        for (int row = FirstDataRow; Rules::isInUse(tab, row); row = Rules::groupEnd(tab, row)) {
            marking.x_procedure(tab, FirstAttachmentCol, row);
            ++packages;
        }
        return packages;
    };
    int packages = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        packages = toggleAll();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        toggleAll(); // unmark again: the new e-mail rows go
        grids->forEachGrid([&](platform::StringGrid& grid) { grid.setRowCount(rowCount); });
    }
    state.counters["workPackages"] = packages;
}

// Switching between two tabs of the shown display, with and without
// painting the newly shown grid.
void switchTabs(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const auto grids = buildProject(2000, QStringLiteral("abv"));
    AttachmentMarking marking(*grids);
    ProjectGridDisplay display(*grids, marking);
    display.resize(1600, 900);
    display.show();
    QApplication::processEvents();
    int tab = 0;
    for (auto _ : state) {
        tab = tab == 0 ? 7 : 0;
        grids->setCurrentTab(tab);
        if (paint)
            display.repaint();
        if (display.grid() != grids->gridOfTab(tab))
            state.SkipWithError("the display did not follow the tab");
    }
}

} // namespace

BENCHMARK(insertSubcontractorWithEmail)
    ->ArgNames({"rows", "shown"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({8000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(markAttachmentOnEveryWorkPackage)
    ->ArgName("insert")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(switchTabs)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
