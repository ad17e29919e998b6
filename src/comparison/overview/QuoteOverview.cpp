/*
 * Builds the overview of quotes per work package from the project grid and the stored comparisons,
 * adds what the address book knows, and writes edits back. A caption row opens each work package,
 * and its quotes follow until the next caption. Two hidden keys tie the rows to their sources: the
 * code key (padded package code plus row key) and the reference (package code, kind letter,
 * subcontractor id). Call fill first, then readAddressBook, which needs the references fill sets.
 * Edits are measured against "AtOpening" cells; save handles judgements and project memos,
 * storeHandMadeMemos the memos of hand-made quotes. The print functions derive a narrower grid and
 * map its columns back to the screen's.
 */
#include "comparison/overview/QuoteOverview.h"

#include "addressbook/SubcontractorStatus.h"
#include "comparison/overview/AssessmentList.h"
#include "comparison/sheet/ComparisonRow.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "project/ListEntries.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

#include <QHash>
#include <QSet>

namespace comparison::overview {

namespace {

using platform::StringGrid;
namespace pg = project::layout;
namespace sheet_row = comparison::row;

// Start of the key of a hand-made quote. Such a quote belongs to no subcontractor: it gets the
// unknown reference, no request picture, and its memo is kept with the stored comparison instead
// of the project grid.
const QString kHandMade = QStringLiteral("ZZ");
// Width of the package code at the front of both the code key and the reference. Every cut with
// left or mid in this class depends on it.
constexpr int kCodeWidth = 8;

// Code "12" becomes "12" and six spaces, so that key "e57" starts at index 8. Padding does not
// shorten, so the cuts by width hold for codes of at most eight characters.
QString padded(const QString& code) {
    return code.leftJustified(kCodeWidth, u' ');
}

// Stored entries may have fewer fields than are asked for; a field past the end reads as empty.
QString field(const QStringList& fields, int i) {
    return i < fields.size() ? fields[i] : QString();
}

// The empty overview, its columns at their screen widths; filling starts
// afresh from it, so no width is lost to a new filling.
StringGrid emptyGrid() {
    StringGrid g(col::Count, 3);
    g.setFixedRows(2);
    g.setFixedCols(0);
    g.setCheckBoxTexts(QStringLiteral("Y"), QStringLiteral("N"));
    const int widths[col::Count] = {20, 20, 20, 20, 20, 20, 20, 0, 0, 0, 0, 0, 20, 336, 75,
                                    70, 70, 40, 40, 40, 0,  0,  0, 0, 0, 0, 0, 0,  0,   0};
    for (int c = 0; c < col::Count; ++c)
        g.setColWidth(c, widths[c]);
    return g;
}

// Gives the inside of an SQL "in (...)". The list must not be empty, since "in ()" is no valid
// statement; readAddressBook returns before it gets that far.
QString quoted(const QStringList& ids) {
    QStringList out;
    for (const QString& id : ids)
        out << platform::Database::quote(id);
    return out.join(u',');
}

} // namespace

QuoteOverview::QuoteOverview() : grid(emptyGrid()), datagrid(3, 1) {}

// Adds a row at the end and ties it to its work package. Without a key the code key stays empty,
// so the lookups by code key pass the row by; the estimate line is such a row, and a caption gets
// its bare code from fill.
int QuoteOverview::appendRow(const QString& code, const QString& key) {
    const int row = grid.rowCount();
    grid.setRowCount(row + 1);
    if (!key.isEmpty())
        grid.setCell(col::CodeKey, row, padded(code) + key);
    return row;
}

// Per work package the rows come in a fixed order: caption, estimate, ranked quotes, blocked
// quotes, quotes without a total, then from the project grid those who declined and those still
// awaited. Typed but unsaved edits are lost, as the whole grid is replaced.
void QuoteOverview::fill(const StringGrid& projectGrid, const StringGrid& mirror) {
    // A view that shows the grid hears of the filled grid once, not of every
    // row and merge on the way.
    const StringGrid::UpdateBlock block(grid);
    // A fresh grid: no picture, box or merge of an earlier filling stays.
    grid = emptyGrid();
    datagrid = StringGrid(3, 1);

    QHash<QString, int> stored;
    // Counting down lets the topmost row win when a code occurs twice. storeHandMadeMemos also
    // takes the topmost row, so memos are written back to where they were read.
    for (int m = mirror.rowCount() - 1; m >= 0; --m)
        if (!mirror.cell(sheet_row::Code, m).isEmpty())
            stored[mirror.cell(sheet_row::Code, m)] = m;

    // The project grid's rows by their code, made once for all work packages
    // when a quote without a total first needs its name.
    std::optional<QHash<QString, int>> rowOfCode;
    bool captionPlaced = false;
    // A row without a code is a work package caption, and the first row without a name ends the
    // project grid.
    for (int r = pg::FirstDataRow;
         r < projectGrid.rowCount() && !projectGrid.cell(pg::ColName, r).isEmpty(); ++r) {
        if (!projectGrid.cell(pg::ColCode, r).isEmpty())
            continue;
        const QString code = projectGrid.cell(pg::ColWpCode, r);
        // The empty overview has two header rows and one blank row, which the first caption uses;
        // later captions are appended.
        const int caption = captionPlaced ? appendRow(code, {}) : kFirstRow;
        captionPlaced = true;
        grid.setCell(0, caption, projectGrid.cell(pg::ColName, r));
        grid.setCell(col::Type, caption, kActivity);
        // The caption carries its work package's code, so that the selection
        // mark finds its rows without going back to the project grid.
        grid.setCell(col::CodeKey, caption, padded(code));
        grid.mergeCells(0, caption, col::ShareKp + 1, 1);
        const auto m = stored.constFind(code);
        if (m != stored.constEnd())
            addStoredRows(code, mirror, *m, projectGrid, rowOfCode);
        addGridRows(code, projectGrid, r);
    }
    // The order matters: the references are found through the code keys made above, and
    // aanvraagmethode_tonen reads the references to tell a known portal subcontractor from an
    // unknown one.
    referenties_zetten(projectGrid);
    projectmemos_lezen(projectGrid);
    aanvraagmethode_tonen();
    headers();
    grid.setCurrentCell(11, 1);
}

void QuoteOverview::addStoredRows(const QString& code, const StringGrid& mirror, int m,
                                  const StringGrid& projectGrid,
                                  std::optional<QHash<QString, int>>& rowOfCode) {
    const QString memos = mirror.cell(sheet_row::Memos, m);

    const QString estimate = mirror.cell(sheet_row::EstimateLine, m);
    if (!estimate.isEmpty()) {
        const int row = appendRow(code, {});
        // "Raming^100" gives the name "Raming" and the amount "100". Without a '^' the index is
        // -1, left(-1) returns the whole text as the name, and the amount stays empty.
        const qsizetype hat = estimate.indexOf(u'^');
        grid.setCell(col::Name, row, decodeListField(estimate.left(hat)));
        grid.setCell(col::Amount, row,
                     hat < 0 ? QString() : decodeListField(estimate.mid(hat + 1)));
        grid.setCell(col::Type, row, kEstimate);
    }

    const QString marked = mirror.cell(sheet_row::Marked, m);
    // The fields go by position: rank, name, amount, difference, percentage, key and the three
    // shares. The key in field 5 ties the entry to a row of the project grid.
    for (const QStringList& f : project::decodeListEntries(mirror.cell(sheet_row::Ranking, m))) {
        const QString key = field(f, 5);
        const int row = appendRow(code, key);
        grid.setCell(col::Rank, row, field(f, 0));
        grid.setCell(col::Name, row, field(f, 1));
        grid.setCell(col::Amount, row, field(f, 2));
        grid.setCell(col::Difference, row, field(f, 3));
        grid.setCell(col::Percent, row, field(f, 4));
        grid.setCell(col::Key, row, key);
        grid.setCell(col::ShareOa, row, field(f, 6));
        grid.setCell(col::ShareEp, row, field(f, 7));
        grid.setCell(col::ShareKp, row, field(f, 8));
        // A hand-made quote shows a picture in the rank column even though it is in the ranking.
        // Its memo has to come from the comparison here; projectmemos_lezen reads the memos of the
        // others later.
        if (key.startsWith(kHandMade)) {
            grid.setCell(col::Name, row, field(f, 1).trimmed());
            grid.setImage(col::Rank, row, image::NotAssessed, Qt::AlignCenter);
            addQuoteMemo(row, key, memos);
        }
        // The test on an empty key keeps an entry without one from being marked when the
        // comparison has no marked quote, as both texts would then be empty.
        if (!key.isEmpty() && key == marked)
            grid.setCell(col::Type, row, kSelected);
    }

    for (const QStringList& f : project::decodeListEntries(mirror.cell(sheet_row::Blocked, m))) {
        // Here the order is name, amount, key. A blocked quote has no rank, difference or shares,
        // and the picture takes the place of the rank.
        const QString key = field(f, 2);
        const int row = appendRow(code, key);
        grid.setCell(col::Name, row, field(f, 0).trimmed());
        grid.setCell(
            col::Amount, row,
            platform::formatNumber(platform::roundHalfEven(platform::numberOrZero(field(f, 1))),
                                   QStringLiteral("#,##0.#")));
        grid.setCell(col::Key, row, key);
        grid.setImage(col::Rank, row, image::Blocked, Qt::AlignCenter);
        if (key.startsWith(kHandMade))
            addQuoteMemo(row, key, memos);
    }

    for (const QStringList& f :
         project::decodeListEntries(mirror.cell(sheet_row::WithoutTotal, m))) {
        // These entries start with the key, and the name after it is used for hand-made quotes
        // only.
        const QString key = field(f, 0);
        const int row = appendRow(code, key);
        grid.setCell(col::Key, row, key);
        grid.setImage(col::Rank, row, image::NotAssessed, Qt::AlignCenter);
        if (key.startsWith(kHandMade)) {
            grid.setCell(col::Name, row, field(f, 1).trimmed());
            addQuoteMemo(row, key, memos);
            continue;
        }
        // The name as the project grid shows it now; a subcontractor whose
        // row is gone shows none.
        if (!rowOfCode) {
            rowOfCode.emplace();
            // When a code occurs in more than one row, insert replaces the earlier one, so the
            // last row gives the name.
            for (int r = pg::FirstDataRow; r < projectGrid.rowCount(); ++r)
                if (!projectGrid.cell(pg::ColCode, r).isEmpty())
                    rowOfCode->insert(projectGrid.cell(pg::ColCode, r), r);
        }
        const auto r = rowOfCode->constFind(key);
        if (r != rowOfCode->constEnd())
            grid.setCell(col::Name, row, projectGrid.cell(pg::ColName, *r).trimmed());
    }
}

void QuoteOverview::addQuoteMemo(int row, const QString& key, const QString& memosCell) {
    if (memosCell.isEmpty())
        return;
    // The cell holds the memos of a whole work package, hence the search by key. The text goes
    // into the current and the opening cell, so a memo just read is no change. The picture is
    // aligned right for hand-made quotes, as setQuoteMemo does too.
    for (const StoredMemo& memo : decodeMemos(memosCell)) {
        if (memo.key != key)
            continue;
        grid.setCell(col::QuoteMemoAtOpening, row, memo.memo);
        grid.setCell(col::QuoteMemo, row, memo.memo);
        grid.setImage(col::QuoteMemoImage, row, image::QuoteMemo,
                      Qt::AlignRight | Qt::AlignVCenter);
    }
}

void QuoteOverview::addGridRows(const QString& code, const StringGrid& projectGrid, int wpRow) {
    // A block ends at the next caption, which has no code, at a row without a name or at the end
    // of the grid.
    const auto inBlock = [&](int r) {
        return r < projectGrid.rowCount() && !projectGrid.cell(pg::ColName, r).isEmpty() &&
               !projectGrid.cell(pg::ColCode, r).isEmpty();
    };
    // Two passes over the same block put those who declined above those whose quote is still
    // awaited, whatever their order in the project grid.
    for (int r = wpRow + 1; inBlock(r); ++r) {
        if (projectGrid.cell(pg::ColQuote, r) != QStringLiteral("niet"))
            continue;
        const QString key = projectGrid.cell(pg::ColCode, r);
        const int row = appendRow(code, key);
        grid.setCell(col::Key, row, key);
        grid.setCell(col::Name, row, projectGrid.cell(pg::ColName, r).trimmed());
        grid.setImage(col::Rank, row, image::Declined, Qt::AlignCenter);
    }
    for (int r = wpRow + 1; inBlock(r); ++r) {
        const QString key = projectGrid.cell(pg::ColCode, r);
        // Still awaited means a subcontractor asked by mail ('e') or through the portal ('i')
        // whose row has an empty package code cell.
        if (!(key.startsWith(u'e') || key.startsWith(u'i')) ||
            !projectGrid.cell(pg::ColWpCode, r).isEmpty())
            continue;
        const int row = appendRow(code, key);
        grid.setCell(col::Key, row, key);
        grid.setCell(col::Name, row, projectGrid.cell(pg::ColName, r).trimmed());
        grid.setImage(col::Rank, row, image::NotReceived, Qt::AlignCenter);
    }
}

// Gives each quote row the address key of its project grid row, matched on package code and row
// code together, since the row code alone does not say which work package is meant.
void QuoteOverview::referenties_zetten(const StringGrid& projectGrid) {
    QHash<QString, int> byCodeKey;
    // Counting down makes the topmost row win when two rows share a code key. Captions are left
    // out because their code key is the bare package code.
    for (int row = grid.rowCount() - 1; row >= kFirstRow; --row)
        if (grid.cell(col::Type, row) != kActivity && !grid.cell(col::CodeKey, row).isEmpty())
            byCodeKey[grid.cell(col::CodeKey, row)] = row;
    QString code;
    for (int r = pg::FirstDataRow; r < projectGrid.rowCount(); ++r) {
        const QString rowCode = projectGrid.cell(pg::ColCode, r);
        // A caption sets the package code for the rows below it; those rows are looked up with it
        // until the next caption.
        if (rowCode.isEmpty()) {
            code = projectGrid.cell(pg::ColWpCode, r);
            continue;
        }
        if (rowCode.startsWith(u'a'))
            continue;
        const auto hit = byCodeKey.constFind(padded(code) + rowCode);
        // The first match stays: a later project row with the same code key does not replace a
        // reference already set.
        if (hit != byCodeKey.constEnd() && grid.cell(col::Reference, *hit).isEmpty())
            grid.setCell(col::Reference, *hit, projectGrid.cell(pg::ColAddressKey, r));
    }
    // What has no row in the project grid: a hand-made quote is nobody of
    // the address book, the estimate line is the estimate; a quote whose
    // subcontractor's row is gone keeps no reference at all.
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        const QString type = grid.cell(col::Type, row);
        if (type == kActivity || !grid.cell(col::Reference, row).isEmpty())
            continue;
        if (rowKey(row).startsWith(kHandMade))
            grid.setCell(col::Reference, row, kUnknown);
        else if (type == kEstimate)
            grid.setCell(col::Reference, row, kEstimate);
    }
}

// Copies the memos of the project grid to the quote rows, through the same code key as
// referenties_zetten. Memos without a matching row are skipped, and rows without a memo in the
// project grid keep what they have, so the memos that addStoredRows put on hand-made quotes stay.
void QuoteOverview::projectmemos_lezen(const StringGrid& projectGrid) {
    QHash<QString, int> byCodeKey;
    for (int row = grid.rowCount() - 1; row >= kFirstRow; --row)
        if (grid.cell(col::Type, row) != kActivity && !grid.cell(col::CodeKey, row).isEmpty())
            byCodeKey[grid.cell(col::CodeKey, row)] = row;
    QString code;
    for (int r = pg::FirstDataRow;
         r < projectGrid.rowCount() && !projectGrid.cell(pg::ColName, r).isEmpty(); ++r) {
        const QString rowCode = projectGrid.cell(pg::ColCode, r);
        if (rowCode.isEmpty()) {
            code = projectGrid.cell(pg::ColWpCode, r);
            continue;
        }
        const QString memo = projectGrid.cell(pg::ColMemo, r);
        if (memo.isEmpty())
            continue;
        const auto hit = byCodeKey.constFind(padded(code) + rowCode);
        if (hit == byCodeKey.constEnd())
            continue;
        grid.setCell(col::QuoteMemoAtOpening, *hit, memo);
        grid.setCell(col::QuoteMemo, *hit, memo);
        grid.setImage(col::QuoteMemoImage, *hit, image::QuoteMemo, Qt::AlignCenter);
    }
}

// The first five columns share one heading over both header rows. Beside it the top row groups
// columns 5 to 13 as project data and the six from the amount on as results. printgrid_vullen lays
// the same headings over fewer columns, so a change here has to be made there as well.
void QuoteOverview::headers() {
    const char* const row1[] = {"ty", "eo", "bo", "m", "st"};
    for (int c = 0; c < 5; ++c)
        grid.setCell(c, 1, QString::fromLatin1(row1[c]));
    grid.setCell(6, 1, QStringLiteral("at"));
    grid.setCell(7, 1, QStringLiteral("ex"));
    grid.setCell(12, 1, QStringLiteral("st"));
    grid.setCell(col::Name, 1, QStringLiteral("naam en vestigingsplaats onderaannemer"));
    grid.setCell(col::Amount, 1, QStringLiteral("bedrag"));
    grid.setCell(col::Difference, 1, QStringLiteral("verschil €"));
    grid.setCell(col::Percent, 1, QStringLiteral("in %"));
    grid.setCell(col::ShareOa, 1, QStringLiteral("% oa"));
    grid.setCell(col::ShareEp, 1, QStringLiteral("% ep"));
    grid.setCell(col::ShareKp, 1, QStringLiteral("% kp"));
    grid.setCell(0, 0, QStringLiteral("oa kenmerken"));
    grid.mergeCells(0, 0, 5, 2);
    grid.setCell(5, 0, QStringLiteral("project gegevens"));
    grid.mergeCells(5, 0, 9, 1);
    grid.setCell(5, 1, QStringLiteral("kenmerken"));
    grid.mergeCells(5, 1, 8, 1);
    grid.setCell(col::Amount, 0, QStringLiteral("resultaten van de offerteaanvragen"));
    grid.mergeCells(col::Amount, 0, 6, 1);
}

// Expects a grid fresh from fill: it sets what it finds and clears nothing of an earlier reading.
// Without address-book rows no statement is sent and the count stays 0; otherwise it ends at 5,
// three for the judgements and one each for the archive and the keepers.
void QuoteOverview::readAddressBook(platform::Database& db, const QString& contractorId,
                                    const QDateTime& now) {
    // Touches a few cells of every row: a view hears of it once.
    const StringGrid::UpdateBlock block(grid);
    statements_ = 0;
    QStringList ids;
    QSet<QString> seen;
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        grid.addCheckBox(col::Trusted, row, false);
        const QString id = oa_id(row);
        // A subcontractor asked for several work packages is queried once; the loops further down
        // spread the answer over all rows with that id.
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty())
        return;

    // The judgements.
    addressbook::SubcontractorJudgements judgements(db, contractorId);
    const QHash<QString, addressbook::Judgements> read = judgements.readMany(ids);
    statements_ += 3;
    // Rows with the same id get the same values. judgementChanges counts on that when it takes the
    // first row of an id for the others.
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        const auto j = read.constFind(oa_id(row));
        if (j == read.constEnd())
            continue;
        if (j->trusted) {
            grid.setChecked(col::Trusted, row, true);
            grid.setCell(col::TrustedAtOpening, row, QStringLiteral("true"));
        }
        if (j->rating) {
            grid.setCell(col::Rating, row, QString::number(*j->rating));
            grid.setCell(col::RatingAtOpening, row, QString::number(*j->rating));
        }
        if (!j->memo.isEmpty()) {
            grid.setCell(col::MemoAtOpening, row, j->memo);
            grid.setCell(col::Memo, row, j->memo);
            grid.setImage(col::MemoImage, row, image::Memo, Qt::AlignCenter);
        }
    }

    // Past quotes in the archive.
    platform::Query query(db);
    query << QStringLiteral("select `oa_id`,`volgno`,`datum` from `oa_data` where `aan_id`=") +
                 platform::Database::quote(contractorId) + QStringLiteral(" and `oa_id` in (") +
                 quoted(ids) + u')';
    query.open();
    ++statements_;
    QSet<QString> archived;
    int d = 0;
    for (query.first(); !query.eof(); query.next(), ++d) {
        // The grid starts with one blank row, so it grows from the second record on. With no
        // records that blank row remains.
        if (d >= datagrid.rowCount())
            datagrid.setRowCount(d + 1);
        const QString id = query.field(QStringLiteral("oa_id"));
        datagrid.setCell(0, d, id);
        datagrid.setCell(1, d, query.field(QStringLiteral("volgno")));
        datagrid.setCell(2, d, query.field(QStringLiteral("datum")));
        archived.insert(id);
    }

    // Who keeps each record up to date.
    query.clear();
    query << QStringLiteral("select `subcontractor_id`,`status`,`registration_expires` from "
                            "`murvelin_onderaannemers` where `subcontractor_id` in (") +
                 quoted(ids) + u')';
    query.open();
    ++statements_;
    QHash<QString, int> keeper;
    for (query.first(); !query.eof(); query.next()) {
        using addressbook::SubcontractorStatus;
        const SubcontractorStatus status = addressbook::subcontractorStatus(
            query.dateTimeField(QStringLiteral("registration_expires")),
            query.field(QStringLiteral("status")), contractorId, now);
        // -1 stands for no picture. A record without a keeper ends up with it, and so does an id
        // that the query did not return, through the default value in the last loop.
        int picture = -1;
        switch (status) {
        case SubcontractorStatus::Registered:
            picture = image::ManagedBySelf;
            break;
        case SubcontractorStatus::Own:
            picture = image::ManagedByUs;
            break;
        case SubcontractorStatus::OtherCompany:
            picture = image::ManagedByOther;
            break;
        case SubcontractorStatus::Unmanaged:
            break;
        }
        keeper.insert(query.field(QStringLiteral("subcontractor_id")), picture);
    }

    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        const QString id = oa_id(row);
        if (archived.contains(id)) {
            grid.setImage(col::ArchiveImage, row, image::Archived, Qt::AlignCenter);
            grid.setCell(col::Archived, row, QStringLiteral("A"));
        }
        const int picture = keeper.value(id, -1);
        if (picture >= 0)
            grid.setImage(col::Maintainer, row, picture, Qt::AlignCenter);
    }
}

// Shows how a quote was asked for. Key 'e' means by mail; any other key counts as the portal, with
// its own picture when the reference is unknown. Estimate lines have no key and hand-made quotes
// were not asked for, so neither gets a picture.
void QuoteOverview::aanvraagmethode_tonen() {
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        // A caption is one merged cell: its key column reads the caption's
        // text, which is no key.
        if (grid.cell(col::Type, row) == kActivity)
            continue;
        const QString key = grid.cell(col::Key, row);
        if (key.isEmpty() || key.startsWith(kHandMade))
            continue;
        int picture = image::PortalKnown;
        if (key.startsWith(u'e'))
            picture = image::ByMail;
        else if (grid.cell(col::Reference, row) == kUnknown)
            picture = image::PortalUnknown;
        grid.setImage(col::Method, row, picture, Qt::AlignCenter);
    }
}

bool QuoteOverview::isAddressBookRow(int row) const {
    if (row < kFirstRow || row >= grid.rowCount())
        return false;
    // The project grid's reference: the code, the kind letter and the id.
    const QString ref = grid.cell(col::Reference, row);
    // At least ten characters are needed: eight of code, the kind letter at index 8 and one or
    // more of the id. The word for unknown fails on its length, so hand-made quotes and new portal
    // subcontractors do not pass.
    return ref.size() > kCodeWidth + 1 && (ref[kCodeWidth] == u'e' || ref[kCodeWidth] == u'i');
}

// The kind letter with the id: a reference ending in "e57" after its code gives "e57", and oa_id
// gives "57". Both mean something only for a row that passes isAddressBookRow.
QString QuoteOverview::oa_ref(int row) const {
    return grid.cell(col::Reference, row).mid(kCodeWidth);
}

QString QuoteOverview::oa_id(int row) const {
    return grid.cell(col::Reference, row).mid(kCodeWidth + 1);
}

// The row key without the package code. It is empty for a caption, whose code key is just the
// padded code, and for an estimate line, which has none.
QString QuoteOverview::rowKey(int row) const {
    return grid.cell(col::CodeKey, row).mid(kCodeWidth);
}

bool QuoteOverview::isHandMade(int row) const {
    return grid.cell(col::Key, row).startsWith(kHandMade);
}

// Marks one quote per work package as selected. A refusal comes back as text; an invalid row or a
// caption is passed over without one. The type column also tells estimates and captions apart, so
// both are turned away before it is overwritten.
QString QuoteOverview::Onderaannemerselecteren(int row, const StringGrid& projectGrid) {
    if (row < kFirstRow || row >= grid.rowCount())
        return {};
    const QString type = grid.cell(col::Type, row);
    if (type == kEstimate)
        return QStringLiteral("U kunt een begrotingsregel niet selecteren");
    // A caption is no quote: marking it would lose the caption.
    if (type == kActivity)
        return {};
    // The old mark goes first, which keeps at most one selected quote in the block. On a row that
    // was already selected the mark is removed and set again.
    Selectieverwijderen(row, projectGrid);
    grid.setCell(col::Type, row, kSelected);
    return {};
}

void QuoteOverview::Selectieverwijderen(int row, const StringGrid& /*projectGrid*/) {
    if (row < kFirstRow || row >= grid.rowCount())
        return;
    // Walks up to the caption of the block; when called on a caption it stays there. The mark is
    // then sought from there down to the next caption.
    int caption = row;
    while (caption >= kFirstRow && grid.cell(col::Type, caption) != kActivity)
        --caption;
    if (caption < kFirstRow)
        return;
    const QString code = grid.cell(col::CodeKey, caption).left(kCodeWidth);
    for (int r = caption + 1; r < grid.rowCount() && grid.cell(col::Type, r) != kActivity; ++r) {
        if (grid.cell(col::Type, r) == kSelected && grid.cell(col::CodeKey, r).startsWith(code)) {
            grid.setCell(col::Type, r, QString());
            // Stopping at the first mark is enough, as a block holds no more than one.
            return;
        }
    }
}

// The memos are not typed in their cells, so the tick box and the rating are what remains to edit,
// and just for subcontractors with an id to store under.
bool QuoteOverview::canEdit(int c, int row) const {
    return (c == col::Trusted || c == col::Rating) && isAddressBookRow(row);
}

// A judgement belongs to the subcontractor, not to one quote, so edits go to all rows with the
// same id. For a row outside the address book the list is empty, which turns the setters that loop
// over it into no-ops.
std::vector<int> QuoteOverview::rowsOf(int row) const {
    std::vector<int> out;
    if (!isAddressBookRow(row))
        return out;
    // Every row of the same subcontractor, whether asked by mail or through
    // the portal: the rows that saving reads share one id.
    const QString id = oa_id(row);
    for (int r = kFirstRow; r < grid.rowCount(); ++r)
        if (isAddressBookRow(r) && oa_id(r) == id)
            out.push_back(r);
    return out;
}

void QuoteOverview::setTrusted(int row, bool trusted) {
    for (int r : rowsOf(row))
        grid.setChecked(col::Trusted, r, trusted);
}

// Empty text clears the rating. Text with anything but the digits 0 to 9 changes nothing and gives
// no message, so an empty result does not prove that the rating was taken.
QString QuoteOverview::setRating(int row, const QString& text) {
    if (!isAddressBookRow(row))
        return {};
    QString value;
    if (!text.isEmpty()) {
        for (QChar c : text)
            if (!c.isDigit() || c.unicode() > '9')
                return {};
        bool ok = false;
        // More than three digits count as 11, above the limit, without converting them, so a long
        // row of digits cannot overflow. "010" becomes 10 and is stored as "10"; "0010" is
        // refused.
        const int n = text.size() > 3 ? 11 : text.toInt(&ok);
        if (n > 10)
            return QStringLiteral("U kunt geen beoordelingscijfer hoger dan 10 geven");
        value = QString::number(n);
    }
    for (int r : rowsOf(row))
        grid.setCell(col::Rating, r, value);
    return {};
}

void QuoteOverview::setMemo(int row, const QString& memo) {
    for (int r : rowsOf(row)) {
        grid.setCell(col::Memo, r, memo);
        // A picture that is already there is kept, so the one takeOverAdded sets survives an edit
        // of the memo.
        if (memo.isEmpty())
            grid.removeImage(col::MemoImage, r);
        else if (grid.image(col::MemoImage, r) < 0)
            grid.setImage(col::MemoImage, r, image::Memo, Qt::AlignCenter);
    }
}

// Unlike setMemo this touches one row: the memo is about this quote, and the same subcontractor
// may have another quote in another work package.
void QuoteOverview::setQuoteMemo(int row, const QString& memo) {
    if (row < kFirstRow || row >= grid.rowCount())
        return;
    grid.setCell(col::QuoteMemo, row, memo);
    if (memo.isEmpty())
        grid.removeImage(col::QuoteMemoImage, row);
    else
        grid.setImage(col::QuoteMemoImage, row, image::QuoteMemo,
                      isHandMade(row) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
}

// One entry per subcontractor, changed or not. The first row with an id speaks for the rest, which
// holds as long as edits go through the setters that write to all rows of rowsOf.
std::vector<addressbook::JudgementChange> QuoteOverview::judgementChanges() const {
    std::vector<addressbook::JudgementChange> out;
    QSet<QString> seen;
    const auto rating = [](const QString& text) -> std::optional<int> {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        const QString id = oa_id(row);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        addressbook::JudgementChange c;
        c.subcontractorId = id;
        c.before.trusted = grid.cell(col::TrustedAtOpening, row) == QStringLiteral("true");
        c.before.rating = rating(grid.cell(col::RatingAtOpening, row));
        c.before.memo = grid.cell(col::MemoAtOpening, row);
        c.after.trusted = grid.isChecked(col::Trusted, row);
        c.after.rating = rating(grid.cell(col::Rating, row));
        c.after.memo = grid.cell(col::Memo, row);
        out.push_back(std::move(c));
    }
    return out;
}

bool QuoteOverview::hasUnsavedWork() const {
    if (anyChanged(judgementChanges()))
        return true;
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        const QString reference = grid.cell(col::Reference, row);
        // Rows without a reference and estimate lines are left out, because save passes them over
        // as well. A changed memo of a hand-made quote does count, and keeps counting after save
        // until storeHandMadeMemos has run.
        if (!reference.isEmpty() && reference != kEstimate &&
            grid.cell(col::QuoteMemo, row) != grid.cell(col::QuoteMemoAtOpening, row))
            return true;
    }
    return false;
}

// Writes the judgements to the database first and then the quote memos to the project grid. If the
// database write throws, neither the opening values nor the project grid have been touched.
void QuoteOverview::save(platform::Database& db, const QString& contractorId,
                         project::ProjectGrids& grids, const QDate& today) {
    addressbook::SubcontractorJudgements(db, contractorId).writeMany(judgementChanges(), today);
    // What is stored is now the state at opening: a second save writes
    // nothing again.
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        grid.setCell(col::TrustedAtOpening, row,
                     grid.isChecked(col::Trusted, row) ? QStringLiteral("true") : QString());
        grid.setCell(col::RatingAtOpening, row, grid.cell(col::Rating, row));
        grid.setCell(col::MemoAtOpening, row, grid.cell(col::Memo, row));
    }

    // Without a project grid the judgements are stored all the same, and changed quote memos stay
    // unsaved.
    if (grids.isEmpty())
        return;
    const StringGrid& projectGrid = grids.first();
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        const QString memo = grid.cell(col::QuoteMemo, row);
        const QString reference = grid.cell(col::Reference, row);
        if (memo == grid.cell(col::QuoteMemoAtOpening, row) || reference.isEmpty() ||
            reference == kEstimate)
            continue;
        int target = -1;
        // A reference holds package code, kind and id, so it points to the row of this
        // subcontractor in this work package. An unknown one is the same text for many rows, so
        // there the row code has to do the finding.
        if (reference != kUnknown) {
            for (int r = pg::FirstDataRow; r < projectGrid.rowCount() && target < 0; ++r)
                if (projectGrid.cell(pg::ColAddressKey, r) == reference)
                    target = r;
        } else {
            // Hand-made quotes keep their memos in their comparison.
            const QString key = rowKey(row);
            if (key.startsWith(kHandMade))
                continue;
            for (int r = pg::FirstDataRow; r < projectGrid.rowCount() && target < 0; ++r)
                if (projectGrid.cell(pg::ColCode, r) == key)
                    target = r;
        }
        // Without a row to write to, the opening value is left alone and the memo still counts as
        // changed.
        if (target < 0)
            continue;
        grids.setCell(pg::ColMemo, target, memo);
        grid.setCell(col::QuoteMemoAtOpening, row, memo);
    }
}

// Puts changed memos of hand-made quotes into the comparison of their work package, inside the
// given mirror. It is the counterpart of save, which skips these quotes, and like save it moves
// the opening value on once the memo is written.
void QuoteOverview::storeHandMadeMemos(StringGrid& mirror) {
    for (int row = kFirstRow; row < grid.rowCount(); ++row) {
        const QString memo = grid.cell(col::QuoteMemo, row);
        if (!isHandMade(row) || memo == grid.cell(col::QuoteMemoAtOpening, row))
            continue;
        // The code key holds the padded code and the mirror the bare one: "12" with six spaces has
        // to become "12" again before they can be compared.
        const QString code = grid.cell(col::CodeKey, row).left(kCodeWidth).trimmed();
        const QString key = grid.cell(col::Key, row);
        int m = -1;
        for (int r = 0; r < mirror.rowCount() && m < 0; ++r)
            if (mirror.cell(sheet_row::Code, r) == code)
                m = r;
        if (m < 0 || mirror.colCount() <= sheet_row::Memos)
            continue;
        std::vector<StoredMemo> memos = decodeMemos(mirror.cell(sheet_row::Memos, m));
        // The old memo goes out and a text that is not empty is added at the end, so clearing a
        // memo removes its entry. With memos for ZZ1 and ZZ2, emptying ZZ1 leaves just ZZ2;
        // emptying that one too leaves an empty cell.
        std::erase_if(memos, [&](const StoredMemo& s) { return s.key == key; });
        if (!memo.isEmpty())
            memos.push_back({key, memo});
        mirror.setCell(sheet_row::Memos, m, memos.empty() ? QString() : encodeMemos(memos));
        grid.setCell(col::QuoteMemoAtOpening, row, memo);
    }
}

// Turns an unknown portal subcontractor into one of the address book, in all work packages at
// once. With no id yet to match on, the trimmed name finds the other rows. Both the starting row
// and the rows found must have a portal key.
void QuoteOverview::takeOverAdded(int row, const QString& newId,
                                  const addressbook::Judgements& stored) {
    if (row < kFirstRow || row >= grid.rowCount() || newId.isEmpty() ||
        grid.cell(col::Reference, row) != kUnknown || !rowKey(row).startsWith(u'i'))
        return;
    const QString name = grid.cell(col::Name, row).trimmed();
    for (int r = kFirstRow; r < grid.rowCount(); ++r) {
        // Only the portal rows of that subcontractor: an address-book
        // subcontractor or a hand-made quote of the same name stays itself.
        if (grid.cell(col::Reference, r) != kUnknown || !rowKey(r).startsWith(u'i') ||
            grid.cell(col::Name, r).trimmed() != name)
            continue;
        const QString code = grid.cell(col::CodeKey, r).left(kCodeWidth);
        // Package code, 'i' and the new id make a full reference, so the row passes
        // isAddressBookRow from now on. save looks up the project row by this same text, so the
        // project grid must carry it too by then.
        grid.setCell(col::Reference, r, code + QLatin1Char('i') + newId);
        grid.setImage(col::Method, r, image::PortalKnown, Qt::AlignCenter);
        grid.addCheckBox(col::Trusted, r, stored.trusted);
        // Current and opening cells get the same values, as in AssessmentList, so the takeover
        // itself is no unsaved change.
        grid.setCell(col::TrustedAtOpening, r, stored.trusted ? QStringLiteral("true") : QString());
        const QString rating = stored.rating ? QString::number(*stored.rating) : QString();
        grid.setCell(col::Rating, r, rating);
        grid.setCell(col::RatingAtOpening, r, rating);
        grid.setCell(col::MemoAtOpening, r, stored.memo);
        grid.setCell(col::Memo, r, stored.memo);
        if (!stored.memo.isEmpty())
            grid.setImage(col::MemoImage, r, image::MemoAdded, Qt::AlignCenter);
    }
}

// Takes over judgements that were stored elsewhere, for all rows of the subcontractor. They
// replace the current as well as the opening values, so an edit typed here but not yet saved is
// dropped.
void QuoteOverview::takeOverStored(int row, const addressbook::Judgements& stored) {
    const QString rating = stored.rating ? QString::number(*stored.rating) : QString();
    for (int r : rowsOf(row)) {
        grid.setChecked(col::Trusted, r, stored.trusted);
        grid.setCell(col::TrustedAtOpening, r, stored.trusted ? QStringLiteral("true") : QString());
        grid.setCell(col::Rating, r, rating);
        grid.setCell(col::RatingAtOpening, r, rating);
        grid.setCell(col::MemoAtOpening, r, stored.memo);
        grid.setCell(col::Memo, r, stored.memo);
        if (stored.memo.isEmpty())
            grid.removeImage(col::MemoImage, r);
        else if (grid.image(col::MemoImage, r) < 0)
            grid.setImage(col::MemoImage, r, image::Memo, Qt::AlignCenter);
    }
}

// Changes the name in the overview and returns the references of the rows involved, with which the
// caller can find the same subcontractor in other grids. The list is empty when the row is not of
// the address book.
QStringList QuoteOverview::rename(int row, const QString& name) {
    QStringList references;
    for (int r : rowsOf(row)) {
        grid.setCell(col::Name, r, name);
        references << grid.cell(col::Reference, r);
    }
    return references;
}

namespace {

const QColor kLavender(0xE6, 0xE6, 0xFA);
const QColor kAmounts(0x66, 0xCD, 0xAA);
const QColor kShares(0xFF, 0xE4, 0xB5);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// Paper leaves out the five screen columns from 7 on; a printed column from 7
// on stands that much further along the screen grid.
constexpr int kFirstDroppedCol = 7;
constexpr int kDroppedCols = 5;

// Printed column 6 is screen column 6, but 7 is screen column 12 and 9 is 14. The functions for
// printed colours and fonts use this to ask the screen versions.
int screenCol(int printCol) {
    return printCol < kFirstDroppedCol ? printCol : printCol + kDroppedCols;
}

} // namespace

// Makes the paper version from a copy, leaving the overview itself unchanged. Rows keep their
// numbers but columns shift, so pictures and types are read from the screen grid and written to
// the copy.
StringGrid QuoteOverview::printgrid_vullen() const {
    StringGrid p = grid;
    p.setCell(5, 1, QStringLiteral("kenmerk"));
    for (int row = kFirstRow; row < p.rowCount(); ++row) {
        if (p.hasCheckBox(col::Trusted, row)) {
            // The tick is read before the box is removed; on paper a picture stands in for a
            // ticked box, and an unticked one leaves the cell blank.
            const bool trusted = grid.isChecked(col::Trusted, row);
            p.removeCheckBox(col::Trusted, row);
            if (trusted)
                p.setImage(col::Trusted, row, image::TrustedMark, Qt::AlignCenter);
        }
        // A caption is one merged cell, so clearing a cell in its row could cost it its text.
        if (grid.cell(col::Type, row) != kActivity)
            p.setCell(col::Trusted, row, QString());
    }
    // Merges made for the screen's columns would not fit once columns are gone, so they are all
    // split here and laid again at the end with the narrower spans.
    p.splitAllCells();
    // The columns from the type on go first. In the other order the five dropped ones would shift
    // them, and their screen numbers would no longer fit.
    p.removeCols(col::Type, col::Count - col::Type);
    p.removeCols(kFirstDroppedCol, kDroppedCols);
    for (int c = 0; c < p.colCount(); ++c)
        p.showCol(c);
    p.setColWidth(7, 20);
    // The rank or state picture, centred in its own column.
    for (int row = kFirstRow; row < p.rowCount(); ++row)
        if (grid.image(col::Rank, row) >= 0)
            p.setImage(7, row, grid.image(col::Rank, row), Qt::AlignCenter);
    p.mergeCells(0, 0, 5, 2);
    p.setCell(5, 0, QStringLiteral("project gegevens"));
    p.mergeCells(5, 0, 4, 1);
    p.setCell(9, 0, QStringLiteral("resultaten van de offerteaanvragen"));
    p.mergeCells(9, 0, 6, 1);
    p.mergeCells(5, 1, 3, 1);
    for (int row = kFirstRow; row < p.rowCount(); ++row)
        if (grid.cell(col::Type, row) == kActivity)
            p.mergeCells(0, row, p.colCount(), 1);
    return p;
}

std::optional<QColor> QuoteOverview::printColor(int c, int row) const {
    return cellColor(screenCol(c), row);
}

std::optional<platform::CellFont> QuoteOverview::printFont(int c, int row) const {
    if (c == 0 && row == 0)
        return platform::CellFont{true, false, 8};
    return cellFont(screenCol(c), row);
}

Qt::Alignment QuoteOverview::printAlignment(int c, int row) const {
    // Both header rows and the first caption, row 2, are settled before the columns are looked at.
    // Below them the picture columns are centred and the results, from printed column 9 on, go to
    // the right.
    if (row == 0)
        return Qt::AlignHCenter;
    if (row <= 2)
        return Qt::AlignLeft;
    if (c == 2 || c == 7)
        return Qt::AlignHCenter;
    return c >= 9 ? Qt::AlignRight : Qt::AlignLeft;
}

// A caption is to stay with the row after it, so that a page does not end on a work package's name
// alone.
bool QuoteOverview::printKeepsWithNext(int row) const {
    return row >= kFirstRow && row < grid.rowCount() && grid.cell(col::Type, row) == kActivity;
}

// The kind of row goes before the column: a caption or a selected quote has one colour over its
// full width, and the column colours show in the remaining rows.
std::optional<QColor> QuoteOverview::cellColor(int c, int row) const {
    if (row < kFirstRow || row >= grid.rowCount())
        return std::nullopt;
    const QString type = grid.cell(col::Type, row);
    if (type == kActivity)
        return kLime;
    if (type == kSelected)
        return kMoneyGreen;
    if (c <= 4)
        return kLavender;
    if (c >= col::Amount && c <= col::Percent)
        return kAmounts;
    if (c >= col::ShareOa && c <= col::ShareKp)
        return kShares;
    return std::nullopt;
}

// The column plays no part: an estimate line has its own font over the whole row, and other rows
// give no font here.
std::optional<platform::CellFont> QuoteOverview::cellFont(int, int row) const {
    if (row >= kFirstRow && row < grid.rowCount() && grid.cell(col::Type, row) == kEstimate)
        return platform::CellFont{false, true, 0};
    return std::nullopt;
}

Qt::Alignment QuoteOverview::cellAlignment(int c, int row, bool current) const {
    if (row == 0)
        return Qt::AlignHCenter;
    if (row == 1)
        return c <= 5 ? Qt::AlignHCenter : Qt::AlignLeft;
    // The rating stands on the right but moves to the left while its cell is the current one.
    if (c == col::Rating)
        return current ? Qt::AlignLeft : Qt::AlignRight;
    if (c >= col::Amount && c <= col::ShareKp)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QString QuoteOverview::hint(int c, int row) const {
    if (row < kFirstRow || row >= grid.rowCount() || grid.cell(col::Type, row) == kActivity)
        return {};
    // Four columns have a fixed hint that tells what can be done there, whatever picture they
    // show. In other columns the picture in the cell decides.
    switch (c) {
    case col::Trusted:
        return QStringLiteral("hier kunt u aangeven dat dit een bekende onderaannemer is die u in "
                              "de toekomst ook wilt aanvragen door een vinkje te plaatsen door "
                              "dubbel op de checkbox te klikken");
    case col::Rating:
        return QStringLiteral("u kunt hier een waarderingsscijfer (0..10) van de onderaannemer "
                              "opgeven");
    case col::MemoImage:
        return QStringLiteral("u kunt een bestaande eenvoudige memo openen of een nieuwe aanmaken "
                              "om opmerkingen over de onderaannemer op te kunnen slaan door "
                              "dubbel op deze cel te klikken");
    case col::QuoteMemoImage:
        return QStringLiteral("u kunt een bestaande eenvoudige memo openen of een nieuwe aanmaken "
                              "om opmerkingen over de door de onderaannemer uitgebrachte offerte "
                              "op te kunnen slaan door dubbel op deze cel te klikken");
    default:
        break;
    }
    switch (grid.image(c, row)) {
    case image::ManagedByUs:
        return QStringLiteral("de gegevens van deze onderaannemer worden door uzelf beheert");
    case image::ManagedByOther:
        return QStringLiteral(
            "de gegevens van deze onderaannemer worden door een andere aannemer beheert");
    case image::ManagedBySelf:
        return QStringLiteral("de gegevens van deze onderaannemer worden door hemzelf beheert");
    case image::Archived:
        return QStringLiteral("door dubbel te klikken wordt er een scherm met stsatistieken over "
                              "de door deze onderaannemer uitgebrachte offertes geopend");
    case image::ByMail:
        return QStringLiteral("offerte aangevraagd via een e-mail");
    case image::PortalKnown:
        return QStringLiteral("offerte gedownload vanaf de website van Corbisalte");
    case image::PortalUnknown:
        return QStringLiteral("offerte gedownload vanaf de website van Corbisalte\n\r"
                              "dubbel klik om de onderaannemer op te nemen in het online "
                              "adressenbestand");
    case image::NotAssessed:
        return QStringLiteral("de offerte is ontvangen maar nog niet beoordeeld");
    case image::Declined:
        return QStringLiteral("deze onderaannemer maakt geen offerte");
    case image::Blocked:
        return QStringLiteral("de offerte is geblokkeerd");
    case image::NotReceived:
        return QStringLiteral("de offerte is nog niet ontvangen");
    default:
        break;
    }
    // Reached when no picture gave a hint: a text in the rank column is then the place in the
    // ranking.
    if (c == col::Rank && !grid.cell(col::Rank, row).isEmpty())
        return QStringLiteral("de plaats binnen de rangorde van beoordeelde offertes");
    return {};
}

} // namespace comparison::overview
