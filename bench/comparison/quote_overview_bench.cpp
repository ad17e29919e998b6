// What opening the quote overview of a large project costs, as the window
// shows it: the window made, filled with its grid's view attached, the
// judgements, archive marks and record keepers read from the address book,
// and its grid drawn once. Projects of 400 and of 1,600 work packages, ten
// subcontractors each, every work package with a stored comparison, over 300
// subcontractors of the address book with the company's judgements and
// archived quotes. Beside it, the server's own command-line client reading
// the same address-book rows. All run in turns, five repetitions, so that a
// busy machine weighs on each alike; every repetition prints its ratios: the
// 1,600 packages against the 400 (linear is 4) and the 400 against the
// client. The number of statements is fixed, whatever the number of rows.
//
// Under a real display (DISPLAY set, e.g. Xvfb with a window manager) the
// window is drawn there; without one on Qt's offscreen platform.
//
// Needs a database server (VORPLANDO_DB_HOST and the other VORPLANDO_DB_*
// settings, as tools/run or tools/test give them); the tables are made in a
// database of its own, next to the configured one, and dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"

#include "comparison/overview/QuoteOverview.h"
#include "comparison/overview/u_mirror_totaal.h"
#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectInfoStore.h"
#include "widgets/MainWindowServices.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using platform::Database;

namespace {

constexpr int Sizes[] = {400, 1600}; // work packages
constexpr int PerPackage = 10;
constexpr int Subcontractors = 300;
const QString Own = QStringLiteral("DEMO000001");

QString subId(int n) {
    return QStringLiteral("S%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString code(int wp) {
    return QStringLiteral("%1.%2.00").arg(10 + wp / 100).arg(wp % 100, 2, 10, QLatin1Char('0'));
}

// What the window asks of the main window: the scratch database, the
// session of the company, and the project being looked at.
class BenchServices : public widgets::MainWindowServices {
public:
    BenchServices(Database& db, core::Session& session)
        : db_(db), session_(session), configuration_(folder_.path(), QProcessEnvironment()) {}

    project::OpenProject* shown = nullptr;
    QStringList messages; // none is expected

    core::Session& session() override { return session_; }
    Database& database() override { return db_; }
    const core::Configuration& configuration() const override { return configuration_; }
    project::OpenProject& project() override { return *shown; }
    project::ProjectInfo projectInfo() override { return {}; }
    bool projectOpen() const override { return true; }
    bool Opslaan1Click() override { return true; }
    void naamwijzigingen_aanpassen(int) override {}
    void info(const QString& text) override { messages << text; }
    void informatie(const QString& text) override { messages << text; }
    QString info_vraag(const QString& text) override {
        messages << text;
        return {};
    }
    QString informatie_vraag(const QString& text) override {
        messages << text;
        return {};
    }
    QString informatie_vraag(const QString& text, platform::BoxButton) override {
        messages << text;
        return {};
    }
    void bevriezen() override {}
    void ontdooien() override {}
    void refreshGrids() override {}
    // A small picture of its own per index, as the program's image list.
    QIcon image(int index) const override {
        QPixmap pixmap(16, 16);
        pixmap.fill(QColor::fromHsv((index * 37) % 360, 200, 200));
        return QIcon(pixmap);
    }
    void ProcessMenu(QWidget*) const override {}
    QCursor savedCursor() const override { return QCursor(Qt::ArrowCursor); }
    void showHelp(int) override {}
    QWidget* dialogParent() override { return nullptr; }
    QStringList templatesWithAttachments() const override { return {}; }
    QStringList templatesWithoutAttachments() const override { return {}; }
    void lees_onderleggers_in() override {}
    bool demoMode() const override { return false; }

private:
    Database& db_;
    core::Session& session_;
    QTemporaryDir folder_;
    core::Configuration configuration_;
};

struct Setup {
    benchsupport::ScratchDatabase scratch{
        benchsupport::configuredDatabase(),
        {"oa_data", "murvelin_onderaannemers", "murvelin_contractor_subcontractor",
         "murvelin_subcontractor_ratings_by_contractors", "murvelin_onderaannemermemos"}};
    Database& db = scratch.db();
    core::Session session;
    std::map<int, std::unique_ptr<project::OpenProject>> projects; // by work packages
    std::unique_ptr<BenchServices> services;
    QStringList statements; // what the overview reads, for the client

    Setup() {
        session.open_project_keyno = QStringLiteral("1");
        session.login_contractor_id = Own;
        fillDatabase();
        for (const int size : Sizes)
            projects[size] = fillProject(size);
        services = std::make_unique<BenchServices>(db, session);
    }

    void fillDatabase() {
        QStringList records, trusted, ratings, memos, archive;
        for (int s = 0; s < Subcontractors; ++s) {
            const QString id = subId(s);
            records << QStringLiteral("('%1','onderaannemer %2','%3',NULL)")
                           .arg(id)
                           .arg(s)
                           .arg(s % 3 == 0 ? Own : QStringLiteral("pending"));
            if (s % 2 == 0)
                trusted << QStringLiteral("('%1','DEMO000001')").arg(id);
            ratings << QStringLiteral("('DEMO000001','%1',%2,'2024-01-01')").arg(id).arg(s % 11);
            if (s % 4 == 0)
                memos << QStringLiteral("('DEMO000001','%1','memo over %1')").arg(id);
            for (int q = 0; q < 5; ++q)
                archive << QStringLiteral("('DEMO000001','%1','%2','%3','2024-03-01')")
                               .arg(id)
                               .arg(q + 1)
                               .arg(q % 4 + 1);
        }
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_onderaannemers` (`subcontractor_id`,"
                           "`onderaannemer`,`status`,`registration_expires`) values "),
            records);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_contractor_subcontractor` values "), trusted);
        scratch.insertRows(
            QStringLiteral("insert into `murvelin_subcontractor_ratings_by_contractors` values "),
            ratings);
        scratch.insertRows(QStringLiteral("insert into `murvelin_onderaannemermemos` values "),
                           memos);
        scratch.insertRows(
            QStringLiteral("insert into `oa_data` (`aan_id`,`oa_id`,`project_id`,`volgno`,"
                           "`datum`) values "),
            archive);

        QStringList ids;
        for (int s = 0; s < Subcontractors; ++s)
            ids << QStringLiteral("'%1'").arg(subId(s));
        const QString in = QStringLiteral(" in (") + ids.join(u',') + u')';
        statements = {
            QStringLiteral("select subcontractor_id from murvelin_contractor_subcontractor where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
                in + u';',
            QStringLiteral("select subcontractor_id,rating_int,rating_date from "
                           "murvelin_subcontractor_ratings_by_contractors where "
                           "contractor_id='DEMO000001' and subcontractor_id") +
                in + u';',
            QStringLiteral("select oa_keyveld,memo from murvelin_onderaannemermemos where "
                           "aan_keyveld='DEMO000001' and oa_keyveld") +
                in + u';',
            QStringLiteral("select oa_id,volgno,datum from oa_data where aan_id='DEMO000001' and "
                           "oa_id") +
                in + u';',
            QStringLiteral("select subcontractor_id,status,registration_expires from "
                           "murvelin_onderaannemers where subcontractor_id") +
                in + u';',
        };
    }

    // A project of `workPackages` work packages, each with ten subcontractors
    // asked by mail and a stored comparison ranking six, setting two aside
    // and two without a total.
    std::unique_ptr<project::OpenProject> fillProject(int workPackages) {
        namespace pg = project::layout;
        auto project = std::make_unique<project::OpenProject>(session, QSize(1920, 1080));
        auto& grids = project->tabgrids;
        grids.grid_aanmaken(QStringLiteral("bestek"));
        platform::StringGrid& g = grids.first();
        const int rows = pg::FirstDataRow + workPackages * (PerPackage + 1) + 1;
        g.setRowCount(rows);
        platform::StringGrid& m = project->mirror;
        m.setColCount(11);
        m.setRowCount(workPackages);
        int r = pg::FirstDataRow;
        for (int wp = 0; wp < workPackages; ++wp) {
            const QString c = code(wp);
            g.setCell(pg::ColWpCode, r, c);
            g.setCell(pg::ColName, r, QStringLiteral("werkpakket %1").arg(wp));
            ++r;
            QString ranking, blocked, withoutTotal;
            for (int k = 0; k < PerPackage; ++k, ++r) {
                const int s = (wp * 7 + k * 31) % Subcontractors;
                const QString key = QStringLiteral("e") + subId(s);
                const QString name = QStringLiteral("onderaannemer %1 - Plaats").arg(s);
                g.setCell(pg::ColCode, r, key);
                g.setCell(pg::ColName, r, QStringLiteral("      ") + name);
                g.setCell(pg::ColWpCode, r, QStringLiteral("01-03-2024"));
                g.setCell(pg::ColQuote, r, QStringLiteral("wel"));
                g.setCell(pg::ColAddressKey, r, c + key);
                if (k % 5 == 0)
                    g.setCell(pg::ColMemo, r, QStringLiteral("memo %1").arg(k));
                if (k < 6)
                    ranking += QStringLiteral("%1^%2^%3^%4^%5^%6^80^20^0^~")
                                   .arg(k + 1)
                                   .arg(name)
                                   .arg(100000 + k * 1000)
                                   .arg(k * 1000)
                                   .arg(k)
                                   .arg(key);
                else if (k < 8)
                    blocked += name + QStringLiteral("^50000^") + key + QStringLiteral("^~");
                else
                    withoutTotal += key + u'^' + name + QStringLiteral("^~");
            }
            m.setCell(0, wp, c);
            m.setCell(5, wp, ranking);
            m.setCell(6, wp, blocked);
            m.setCell(7, wp, QStringLiteral("begroting^120000"));
            m.setCell(8, wp, withoutTotal);
            m.setCell(9, wp, QStringLiteral("e") + subId((wp * 7) % Subcontractors));
        }
        return project;
    }

    QByteArray runClient(const QString& statement) const {
        return benchsupport::runMariadbClient(scratch.settings(), statement);
    }
};

Setup* setup = nullptr;
// The processor time of this thread per opening, by work packages, one
// figure per repetition: what a machine shared with others still shows
// of our own work when the clock on the wall mostly shows the waiting.
std::map<int, std::vector<double>> cpuSeconds;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Waits until the widget has been drawn once; false after ten seconds.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~FirstPaint() override { widget_->removeEventFilter(this); }
    bool wait() {
        const QDeadlineTimer deadline(10000);
        while (!painted_ && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The paint event is over once the events that brought it are.
        QApplication::processEvents();
        return painted_;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

// From the menu command to the overview drawn: the window made and shown,
// filled as it shows, its grid drawn once.
double openOverview(benchmark::State& state, int workPackages) {
    setup->services->shown = setup->projects.at(workPackages).get();
    double total = 0;
    double cpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuSeconds();
        auto window = std::make_unique<comparison::Tf_mirror_totaal>(*setup->services);
        bool drawn = false;
        {
            FirstPaint painted(window->gridView->viewport());
            window->show();
            drawn = painted.wait();
        }
        total += benchsupport::secondsSince(timer);
        cpu += threadCpuSeconds() - cpuStart;
        // Caption, estimate line and ten quotes per work package.
        const int expected = comparison::overview::kFirstRow + workPackages * (PerPackage + 2);
        if (!drawn)
            state.SkipWithError("the overview was not drawn");
        else if (window->overview.grid.rowCount() != expected ||
                 window->gridView->model()->rowCount() != expected)
            state.SkipWithError("the overview does not show every row");
        else if (window->overview.statementsRun() != 5 || !setup->services->messages.isEmpty())
            state.SkipWithError("the address book was not read");
        state.counters["rows"] = window->overview.grid.rowCount();
        window->hide();
        window.reset();
        QApplication::processEvents();
    }
    cpuSeconds[workPackages].push_back(cpu / static_cast<double>(state.iterations()));
    return total;
}

double clientRead(benchmark::State& state) {
    const QString all = setup->statements.join(u'\n');
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray output = setup->runClient(all);
        total += benchsupport::secondsSince(timer);
        if (output.count('\n') < Subcontractors * 5)
            state.SkipWithError("the client read too few rows");
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    // Drawn on the display there is, else off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "quote_overview_bench", [] {
        std::printf("quote_overview_bench: drawn on Qt's %s platform\n",
                    qPrintable(QGuiApplication::platformName()));
        Setup s;
        setup = &s;
        std::vector<benchsupport::TimedWork> work;
        for (const int size : Sizes)
            work.push_back({"overview " + std::to_string(size), 5, [size](benchmark::State& state) {
                                return openOverview(state, size);
                            }});
        work.push_back({"client", 5, clientRead});
        benchsupport::runInTurns(5, work,
                                 {{"overview 1600", "overview 400"}, {"overview 400", "client"}});
        const std::vector<double>& small = cpuSeconds[Sizes[0]];
        const std::vector<double>& large = cpuSeconds[Sizes[1]];
        for (size_t n = 0; n < std::min(small.size(), large.size()); ++n)
            std::printf("repetition %zu: processor time of opening, 1600 packages %7.1f ms, 400 "
                        "packages %7.1f ms: ratio %.2f\n",
                        n + 1, large[n] * 1e3, small[n] * 1e3, large[n] / small[n]);
        std::printf("targets: the 1600 packages opened in at most 4 times the 400 and in at most "
                    "400 ms\n");
        setup = nullptr;
    });
}
