/*
 * Lists the subcontractors of a project grid once each and tracks what the user changes in the
 * judgements of them. The grid is the only state: a judgement sits in a current cell and in an
 * "AtOpening" cell, and the difference between the two is the unsaved work. The order is fill,
 * then readJudgements, then edits through the setters, then save, which makes the current values
 * the new opening values. Rows marked unknown have no id to store under, so reading, editing and
 * saving pass them by until takeOverAdded gives them one.
 */
#include "comparison/overview/AssessmentList.h"

#include "comparison/overview/QuoteOverview.h"
#include "project/ProjectGridLayout.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace comparison::overview {

namespace {

namespace pg = project::layout;
using platform::StringGrid;

// The empty list, its columns at their screen widths; filling starts afresh
// from it, so no width is lost to a new filling.
StringGrid emptyGrid() {
    StringGrid g(assess::Count, 2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setCheckBoxTexts(QStringLiteral("Y"), QStringLiteral("N"));
    const int widths[assess::Count] = {0, 22, 36, 22, 23, 252, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < assess::Count; ++c)
        g.setColWidth(c, widths[c]);
    return g;
}

// Empty or unreadable text gives no rating, which is something else than a rating of 0.
std::optional<int> ratingOf(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

AssessmentList::AssessmentList() : grid(emptyGrid()) {}

void AssessmentList::fill(const StringGrid& projectGrid) {
    grid = emptyGrid();
    grid.setCell(1, 0, QStringLiteral("kenmerken"));
    grid.mergeCells(1, 0, 3, 1);
    grid.setCell(4, 0, QStringLiteral("       onderaannemers"));
    grid.mergeCells(4, 0, 3, 1);

    QSet<QString> ids;
    QSet<QString> unknownNames;
    // The empty grid already has one blank row below the header, and a row counts as taken once
    // its name is filled. So the first call gives row 1 without growing, and the next, finding a
    // name there, makes three rows and gives row 2. Callers must fill the name before they call
    // again.
    const auto addRow = [&]() {
        int row = grid.rowCount() - 1;
        if (!grid.cell(assess::Name, row).isEmpty()) {
            grid.setRowCount(row + 2);
            ++row;
        }
        return row;
    };
    for (int r = pg::FirstDataRow; r < projectGrid.rowCount(); ++r) {
        const QString code = projectGrid.cell(pg::ColCode, r);
        // Work package captions have no code and are skipped before the name is looked at; the
        // first coded row without a name ends the list.
        if (code.isEmpty())
            continue;
        if (projectGrid.cell(pg::ColName, r).isEmpty())
            break;
        // E-mail rows carry no subcontractor of their own.
        if (code.startsWith(u'a'))
            continue;
        const QString reference = projectGrid.cell(pg::ColAddressKey, r);
        const QString name = projectGrid.cell(pg::ColName, r).trimmed();
        // Without an id the trimmed name is what tells these subcontractors apart. The row code
        // goes into the reference column, as there is no address-book reference to keep.
        if (reference == pg::Unknown) {
            if (unknownNames.contains(name))
                continue;
            unknownNames.insert(name);
            const int row = addRow();
            grid.setCell(assess::Id, row, kUnknown);
            grid.setImage(assess::Method, row, image::PortalUnknown, Qt::AlignCenter);
            grid.setCell(assess::Name, row, name);
            grid.setCell(assess::Reference, row, code);
            continue;
        }
        // Only a reference of the address book: code, kind letter and id.
        if (reference.size() <= 9 || (reference[8] != u'e' && reference[8] != u'i'))
            continue;
        // Eight characters of code, the letter 'e' and "57" make a reference of eleven characters
        // with the letter at index 8, so the id is "57". The length test above guarantees that the
        // id has at least one character.
        const QString id = reference.mid(9);
        if (ids.contains(id))
            continue;
        // The first row of an id decides the name, the picture and the reference shown; later
        // ones, also from other work packages, are dropped.
        ids.insert(id);
        const int row = addRow();
        grid.setCell(assess::Id, row, id);
        grid.addCheckBox(assess::Trusted, row, false);
        grid.setImage(assess::Method, row,
                      reference[8] == u'i' ? image::PortalKnown : image::ByMail, Qt::AlignCenter);
        grid.setCell(assess::Name, row, name);
        grid.setCell(assess::Reference, row, reference);
    }
    if (grid.rowCount() > 2)
        grid.sortRows(assess::Name, {}, 1, grid.rowCount() - 1);
}

// Expects the grid as fill leaves it: a judgement that is absent clears nothing, it just leaves
// the cells blank. What is found goes into both the current and the opening cell, so that reading
// by itself is no change.
void AssessmentList::readJudgements(platform::Database& db, const QString& contractorId) {
    QStringList ids;
    for (int row = 1; row < grid.rowCount(); ++row)
        if (isAddressBookRow(row))
            ids << grid.cell(assess::Id, row);
    if (ids.isEmpty())
        return;
    const auto read = addressbook::SubcontractorJudgements(db, contractorId).readMany(ids);
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        const auto j = read.constFind(grid.cell(assess::Id, row));
        if (j == read.constEnd())
            continue;
        if (j->trusted) {
            grid.setChecked(assess::Trusted, row, true);
            grid.setCell(assess::TrustedAtOpening, row, QStringLiteral("true"));
        }
        if (j->rating) {
            grid.setCell(assess::Rating, row, QString::number(*j->rating));
            grid.setCell(assess::RatingAtOpening, row, QString::number(*j->rating));
        }
        if (!j->memo.isEmpty()) {
            grid.setCell(assess::MemoAtOpening, row, j->memo);
            grid.setCell(assess::Memo, row, j->memo);
            grid.setImage(assess::MemoImage, row, image::Memo, Qt::AlignCenter);
        }
    }
}

// Leaves out the header, the blank row of an empty list and the unknown subcontractors. The
// setters, reading and saving all rely on this test.
bool AssessmentList::isAddressBookRow(int row) const {
    return row >= 1 && row < grid.rowCount() && !grid.cell(assess::Id, row).isEmpty() &&
           grid.cell(assess::Id, row) != kUnknown;
}

void AssessmentList::setTrusted(int row, bool trusted) {
    if (isAddressBookRow(row))
        grid.setChecked(assess::Trusted, row, trusted);
}

bool AssessmentList::setRating(int row, const QString& text) {
    if (!isAddressBookRow(row))
        return false;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        grid.setCell(assess::Rating, row, QString());
        return true;
    }
    // Two characters at most, so "007" is refused while "07" is stored as "7" and "11" falls to
    // the upper limit below. The comparison with '0' and '9' also keeps out signs and the digits
    // of other scripts.
    if (t.size() > 2)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    const int n = t.toInt();
    if (n > 10)
        return false;
    grid.setCell(assess::Rating, row, QString::number(n));
    return true;
}

void AssessmentList::setMemo(int row, const QString& memo) {
    if (!isAddressBookRow(row))
        return;
    grid.setCell(assess::Memo, row, memo);
    // A picture already in the cell stays as it is; the other one is set only where the row had no
    // memo picture yet.
    if (memo.isEmpty())
        grid.removeImage(assess::MemoImage, row);
    else if (grid.image(assess::MemoImage, row) < 0)
        grid.setImage(assess::MemoImage, row, image::MemoAdded, Qt::AlignCenter);
}

// Unchanged rows are in the result too; whoever receives it has to compare before with after, as
// anyChanged does.
std::vector<addressbook::JudgementChange> AssessmentList::judgementChanges() const {
    std::vector<addressbook::JudgementChange> out;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        addressbook::JudgementChange c;
        c.subcontractorId = grid.cell(assess::Id, row);
        c.before.trusted = grid.cell(assess::TrustedAtOpening, row) == QStringLiteral("true");
        c.before.rating = ratingOf(grid.cell(assess::RatingAtOpening, row));
        c.before.memo = grid.cell(assess::MemoAtOpening, row);
        c.after.trusted = grid.isChecked(assess::Trusted, row);
        c.after.rating = ratingOf(grid.cell(assess::Rating, row));
        c.after.memo = grid.cell(assess::Memo, row);
        out.push_back(std::move(c));
    }
    return out;
}

bool anyChanged(const std::vector<addressbook::JudgementChange>& changes) {
    return std::any_of(changes.begin(), changes.end(), [](const addressbook::JudgementChange& c) {
        return !(c.before == c.after);
    });
}

bool AssessmentList::hasUnsavedWork() const {
    return anyChanged(judgementChanges());
}

void AssessmentList::save(platform::Database& db, const QString& contractorId, const QDate& today) {
    // The opening cells move on only after the write has returned. If it throws, they keep their
    // old values and the edits still count as unsaved.
    addressbook::SubcontractorJudgements(db, contractorId).writeMany(judgementChanges(), today);
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (!isAddressBookRow(row))
            continue;
        grid.setCell(assess::TrustedAtOpening, row,
                     grid.isChecked(assess::Trusted, row) ? QStringLiteral("true") : QString());
        grid.setCell(assess::RatingAtOpening, row, grid.cell(assess::Rating, row));
        grid.setCell(assess::MemoAtOpening, row, grid.cell(assess::Memo, row));
    }
}

void AssessmentList::takeOverAdded(int row, const QString& newId, const QString& reference,
                                   const addressbook::Judgements& stored) {
    // Only a row that is still unknown can be taken over, so a second call for the same row does
    // nothing.
    if (row < 1 || row >= grid.rowCount() || grid.cell(assess::Id, row) != kUnknown ||
        newId.isEmpty())
        return;
    // With a real id the row passes isAddressBookRow from here on and takes part in edits and
    // saving. The stored judgements fill the current and the opening cells alike, so the takeover
    // itself leaves nothing to save.
    grid.setCell(assess::Id, row, newId);
    grid.setCell(assess::Reference, row, reference);
    grid.setImage(assess::Method, row, image::PortalKnown, Qt::AlignCenter);
    grid.addCheckBox(assess::Trusted, row, stored.trusted);
    grid.setCell(assess::TrustedAtOpening, row,
                 stored.trusted ? QStringLiteral("true") : QString());
    const QString rating = stored.rating ? QString::number(*stored.rating) : QString();
    grid.setCell(assess::Rating, row, rating);
    grid.setCell(assess::RatingAtOpening, row, rating);
    grid.setCell(assess::MemoAtOpening, row, stored.memo);
    grid.setCell(assess::Memo, row, stored.memo);
    if (!stored.memo.isEmpty())
        grid.setImage(assess::MemoImage, row, image::MemoAdded, Qt::AlignCenter);
}

} // namespace comparison::overview
