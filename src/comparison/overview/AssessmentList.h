#pragma once

#include "addressbook/SubcontractorJudgements.h"
#include "platform/StringGrid.h"

#include <QDate>
#include <QString>
#include <vector>

namespace platform {
class Database;
}

namespace comparison::overview {

// Whether any of the judgements differs from what its window opened with.
bool anyChanged(const std::vector<addressbook::JudgementChange>& changes);

// Columns of the assessment screen's grid.
namespace assess {
constexpr int Id = 0; // `subcontractor_id`, or "onbekend"
constexpr int Trusted = 1;
constexpr int Rating = 2;
constexpr int MemoImage = 3;
constexpr int Method = 4;
constexpr int Name = 5;
constexpr int MemoAtOpening = 7;
constexpr int Memo = 8;
constexpr int Reference = 9; // the project grid's reference, or the row code
constexpr int TrustedAtOpening = 10;
constexpr int RatingAtOpening = 11;
constexpr int Count = 12;
} // namespace assess

// The subcontractors of a project grid, each once, with the company's
// judgements of them (`Tf_beoordelingsscherm` without its window). A portal
// subcontractor that is not in the address book is listed once per name, as
// "onbekend", and nothing typed in its row is stored.
class AssessmentList {
public:
    AssessmentList();

    platform::StringGrid grid;

    // The rows of the project grid, sorted by name (no database).
    void fill(const platform::StringGrid& projectGrid);
    // The judgements: three statements, none without an address-book row.
    void readJudgements(platform::Database& db, const QString& contractorId);

    bool isAddressBookRow(int row) const;
    void setTrusted(int row, bool trusted);
    // A whole number 0 to 10 or empty; gives false (and changes nothing)
    // for anything else.
    bool setRating(int row, const QString& text);
    void setMemo(int row, const QString& memo);

    std::vector<addressbook::JudgementChange> judgementChanges() const;
    // Whether saving would write anything.
    bool hasUnsavedWork() const;
    // One transaction; throws platform::DatabaseError and then nothing is
    // written.
    void save(platform::Database& db, const QString& contractorId,
              const QDate& today = QDate::currentDate());
    // After the portal subcontractor of `row` was added with id `newId` and
    // the judgements the add form stored.
    void takeOverAdded(int row, const QString& newId, const QString& reference,
                       const addressbook::Judgements& stored);
};

} // namespace comparison::overview
