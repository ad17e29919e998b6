/*
 * Keeps a tree of norms as one flat list of rows, in which folding is just a visible and an open
 * flag per row. load() supplies the rows, doubleClick() folds them or reports a choice, and
 * viewText() and restore() carry the folding and selection as text. Both the scans in
 * doubleClick() and the row numbers in that text depend on the order of the rows, which must stay
 * as loaded.
 */
#include "comparison/prices/NormsTree.h"

#include "platform/Database.h"

#include <QStringList>

namespace comparison {

namespace {
// The first three are the levels found in kol0; kOpen is the mark in kol4 of a row that starts
// open.
const QString kMain = QStringLiteral("1");
const QString kSub = QStringLiteral("2");
const QString kNorm = QStringLiteral("3");
const QString kOpen = QStringLiteral("o");
} // namespace

std::vector<NormsTree::Row> NormsTree::load(platform::Database& db) {
    platform::Query q(db);
    // The order matters: the rows of a group or subgroup must follow their heading without a gap.
    q << QStringLiteral("select * from`plivtor_normen` order by id");
    q.open();
    std::vector<Row> rows;
    for (q.first(); !q.eof(); q.next()) {
        Row r;
        r.kol0 = q.field(QStringLiteral("kol0"));
        r.kol1 = q.field(QStringLiteral("kol1"));
        r.kol2 = q.field(QStringLiteral("kol2"));
        r.kol3 = q.field(QStringLiteral("kol3"));
        r.kol4 = q.field(QStringLiteral("kol4"));
        r.aktiviteit = q.field(QStringLiteral("aktiviteit"));
        r.norm = q.field(QStringLiteral("norm"));
        r.ehd = q.field(QStringLiteral("ehd"));
        rows.push_back(std::move(r));
    }
    return rows;
}

NormsTree::NormsTree(std::vector<Row> rows) : rows_(std::move(rows)) {
    restore(QString());
}

// The text has three parts with row numbers from 1. "2@3@#1@#3" shows rows 2 and 3 besides the
// main rows, opens row 1 and selects row 3. An empty text gives the starting view.
void NormsTree::restore(const QString& viewText) {
    for (Row& r : rows_) {
        r.visible = r.kol0 == kMain;
        r.open = r.kol4 == kOpen;
    }
    selected_ = rows_.empty() ? -1 : 0;
    if (viewText.isEmpty())
        return;
    const QStringList parts = viewText.split(u'#');
    const auto rowsOf = [&parts, this](int part) {
        std::vector<int> out;
        // Missing parts, non-numbers and numbers outside the list are skipped, so a text saved
        // with a longer list cannot index past the end.
        if (part >= parts.size())
            return out;
        for (const QString& n : parts[part].split(u'@', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int i = n.toInt(&ok) - 1;
            if (ok && i >= 0 && i < static_cast<int>(rows_.size()))
                out.push_back(i);
        }
        return out;
    };
    for (int i : rowsOf(0))
        rows_[static_cast<size_t>(i)].visible = true;
    for (int i : rowsOf(1))
        rows_[static_cast<size_t>(i)].open = true;
    const std::vector<int> sel = rowsOf(2);
    if (!sel.empty())
        selected_ = sel.front();
}

QString NormsTree::viewText() const {
    QString shown;
    QString open;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        // Main rows are left out because restore() shows them anyway.
        if (r.visible && (r.kol0 == kSub || r.kol0 == kNorm))
            shown += QString::number(i + 1) + u'@';
        if (r.open)
            open += QString::number(i + 1) + u'@';
    }
    return shown + u'#' + open + u'#' +
           (selected_ >= 0 ? QString::number(selected_ + 1) : QString());
}

// Leaves the open flags alone; the caller has to set those to match.
void NormsTree::hideAllBelowMain() {
    for (Row& r : rows_)
        if (r.kol0 != kMain)
            r.visible = false;
}

void NormsTree::select(int index) {
    if (index >= 0 && index < static_cast<int>(rows_.size()))
        selected_ = index;
}

NormsTree::Click NormsTree::doubleClick(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return Click::Nothing;
    // The selection moves before the level is known, so it also changes when the click folds or
    // does nothing.
    selected_ = index;
    Row& clicked = rows_[static_cast<size_t>(index)];
    if (clicked.kol0 == kMain) {
        if (clicked.open) {
            hideAllBelowMain();
            clicked.open = false;
            return Click::Toggled;
        }
        // Clearing the flags of all rows, subgroups included, keeps one main group open at a time
        // after a click.
        for (Row& r : rows_)
            r.open = false;
        hideAllBelowMain();
        const QString group = clicked.kol1;
        // Runs from the clicked row to the first row with another kol1. Rows with an empty kol2
        // stay hidden.
        for (size_t i = static_cast<size_t>(index); i < rows_.size() && rows_[i].kol1 == group; ++i)
            if (!rows_[i].kol2.isEmpty())
                rows_[i].visible = true;
        clicked.open = true;
        return Click::Toggled;
    }
    if (clicked.kol0 == kSub) {
        if (clicked.open) {
            // Norms of all subgroups are hidden without comparing keys, since opening a subgroup
            // hides the norms of the others.
            for (Row& r : rows_)
                if (r.kol0 == kNorm)
                    r.visible = false;
            clicked.open = false;
            return Click::Toggled;
        }
        for (Row& r : rows_) {
            if (r.kol0 == kSub)
                r.open = false;
            if (r.kol0 == kNorm)
                r.visible = false;
        }
        const QString sub = clicked.kol2;
        // With key "A" in kol2 of row 5 and in kol3 of rows 6 and 7, rows 5 to 7 become visible
        // and row 8 ends the run.
        for (size_t i = static_cast<size_t>(index); i < rows_.size(); ++i) {
            // The subgroup row itself carries its key in kol3 as well.
            if (i != static_cast<size_t>(index) && rows_[i].kol3 != sub)
                break;
            rows_[i].visible = true;
        }
        clicked.open = true;
        return Click::Toggled;
    }
    if (clicked.kol0 == kNorm)
        return Click::Choose;
    return Click::Nothing;
}

// Gives an empty text when the selected norm may be taken, otherwise the message for the user. The
// first test also guards the index used in the second, and units must match exactly, case
// included.
QString NormsTree::chooseRefusal(const QString& unit) const {
    if (selected_ < 0 || rows_[static_cast<size_t>(selected_)].kol0 != kNorm)
        return QStringLiteral("U heeft nog geen norm geselecteerd");
    if (rows_[static_cast<size_t>(selected_)].ehd != unit)
        return QStringLiteral(
            "de eenheid in het scherm \"eigen loonkosten invoeren\" komt niet overeen met deze "
            "eenheid");
    return {};
}

} // namespace comparison
