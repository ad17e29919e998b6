/*
 * Cuts a list of hits into pages and gathers what the sheet shows for one page. load() first makes
 * a row for each hit of the page, then runs one statement per kind of data and uses the
 * subcontractor id to find the row each record belongs to. The past quotes are also collected in
 * pastQuotes_, which a later load() replaces. The row methods only turn the loaded data into the
 * texts to show.
 */
#include "addressbook/search/ResultPage.h"

#include "platform/Database.h"

#include <QHash>
#include <algorithm>

namespace addressbook {

using platform::Database;
using platform::Query;

// These codes differ from those of SearchHit::statusCode() for registered and unmanaged
// subcontractors, so the two cannot be exchanged. Unmanaged leaves the switch and gets "1".
QString ResultRow::recordKind() const {
    switch (hit.status) {
    case SubcontractorStatus::Registered:
        return QStringLiteral("0");
    case SubcontractorStatus::Own:
        return QStringLiteral("22");
    case SubcontractorStatus::OtherCompany:
        return QStringLiteral("23");
    case SubcontractorStatus::Unmanaged:
        break;
    }
    return QStringLiteral("1");
}

QString ResultRow::caption() const {
    return hit.name + QStringLiteral(" - ") + hit.city;
}

ResultContact ResultRow::shownContact(std::optional<int> index) const {
    // An index outside the list counts as no choice, so a stale index shows the company's own
    // details instead of making at() throw.
    if (index && *index >= 0 && *index < static_cast<int>(contacts.size()))
        return contacts.at(static_cast<size_t>(*index));
    return {ResultPages::companyDepartment(), hit.phone, hit.email, false};
}

ResultPages::ResultPages(platform::Database& db, QString ownContractorId)
    : db_(db), own_(std::move(ownContractorId)) {}

int ResultPages::pageCount(int hits) {
    // Rounds up: 41 hits give (41 + 19) / 20 = 3 pages. No hits still give page 1, which keeps the
    // clamp in pageRange() valid.
    return std::max(1, (hits + RowsPerPage - 1) / RowsPerPage);
}

std::pair<int, int> ResultPages::pageRange(int page, int hits) {
    page = std::clamp(page, 1, pageCount(hits));
    // Page 3 of 41 hits starts at index 40 and holds clamp(1, 0, 20) = 1 hit; without hits the
    // range is {0, 0}.
    const int first = (page - 1) * RowsPerPage;
    return {first, std::clamp(hits - first, 0, RowsPerPage)};
}

std::vector<ResultRow> ResultPages::load(const std::vector<SearchHit>& hits, int page) {
    const auto [first, count] = pageRange(page, static_cast<int>(hits.size()));
    std::vector<ResultRow> rows;
    rows.reserve(static_cast<size_t>(count));
    QHash<QString, int> byId;
    QStringList quoted;
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        row.hit = hits.at(static_cast<size_t>(first + i));
        byId.insert(row.hit.subcontractorId, i);
        quoted << Database::quote(row.hit.subcontractorId);
        rows.push_back(std::move(row));
    }
    // Emptied before the early return, so an empty page does not keep the quotes of the page
    // before it. The return itself avoids an empty IN list, which is not valid SQL.
    pastQuotes_.clear();
    if (rows.empty())
        return rows;
    const QString ids = quoted.join(u',');
    const QString own = Database::quote(own_);
    // Runs one statement and passes each record to apply together with its row. Records whose id
    // is not literally on the page are skipped. The references point into rows, which must not
    // grow from here on.
    const auto each = [&](const QString& sql, const QString& idField, auto apply) {
        Query q(db_);
        q << sql;
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const auto it = byId.constFind(q.field(idField));
            if (it != byId.constEnd())
                apply(q, rows.at(static_cast<size_t>(*it)));
        }
    };
    each(QStringLiteral("SELECT `oa_keyveld` FROM `murvelin_onderaannemermemos` WHERE "
                        "`aan_keyveld`=") +
             own + QStringLiteral(" AND `oa_keyveld` IN (") + ids + u')',
         QStringLiteral("oa_keyveld"), [](Query&, ResultRow& row) { row.memo = true; });
    each(QStringLiteral("SELECT `subcontractor_id`,`rating_int` FROM "
                        "`murvelin_subcontractor_ratings_by_contractors` WHERE `contractor_id`=") +
             own + QStringLiteral(" AND `subcontractor_id` IN (") + ids + u')',
         QStringLiteral("subcontractor_id"), [](Query& q, ResultRow& row) {
             // A NULL leaves the rating unset, which is something other than a rating of 0.
             if (!q.isNull(QStringLiteral("rating_int")))
                 row.rating = q.value(QStringLiteral("rating_int")).toInt();
         });
    // The persons each subcontractor keeps itself and those the own company
    // added; a person without an e-mail address cannot be asked for a price.
    each(QStringLiteral("SELECT `name`,`telephone`,`email`,`subcontractor_id`,`contact_person` "
                        "FROM `murvelin_personeelgegevens` WHERE `subcontractor_id` IN (") +
             ids + QStringLiteral(") AND (`contractor_id` IS NULL OR `contractor_id`=") + own +
             QStringLiteral(") ORDER BY `name`,`person_id`"),
         QStringLiteral("subcontractor_id"), [](Query& q, ResultRow& row) {
             const QString email = q.field(QStringLiteral("email")).trimmed();
             if (email.isEmpty() || email == QStringLiteral("onbekend"))
                 return;
             row.contacts.push_back({q.field(QStringLiteral("name")),
                                     q.field(QStringLiteral("telephone")),
                                     q.field(QStringLiteral("email")),
                                     q.field(QStringLiteral("contact_person")) == u'1'});
         });
    // Runs after all contacts are in, since defaultContact is a position in that list. There is no
    // break, so of several main contacts the last one wins.
    for (ResultRow& row : rows)
        for (int i = 0; i < static_cast<int>(row.contacts.size()); ++i)
            if (row.contacts.at(static_cast<size_t>(i)).main)
                row.defaultContact = i;
    each(QStringLiteral("SELECT `oa_id`,`volgno`,`datum` FROM `oa_data` WHERE `aan_id`=") + own +
             QStringLiteral(" AND `oa_id` IN (") + ids + u')',
         QStringLiteral("oa_id"), [this](Query& q, ResultRow& row) {
             row.pastQuotes = true;
             pastQuotes_.push_back({row.hit.subcontractorId, q.field(QStringLiteral("volgno")),
                                    q.dateField(QStringLiteral("datum"))});
         });
    return rows;
}

} // namespace addressbook
