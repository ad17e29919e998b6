// Twenty rejection letters sent as one run against the local SMTP server of
// the tests, with a timer of 5 ms on the event loop: the longest gap between
// its ticks is how long the window could not paint or answer (target: never
// above 50 ms). Beside it, as the outside yardstick, Python's smtplib sending
// the same twenty mails one after the other, and the ratio of the run's whole
// time to it.
//
// Needs the server's environment (VORPLANDO_TEST_SMTP_*, VORPLANDO_MAIL_CAFILE);
// without it the benchmark says so and ends without failing. To run it:
//
//   /usr/bin/python3 tools/services/smtp_server.py --dir /tmp/smtp-bench &
//   set -a; . /tmp/smtp-bench/env; set +a     # once the server has written it
//   build/rejection_mail_bench
#include "core/MailSender.h"
#include "platform/StringGrid.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "tender/result/RejectionLetters.h"
#include "tender/result/SubcontractorList.h"
#include "tender/result/TenderResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int Letters = 20;
namespace grid = project::layout;

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (env("VORPLANDO_TEST_SMTP_HOST").isEmpty()) {
        std::printf("rejection_mail_bench: no test SMTP server in the environment; skipped\n");
        return 0;
    }
    project::ProjectGrids grids(QSize(1920, 1080));
    grids.grid_aanmaken(QStringLiteral("bestek"));
    const int wp = project::ProjectGridRules::firstFreeRow(grids.first());
    grids.setCell(grid::ColWpCode, wp, QStringLiteral("21.00.00"));
    grids.setCell(grid::ColName, wp, QStringLiteral("Grondwerk"));
    grids.voeg_gridrow_toe();
    for (int i = 0; i < Letters; ++i) {
        const int row = grids.insertSubcontractorRow(
            wp, {{grid::ColCode, QStringLiteral("e%1").arg(i + 1)},
                 {grid::ColName, QStringLiteral("      Onderaannemer %1").arg(i + 1)},
                 {grid::ColAddressee, QStringLiteral("Jan#06#bench-%1@vorplando.test#").arg(i + 1)},
                 {grid::ColQuote, QStringLiteral("wel")}});
        (void)row;
    }
    platform::StringGrid list;
    tender::SubcontractorList::fill(list, grids.first());
    platform::StringGrid bids;
    tender::TenderResult::setUp(bids);

    tender::RejectionRun::Settings settings;
    settings.account.SMTPServer = env("VORPLANDO_TEST_SMTP_HOST");
    settings.account.SMTPServerPort = env("VORPLANDO_TEST_SMTP_PLAIN_PORT").toInt();
    settings.account.UserName = env("VORPLANDO_TEST_SMTP_USER");
    settings.account.Password = env("VORPLANDO_TEST_SMTP_PASSWORD");
    settings.account.AuthType = 0; // plain SMTP: a password would never go over it
    settings.account.CAFile = env("VORPLANDO_MAIL_CAFILE");
    settings.info.project_name = QStringLiteral("School");
    tender::RejectionRun run(list, bids, grids, settings);
    tender::RejectionRun::Ui ui;
    ui.info = [](const QString&) {
    };
    const QString letter =
        QStringLiteral("{\\rtf1\\ansi Beste [contactnaam], de laagste was [laagste "
                       "inschrijver].\\par }");
    auto letters = run.prepare(letter, ui);

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    const int sent = run.send(std::move(letters), ui);
    const qint64 whole = clock.elapsed();
    longest = std::max(longest, whole - last);
    core::TMailSender::StopAllAndWait();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import smtplib, sys, time\n"
                                 "from email.message import EmailMessage\n"
                                 "t = time.perf_counter()\n"
                                 "for i in range(%1):\n"
                                 "    m = EmailMessage(); m['From'] = sys.argv[3]; m['To'] = "
                                 "'py-%d@vorplando.test' % i\n"
                                 "    m['Subject'] = 'afschrijving'; m.set_content('<p>Beste "
                                 "Jan</p>', subtype='html')\n"
                                 "    s = smtplib.SMTP(sys.argv[1], int(sys.argv[2]))\n"
                                 "    s.send_message(m); s.quit()\n"
                                 "print((time.perf_counter() - t) * 1000)\n")
                      .arg(Letters),
                  settings.account.SMTPServer, QString::number(settings.account.SMTPServerPort),
                  settings.account.UserName, settings.account.Password});
    python.waitForFinished(120000);
    const double yardstick = python.readAllStandardOutput().trimmed().toDouble();
    std::printf("%d letters, %d sent: run %lld ms, longest event-loop gap %lld ms (target <= 50 "
                "ms); smtplib one by one %.0f ms, ratio %.2f\n",
                Letters, sent, static_cast<long long>(whole), static_cast<long long>(longest),
                yardstick, yardstick > 0 ? static_cast<double>(whole) / yardstick : 0.0);
    return 0;
}
