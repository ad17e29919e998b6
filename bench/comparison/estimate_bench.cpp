// What reading the contractor's estimate costs: an estimate file of 10,000
// and of 20,000 lines read into the estimate grid (the second may take at
// most 2.2 times the first, so that no lookup grows with the square of the
// lines), and "take amounts" for 2,000 sheet lines against 10,000 estimate
// lines. As the outside yardstick, python3-dbf reading every record of the
// same five tables out of the same archive.
//
// The files are made at start with python3-dbf and zipfile; runs from any
// folder: build/estimate_bench
#include "comparison/estimate/EstimateImport.h"
#include "comparison/estimate/EstimatePanel.h"
#include "comparison/sheet/ComparisonSheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

using namespace comparison;

namespace {

QString sourceRoot() {
    return QStringLiteral(VORPLANDO_SOURCE_DIR);
}

QJsonObject table(const char* name, const char* spec, QJsonArray rows) {
    return {{QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("spec"), QString::fromLatin1(spec)},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("type"), QStringLiteral("vfp")}};
}

// An estimate of `lines` lines: every tenth an element, every twentieth a
// comment, the rest cost lines sharing a resource by threes.
QString makeEstimate(const QString& dir, int lines) {
    // Appended, not braced: QJsonArray{row} is a copy of the row to clang.
    QJsonArray stu;
    stu.append(QJsonArray{QStringLiteral("HDR"), QStringLiteral("0"), QString()});
    QJsonArray ktp, mid, cmt, elt;
    QString lastElement = QStringLiteral("1");
    for (int i = 1; i <= lines; ++i) {
        const QString id = QString::number(i);
        if (i % 10 == 1) {
            const QString parent = i % 100 == 1 ? QStringLiteral("1") : lastElement;
            stu.append(QJsonArray{QStringLiteral("ELT"), id, parent});
            elt.append(QJsonArray{id, QStringLiteral("Element %1").arg(i),
                                  QStringLiteral("%1.%2").arg(i / 100).arg(i % 100)});
            if (i % 100 == 1)
                lastElement = id;
        } else if (i % 20 == 5) {
            stu.append(QJsonArray{QStringLiteral("CMT"), id, QString()});
            cmt.append(QJsonArray{id, QStringLiteral("opmerking %1").arg(i)});
        } else {
            stu.append(QJsonArray{QStringLiteral("KTP"), id, QString()});
            const QString res = QStringLiteral("M%1").arg(i / 3);
            ktp.append(QJsonArray{id, QStringLiteral("V%1").arg(i % 40), QStringLiteral("0"),
                                  1000.0 + i, 10.0 * i, 2.5 * i, 0.0, 0.0, 12.5 * i, res});
            if (i % 3 == 0 || i == 2)
                mid.append(QJsonArray{res, QStringLiteral("Omschrijving %1").arg(i),
                                      QStringLiteral("m2")});
        }
    }
    const QString path = dir + QStringLiteral("/begroting%1.xtbf").arg(lines);
    QJsonArray members;
    for (const char* m : {"stu.dbf", "ktp.dbf", "mid.dbf", "cmt.dbf", "cmt.fpt", "elt.dbf"})
        members.append(QString::fromLatin1(m));
    const QJsonObject job{
        {QStringLiteral("dir"), dir},
        {QStringLiteral("tables"),
         QJsonArray{
             table("stu", "TPE C(3); ID C(10); PRTID C(10)", stu),
             table("ktp",
                   "KTPID C(10); VZPID C(10); STT C(4); HVH N(14,3); NTOARB B; NTOMTA B; "
                   "NTOMTE B; NTOODA B; NTOTOT B; MIDID C(10)",
                   ktp),
             table("mid", "MIDID C(10); OMS C(60); ENH C(6)", mid),
             table("cmt", "ID C(10); TXT M", cmt),
             table("elt", "ID C(10); OMS C(60); BSTCDE C(12)", elt),
         }},
        {QStringLiteral("zip"),
         QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("members"), members}}}};
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {sourceRoot() + QStringLiteral("/tests/support/dbf_fixture.py")});
    python.write(QJsonDocument(job).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(600000);
    if (python.exitCode() != 0)
        std::fprintf(stderr, "%s\n", python.readAllStandardError().constData());
    return path;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
const QString& file(int lines) {
    static QString f10 = makeEstimate(folder().path(), 10000);
    static QString f20 = makeEstimate(folder().path(), 20000);
    return lines == 10000 ? f10 : f20;
}

double importMs(int lines) {
    platform::StringGrid grid;
    EstimateImport::layOut(grid);
    // Processor time of this thread: the neighbours' load on a shared
    // machine does not count.
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    const QString message = EstimateImport::read(file(lines), grid);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    const double ms =
        double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    if (!message.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return ms;
}

struct AmountsFixture {
    platform::StringGrid estimate;
    ComparisonSheet sheet;
    AmountsFixture() {
        EstimateImport::layOut(estimate);
        EstimateImport::read(file(10000), estimate);
        EstimatePanel::toggleAmountColumn(estimate, estimate::ColTotal);
        sheet.werkgrid_opbouwen(sheet::FirstLineRow + 2000);
        for (int i = 0; i < 2000; ++i) {
            const int r = sheet::FirstLineRow + i;
            const int e = 1 + (i * 5) % (estimate.rowCount() - 1);
            sheet.werkgrid.setCell(sheet::ColDescription, r,
                                   estimate.cell(estimate::ColDescription, e).isEmpty()
                                       ? QStringLiteral("los %1").arg(i)
                                       : estimate.cell(estimate::ColDescription, e));
            QString q = estimate.cell(estimate::ColQuantity, e);
            sheet.werkgrid.setCell(sheet::ColQuantity, r, q.remove(u'.'));
            sheet.werkgrid.setCell(sheet::ColUnit, r, estimate.cell(estimate::ColUnit, e));
        }
    }
};

double takeAmountsMs(AmountsFixture& f) {
    EstimatePanel panel(f.estimate, f.sheet);
    QElapsedTimer t;
    t.start();
    panel.takeAmounts(true);
    return double(t.nsecsElapsed()) / 1e6;
}

double pythonMs(int lines) {
    const QString script =
        QStringLiteral("import dbf, io, sys, time, zipfile, tempfile, os\n"
                       "t = time.perf_counter()\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "d = tempfile.mkdtemp()\n"
                       "for n in ('stu', 'ktp', 'mid', 'cmt', 'elt'):\n"
                       "    for ext in ('dbf', 'fpt'):\n"
                       "        if n + '.' + ext in z.namelist(): z.extract(n + '.' + ext, d)\n"
                       "    tb = dbf.Table(os.path.join(d, n + '.dbf')); tb.open()\n"
                       "    for rec in tb: [rec[f] for f in tb.field_names]\n"
                       "    tb.close()\n"
                       "print((time.perf_counter() - t) * 1000)\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file(lines)});
    python.waitForFinished(600000);
    return python.readAllStandardOutput().trimmed().toDouble();
}

// The middle one of several figures: a neighbour's burst of load on a
// shared machine moves a few of them, not the median.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ReadEstimate(benchmark::State& state) {
    const int lines = int(state.range(0));
    for (auto _ : state)
        state.SetIterationTime(importMs(lines) / 1000.0);
}
BENCHMARK(BM_ReadEstimate)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TakeAmounts(benchmark::State& state) {
    static AmountsFixture f;
    for (auto _ : state)
        state.SetIterationTime(takeAmountsMs(f) / 1000.0);
}
BENCHMARK(BM_TakeAmounts)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    file(10000); // made once, before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each size read once untimed first: the first reads of a process pay
    // for memory the allocator still takes from the system page by page
    // (it keeps freed memory only once it has seen blocks that large),
    // which weighs on the larger file most.
    importMs(10000);
    importMs(20000);
    // The two sizes run in pairs, one right after the other, so that each
    // ratio is taken under the same load; their median is the figure.
    constexpr int Repetitions = 15;
    std::vector<double> a, b, ratios, c;
    AmountsFixture f;
    for (int i = 0; i < Repetitions; ++i) {
        a.push_back(importMs(10000));
        b.push_back(importMs(20000));
        ratios.push_back(b.back() / a.back());
        c.push_back(takeAmountsMs(f));
        std::printf("repetition %2d: read 10,000 lines %8.1f ms, 20,000 lines %8.1f ms: ratio "
                    "%.2f\n",
                    i + 1, a.back(), b.back(), ratios.back());
    }
    const double py = pythonMs(10000);
    std::printf("read 10,000 lines:  %8.1f ms, median of %d (target <= 1000 ms)\n", median(a),
                Repetitions);
    std::printf("read 20,000 lines:  %8.1f ms, median of %d; the median ratio to the 10,000 "
                "%.2f, least %.2f, most %.2f (target <= 2.2)\n",
                median(b), Repetitions, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("take amounts 2,000 x 10,000: %8.1f ms (target <= 200 ms)\n", median(c));
    std::printf("yardstick python3-dbf reading the 10,000-line file: %8.1f ms; ours / theirs = "
                "%.3f\n",
                py, median(a) / py);
    return 0;
}
