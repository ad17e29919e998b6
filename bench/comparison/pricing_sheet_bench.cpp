// A pricing sheet of 2,000 lines: writing the protected workbook, and reading
// a returned copy back with its checks and the comparison with the sheet
// (targets: 500 ms each). Beside them, as the outside yardstick, openpyxl
// writing and reading the same workbook (its own time, without Python's
// start), and the ratio of ours to it.
#include "comparison/pricing/PricingReadBack.h"
#include "comparison/pricing/PricingSheet.h"
#include "comparison/sheet/ComparisonSheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace comparison;

namespace {

// Besides the grid, this sets the row range of both Python scripts: lines start at workbook row 6,
// so 2,000 of them fill rows 6 to 2005.
constexpr int Lines = 2000;

// Member order matters: `dir` must stand before `base` and `filled`, since their initialisers
// already ask it for a path. The temporary folder and the files in it live as long as the fixture.
struct Fixture {
    ComparisonSheet sheet;
    QTemporaryDir dir;
    QString base = dir.filePath(QStringLiteral("afprijsstaat voor metselwerk.xlsx"));
    QString filled = dir.filePath(QStringLiteral("afprijsstaat voor Bouw(#44#).xlsx"));
    // The last field stays empty here; the constructor fills it once the sheet has its lines,
    // because the headings are taken from the sheet.
    PricingHeader header{QStringLiteral("12-3-2026 10:15:00"), QStringLiteral("7"),
                         QStringLiteral("21.00.00"),           QStringLiteral("School"),
                         QStringLiteral("metselwerk"),         {}};

    Fixture() {
        sheet.werkgrid_opbouwen(sheet::FirstLineRow + Lines);
        platform::StringGrid& w = sheet.werkgrid;
        for (int r = sheet::FirstLineRow; r < sheet::FirstLineRow + Lines; ++r) {
            w.setCell(sheet::ColCode, r, QStringLiteral("21.%1").arg(r));
            w.setCell(sheet::ColDescription, r, QStringLiteral("regel %1 metselwerk").arg(r));
            // Written with a decimal comma. It agrees with the prices filled in further down: 12.5
            // times 10.5 is the 131.25 put in column 7.
            w.setCell(sheet::ColQuantity, r, QStringLiteral("12,5"));
            w.setCell(sheet::ColUnit, r, QStringLiteral("m2"));
        }
        sheet.repairLineIds();
        header.headings = PricingSheet::headings(sheet);
        // `base` must be on disk before the script opens it. The script's range ends before 6 +
        // 2000 = 2006, so the last row priced is 2005. Column 7 gets a plain number because
        // openpyxl does not calculate formulas.
        PricingSheet::write(base, header, PricingSheet::lines(sheet), nullptr);
        // Every line priced, as a subcontractor returns it.
        python(QStringLiteral("import sys, openpyxl\n"
                              "b = openpyxl.load_workbook(sys.argv[1]); s = b.worksheets[0]\n"
                              "for r in range(6, %1):\n"
                              "    s.cell(r, 6).value = 10.5; s.cell(r, 7).value = 131.25\n"
                              "    s.cell(r, 8).value = 'incl.'\n"
                              "b.save(sys.argv[2])\n")
                   .arg(6 + Lines),
               {base, filled});
    }

    // With `-c`, Python puts the first entry of `args` in `sys.argv[1]`. Only standard output
    // comes back, so a script that prints nothing yields an empty array.
    static QByteArray python(const QString& script, const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral("-c"), script} + args);
        // The limit is in milliseconds: five minutes.
        p.waitForFinished(300000);
        return p.readAllStandardOutput();
    }
};

// Built on the first call and shared after that, so both benchmarks, the ratio and the yardstick
// work on the same sheet and the same returned copy.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_WritePricingSheet(benchmark::State& state) {
    Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("schrijf.xlsx"));
    for (auto _ : state) {
        // Collecting the lines from the sheet is inside the timed loop, so it counts as part of
        // writing. Each pass writes to the same path, apart from the files the reading needs.
        const bool ok = PricingSheet::write(path, f.header, PricingSheet::lines(f.sheet), nullptr);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_WritePricingSheet)->Unit(benchmark::kMillisecond);

void BM_ReadBackPricingSheet(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A fresh grid per pass, so no pass starts from rows already read and normalised.
        platform::StringGrid grid;
        PricingReadBack::read(f.filled, grid);
        PricingReadBack::normalise(grid);
        PricingReadBack::compare(grid, f.sheet);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_ReadBackPricingSheet)->Unit(benchmark::kMillisecond);

// openpyxl's own time in ms for writing (2,000 lines, formulas and the
// protection) and for reading the returned copy.
std::pair<double, double> yardstick() {
    Fixture& f = fixture();
    // `arg` replaces only a percent sign followed by a digit, so Python's own `%d` survives. Here
    // %1 becomes 2006, the row of the total, and %2 becomes 2005, the last line it sums. The clock
    // starts after the imports.
    const QByteArray out = Fixture::python(
        QStringLiteral(
            "import sys, time, openpyxl\n"
            "from openpyxl.styles import Protection\n"
            "t = time.perf_counter()\n"
            "b = openpyxl.Workbook(); s = b.active; s.title = 'Prijsaanvraag'\n"
            "s['A2'] = '@afprijsstaat'\n"
            "for r in range(6, %1):\n"
            "    s.cell(r, 1).value = str(r); s.cell(r, 2).value = '21.%d' % r\n"
            "    s.cell(r, 3).value = 'regel %d metselwerk' % r; s.cell(r, 4).value = 12.5\n"
            "    s.cell(r, 5).value = 'm2'; s.cell(r, 7).value = '=D%d*F%d' % (r, r)\n"
            "    for c in (6, 7, 8): s.cell(r, c).protection = Protection(locked=False)\n"
            "s.cell(%1, 7).value = '=SUM(G6:G%2)'; s.protection.sheet = True\n"
            "s.protection.password = 'wolmerpank'; b.save(sys.argv[1])\n"
            "w = time.perf_counter() - t; t = time.perf_counter()\n"
            "b = openpyxl.load_workbook(sys.argv[2])\n"
            "rows = [[c.value for c in row] for row in b.worksheets[0].iter_rows()]\n"
            "print(w * 1000, (time.perf_counter() - t) * 1000)\n")
            .arg(6 + Lines)
            .arg(5 + Lines),
        {f.dir.filePath(QStringLiteral("openpyxl.xlsx")), f.filled});
    const QList<QByteArray> parts = out.trimmed().split(' ');
    // Anything but two numbers counts as no measurement; the zeros make main print a ratio of 0.00
    // instead of dividing by zero.
    if (parts.size() != 2)
        return {0, 0};
    return {parts[0].toDouble(), parts[1].toDouble()};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Makes the workbooks before any benchmark starts.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    // Our times once more, plainly, for the ratio.
    Fixture& f = fixture();
    QElapsedTimer timer;
    timer.start();
    PricingSheet::write(f.dir.filePath(QStringLiteral("ratio.xlsx")), f.header,
                        PricingSheet::lines(f.sheet), nullptr);
    const double ourWrite = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Restarted so that the reading time leaves out the writing before it.
    timer.restart();
    platform::StringGrid grid;
    PricingReadBack::read(f.filled, grid);
    PricingReadBack::normalise(grid);
    PricingReadBack::compare(grid, f.sheet);
    const double ourRead = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const auto [theirWrite, theirRead] = yardstick();
    // Below 1 means ours is faster: 200 ms against 800 ms gives 0.25.
    std::printf("write %d lines: ours %.1f ms, openpyxl %.1f ms, ratio %.2f (target <= 500 ms)\n",
                Lines, ourWrite, theirWrite, theirWrite > 0 ? ourWrite / theirWrite : 0.0);
    std::printf("read back %d lines: ours %.1f ms, openpyxl %.1f ms, ratio %.2f (target <= 500 "
                "ms)\n",
                Lines, ourRead, theirRead, theirRead > 0 ? ourRead / theirRead : 0.0);
    benchmark::Shutdown();
    return 0;
}
