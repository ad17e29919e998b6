// "E-mail(s) verzenden" for 200 selected e-mail rows with attachments, against
// the local SMTP server, database and portal stand-in of the tests: the total
// time, the median preparation of one row (template, placeholders, list,
// registration, HTML) and the longest time the event loop went unserved,
// beside the same 200 mails sent by Python's smtplib as the yardstick. Ours
// sends up to three mails at once, each over a connection of its own; so does
// the yardstick, from three threads.
//
// Needs the environment of tools/test's servers (VORPLANDO_TEST_SMTP_*,
// VORPLANDO_MAIL_CAFILE, VORPLANDO_DB_*, VORPLANDO_PORTAL_URL); without it the
// tool says so and ends without failing.
#include "core/MailSender.h"
#include "platform/Database.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/RequestSender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace project::layout;

namespace {

constexpr int Rows = 200;

// An unset variable comes back as an empty string, which is what the check at the start of main
// relies on.
QString env(const char* name) {
    return qEnvironmentVariable(name);
}

// Python's smtplib sending the same number of mails of the same size, each
// over a connection of its own, as many at once as ours sends.
double yardstickSeconds(const QString& html) {
    // %1 becomes the number of mails and %2 the number of threads. Python's own "%d" and "% i"
    // survive because arg() replaces only a percent sign followed by a number; keep that in mind
    // when adding formats to the script. Its clock starts after the imports and the reading of
    // stdin, so the start of the interpreter is not counted. The list() around pool.map makes an
    // exception in any send surface, which ends the script with a non-zero exit code.
    const QString script = QStringLiteral(R"(
import os, smtplib, sys, time
from concurrent.futures import ThreadPoolExecutor
from email.message import EmailMessage
html = sys.stdin.read()
def send(i):
    m = EmailMessage()
    m["From"] = os.environ["VORPLANDO_TEST_SMTP_USER"]
    m["To"] = "yardstick-%d@vorplando.test" % i
    m["Subject"] = "prijsaanvraag voor het project: \"Bench\""
    m.set_content(html, subtype="html")
    with smtplib.SMTP(os.environ["VORPLANDO_TEST_SMTP_HOST"],
                      int(os.environ["VORPLANDO_TEST_SMTP_PLAIN_PORT"])) as s:
        s.send_message(m)
start = time.monotonic()
with ThreadPoolExecutor(max_workers=%2) as pool:
    list(pool.map(send, range(%1)))
print(time.monotonic() - start)
)")
                               .arg(Rows)
                               .arg(core::TMailSender::ParallelMails);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    python.write(html.toUtf8());
    // The script reads stdin to its end before it sends anything; without closing the channel it
    // would wait until the timeout below.
    python.closeWriteChannel();
    // Ten minutes at most. A Python that cannot be started ends up here too, and the -1 tells main
    // to leave out the comparison.
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "yardstick failed: %s\n", python.readAllStandardError().constData());
        return -1;
    }
    // Output that is not a number gives 0, which main treats like a failure.
    return python.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Only these three decide whether the bench runs. The other variables are read as they are,
    // and an unset port becomes 0 through toInt().
    if (env("VORPLANDO_TEST_SMTP_HOST").isEmpty() || env("VORPLANDO_DB_NAME").isEmpty() ||
        env("VORPLANDO_PORTAL_URL").isEmpty()) {
        std::puts("send_requests_bench: skipped, the test servers' environment is not set (run "
                  "it under tools/test's servers)");
        return 0;
    }
    platform::DatabaseSettings dbSettings;
    dbSettings.host = env("VORPLANDO_DB_HOST");
    dbSettings.port = env("VORPLANDO_DB_PORT").toInt();
    dbSettings.user = env("VORPLANDO_DB_USER");
    dbSettings.password = env("VORPLANDO_DB_PASSWORD");
    dbSettings.name = env("VORPLANDO_DB_NAME");
    platform::Database db(dbSettings);

    QTemporaryDir dir;
    const requests::RequestTemplates templates(dir.filePath(QStringLiteral("onderleggers")));
    {
        QTextDocument document;
        // Three copies of the letter in one template, so each placeholder has to be filled in
        // three times per mail.
        document.setPlainText(
            QStringLiteral("Geachte heer/mevrouw,\n\nVoor het project [project_naam] te "
                           "[project_plaats] vragen wij u een prijs voor [aktiviteit] "
                           "([stabukode]).\n\nBijlagen:\n[bijlagen]\n\nOffertes graag voor "
                           "[datum_offerte].\n\nMet vriendelijke groet,\n[calculator]\n")
                .repeated(3));
        templates.write(QStringLiteral("Offerte"), platform::writeRtf(document));
    }

    project::ProjectGrids grids(QSize(1920, 1080));
    for (const char* tab : {"bestek", "tekeningen"}) {
        platform::StringGrid& g = grids.grid_aanmaken(QString::fromLatin1(tab));
        // Ten drawings in each of the two tabs, columns 19 to 28, with the upload ids 1019 to 1028
        // in both.
        for (int col = 19; col < 29; ++col) {
            g.setCell(col, RowDescription, QStringLiteral("tekening %1 %2").arg(tab).arg(col));
            g.setCell(col, RowDrawing, QStringLiteral("T-%1").arg(col));
            g.setCell(col, RowRevision, QStringLiteral("B"));
            g.setCell(col, RowUploadId, QString::number(1000 + col));
        }
    }
    // Builds ",1-10,2-10,1-11,2-11, ... ,1-19,2-19,": twenty entries, ten for each tab, with a
    // comma on both sides of every one. arg() replaces both %1 markers with the same number.
    QString list = QStringLiteral(",");
    for (int n = 10; n < 20; ++n)
        list += QStringLiteral("1-%1,2-%1,").arg(n);
    const QString code = QStringLiteral("21.11.00");
    const int wp = project::ProjectGridRules::firstFreeRow(grids.first());
    grids.setCell(ColWpCode, wp, code);
    grids.setCell(ColName, wp, QStringLiteral("metselwerk"));
    grids.voeg_gridrow_toe();
    // All 200 subcontractors hang under the one work package, each with a single e-mail row. Their
    // codes and addresses are distinct: the first has code e1, address key 21.11.00e1, mail
    // address bench-1 and e-mail row aboe1. The row numbers returned by the two insertions are
    // used at once, so the loop does not depend on where later insertions leave those rows.
    for (int i = 0; i < Rows; ++i) {
        const QString sub = QStringLiteral("e%1").arg(i + 1);
        const int s = grids.insertSubcontractorRow(
            wp,
            {{ColCode, sub},
             {ColName, QStringLiteral("      Bouwer %1").arg(i + 1)},
             {ColAddressee, QStringLiteral("Bouwer %1#0123#bench-%1@vorplando.test#").arg(i + 1)},
             {ColAddressKey, code + sub}});
        const int m =
            grids.insertEmailRow(s, {{ColCode, QStringLiteral("abo") + sub},
                                     {ColAttachments, list},
                                     {ColName, QString(15, u' ') + QStringLiteral("offerte.txt")}});
        // The selection is set in every tab at the same row number, not just in the first.
        grids.forEachGrid([m](platform::StringGrid& g) { g.setCell(ColSelect, m, Selected); });
    }

    requests::SendSettings settings;
    settings.account.SMTPServer = env("VORPLANDO_TEST_SMTP_HOST");
    settings.account.SMTPServerPort = env("VORPLANDO_TEST_SMTP_PLAIN_PORT").toInt();
    settings.account.UserName = env("VORPLANDO_TEST_SMTP_USER");
    settings.account.Password = env("VORPLANDO_TEST_SMTP_PASSWORD");
    settings.account.AuthType = 0; // plain SMTP: a password would never go over it
    settings.account.FromName = QStringLiteral("Bouwbedrijf");
    settings.account.CAFile = env("VORPLANDO_MAIL_CAFILE");
    settings.linkBase = env("VORPLANDO_PORTAL_URL");
    // Always nine digits, from 100000000 to 999999999, which still fits an int. A fresh key per
    // run makes it very unlikely that a run meets rows which an earlier one left in the same
    // database.
    settings.projectKey =
        QString::number(100000000 + QRandomGenerator::system()->bounded(900000000));
    settings.companyKey = QStringLiteral("77");
    settings.info.project_name = QStringLiteral("Bench");
    settings.info.city = QStringLiteral("Utrecht");
    settings.info.contact_name = QStringLiteral("Jan");
    requests::RequestSender sender(grids, db, templates, settings);

    // The window's timer: the longest gap between two of its ticks is how
    // long the user would have seen a frozen window.
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    QTimer tick;
    tick.setInterval(5);
    // restart() returns the time since the previous tick and begins the next measurement in one
    // step. The timer's own 5 ms are included, so even a loop that is never held up shows a gap of
    // about that length.
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGapMs = std::max(longestGapMs, sinceTick.restart()); });
    // Stands in for the person at the window: messages are printed, every question is answered
    // with no, and saving reports success without storing anything.
    requests::RequestSender::Ui ui;
    ui.inform = [](const QString& text) {
        std::printf("message: %s\n", qPrintable(text));
    };
    ui.ask = [](const QString&) {
        return false;
    };
    ui.save = [] {
        return true;
    };
    // Both must run before the command starts: ticks arrive only while it serves events, so a
    // stretch without them shows as a long gap at the next tick. sinceTick needs its start()
    // because restart() on a timer that was never started is undefined.
    tick.start();
    sinceTick.start();
    QElapsedTimer total;
    total.start();
    sender.Emailsverzenden1Click(ui);
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    tick.stop();
    // Comes after the time was taken, so shutting down the mail side is not counted.
    core::TMailSender::StopAllAndWait();

    std::vector<qint64> prep = sender.report().preparationNs;
    // Works on a copy, so sorting leaves the report as it was. With 200 entries the median taken
    // is index 100, the upper of the two middle values; no entries give 0.
    std::sort(prep.begin(), prep.end());
    const double medianMs = prep.empty() ? 0 : double(prep[prep.size() / 2]) / 1e6;

    const QString html =
        QStringLiteral("<html><body>") +
        QStringLiteral("<p>Geachte heer, wij vragen u een offerte.</p>\n").repeated(60) +
        QStringLiteral("</body></html>");
    // Runs only after our own mails are done, so the two do not compete for the SMTP server.
    const double yardstick = yardstickSeconds(html);

    std::printf("send_requests_bench: %d rows, %d sent\n", Rows, sender.report().sent);
    std::printf("  total                 %8.2f s   (target <= 60 s)\n", seconds);
    std::printf("  preparation, median   %8.2f ms  (target <= 20 ms)\n", medianMs);
    std::printf("  longest stall         %8lld ms  (target <= 50 ms)\n",
                static_cast<long long>(longestGapMs));
    // Skips both -1 and 0, which also keeps the division valid. A ratio above 1 means that ours
    // took longer than Python.
    if (yardstick > 0)
        std::printf("  python smtplib, same number of mails, %d connections at once as ours: "
                    "%.2f s; ratio ours/python %.2f\n",
                    core::TMailSender::ParallelMails, yardstick, seconds / yardstick);
    // Only the number of mails sent decides the exit code; a missed time target shows in the
    // printed figures but does not fail the run.
    return sender.report().sent == Rows ? 0 : 1;
}
