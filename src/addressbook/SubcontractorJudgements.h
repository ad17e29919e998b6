#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

namespace addressbook {

// What one company keeps about a subcontractor on top of the shared record:
// whether it trusts it, its rating 0 to 10 with the day it was first given,
// and its memo.
struct Judgements {
    bool trusted = false;
    std::optional<int> rating;
    QDate ratingDate;
    QString memo;

    friend bool operator==(const Judgements&, const Judgements&) = default;
};

// Reads and writes a company's judgements of one subcontractor. Every
// statement carries the company's id, so another company's rows are never
// read or touched.
class SubcontractorJudgements {
public:
    SubcontractorJudgements(platform::Database& db, QString ownContractorId);

    Judgements read(const QString& subcontractorId);
    // Writes what changed between the values shown when the window opened
    // (before) and the values now (after): a new trust mark is inserted, a
    // withdrawn one deleted; a new rating is inserted with today's date, a
    // changed one keeps its date, a cleared one is deleted; a memo that is
    // empty after trimming is deleted, any other is stored as it stands.
    // Runs inside the caller's transaction, if any.
    void write(const QString& subcontractorId, const Judgements& before, const Judgements& after,
               const QDate& today);

private:
    platform::Database& db_;
    QString own_;
};

} // namespace addressbook
