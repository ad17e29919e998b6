// The two loads of the tender administration that grow with the company: the
// planning chart of 200 open tenders over 400 days (built again after every
// dialog it opens; target 300 ms) and a question list of 20 sheets of 200
// questions stored and loaded (target 1 s).
#include "platform/Rtf.h"
#include "project/PlanningData.h"
#include "tender/planning/PlanningChart.h"
#include "tender/questions/QuestionList.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace tender;

namespace {

std::vector<ChartProject> openTenders(const QDate& today) {
    std::vector<ChartProject> projects;
    for (int i = 0; i < 200; ++i) {
        ChartProject p;
        p.key = QString::number(i + 1);
        p.projectnaam = QStringLiteral("project %1").arg(i);
        p.datumBinnen = today.addDays(i % 90);
        p.datumAanbesteding = p.datumBinnen.addDays(30 + i % 200);
        p.data = project::serialisePlanningData({
            {QStringLiteral("datum binnenkomst"), formatDayMonthYear(p.datumBinnen), QString()},
            {QStringLiteral("uiterste datum offertes"),
             formatDayMonthYear(p.datumAanbesteding.addDays(-7)), QString()},
            {QStringLiteral("datum aanbesteding"), formatDayMonthYear(p.datumAanbesteding),
             QString()},
            {QStringLiteral("aanwijzing"), formatDayMonthYear(p.datumBinnen.addDays(3)), QString()},
        });
        p.weekends = {p.datumBinnen.addDays(5)};
        p.geenWerkdagen = {p.datumBinnen.addDays(8)};
        projects.push_back(p);
    }
    return projects;
}

void BM_PlanningChart200x400(benchmark::State& state) {
    const QDate today(2026, 3, 2);
    const auto projects = openTenders(today);
    const std::vector<DayOffPeriod> periods = {
        {"2026", "bouwvak", "27-07-2026", "14-08-2026"},
        {"2026", "kerst", "24-12-2026", "02-01-2027"},
    };
    for (auto _ : state) {
        PlanningChart chart;
        chart.build({today, 400, true, true}, periods, projects);
        benchmark::DoNotOptimize(chart.rowCount());
    }
}
BENCHMARK(BM_PlanningChart200x400)->Unit(benchmark::kMillisecond);

void BM_QuestionList20x200StoreAndLoad(benchmark::State& state) {
    QTextDocument document;
    QTextCursor(&document).insertText(
        QStringLiteral("Welke dikte heeft de gevelisolatie op blad 3?"));
    const QString rtf = platform::writeRtf(document);
    QuestionList list;
    for (int s = 0; s < 20; ++s) {
        list.newSheet(QStringLiteral("blad %1").arg(s));
        platform::StringGrid& grid = *list.get_tempgrid();
        grid.setRowCount(201);
        for (int r = 1; r <= 200; ++r) {
            grid.setCell(colId, r, QString::number(r / 4));
            grid.setCell(colReference, r, QStringLiteral("tekening %1").arg(r / 4));
            grid.setCell(colQuestion, r, rtf);
            grid.setCell(colQuestioner, r, QStringLiteral("jan"));
            grid.addCheckBox(colCheck, r, true);
        }
        QuestionList::add_merging(grid);
    }
    for (auto _ : state) {
        const QString text = storeQuestionList(list);
        QuestionList loaded;
        benchmark::DoNotOptimize(loadQuestionList(loaded, text));
    }
}
BENCHMARK(BM_QuestionList20x200StoreAndLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
