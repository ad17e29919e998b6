// The loads of the tender administration that grow with the company: the
// planning chart of 200 open tenders over 400 days (built again after every
// dialog it opens; target 300 ms), a question list of 20 sheets of 200
// questions stored and loaded (target 1 s), and the Word export of that list
// (target 2 s) beside a yardstick: the same table written as WordprocessingML
// by Python's own string joins and zipfile (bench/tender/docx_yardstick.py),
// with the ratio of the two printed at the end.
#include "platform/Rtf.h"
#include "project/PlanningData.h"
#include "tender/planning/PlanningChart.h"
#include "tender/questions/QuestionExport.h"
#include "tender/questions/QuestionList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>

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

// 20 sheets of 200 checked questions, four to a reference.
void fillList(QuestionList& list) {
    QTextDocument document;
    QTextCursor(&document).insertText(
        QStringLiteral("Welke dikte heeft de gevelisolatie op blad 3?"));
    const QString rtf = platform::writeRtf(document);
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
        QuestionList::nummeren(grid);
    }
}

void BM_QuestionList20x200StoreAndLoad(benchmark::State& state) {
    QuestionList list;
    fillList(list);
    for (auto _ : state) {
        const QString text = storeQuestionList(list);
        QuestionList loaded;
        benchmark::DoNotOptimize(loadQuestionList(loaded, text));
    }
}
BENCHMARK(BM_QuestionList20x200StoreAndLoad)->Unit(benchmark::kMillisecond);

// A damaged list of 2,000 sheets of one line, all of one name (arg 0) or each
// of its own (arg 1), against a real list of as many lines (arg 2: 2,000 rows
// of one sheet): loading costs about the same.
void BM_QuestionListManySheets(benchmark::State& state) {
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += state.range(0) == 0   ? QStringLiteral("Blad~%1~%1~3~1~1\r\n").arg(i)
                : state.range(0) == 1 ? QStringLiteral("Blad %1~%1~%1~3~1~1\r\n").arg(i)
                                      : QStringLiteral("Blad~0~0~3~%1~1\r\n").arg(i + 1);
    for (auto _ : state) {
        QuestionList loaded;
        benchmark::DoNotOptimize(loadQuestionList(loaded, text));
    }
}
BENCHMARK(BM_QuestionListManySheets)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

double g_docxSeconds = 0;

// The print model built from the list and the Word file written to disk.
void BM_QuestionList20x200Docx(benchmark::State& state) {
    QuestionList list;
    fillList(list);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vragenlijst.docx"));
    const QuestionHeading heading{QStringLiteral("Bouw B.V."), QStringLiteral("Nieuwbouw"),
                                  QStringLiteral("1-1-2026")};
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const QString error = writeQuestionDocx(printgrid_initieren(list, heading), heading, path);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
    g_docxSeconds = timer.elapsed() / 1000.0 / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_QuestionList20x200Docx)->Unit(benchmark::kMillisecond);

// The yardstick's own time for the same table, as it reports it.
double yardstickSeconds() {
    QTemporaryDir dir;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QCoreApplication::applicationDirPath() +
                      QStringLiteral("/../bench/tender/docx_yardstick.py"),
                  dir.filePath(QStringLiteral("yardstick.docx"))});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return 0;
    return python.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_docxSeconds > 0) {
        const double yardstick = yardstickSeconds();
        std::printf("Word export %.3f s, yardstick (Python string joins and zipfile) %.3f s, "
                    "ratio %.2f\n",
                    g_docxSeconds, yardstick, yardstick > 0 ? g_docxSeconds / yardstick : 0.0);
    }
    return 0;
}
