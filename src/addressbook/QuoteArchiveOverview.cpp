/*
 * Builds the list of a contractor's archived quotes for one activity, grouped under project
 * headers, and keeps its view state. load reads quotes, projects and subcontractors, build sorts
 * them, and rebuildRows flattens them into rows that hold indices into quotes_ and projects_.
 * Filtering marks projects as excluded and rebuilds the rows, while folding only changes flags on
 * existing rows. Subcontractor data is kept once per id, so a changed contact choice or reloaded
 * record shows in all rows of that subcontractor.
 */
#include "addressbook/QuoteArchiveOverview.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"

#include <algorithm>
#include <utility>

namespace addressbook {

namespace {

// Replaces blank project columns on reading; headerText, filterValues and usableEmail compare with
// this exact text.
const QString Unknown = QStringLiteral("onbekend");
// The name shown for the company's own desk, which is what a `chosen` of -1 means.
const QString SalesDesk = QStringLiteral("calculatie afdeling");

using platform::Database;

// "`column` in (...)" over quoted values; the lists are never empty here.
QString inList(const QString& column, const QStringList& values) {
    QString text = QLatin1Char('`') + column + QStringLiteral("` in (");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += Database::quote(values[i]);
    }
    return text + QLatin1Char(')');
}

// Blanks around the number are allowed, other text is not: " 12 " gives 12, "12a" and an empty
// text give nothing.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Blanks only decide the test; a text with content is returned untrimmed.
QString orUnknown(const QString& text) {
    return text.trimmed().isEmpty() ? Unknown : text;
}

bool usableEmail(const QString& email) {
    return !email.isEmpty() && email != Unknown;
}

} // namespace

QuoteArchiveOverview::QuoteArchiveOverview(platform::Database& db, QString ownContractorId,
                                           QString ownContractorKeyno)
    : db_(db), own_(std::move(ownContractorId)), ownKeyno_(std::move(ownContractorKeyno)) {}

// Empty when either text is not a whole number.
QString QuoteArchiveOverview::sortKey(const QString& projectId, const QString& volgno) {
    const auto project = wholeNumber(projectId);
    const auto position = wholeNumber(volgno);
    if (!project || !position)
        return {};
    return sortKeyOf(*project, *position);
}

// Subtracting the project makes higher keys sort first in ascending text order. Project 1234 at
// position 3 gives 99998766 and 1003, so "999987661003". The offset of 1000 keeps positions 0 to
// 8999 at four digits, so that 10 sorts after 9.
QString QuoteArchiveOverview::sortKeyOf(qint64 project, qint64 position) {
    return QString::number(100000000 - project) + QString::number(position + 1000);
}

QString QuoteArchiveOverview::headerText(const ArchivedProject& project) {
    const QString& city = project.columns[ArchivedProject::City];
    const QString& date = project.columns[ArchivedProject::TenderDate];
    QString text = project.columns[ArchivedProject::Name];
    // Rests on orUnknown having filled blank columns: an empty city would otherwise leave a
    // dangling " - ".
    text += city == Unknown ? QStringLiteral(" - plaats onbekend") : QStringLiteral(" - ") + city;
    text += date == Unknown ? QStringLiteral(" (aanbestedingsdatum onbekend)")
                            : QStringLiteral(" (aanbestedingsdatum ") + date + QLatin1Char(')');
    return text;
}

// Runs eight statements when quotes are found, two here and six in readSubcontractors, and just
// one when there are none. The result tells whether quotes were kept, not whether rows are
// visible: quotes whose project was not read get no row.
bool QuoteArchiveOverview::load(const QString& activityCode) {
    statements_ = 0;
    std::vector<ArchivedQuote> quotes;
    {
        platform::Query q(db_);
        // The columns by name rather than all of them: read by position below,
        // once per quote of an archive that holds thousands.
        q << QStringLiteral(
                 "select `oa_id`,`project_id`,`volgno`,`naam`,`bedrag`,`verschil€`,"
                 "`verschilp`,`oap`,`epp`,`kpp`,`datum` from `oa_data` where `aan_id`=") +
                 Database::quote(own_) + QStringLiteral(" and `act_kode`=") +
                 Database::quote(activityCode);
        q.open();
        ++statements_;
        quotes.reserve(static_cast<size_t>(q.recordCount()));
        for (; !q.eof(); q.next()) {
            ArchivedQuote a;
            // The field numbers follow the column order of the select above; change both together.
            a.oa_id = q.field(0);
            a.project_id = q.field(1);
            a.volgno = q.field(2);
            a.naam = q.field(3);
            a.bedrag = q.field(4);
            a.verschil = q.field(5);
            a.verschilp = q.field(6);
            a.oap = q.field(7);
            a.epp = q.field(8);
            a.kpp = q.field(9);
            a.datum = q.field(10);
            // Quotes with a special negative code or without a whole-number position are left out
            // here, before their ids are collected, so they cause no further lookups.
            const auto position = wholeNumber(a.volgno);
            if (position && *position >= 0)
                quotes.push_back(std::move(a));
        }
    }

    QStringList ids;
    QStringList projectIds;
    {
        // The sets keep duplicates out of the `in` lists, while the lists keep the order in which
        // the ids were first met.
        QSet<QString> seenIds;
        QSet<QString> seenProjects;
        for (const ArchivedQuote& a : quotes) {
            if (!seenIds.contains(a.oa_id)) {
                seenIds.insert(a.oa_id);
                ids << a.oa_id;
            }
            if (!seenProjects.contains(a.project_id)) {
                seenProjects.insert(a.project_id);
                projectIds << a.project_id;
            }
        }
    }

    std::vector<ArchivedProject> projects;
    QHash<QString, ArchivedSubcontractor> subcontractors;
    // Without quotes both id lists are empty, and inList would produce an invalid "in ()".
    if (!quotes.empty()) {
        // Entry c ends up in columns[c], which headerText and the filters address through
        // ArchivedProject's constants, so the order here must match those.
        static const char* const names[ArchivedProject::ColumnCount] = {
            "project_keyno", "project_name", "projectno",   "street", "zip_code",
            "city",          "buildingtype", "tendertype",  "client", "architect",
            "constructor",   "tender_date",  "contact_name"};
        // Only the columns shown: a project's row also holds its grids, which
        // run to megabytes.
        QString select = QStringLiteral("select ");
        for (int c = 0; c < ArchivedProject::ColumnCount; ++c)
            select += (c > 0 ? QStringLiteral(",`") : QStringLiteral("`")) +
                      QString::fromLatin1(names[c]) + QLatin1Char('`');
        platform::Query q(db_);
        q << select + QStringLiteral(" from `plivtor_projects` where `contractor_keyno`=") +
                 Database::quote(ownKeyno_) + QStringLiteral(" and ") +
                 inList(QStringLiteral("project_keyno"), projectIds);
        q.open();
        ++statements_;
        for (; !q.eof(); q.next()) {
            ArchivedProject p;
            // From here on a blank column reads "onbekend", which is what the header and filter
            // code tests for.
            for (int c = 0; c < ArchivedProject::ColumnCount; ++c)
                p.columns[static_cast<size_t>(c)] = orUnknown(q.field(c));
            projects.push_back(std::move(p));
        }
        readSubcontractors(ids, subcontractors);
    }
    build(std::move(quotes), std::move(projects), std::move(subcontractors));
    return !quotes_.empty();
}

// Fills `into` with one entry per id, using one statement per table for all ids together instead
// of a set of statements per subcontractor. load uses it for the whole archive,
// reloadSubcontractor for a single id.
void QuoteArchiveOverview::readSubcontractors(const QStringList& ids,
                                              QHash<QString, ArchivedSubcontractor>& into) {
    if (ids.isEmpty())
        return;
    // Entries are made first, so an id without an address-book record still has one, with `known`
    // left unset. The steps below only fill in entries that exist.
    for (const QString& id : ids)
        into.insert(id, ArchivedSubcontractor{});
    // Runs one statement, counts it in statements_ and hands each result row to `perRow`. The
    // query object lives only for this call, so the callbacks copy what they need.
    const auto run = [&](const QString& statement, const auto& perRow) {
        platform::Query q(db_);
        q << statement;
        q.open();
        ++statements_;
        for (; !q.eof(); q.next())
            perRow(q);
    };
    const QString own = Database::quote(own_);
    run(QStringLiteral("select `subcontractor_id`,`onderaannemer`,`location_city`,`contact_phone`,"
                       "`contact_email`,`status`,`registration_expires` from "
                       "`murvelin_onderaannemers` where ") +
            inList(QStringLiteral("subcontractor_id"), ids),
        [&](const platform::Query& q) {
            // Looked up with find, not with [], so that a returned id whose text differs from the
            // one asked for adds no stray entry.
            auto it = into.find(q.field(QStringLiteral("subcontractor_id")));
            if (it == into.end())
                return;
            it->known = true;
            it->name = q.field(QStringLiteral("onderaannemer"));
            it->city = q.field(QStringLiteral("location_city"));
            it->phone = q.field(QStringLiteral("contact_phone"));
            it->email = q.field(QStringLiteral("contact_email"));
            it->status = q.field(QStringLiteral("status"));
            it->registrationExpires = q.dateTimeField(QStringLiteral("registration_expires"));
        });
    // The columns of this table do not matter here: the presence of a row for this contractor sets
    // the flag.
    run(QStringLiteral("select `subcontractor_id` from `murvelin_contractor_subcontractor` where "
                       "`contractor_id`=") +
            own + QStringLiteral(" and ") + inList(QStringLiteral("subcontractor_id"), ids),
        [&](const platform::Query& q) {
            auto it = into.find(q.field(QStringLiteral("subcontractor_id")));
            if (it != into.end())
                it->trusted = true;
        });
    run(QStringLiteral("select `subcontractor_id`,`rating_int` from "
                       "`murvelin_subcontractor_ratings_by_contractors` where `contractor_id`=") +
            own + QStringLiteral(" and ") + inList(QStringLiteral("subcontractor_id"), ids),
        [&](const platform::Query& q) {
            auto it = into.find(q.field(QStringLiteral("subcontractor_id")));
            if (it != into.end())
                it->rating = q.field(QStringLiteral("rating_int"));
        });
    // hasMemo is kept apart from the text, so an existing but empty memo differs from no memo.
    run(QStringLiteral("select `oa_keyveld`,`memo` from `murvelin_onderaannemermemos` where "
                       "`aan_keyveld`=") +
            own + QStringLiteral(" and ") + inList(QStringLiteral("oa_keyveld"), ids),
        [&](const platform::Query& q) {
            auto it = into.find(q.field(QStringLiteral("oa_keyveld")));
            if (it != into.end()) {
                it->memo = q.field(QStringLiteral("memo"));
                it->hasMemo = true;
            }
        });
    // Not limited to the activity or to usable positions, so this can be set by quotes that load
    // itself leaves out.
    run(QStringLiteral("select distinct `oa_id` from `oa_data` where `aan_id`=") + own +
            QStringLiteral(" and ") + inList(QStringLiteral("oa_id"), ids),
        [&](const platform::Query& q) {
            auto it = into.find(q.field(QStringLiteral("oa_id")));
            if (it != into.end())
                it->hasStatistics = true;
        });
    // Takes the contacts without a contractor plus this contractor's own, not those of others. The
    // sort order fixes the positions in `contacts` that `chosen` refers to.
    run(QStringLiteral("select `name`,`function`,`telephone`,`email`,`subcontractor_id`,"
                       "`contact_person` from `murvelin_personeelgegevens` where ") +
            inList(QStringLiteral("subcontractor_id"), ids) +
            QStringLiteral(" and (`contractor_id` IS NULL or `contractor_id`=") + own +
            QStringLiteral(") order by `subcontractor_id`,`contractor_id`,`name`"),
        [&](const platform::Query& q) {
            auto it = into.find(q.field(QStringLiteral("subcontractor_id")));
            if (it == into.end())
                return;
            it->contacts.push_back(
                {q.field(QStringLiteral("name")), q.field(QStringLiteral("function")),
                 q.field(QStringLiteral("telephone")), q.field(QStringLiteral("email")),
                 q.field(QStringLiteral("contact_person")).trimmed() == QStringLiteral("1")});
        });
    // The default choice: the main contact when it has an e-mail address.
    for (ArchivedSubcontractor& s : into) {
        // Without a main contact that has a usable address, the company's own desk stays chosen.
        s.chosen = -1;
        for (size_t i = 0; i < s.contacts.size(); ++i)
            if (s.contacts[i].main && usableEmail(s.contacts[i].email)) {
                s.chosen = static_cast<int>(i);
                break;
            }
    }
}

// Replaces all data and view state. The arguments are taken by value and moved from, so large
// archives are not copied.
void QuoteArchiveOverview::build(std::vector<ArchivedQuote> quotes,
                                 std::vector<ArchivedProject> projects,
                                 QHash<QString, ArchivedSubcontractor> subcontractors) {
    projects_ = std::move(projects);
    // Keys are trimmed here and in rebuildRows, so both sides of the lookup must keep doing so. If
    // a key occurs twice, the later project wins.
    projectIndex_.clear();
    for (size_t i = 0; i < projects_.size(); ++i)
        projectIndex_.insert(projects_[i].key().trimmed(), static_cast<int>(i));
    subcontractors_ = std::move(subcontractors);

    quotes_.clear();
    quotes_.reserve(quotes.size());
    // Holds the parsed numbers beside the quote's index, so that sorting neither parses text nor
    // moves whole quotes.
    struct Order {
        qint64 project;
        qint64 position;
        size_t index;
    };
    std::vector<Order> order;
    order.reserve(quotes.size());
    // load checks only the position; a quote whose project id is not a whole number is dropped
    // here.
    for (size_t i = 0; i < quotes.size(); ++i) {
        const auto project = wholeNumber(quotes[i].project_id);
        const auto position = wholeNumber(quotes[i].volgno);
        if (!project || !position || *position < 0)
            continue;
        order.push_back({*project, *position, i});
    }
    // Newest project (highest key) first, by position within a project: the
    // order of the sort key, without its text's dependence on digit counts.
    std::stable_sort(order.begin(), order.end(), [](const Order& a, const Order& b) {
        // Project 900 at position 2 comes before project 800 at position 1. Quotes equal in both
        // keep the order they were read in, because the sort is stable.
        if (a.project != b.project)
            return a.project > b.project;
        return a.position < b.position;
    });
    // An index occurs once in `order`, so moving the quote out of the old list is sound.
    for (const Order& o : order) {
        ArchivedQuote q = std::move(quotes[o.index]);
        q.sortKey = sortKeyOf(o.project, o.position);
        quotes_.push_back(std::move(q));
    }
    for (ArchivedProject& p : projects_)
        p.excluded = false;
    rebuildRows();
}

// Makes fresh rows for the projects not excluded. Earlier folding and `present` marks are lost
// with the old rows, so a caller that needs the marks has to call markPresent again.
void QuoteArchiveOverview::rebuildRows() {
    rows_.clear();
    expanded_ = true;
    int previous = -1;
    for (size_t i = 0; i < quotes_.size(); ++i) {
        // A quote whose project was not read has no header to stand under and is skipped.
        const auto it = projectIndex_.constFind(quotes_[i].project_id.trimmed());
        if (it == projectIndex_.constEnd() || projects_[static_cast<size_t>(*it)].excluded)
            continue;
        // One header per project is enough because build has put the quotes of a project next to
        // each other.
        if (*it != previous) {
            ArchiveRow header;
            header.header = true;
            header.project = *it;
            rows_.push_back(header);
            previous = *it;
        }
        ArchiveRow row;
        row.project = *it;
        row.quote = static_cast<int>(i);
        rows_.push_back(row);
    }
}

// An unknown id gives a shared blank record, so callers need no null test. The reference otherwise
// points into subcontractors_ and must not be kept across a change to that hash.
const ArchivedSubcontractor& QuoteArchiveOverview::subcontractor(const QString& id) const {
    static const ArchivedSubcontractor none;
    const auto it = subcontractors_.constFind(id);
    return it == subcontractors_.constEnd() ? none : *it;
}

// Empty for a header and for a row outside the list; displayName relies on this check before it
// indexes rows_ itself.
QString QuoteArchiveOverview::subcontractorIdOf(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[static_cast<size_t>(row)].header)
        return {};
    return quotes_[static_cast<size_t>(rows_[static_cast<size_t>(row)].quote)].oa_id;
}

QString QuoteArchiveOverview::displayName(int row) const {
    const QString id = subcontractorIdOf(row);
    if (id.isEmpty())
        return {};
    const ArchivedSubcontractor& s = subcontractor(id);
    // A name set by reloadSubcontractor goes before the name stored with the quote, which stays
    // unchanged in quotes_.
    return s.renamed.isEmpty()
               ? quotes_[static_cast<size_t>(rows_[static_cast<size_t>(row)].quote)].naam
               : s.renamed;
}

SubcontractorStatus QuoteArchiveOverview::statusOf(const QString& id, const QDateTime& now) const {
    const ArchivedSubcontractor& s = subcontractor(id);
    // Without an address-book record there is no status or expiry date to judge.
    if (!s.known)
        return SubcontractorStatus::Unmanaged;
    return subcontractorStatus(s.registrationExpires, s.status, own_, now);
}

// Draws on all projects, excluded ones too, so the choices do not shrink as filters are applied.
// "onbekend" is not offered.
QStringList QuoteArchiveOverview::filterValues(Filter filter) const {
    QStringList values;
    QSet<QString> seen;
    const auto column = static_cast<size_t>(FilterColumns[static_cast<size_t>(filter)]);
    for (const ArchivedProject& p : projects_) {
        const QString& v = p.columns[column];
        if (v.isEmpty() || v == Unknown || seen.contains(v))
            continue;
        seen.insert(v);
        values << v;
    }
    values.sort();
    return values;
}

// Values ticked within one filter are alternatives, while the filters must all agree: with A and B
// ticked in one and C in another, a project needs A or B, and C. An empty list sets no limit.
// Since "onbekend" is not offered, ticking offered values in a filter hides projects that lack
// that value.
bool QuoteArchiveOverview::applyFilters(const std::array<QStringList, FilterCount>& ticked) {
    for (ArchivedProject& p : projects_) {
        p.excluded = false;
        for (size_t f = 0; f < FilterCount; ++f)
            if (!ticked[f].isEmpty() &&
                !ticked[f].contains(p.columns[static_cast<size_t>(FilterColumns[f])]))
                p.excluded = true;
    }
    // The rebuild discards folding, so a filtered list starts from fresh rows.
    rebuildRows();
    return hasVisibleProjects();
}

bool QuoteArchiveOverview::hasVisibleProjects() const {
    return !rows_.empty();
}

void QuoteArchiveOverview::toggleProject(int headerRow) {
    if (headerRow < 0 || headerRow >= static_cast<int>(rows_.size()) ||
        !rows_[static_cast<size_t>(headerRow)].header)
        return;
    ArchiveRow& header = rows_[static_cast<size_t>(headerRow)];
    header.open = !header.open;
    // The rows of a project run up to the next header, so only this project folds.
    for (size_t r = static_cast<size_t>(headerRow) + 1; r < rows_.size() && !rows_[r].header; ++r)
        rows_[r].collapsed = !header.open;
}

// With no rows nothing changes, expanded_ included.
void QuoteArchiveOverview::setExpanded(bool full) {
    if (!hasVisibleProjects())
        return;
    expanded_ = full;
    for (ArchiveRow& row : rows_) {
        if (row.header)
            row.open = full;
        else
            row.collapsed = !full;
    }
}

// Headers stay visible when their project is folded, so that it can be opened again.
bool QuoteArchiveOverview::isRowShown(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return false;
    const ArchiveRow& r = rows_[static_cast<size_t>(row)];
    return r.header || !r.collapsed;
}

// Without contacts the list is empty, not just the desk; otherwise the desk is entry 0 and contact
// i is entry i + 1.
QStringList QuoteArchiveOverview::contactChoices(const QString& id) const {
    const ArchivedSubcontractor& s = subcontractor(id);
    if (s.contacts.empty())
        return {};
    QStringList choices{SalesDesk};
    for (const ArchiveContact& c : s.contacts)
        choices << c.name;
    return choices;
}

int QuoteArchiveOverview::chosenIndex(const QString& id) const {
    const ArchivedSubcontractor& s = subcontractor(id);
    // A choice beyond the contacts counts as the company's own desk, as
    // chosenContact reads it.
    return s.chosen >= 0 && s.chosen < static_cast<int>(s.contacts.size()) ? s.chosen + 1 : 0;
}

// Takes the text of an entry from contactChoices. A text that matches no contact, normally the
// desk's, selects the desk; among equal names the first contact is taken.
void QuoteArchiveOverview::chooseContact(const QString& id, const QString& text) {
    auto it = subcontractors_.find(id);
    if (it == subcontractors_.end())
        return;
    it->chosen = -1;
    for (size_t i = 0; i < it->contacts.size(); ++i)
        if (it->contacts[i].name == text) {
            it->chosen = static_cast<int>(i);
            break;
        }
}

ChosenContact QuoteArchiveOverview::chosenContact(const QString& id) const {
    const ArchivedSubcontractor& s = subcontractor(id);
    ChosenContact contact{SalesDesk, s.phone, s.email};
    if (s.chosen >= 0 && s.chosen < static_cast<int>(s.contacts.size())) {
        const ArchiveContact& c = s.contacts[static_cast<size_t>(s.chosen)];
        contact.name = c.name;
        // Telephone and e-mail change together. A contact without a usable address is still named,
        // but with the company's own telephone and e-mail.
        if (usableEmail(c.email)) {
            contact.telephone = c.telephone;
            contact.email = c.email;
        }
    }
    return contact;
}

// Sets the mark on all quote rows and so also clears it where the id is missing from `ids`;
// setPresent only adds marks.
void QuoteArchiveOverview::markPresent(const QStringList& ids) {
    const QSet<QString> present(ids.begin(), ids.end());
    for (ArchiveRow& row : rows_)
        if (!row.header)
            row.present = present.contains(quotes_[static_cast<size_t>(row.quote)].oa_id);
}

// One subcontractor can have quotes in several projects, so the search does not stop at the first
// match.
void QuoteArchiveOverview::setPresent(const QString& id) {
    for (ArchiveRow& row : rows_)
        if (!row.header && quotes_[static_cast<size_t>(row.quote)].oa_id == id)
            row.present = true;
}

// Reads one record anew and carries over what the database does not hold: the contact choice, the
// memo mark and the changed name.
void QuoteArchiveOverview::reloadSubcontractor(const QString& id, bool renamed) {
    QHash<QString, ArchivedSubcontractor> fresh;
    readSubcontractors({id}, fresh);
    // readSubcontractors has made this entry even if no record was found.
    ArchivedSubcontractor& now = fresh[id];
    // A copy, because the insert at the end overwrites the stored record.
    const ArchivedSubcontractor before = subcontractor(id);
    // The choice stays with the person chosen, while that person is there.
    if (before.chosen >= 0 && before.chosen < static_cast<int>(before.contacts.size())) {
        // Matched by name, since the reread contacts may stand at other positions. If the person
        // is gone the desk is chosen, not the default contact.
        const QString name = before.contacts[static_cast<size_t>(before.chosen)].name;
        now.chosen = -1;
        for (size_t i = 0; i < now.contacts.size(); ++i)
            if (now.contacts[i].name == name)
                now.chosen = static_cast<int>(i);
    } else {
        // A choice for the desk is kept too, against the default that readSubcontractors has just
        // set.
        now.chosen = -1;
    }
    // Once set, the mark survives later reloads, even when the memo itself no longer differs.
    now.memoEdited = before.memoEdited || now.memo != before.memo || now.hasMemo != before.hasMemo;
    // Gives "name - city" from the new record. Without a rename, or when the record is not found,
    // an earlier changed name stays.
    now.renamed =
        renamed && now.known ? now.name + QStringLiteral(" - ") + now.city : before.renamed;
    subcontractors_.insert(id, now);
}

// Lists the rows with an empty code cell, each with its grid row number, and stops at the first
// empty name.
std::vector<ArchiveWorkPackage> archiveWorkPackages(const platform::StringGrid& grid) {
    using namespace project::layout;
    std::vector<ArchiveWorkPackage> list;
    for (int row = FirstDataRow; row < grid.rowCount() && !grid.cell(ColName, row).isEmpty(); ++row)
        if (grid.cell(ColCode, row).isEmpty())
            list.push_back({grid.cell(ColName, row), grid.cell(ColWpCode, row), row});
    return list;
}

} // namespace addressbook
