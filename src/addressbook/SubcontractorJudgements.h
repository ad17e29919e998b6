#pragma once

#include "platform/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace addressbook {

// A save that was refused for a reason the user can act on (another user
// changed the same data meanwhile, the record is gone); what() is the Dutch
// text to show. Nothing was written. It is a database error of our own, so
// that every window that reports a failed save reports this one too.
class SaveRefused : public platform::DatabaseError {
public:
    explicit SaveRefused(const QString& message) : platform::DatabaseError(message, 0, QString()) {}
};

// A memo as it is kept: one of blanks only holds nothing worth keeping and
// counts as none.
QString keptMemo(const QString& memo);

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

// One subcontractor's judgements as a window opened them (before) and as the
// user left them (after).
struct JudgementChange {
    QString subcontractorId;
    Judgements before;
    Judgements after;
};

// Reads and writes a company's judgements of subcontractors: of one in the
// record windows, of all those of a project in the quote overview and the
// assessment screen. Every statement carries the company's id, so another
// company's rows are never read or touched.
class SubcontractorJudgements {
public:
    SubcontractorJudgements(platform::Database& db, QString ownContractorId);

    Judgements read(const QString& subcontractorId);
    // The judgements of many subcontractors in three statements, whatever
    // their number (none for an empty list; empty ids and repeats are
    // passed over). A subcontractor without any judgement is not in the
    // result.
    QHash<QString, Judgements> readMany(const QStringList& subcontractorIds);
    // Writes what changed between the values shown when the window opened
    // (before) and the values now (after): a new trust mark is inserted, a
    // withdrawn one deleted; a new rating is inserted with today's date, a
    // changed one keeps its date, a cleared one is deleted; a memo that is
    // empty after trimming is deleted, any other is stored as it stands.
    // A memo or rating that another user of the company changed meanwhile to
    // something else than this one is not overwritten: SaveRefused, and the
    // transaction (its own, or the caller's) is rolled back, so that nothing
    // is written.
    // Runs inside the caller's transaction, if any.
    void write(const QString& subcontractorId, const Judgements& before, const Judgements& after,
               const QDate& today);
    // The same for many subcontractors at once: per kind of judgement at most
    // one delete, one insert and one update statement, all in one
    // transaction (the caller's, when one is running), so that a failure
    // leaves every table as it was. Nothing runs when nothing changed. The
    // memos and ratings this user changed are read again with their rows
    // locked first (a first one is inserted to lock its row); when another
    // user stored a different one meanwhile, SaveRefused says so and the
    // transaction is to be rolled back. In a transaction of its own, a COMMIT whose
    // reply was lost is found out on a new connection: what changed stored
    // as written is done, else platform::DatabaseError says it is not; when
    // that cannot be asked, the error's outcomeUnknown() holds.
    void writeMany(const std::vector<JudgementChange>& changes, const QDate& today);

    // Whether judgements as stored hold what `change` changed, as changed;
    // what it left as it was may be anything.
    static bool holds(const Judgements& stored, const JudgementChange& change);

private:
    // Whether the stored judgements hold what `changes` changed, as changed.
    bool storedAsWritten(const std::vector<JudgementChange>& changes);

    platform::Database& db_;
    QString own_;
};

} // namespace addressbook
