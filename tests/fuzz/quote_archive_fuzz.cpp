// The archive overview over any stored rows: quotes with positions and
// project keys of any text, projects with any values, contacts of any kind.
// It must build, filter, collapse and choose contacts without crashing, and
// every quote row it lists must stand under the header of its own project.
//
// Input: lines of tab-separated fields; the first names the kind:
//   q oa_id project_id volgno naam   an `oa_data` row
//   p key name ... (13 columns)       a `plivtor_projects` row
//   s id status name city             a subcontractor record
//   c id name telephone email main    a contact person
#include "addressbook/QuoteArchiveOverview.h"
#include "platform/Database.h"

#include <cstdint>

using namespace addressbook;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<ArchivedQuote> quotes;
    std::vector<ArchivedProject> projects;
    QHash<QString, ArchivedSubcontractor> subcontractors;
    for (const QString& line : text.split(u'\n')) {
        const QStringList f = line.split(u'\t');
        const auto at = [&](qsizetype i) {
            return i < f.size() ? f[i] : QString();
        };
        if (f[0] == QStringLiteral("q")) {
            ArchivedQuote q;
            q.oa_id = at(1);
            q.project_id = at(2);
            q.volgno = at(3);
            q.naam = at(4);
            quotes.push_back(q);
        } else if (f[0] == QStringLiteral("p")) {
            ArchivedProject p;
            for (int c = 0; c < ArchivedProject::ColumnCount; ++c)
                p.columns[static_cast<size_t>(c)] = at(c + 1);
            projects.push_back(p);
        } else if (f[0] == QStringLiteral("s")) {
            ArchivedSubcontractor& s = subcontractors[at(1)];
            s.known = true;
            s.status = at(2);
            s.name = at(3);
            s.city = at(4);
        } else if (f[0] == QStringLiteral("c")) {
            ArchivedSubcontractor& s = subcontractors[at(1)];
            s.contacts.push_back({at(2), QString(), at(3), at(4), at(5) == QStringLiteral("1")});
            s.chosen = at(6).toInt() % 8 - 1;
        }
    }

    // Never connected: build reads nothing.
    platform::Database db(platform::DatabaseSettings{});
    QuoteArchiveOverview overview(db, QStringLiteral("DEMO000001"), QStringLiteral("1"));
    overview.build(quotes, projects, subcontractors);

    const auto check = [&] {
        int project = -1;
        for (int r = 0; r < static_cast<int>(overview.rows().size()); ++r) {
            const ArchiveRow& row = overview.rows()[static_cast<size_t>(r)];
            if (row.header) {
                project = row.project;
                (void)QuoteArchiveOverview::headerText(
                    overview.projects()[static_cast<size_t>(row.project)]);
                continue;
            }
            if (project < 0 || row.project != project ||
                overview.projects()[static_cast<size_t>(project)].excluded)
                __builtin_trap();
            const QString id = overview.subcontractorIdOf(r);
            (void)overview.displayName(r);
            (void)overview.contactChoices(id);
            (void)overview.chosenContact(id);
            const int chosen = overview.chosenIndex(id);
            if (chosen < 0 || (chosen > 0 && chosen > overview.contactChoices(id).size() - 1))
                __builtin_trap();
        }
    };
    check();
    std::array<QStringList, QuoteArchiveOverview::FilterCount> ticked;
    for (int f = 0; f < QuoteArchiveOverview::FilterCount; ++f) {
        const QStringList values =
            overview.filterValues(static_cast<QuoteArchiveOverview::Filter>(f));
        if (!values.isEmpty() && size % (f + 2) == 0)
            ticked[static_cast<size_t>(f)] << values.front();
    }
    overview.applyFilters(ticked);
    check();
    for (int r = 0; r < static_cast<int>(overview.rows().size()); r += 2)
        overview.toggleProject(r);
    overview.setExpanded(false);
    overview.setExpanded(true);
    for (int r = 0; r < static_cast<int>(overview.rows().size()); ++r) {
        if (!overview.isRowShown(r))
            __builtin_trap();
        const QString id = overview.subcontractorIdOf(r);
        const QStringList choices = overview.contactChoices(id);
        if (!choices.isEmpty())
            overview.chooseContact(id, choices.last());
    }
    check();
    return 0;
}
