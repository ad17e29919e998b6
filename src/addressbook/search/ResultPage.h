#pragma once

#include "addressbook/search/SubcontractorSearch.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace addressbook {

// A contact person of a subcontractor, as the result sheet offers it.
struct ResultContact {
    QString name;
    QString telephone;
    QString email;
    bool main = false; // `contact_person` "1"
};

// A quote of the company's past tenders from this subcontractor.
struct PageQuote {
    QString subcontractorId;
    QString rank; // `volgno`
    QDate date;
};

// One row of a result page: the hit and what the own company keeps about it.
struct ResultRow {
    SearchHit hit;
    std::optional<int> rating; // the own company's
    bool memo = false;         // the own company has a memo about it
    bool pastQuotes = false;   // the own company has quotes of it in its archive
    // Persons the subcontractor keeps itself and those the own company added,
    // by name; persons without a usable e-mail address are left out.
    std::vector<ResultContact> contacts;
    // The person chosen when the page opens: the last main contact, or none
    // ("calculatie afdeling").
    std::optional<int> defaultContact;

    // The record kind of the sheet's hidden column: "0" registered, "22" the
    // company's own, "23" another company's, "1" nobody's.
    QString recordKind() const;
    // name + " - " + city.
    QString caption() const;
    // The name, telephone and e-mail shown for contact `index` (none: the
    // company's own telephone and e-mail under "calculatie afdeling").
    ResultContact shownContact(std::optional<int> index) const;
};

// Cuts the result into pages of twenty and reads what a page shows: four
// statements a page (memos, ratings, contact persons, past quotes), each for
// all rows of the page at once and each with the own company's condition.
class ResultPages {
public:
    static constexpr int RowsPerPage = 20;
    static QString companyDepartment() { return QStringLiteral("calculatie afdeling"); }

    ResultPages(platform::Database& db, QString ownContractorId);

    static int pageCount(int hits);
    // The first index and the number of hits on page (1-based, clamped).
    static std::pair<int, int> pageRange(int page, int hits);

    // Reads page `page` of hits. Throws platform::DatabaseError.
    std::vector<ResultRow> load(const std::vector<SearchHit>& hits, int page);
    // The past quotes of the page read last.
    const std::vector<PageQuote>& pastQuotes() const { return pastQuotes_; }

private:
    platform::Database& db_;
    QString own_;
    std::vector<PageQuote> pastQuotes_;
};

} // namespace addressbook
