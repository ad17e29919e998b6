// What placing work packages on the portal at once costs: 50 work packages
// over three document tabs, each filled from its template (with or without
// the attachment list) and placed; then placed again, which changes every
// row. Printed: both runs (target 10 s or less each), the rows on the
// portal, and beside them the mariadb command-line client sending the same
// 50 inserts and 50 updates; the two run in turns, the ratio printed for every
// repetition.
//
// Needs the MariaDB server that tools/test starts (VORPLANDO_DB_*). The rows
// are made in a database of its own, dropped at the end.
#include "DatabaseBench.h"
#include "MariadbClient.h"
#include "ScratchDatabase.h"
#include "core/Configuration.h"
#include "platform/Database.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectInfoStore.h"
#include "requests/PortalPlacing.h"
#include "requests/PortalProjectDescription.h"
#include "requests/RequestTemplates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

using namespace project::layout;
using platform::Database;
using requests::PortalPlacing;

namespace {

constexpr int WorkPackages = 50;
constexpr int Tabs = 3;
// Each tab gets six attachments, but a work package that is marked takes every other one: 3 per
// tab, so 9 over the three tabs.
constexpr int Attachments = 6;
constexpr int Repetitions = 5;

// Goes through a QTextDocument, so every line break in `plain` becomes a paragraph of its own in
// the RTF. The document works with fonts, so call this only once the QGuiApplication exists.
QString templateRtf(const QString& plain) {
    QTextDocument document;
    document.setPlainText(plain);
    return platform::writeRtf(document);
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. A value that the caller has set is kept; only an unset or empty one becomes
    // offscreen, so the bench also runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return benchsupport::runDatabaseBenchmarks(argc, argv, "portal_placing_bench", [] {
        QTemporaryDir home;
        const core::Configuration config(home.path());
        benchsupport::ScratchDatabase scratch(config.database(),
                                              {"plivtor_projects", "plivtor_projectactivities"});
        // A reference into `scratch`: the queries and lambdas below use it, so `scratch` has to
        // outlive them all. It does, because everything runs before this lambda returns.
        Database& db = scratch.db();
        platform::Query project(db);
        project << QStringLiteral("insert into plivtor_projects (contractor_keyno, project_name) "
                                  "values ('5', 'Portaal')");
        project.execute();
        const QString key = QString::number(project.lastInsertId());

        // The templates, as the template editor stores them.
        const requests::RequestTemplates templates(QDir(home.path()).filePath("onderleggers"));
        // The folder lies inside the temporary home and is removed together with it.
        QDir().mkpath(templates.folder());
        templates.write(QStringLiteral("met"),
                        templateRtf(QStringLiteral(
                            "Geachte heer, mevrouw,\n\nVoor het project [project_naam] te "
                            "[project_plaats] vragen wij u een prijs voor [aktiviteit] "
                            "([stabukode]) uiterlijk [datum_offerte].\n\nBijlagen:\n[bijlagen]\n"
                            "Met vriendelijke groet,\n[calculator]\n[telefoon]")));
        // Has no [bijlagen] placeholder: this is the text for work packages in which nothing is
        // marked.
        templates.write(QStringLiteral("zonder"),
                        templateRtf(QStringLiteral("Prijs voor [aktiviteit] ([stabukode]) graag "
                                                   "uiterlijk [datum_offerte].\n[calculator]")));

        // 50 work packages; two of three have attachments marked in every tab.
        project::ProjectGrids grids(QSize(1920, 1080));
        for (int t = 0; t < Tabs; ++t) {
            platform::StringGrid& grid = grids.grid_aanmaken(QStringLiteral("tab %1").arg(t + 1));
            for (int a = 0; a < Attachments; ++a) {
                const int col = FirstAttachmentCol + a;
                grid.setCell(col, RowDescription, QStringLiteral("tekening %1-%2").arg(t).arg(a));
                grid.setCell(col, RowDrawing, QStringLiteral("T%1").arg(a));
                grid.setCell(col, RowFileName, QStringLiteral("tekening_%1.pdf").arg(a));
                grid.setCell(col, RowRevision, a % 2 ? QStringLiteral("B") : QString());
                // Ids stay distinct across the tabs: 0 to 5 in the first, 100 to 105 in the
                // second, 200 to 205 in the third.
                grid.setCell(col, RowUploadId, QString::number(100 * t + a));
            }
        }
        std::vector<PortalPlacing::Activity> rows;
        // Codes run from 10.10.00 to 59.10.00, one for each work package, on consecutive rows from
        // FirstDataRow.
        for (int w = 0; w < WorkPackages; ++w) {
            const int row = FirstDataRow + w;
            grids.setCell(ColWpCode, row, QStringLiteral("%1.10.00").arg(10 + w));
            grids.setCell(ColName, row, QStringLiteral("werk %1").arg(w));
            grids.voeg_gridrow_toe();
            // Of w = 0 to 49, the 17 multiples of three (0, 3, ... 48) stay unmarked and the other
            // 33 are marked. The inner loop marks a = 0, 2 and 4, which are the attachments whose
            // revision was left empty above. Both templates are therefore used in every run.
            if (w % 3 != 0)
                for (int t = 0; t < Tabs; ++t)
                    for (int a = 0; a < Attachments; a += 2)
                        grids.grid(t).setCell(FirstAttachmentCol + a, row, Marked);
        }
        // Read only after all rows and marks are in the grids. The same list then drives every
        // placing and the client's script, so both sides handle the same work packages.
        rows = PortalPlacing::activities(grids);
        project::ProjectInfo info;
        info.project_name = QStringLiteral("School & Sporthal");
        info.city = QStringLiteral("Delft");
        info.contact_name = QStringLiteral("Jan Calc");
        info.contact_telephone = QStringLiteral("015-1234567");
        info.contact_email = QStringLiteral("jan@bouw.nl");
        info.quotation_date = QDate(2023, 5, 8);
        PortalPlacing::Batch batch;
        batch.projectKey = key;
        batch.companyKey = QStringLiteral("5");
        // The batch holds a pointer, so `info` must stay alive and in place for as long as the
        // batch is used, the timed runs at the end included.
        batch.info = &info;
        batch.templateWith = QStringLiteral("met.txt");
        batch.templateWithout = QStringLiteral("zonder.txt");

        // Once, for what the runs do besides their time: nothing refused, every
        // work package on the portal once.
        {
            QElapsedTimer clock;
            clock.start();
            const auto firstRefused = PortalPlacing::placeAll(db, grids, templates, batch, rows);
            const double first = benchsupport::secondsSince(clock);
            clock.restart();
            // Nothing is cleared between the two calls: this one has to find the rows of the first
            // in order to be a run of updates.
            const auto secondRefused = PortalPlacing::placeAll(db, grids, templates, batch, rows);
            const double second = benchsupport::secondsSince(clock);
            const int placed = int(PortalPlacing::placedIds(db, key, batch.companyKey).size());
            std::printf("Batch placing: %d work packages over %d tabs\n", WorkPackages, Tabs);
            std::printf("  first run (inserts)     %.3f s   (target <= 10 s), %zu refused\n", first,
                        firstRefused.size());
            std::printf("  second run (updates)    %.3f s   (target <= 10 s), %zu refused\n",
                        second, secondRefused.size());
            std::printf("  rows on the portal      %d\n", placed);
            // Checked after printing, so a failure still leaves its figures on the screen, and
            // before the timed runs, so that no ratio is reported for a placing that does not
            // work.
            if (placed != WorkPackages || !firstRefused.empty() || !secondRefused.empty())
                throw std::runtime_error("not every work package was placed");
        }

        // The client: the same rows inserted, then changed, one statement each.
        QString script;
        // The client writes under the next project number (key 1 gives 2). Both sides thus share
        // one table, while clearing or updating by project key touches only the rows of one of
        // them.
        const QString clientKey = QString::number(key.toLongLong() + 1);
        for (const PortalPlacing::Activity& a : rows) {
            // Filling in the template and encoding the text happen here, once, before any clock
            // starts. The client's time therefore holds only the run of the finished script,
            // whereas placeAll gets the templates and the grids anew on each call.
            const PortalPlacing::Request r = PortalPlacing::request(
                grids, a.row,
                PortalPlacing::templateText(grids, a.row, templates,
                                            a.marked ? batch.templateWith : batch.templateWithout,
                                            info, batch.today),
                info.quotation_date, info.contact_name, info.contact_telephone, info.contact_email);
            // The first arg() call fills %1 to %9 in one go; %10 and %11 are then the lowest
            // markers left, and the second call fills those.
            script += QStringLiteral("insert into plivtor_projectactivities (project_keyno, "
                                     "akt_id, kode, description, quotation_text, quotation_date, "
                                     "documents, bijlagen, contact_name, contact_phone, "
                                     "contact_email) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, "
                                     "%10, %11);\n")
                          .arg(Database::quote(clientKey), Database::quote(a.aktId),
                               Database::quote(r.kode), Database::quote(r.description),
                               Database::quote(requests::PortalProjectDescription::encode(r.rtf)),
                               Database::quote(PortalPlacing::dateText(r.quotationDate)),
                               Database::quote(r.documents), Database::quote(r.bijlagen),
                               Database::quote(r.contactName))
                          .arg(Database::quote(r.contactPhone), Database::quote(r.contactEmail));
        }
        // Appended after all the inserts, so each update finds its row. 'Piet' differs from the
        // inserted 'Jan Calc', which makes every update a real change; the script ends up with 50
        // inserts followed by 50 updates.
        for (const PortalPlacing::Activity& a : rows)
            script += QStringLiteral("update plivtor_projectactivities set contact_name='Piet' "
                                     "where project_keyno=%1 and akt_id=%2;\n")
                          .arg(Database::quote(clientKey), Database::quote(a.aktId));

        // Every timed run starts from a project with nothing on the portal: the
        // first placing inserts, the second changes every row.
        const auto clearPortal = [&db](const QString& projectKey) {
            db.execute(QStringLiteral("delete from plivtor_projectactivities where "
                                      "project_keyno=") +
                       Database::quote(projectKey));
        };
        // Returns the seconds summed over all iterations, where one iteration is an insert run
        // plus an update run. The lambda captures by reference, which holds because runInTurns is
        // called while these locals still exist.
        const auto place = [&](benchmark::State& state) {
            double total = 0;
            for (auto _ : state) {
                // Stands before the clock starts, so the delete is not part of the measured time.
                // Without it, the first placing of each later iteration would find the rows of the
                // previous one and update instead of insert.
                clearPortal(key);
                QElapsedTimer clock;
                clock.start();
                const auto firstRefused =
                    PortalPlacing::placeAll(db, grids, templates, batch, rows);
                const auto secondRefused =
                    PortalPlacing::placeAll(db, grids, templates, batch, rows);
                total += benchsupport::secondsSince(clock);
                // Looked at after the time has been taken; a refusal marks the measurement as
                // failed instead of ending the whole program, as the check above does.
                if (!firstRefused.empty() || !secondRefused.empty())
                    state.SkipWithError("a work package was refused");
            }
            return total;
        };
        const auto client = [&](benchmark::State& state) {
            double total = 0;
            for (auto _ : state) {
                // Needed for the same reason as in `place`: the script begins with inserts, and
                // they should meet a project without rows each time.
                clearPortal(clientKey);
                QElapsedTimer clock;
                clock.start();
                // The clock spans the whole call, so starting the client and connecting count as
                // well as the statements.
                benchsupport::runMariadbClient(scratch.settings(), script);
                total += benchsupport::secondsSince(clock);
            }
            return total;
        };
        // The last argument names the pair to compare, with the same strings that label the two
        // measurements.
        benchsupport::runInTurns(Repetitions,
                                 {{"place twice", 3, place}, {"mariadb client", 3, client}},
                                 {{"place twice", "mariadb client"}});
    });
}
