#pragma once

#include "addressbook/SubcontractorJudgements.h"
#include "platform/StringGrid.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace project {
class ProjectGrids;
}

namespace comparison::overview {

// Columns of the quote overview's grid.
namespace col {
constexpr int Maintainer = 0;   // image: who keeps the record up to date
constexpr int Trusted = 1;      // check box, "Y" or "N"
constexpr int Rating = 2;       // 0 to 10 or empty
constexpr int MemoImage = 3;    // the company has a memo on the subcontractor
constexpr int ArchiveImage = 4; // past quotes archived
constexpr int QuoteMemoImage = 5;
constexpr int Method = 6; // how the request reached the subcontractor
constexpr int Key = 8;    // the quote's key: "e"/"i" and an id, or "ZZ..."
constexpr int Rank = 12;  // rank number or a state image
constexpr int Name = 13;
constexpr int Amount = 14;
constexpr int Difference = 15;
constexpr int Percent = 16;
constexpr int ShareOa = 17;
constexpr int ShareEp = 18;
constexpr int ShareKp = 19;
constexpr int Type = 20;      // "activiteit", "begroting", "geselecteerd" or empty
constexpr int CodeKey = 21;   // work-package code and key
constexpr int Reference = 22; // code, kind letter and id; "onbekend"; "begroting"
constexpr int TrustedAtOpening = 23;
constexpr int RatingAtOpening = 24;
constexpr int MemoAtOpening = 25;
constexpr int Memo = 26;
constexpr int QuoteMemoAtOpening = 27;
constexpr int QuoteMemo = 28;
constexpr int Archived = 29; // "A"
constexpr int Count = 30;
} // namespace col

namespace image {
constexpr int ManagedByUs = 78;
constexpr int ManagedByOther = 79;
constexpr int ManagedBySelf = 80;
constexpr int Memo = 74;
constexpr int MemoAdded = 35;
constexpr int Archived = 75;
constexpr int QuoteMemo = 35;
constexpr int ByMail = 23;
constexpr int PortalKnown = 57;
constexpr int PortalUnknown = 73;
constexpr int NotAssessed = 6;
constexpr int Declined = 31;
constexpr int Blocked = 36;
constexpr int NotReceived = 72;
constexpr int TrustedMark = 77; // the printout's check mark
} // namespace image

inline const QString kActivity = QStringLiteral("activiteit");
inline const QString kEstimate = QStringLiteral("begroting");
inline const QString kSelected = QStringLiteral("geselecteerd");
inline const QString kUnknown = QStringLiteral("onbekend");
constexpr int kFirstRow = 2;

// The quote overview of a project (`Tf_mirror_totaal`) without its window:
// every work package of a project grid with every subcontractor that was
// asked or quoted, from the stored comparisons (`mirror`) and the grid, with
// the company's judgements, archive marks and record keepers from the
// address book; and the editing and saving of the judgements and the quote
// memos.
//
// A quote whose subcontractor's row has gone from the project grid keeps no
// reference: it is no address-book row, so it gets no check box and no
// rating and no statement names it.
class QuoteOverview {
public:
    QuoteOverview();

    platform::StringGrid grid;
    // Past quotes read from `oa_data`: 0 oa_id, 1 volgno, 2 datum.
    platform::StringGrid datagrid;

    // The rows and columns of the stored comparisons and the project grid,
    // references and quote memos (no database).
    void fill(const platform::StringGrid& projectGrid, const platform::StringGrid& mirror);
    // The judgements, the archive marks and the record keepers: six
    // statements at most, whatever the number of rows; none for a project
    // without address-book rows. Throws platform::DatabaseError.
    void readAddressBook(platform::Database& db, const QString& contractorId,
                         const QDateTime& now = QDateTime::currentDateTime());
    // The pictures of the request method (`aanvraagmethode_tonen`).
    void aanvraagmethode_tonen();

    // --- what a row is ---------------------------------------------------------
    bool isAddressBookRow(int row) const;
    // The reference without the work-package code (kind letter and id), and
    // without the kind letter (the `subcontractor_id`).
    QString oa_ref(int row) const;
    QString oa_id(int row) const;
    // The key the row names in the project grid: column 21 without the code.
    QString rowKey(int row) const;
    bool isHandMade(int row) const;

    // --- the selection mark -------------------------------------------------------
    // A refusal to show, or empty when the mark moved to the row.
    QString Onderaannemerselecteren(int row, const platform::StringGrid& projectGrid);
    void Selectieverwijderen(int row, const platform::StringGrid& projectGrid);

    // --- editing --------------------------------------------------------------------
    // Whether the cell can be changed: the check box and rating of an
    // address-book row.
    bool canEdit(int col, int row) const;
    // Ticks or clears the trusted box of every row of the subcontractor.
    void setTrusted(int row, bool trusted);
    // The rating of every row of the subcontractor; gives a refusal (a value
    // above 10, or not a whole number) and then changes nothing.
    QString setRating(int row, const QString& text);
    // The memo of every row of the subcontractor, with or without its image.
    void setMemo(int row, const QString& memo);
    // A quote memo of one row (the escaped rich text of the project grid).
    void setQuoteMemo(int row, const QString& memo);

    // --- saving ------------------------------------------------------------------------
    // The judgements of each subcontractor from its first row, as at opening
    // and as now.
    std::vector<addressbook::JudgementChange> judgementChanges() const;
    // Whether a judgement or a quote memo differs from what was read or
    // saved last: what closing the window without saving would lose.
    bool hasUnsavedWork() const;
    // Writes the judgements (one transaction), then the changed quote memos
    // into every project grid. Throws platform::DatabaseError; nothing of the
    // project grids changes then.
    void save(platform::Database& db, const QString& contractorId, project::ProjectGrids& grids,
              const QDate& today = QDate::currentDate());
    // The changed memos of hand-made quotes, which live in their stored
    // comparison (cell 10 of its `mirror` row).
    void storeHandMadeMemos(platform::StringGrid& mirror);
    // After a portal subcontractor was added to the address book with id
    // `newId`: every row of that portal subcontractor (the same key) becomes
    // an address-book row, its judgements at opening being what was stored.
    void takeOverAdded(int row, const QString& newId, const addressbook::Judgements& stored);

    // After the subcontractor's record window stored its judgements: they are
    // now both the state at opening and the current one, in every row of
    // the subcontractor, so that saving here does not write them back over.
    void takeOverStored(int row, const addressbook::Judgements& stored);
    // Gives every row of the subcontractor its new name; gives their
    // references.
    QStringList rename(int row, const QString& name);

    // --- printing ------------------------------------------------------------------------
    // The overview laid out for paper (`printgrid`): the hidden columns
    // dropped (15 columns), the trusted boxes a check mark, the rank or state
    // picture in column 7, the headers merged anew.
    platform::StringGrid printgrid_vullen() const;
    // Colour, font and alignment of a printed cell.
    std::optional<QColor> printColor(int col, int row) const;
    std::optional<platform::CellFont> printFont(int col, int row) const;
    Qt::Alignment printAlignment(int col, int row) const;
    // A work package's caption is never printed alone at the foot of a page.
    bool printKeepsWithNext(int row) const;
    // Colour, font and alignment of a cell on screen.
    std::optional<QColor> cellColor(int col, int row) const;
    std::optional<platform::CellFont> cellFont(int col, int row) const;
    Qt::Alignment cellAlignment(int col, int row, bool current) const;
    // The hint over a cell, empty for none.
    QString hint(int col, int row) const;

    // Statements run by the last readAddressBook (for the tests and the
    // benchmark).
    int statementsRun() const { return statements_; }

private:
    int appendRow(const QString& code, const QString& key);
    void addStoredRows(const QString& code, const platform::StringGrid& mirror, int m,
                       const platform::StringGrid& projectGrid,
                       std::optional<QHash<QString, int>>& rowOfCode);
    void addQuoteMemo(int row, const QString& key, const QString& memosCell);
    void addGridRows(const QString& code, const platform::StringGrid& projectGrid, int wpRow);
    void referenties_zetten(const platform::StringGrid& projectGrid);
    void projectmemos_lezen(const platform::StringGrid& projectGrid);
    void headers();
    std::vector<int> rowsOf(int row) const;

    int statements_ = 0;
};

} // namespace comparison::overview
