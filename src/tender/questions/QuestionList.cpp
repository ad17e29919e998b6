/*
 * Keeps the question sheets and their tabs, and carries out the editing commands on the selected
 * one. A tab finds its sheet by name alone, so the caption and cell (0,0) of a sheet have to stay
 * equal. Within a sheet, neighbouring rows with the same id form a run, which is one reference
 * shown as one merged cell. Commands that add, remove or move rows first split the merges with the
 * text copied into each row, then change the rows, and afterwards merge again and refresh the
 * numbers that the change touched. The current cell decides what a command works on, and each
 * command leaves it on the row to go on with.
 */
#include "tender/questions/QuestionList.h"

#include "platform/Rtf.h"

#include <QTextDocument>
#include <algorithm>
#include <map>

namespace tender {

using platform::StringGrid;

// Built once on first use, so the reference stays valid for the whole run. isEmptyQuestion
// compares against it literally, which spares parsing for an untouched question.
const QString& emptyQuestionRtf() {
    static const QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl{\\f0\\fnil "
                       "Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 \r\n\\par }\r\n");
    return rtf;
}

// Goes from cheap to costly: blank or the standard empty text answers at once, and only other
// content is parsed as RTF and judged by its plain text. Formatting without text therefore counts
// as empty.
bool isEmptyQuestion(const QString& rtf) {
    if (rtf.trimmed().isEmpty() || rtf == emptyQuestionRtf())
        return true;
    QTextDocument document;
    // A blank string has already returned above, so this answers false: content that cannot be
    // parsed counts as a question and keeps its check.
    if (!platform::readRtf(rtf, document))
        return rtf.trimmed().isEmpty();
    return document.toPlainText().trimmed().isEmpty();
}

bool isEmptyReference(const QString& text) {
    return text.trimmed().isEmpty();
}

QuestionList::QuestionList() = default;
QuestionList::~QuestionList() = default;

void QuestionList::selectTab(int index) {
    if (index >= 0 && index < tabs_.size())
        selectedTab_ = index;
}

void QuestionList::moveTab(int from, int to) {
    if (from < 0 || to < 0 || from >= tabs_.size() || to >= tabs_.size())
        return;
    tabs_.move(from, to);
    // The selection is an index into the tabs, so it has to follow the moved tab to go on pointing
    // at the same sheet.
    selectedTab_ = to;
}

// Turns the tab position into a list position by comparing names exactly; the first match wins.
// With sheets A, B, C and tabs dragged to C, A, B, selected tab 0 gives index 2. Gives -1 when
// nothing is selected or no sheet carries the caption.
int QuestionList::currentSheetIndex() const {
    if (selectedTab_ < 0 || selectedTab_ >= tabs_.size())
        return -1;
    for (int i = 0; i < sheetCount(); ++i)
        if (sheetName(i) == tabs_[selectedTab_])
            return i;
    return -1;
}

// The sheet stays owned by the list. The pointer survives adding other sheets, because the list
// holds pointers to the grids, but not removing this sheet or clearing the list.
StringGrid* QuestionList::get_tempgrid() const {
    const int index = currentSheetIndex();
    return index < 0 ? nullptr : &sheet(index);
}

bool QuestionList::hasName(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i)
        if (sheetName(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Does not look whether the name is in use; a caller that needs a unique one asks hasName first.
// The sheet cannot be reached by the editing commands until a tab with the same caption exists.
StringGrid& QuestionList::maak_grid(const QString& name) {
    auto grid = std::make_unique<StringGrid>(questionColumns, 2);
    grid->setDefaultRowHeight(22);
    grid->setFixedCols(4);
    grid->setFixedRows(1);
    // Width 0 hides the four columns that only carry data, among them the id that holds a
    // reference together.
    static const int widths[questionColumns] = {0, 0, 0, 0, 20, 20, 20, 94, 491, 102};
    static const char* headers[questionColumns] = {
        "n1", "n2", "n3", "id", "vn", "", "num", "referentie", "vragen", "vragensteller"};
    for (int c = 0; c < questionColumns; ++c) {
        grid->setColWidth(c, widths[c]);
        grid->setCell(c, 0, QString::fromUtf8(headers[c]));
    }
    // Has to come after the header loop, which puts "n1" in this same cell; the sheet name lives
    // here.
    grid->setCell(0, 0, name);
    grid->setCell(colId, 1, QStringLiteral("1"));
    grid->setCell(colRowNo, 1, QStringLiteral("1"));
    toStart(*grid);
    sheets_.push_back(std::move(grid));
    return *sheets_.back();
}

void QuestionList::newSheet(const QString& name) {
    StringGrid& grid = maak_grid(name);
    grid.addCheckBox(colCheck, 1, false);
    tabs_ << name;
    selectedTab_ = static_cast<int>(tabs_.size()) - 1;
}

// The sheet goes before its tab, since the tab's caption is the only way to find it. A tab without
// a sheet is still removed.
void QuestionList::removeCurrentSheet() {
    const int index = currentSheetIndex();
    if (index >= 0)
        sheets_.erase(sheets_.begin() + index);
    if (selectedTab_ >= 0 && selectedTab_ < tabs_.size())
        tabs_.removeAt(selectedTab_);
    if (tabs_.isEmpty()) {
        selectedTab_ = -1;
        return;
    }
    // The tab that moves into the gap becomes selected, or the new last one when the last was
    // removed: of three tabs, removing index 2 selects 1, while removing index 0 keeps 0.
    selectedTab_ = std::min(selectedTab_, static_cast<int>(tabs_.size()) - 1);
    if (StringGrid* grid = get_tempgrid()) {
        toStart(*grid);
        nummeren(*grid);
        rownummeren(*grid);
    }
}

void QuestionList::renameCurrentSheet(const QString& name) {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return;
    // Both places change together; with only one of them renamed, currentSheetIndex would no
    // longer find the sheet. A sheet was found above, so selectedTab_ is a valid index here.
    grid->setCell(0, 0, name);
    tabs_[selectedTab_] = name;
}

// Drops sheets and tabs only; userName and unreadLines keep their values.
void QuestionList::clear() {
    sheets_.clear();
    tabs_.clear();
    selectedTab_ = -1;
}

void QuestionList::importFromProjectGrids(const std::vector<const StringGrid*>& grids,
                                          bool withSubjects) {
    clear();
    for (const StringGrid* projectGrid : grids) {
        QString name = projectGrid->cell(1, 3);
        // Sheet names are unique; two document tabs of one name share nothing.
        for (int n = 2; hasName(name); ++n)
            name = projectGrid->cell(1, 3) + QStringLiteral(" (%1)").arg(n);
        StringGrid& grid = maak_grid(name);
        if (!withSubjects) {
            grid.addCheckBox(colCheck, 1, false);
        } else {
            // Each non-empty description becomes a reference with a single row, so no merging is
            // needed here. The descriptions "A", "", "B" give row 1 with id 1 and row 2 with id 2.
            for (int c = 19; c < projectGrid->colCount(); ++c) {
                const QString description = projectGrid->cell(c, 6);
                if (description.isEmpty())
                    continue;
                int row = 1;
                // maak_grid already supplied row 1 with its id, so the first description fills
                // that row and only later ones add a row with a fresh id.
                if (!grid.cell(colReference, 1).isEmpty()) {
                    row = grid.rowCount();
                    const QString id = nieuw_volgno(grid);
                    grid.setRowCount(row + 1);
                    grid.setCell(colId, row, id);
                }
                grid.setCell(colHeight, row, QStringLiteral("22"));
                grid.setCell(colN2, row, QStringLiteral("22"));
                grid.setCell(colRowNo, row, QString::number(row));
                grid.addCheckBox(colCheck, row, false);
                grid.setCell(colReference, row, description);
            }
        }
        toStart(grid);
        tabs_ << name;
    }
    selectedTab_ = tabs_.isEmpty() ? -1 : 0;
}

// --- sheet rules ----------------------------------------------------------

void QuestionList::nummeren(StringGrid& grid) {
    // Starts again for each sheet and counts checked rows only: checked, unchecked, checked gives
    // 1, blank, 2. Unchecking a row also wipes its old number.
    int number = 0;
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(colNumber, r,
                     grid.isChecked(colCheck, r) ? QString::number(++number) : QString());
}

void QuestionList::toStart(StringGrid& grid) {
    grid.setCurrentCell(isEmptyReference(grid.cell(colReference, 1)) ? colReference : colQuestion,
                        1);
}

void QuestionList::rownummeren(StringGrid& grid) {
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(colRowNo, r, QString::number(r));
}

// Groups rows by comparing each id with that of the run before it, leaving out header row 0. Ids
// 1, 1, 2, 1 in rows 1 to 4 give the runs (1,2), (3,1) and (4,1) as first row and count; the last
// row does not join the first run.
std::vector<QuestionList::Run> QuestionList::runs(const StringGrid& grid) {
    std::vector<Run> result;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (!result.empty() && grid.cell(colId, r) == grid.cell(colId, result.back().first))
            ++result.back().count;
        else
            result.push_back({r, 1});
    }
    return result;
}

// Gives -1 for the header row and for rows past the end, so callers check for it or know that
// their row holds a question.
int QuestionList::runIndexOf(const std::vector<Run>& runs, int row) {
    for (size_t i = 0; i < runs.size(); ++i)
        if (row >= runs[i].first && row < runs[i].first + runs[i].count)
            return static_cast<int>(i);
    return -1;
}

void QuestionList::splitKeepingReferences(StringGrid& grid) {
    // All at once: splitting merge by merge costs a look through the merges
    // each, which a long list would feel.
    std::vector<std::pair<platform::CellRect, QString>> references;
    // The texts are gathered before the split, because afterwards there are no merges left to tell
    // which rows belonged together.
    for (const platform::CellRect& merge : grid.merges())
        if (merge.col == colReference)
            references.emplace_back(merge, grid.cell(merge.col, merge.row));
    grid.splitAllCells();
    for (const auto& [merge, text] : references)
        for (int r = merge.row; r <= merge.lastRow(); ++r)
            grid.setCell(colReference, r, text);
}

// Can be called at any time, as it first undoes the merges that are there and then builds them
// anew from the ids. Row edits rely on this: giving a row the right id is enough to make it join
// its neighbours.
void QuestionList::add_merging(StringGrid& grid) {
    splitKeepingReferences(grid);
    for (const Run& run : runs(grid)) {
        // The first non-empty text in the run is taken for all its rows. Texts "", "A", "B" become
        // "A" three times, which is also how a new row with an empty reference gets its text.
        QString text;
        for (int r = run.first; r < run.first + run.count && text.isEmpty(); ++r)
            text = grid.cell(colReference, r);
        for (int r = run.first; r < run.first + run.count; ++r)
            grid.setCell(colReference, r, text);
        if (run.count > 1)
            grid.mergeCells(colReference, run.first, 1, run.count);
    }
}

void QuestionList::merge_grid(StringGrid& grid) {
    // Only rows next to each other form one reference: rows of one id with
    // another reference between them keep texts of their own, so a merge
    // over the gap would show and store the neighbour's text.
    add_merging(grid);
}

// One above the highest numeric id: 1, 4, 2 gives 5, so gaps are not filled. Ids that are not
// numbers are skipped, and a sheet without any numeric id gives "0". The id of a deleted reference
// can return if it was the highest.
QString QuestionList::nieuw_volgno(const StringGrid& grid) {
    long long highest = -1;
    for (int r = 1; r < grid.rowCount(); ++r) {
        bool ok = false;
        const long long id = grid.cell(colId, r).toLongLong(&ok);
        if (ok)
            highest = std::max(highest, id);
    }
    return QString::number(highest + 1);
}

// --- editing --------------------------------------------------------------

namespace {
const QString noSheet = QStringLiteral("U heeft nog geen vragenblad aangemaakt");

// A copy of a row's texts and check box onto another row.
void copyRow(StringGrid& grid, int from, int to) {
    for (int c = 0; c < questionColumns; ++c)
        grid.setCell(c, to, grid.ownCell(c, from));
    // The check box is not part of the cell texts and has to be carried over separately; without
    // the removal, a box already on the target row would stay.
    if (grid.hasCheckBox(colCheck, from))
        grid.addCheckBox(colCheck, to, grid.isChecked(colCheck, from));
    else
        grid.removeCheckBox(colCheck, to);
}

// The closing step after rows have changed place, number or check state. Both counts go by the
// final row positions, so it has to run after the last insert or remove.
void renumber(StringGrid& grid) {
    QuestionList::add_merging(grid);
    QuestionList::nummeren(grid);
    QuestionList::rownummeren(grid);
}
} // namespace

// The row must exist already, so callers enlarge the grid first.
void QuestionList::fillNewRow(StringGrid& grid, int row, const QString& id) const {
    grid.setCell(colHeight, row, QStringLiteral("22"));
    grid.setCell(colN2, row, QStringLiteral("22"));
    grid.setCell(colN3, row, QStringLiteral("22"));
    grid.setCell(colRowNo, row, QString::number(row));
    grid.setCell(colId, row, id);
    grid.addCheckBox(colCheck, row, false);
    // Left empty on purpose of the id: under a new id the reference waits for its name, under an
    // existing one add_merging fills in the text of the run.
    grid.setCell(colReference, row, QString());
    grid.setCell(colQuestion, row, QString());
    grid.setCell(colQuestioner, row, userName);
    grid.setRowHeight(row, 22);
}

QuestionList::Message QuestionList::appendReference() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    splitKeepingReferences(*grid);
    const int row = grid->rowCount();
    const QString id = nieuw_volgno(*grid);
    grid->setRowCount(row + 1);
    fillNewRow(*grid, row, id);
    // Question numbers need no refresh: the new row is unchecked and comes last, so no other row
    // shifts.
    add_merging(*grid);
    grid->setCurrentCell(colReference, row);
    return std::nullopt;
}

QuestionList::Message QuestionList::insertReference() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    splitKeepingReferences(*grid);
    const std::vector<Run> all = runs(*grid);
    const int k = runIndexOf(all, grid->currentRow());
    // Takes the first row of the current reference, so the new one lands before it and does not
    // cut it in two. With runs in rows 1-3 and 4-5 and the cursor on row 5, the new row becomes
    // row 4.
    const int at = k < 0 ? 1 : all[static_cast<size_t>(k)].first;
    const QString id = nieuw_volgno(*grid);
    grid->insertRows(at);
    grid->setCell(colId, at, id);
    grid->addCheckBox(colCheck, at, false);
    // The rows below moved; their numbers follow them.
    add_merging(*grid);
    rownummeren(*grid);
    grid->setCurrentCell(colReference, at);
    return std::nullopt;
}

QuestionList::Message QuestionList::deleteReference() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    splitKeepingReferences(*grid);
    const std::vector<Run> all = runs(*grid);
    // The last reference is emptied instead of removed, so the sheet keeps row 1 and its id, and
    // the cursor has a place to stand. Its extra rows go first.
    if (all.size() <= 1) {
        if (grid->rowCount() > 2)
            grid->removeRows(2, grid->rowCount() - 2);
        grid->setChecked(colCheck, 1, false);
        for (int c : {colReference, colQuestion, colQuestioner})
            grid->setCell(c, 1, QString());
        grid->setCurrentCell(grid->currentCol(), 1);
    } else {
        // With the cursor outside the question rows, the first reference is the one deleted.
        const int k = std::max(0, runIndexOf(all, grid->currentRow()));
        const Run run = all[static_cast<size_t>(k)];
        grid->removeRows(run.first, run.count);
        // The cursor goes to the reference that moved up, or to the last row when the end was
        // deleted: rows 1-4 with run 3-4 removed leave rows 1-2, so the cursor lands on 2.
        grid->setCurrentCell(grid->currentCol(), std::min(run.first, grid->rowCount() - 1));
    }
    renumber(*grid);
    return std::nullopt;
}

// The column of the cursor decides what moves: in the reference column the whole run trades places
// with the one above, in the question column a single row moves within its own reference.
QuestionList::Message QuestionList::moveUp() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    const int col = grid->currentCol();
    const int row = grid->currentRow();
    if (col == colReference) {
        splitKeepingReferences(*grid);
        const std::vector<Run> all = runs(*grid);
        const int k = runIndexOf(all, row);
        if (k <= 0) {
            // The split above has already happened, so the merges are restored before refusing.
            add_merging(*grid);
            return QStringLiteral("dit is al de eerste referentie");
        }
        const Run run = all[static_cast<size_t>(k)];
        const int t = all[static_cast<size_t>(k - 1)].first;
        // The rows inserted above push the run down by its own length, hence the offset when
        // copying and removing. For a run in rows 3-5 below one in rows 1-2, three rows are
        // inserted at 1, the originals now stand in 6-8, are copied to 1-3 and then removed.
        grid->insertRows(t, run.count);
        for (int i = 0; i < run.count; ++i)
            copyRow(*grid, run.first + run.count + i, t + i);
        grid->removeRows(run.first + run.count, run.count);
        renumber(*grid);
        grid->setCurrentCell(colReference, t);
        return std::nullopt;
    }
    if (col == colQuestion) {
        const std::vector<Run> all = runs(*grid);
        const int k = runIndexOf(all, row);
        // The first row of a run stops here, since one step further up it would stand among
        // another reference's rows.
        if (k < 0 || all[static_cast<size_t>(k)].first == row)
            return QStringLiteral("U hebt de eerste vraag van de referentie bereikt");
        splitKeepingReferences(*grid);
        grid->moveRow(row, row - 1);
        renumber(*grid);
        grid->setCurrentCell(colQuestion, row - 1);
        return std::nullopt;
    }
    return QStringLiteral("U dient een referentie of vraag te selecteren");
}

// Mirrors moveUp, with the run placed behind the one that follows it.
QuestionList::Message QuestionList::moveDown() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    const int col = grid->currentCol();
    const int row = grid->currentRow();
    if (col == colReference) {
        splitKeepingReferences(*grid);
        const std::vector<Run> all = runs(*grid);
        const int k = runIndexOf(all, row);
        if (k < 0 || k + 1 >= static_cast<int>(all.size())) {
            add_merging(*grid);
            return QStringLiteral("dit is al de laatste referentie");
        }
        const Run run = all[static_cast<size_t>(k)];
        // The run goes before the start of the run after next, or at the end of the grid when
        // there is none. For runs 1-2, 3-5 and 6, moving the first gives t = 6: rows 1-2 are
        // copied to 6-7.
        int t = grid->rowCount();
        if (k + 2 < static_cast<int>(all.size())) {
            t = all[static_cast<size_t>(k + 2)].first;
            grid->insertRows(t, run.count);
        } else {
            grid->setRowCount(t + run.count);
        }
        for (int i = 0; i < run.count; ++i)
            copyRow(*grid, run.first + i, t + i);
        // The originals lie above the insertion point and did not shift, so they go from their old
        // place. This pulls the copies up by the run's length, which is why the cursor goes to t -
        // run.count: 6 - 2 = 4 in the example.
        grid->removeRows(run.first, run.count);
        renumber(*grid);
        grid->setCurrentCell(colReference, t - run.count);
        return std::nullopt;
    }
    if (col == colQuestion) {
        const std::vector<Run> all = runs(*grid);
        const int k = runIndexOf(all, row);
        if (k < 0 ||
            all[static_cast<size_t>(k)].first + all[static_cast<size_t>(k)].count - 1 == row)
            return QStringLiteral("U hebt de laatste vraag van de referentie bereikt");
        splitKeepingReferences(*grid);
        grid->moveRow(row, row + 1);
        renumber(*grid);
        grid->setCurrentCell(colQuestion, row + 1);
        return std::nullopt;
    }
    return QStringLiteral("U dient een referentie of vraag te selecteren");
}

bool QuestionList::takesQuestion(int row) const {
    const StringGrid* grid = get_tempgrid();
    return grid && !isEmptyReference(grid->cell(colReference, row));
}

// The cursor moves only on a refusal, to the first row of the reference, where its name is to be
// typed. No message means that the caller may go on with the row it had.
QuestionList::Message QuestionList::refuseWithoutReference(int row) {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    if (takesQuestion(row))
        return std::nullopt;
    const std::vector<Run> all = runs(*grid);
    const int k = runIndexOf(all, row);
    grid->setCurrentCell(colReference, k < 0 ? row : all[static_cast<size_t>(k)].first);
    return QStringLiteral("u dient eerst een naam voor de referentie op te geven");
}

QuestionList::Message QuestionList::appendQuestion() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    if (Message refusal = refuseWithoutReference(grid->currentRow()))
        return refusal;
    const int row = grid->currentRow();
    const QString id = grid->cell(colId, row);
    const std::vector<Run> all = runs(*grid);
    const int first = all[static_cast<size_t>(runIndexOf(all, row))].first;
    int count = 0;
    for (int r = first; r < grid->rowCount(); ++r)
        if (grid->cell(colId, r) == id)
            ++count;
    const int at = first + count;
    const QString reference = grid->cell(colReference, row);
    splitKeepingReferences(*grid);
    grid->insertRows(at);
    // The shared id makes the new row part of the reference when renumber merges again; the box
    // starts unchecked, so it takes no question number yet.
    grid->setCell(colId, at, id);
    grid->addCheckBox(colCheck, at, false);
    grid->setCell(colReference, at, reference);
    renumber(*grid);
    grid->setCurrentCell(colQuestion, at);
    return std::nullopt;
}

QuestionList::Message QuestionList::insertQuestion() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    if (grid->currentCol() != colQuestion)
        return QStringLiteral("U dient eerst een vraag te selecteren");
    if (Message refusal = refuseWithoutReference(grid->currentRow()))
        return refusal;
    // Id and reference are read before the insert, because afterwards this index is the new blank
    // row and the current question stands one lower.
    const int row = grid->currentRow();
    const QString id = grid->cell(colId, row);
    const QString reference = grid->cell(colReference, row);
    splitKeepingReferences(*grid);
    grid->insertRows(row);
    grid->setCell(colId, row, id);
    grid->setCell(colReference, row, reference);
    grid->addCheckBox(colCheck, row, false);
    renumber(*grid);
    grid->setCurrentCell(colQuestion, row);
    return std::nullopt;
}

QuestionList::Message QuestionList::deleteQuestion() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet + u'.';
    if (grid->currentCol() != colQuestion)
        return QStringLiteral("U dient eerst een vraag te selecteren.");
    const int row = grid->currentRow();
    const QString id = grid->cell(colId, row);
    splitKeepingReferences(*grid);
    const std::vector<Run> all = runs(*grid);
    const int first = all[static_cast<size_t>(runIndexOf(all, row))].first;
    int count = 0;
    for (int r = first; r < grid->rowCount(); ++r)
        if (grid->cell(colId, r) == id)
            ++count;
    // Removing the only row of an id would take the reference text along, so that row loses its
    // question, questioner and check, and the reference stays.
    if (count <= 1) {
        grid->setCell(colQuestion, row, QString());
        grid->setCell(colQuestioner, row, QString());
        grid->setChecked(colCheck, row, false);
    } else {
        grid->removeRows(row);
        // The cursor stays at the same index, now the following question, which may belong to the
        // next reference, or steps back to the last row.
        grid->setCurrentCell(colQuestion, std::min(row, grid->rowCount() - 1));
    }
    renumber(*grid);
    return std::nullopt;
}

// In the reference column it jumps to the first row of the next run; in the question column it
// goes row by row, also across references. In other columns nothing happens and no message is
// given.
QuestionList::Message QuestionList::next() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    const int row = grid->currentRow();
    if (grid->currentCol() == colReference) {
        const std::vector<Run> all = runs(*grid);
        const int k = runIndexOf(all, row);
        if (k < 0 || k + 1 >= static_cast<int>(all.size()))
            return QStringLiteral("U heedt de laatste referentie al geselecteerd");
        grid->setCurrentCell(colReference, all[static_cast<size_t>(k + 1)].first);
    } else if (grid->currentCol() == colQuestion) {
        // On the last row, going on adds a question: the new row takes the same id, and the
        // add_merging below gives it the reference text and widens the merge.
        if (row == grid->rowCount() - 1) {
            const QString id = grid->cell(colId, row);
            splitKeepingReferences(*grid);
            grid->setRowCount(row + 2);
            fillNewRow(*grid, row + 1, id);
            grid->setCurrentCell(colQuestion, row + 1);
        } else {
            grid->setCurrentCell(colQuestion, row + 1);
        }
        add_merging(*grid);
    }
    return std::nullopt;
}

// The counterpart of next, but it adds no rows: at the top it refuses.
QuestionList::Message QuestionList::previous() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    const int row = grid->currentRow();
    if (grid->currentCol() == colReference) {
        const std::vector<Run> all = runs(*grid);
        const int k = runIndexOf(all, row);
        if (k <= 0)
            return QStringLiteral("U heedt de eerste referentie al geselecteerd");
        grid->setCurrentCell(colReference, all[static_cast<size_t>(k - 1)].first);
    } else if (grid->currentCol() == colQuestion) {
        if (row <= 1)
            return QStringLiteral("U heeft de eerste vraag al geselecteerd");
        grid->setCurrentCell(colQuestion, row - 1);
    }
    return std::nullopt;
}

QuestionList::Message QuestionList::columnRight() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    // Stops at the last column without a message, as columnLeft does at the reference column; from
    // there neither command reaches the check box or number columns.
    if (grid->currentCol() < colQuestioner)
        grid->setCurrentCell(grid->currentCol() + 1, grid->currentRow());
    return std::nullopt;
}

QuestionList::Message QuestionList::columnLeft() {
    StringGrid* grid = get_tempgrid();
    if (!grid)
        return noSheet;
    if (grid->currentCol() > colReference)
        grid->setCurrentCell(grid->currentCol() - 1, grid->currentRow());
    return std::nullopt;
}

void QuestionList::questionEdited(int row, const QString& rtf) {
    StringGrid* grid = get_tempgrid();
    if (!grid || row < 1 || row >= grid->rowCount())
        return;
    grid->setCell(colQuestion, row, rtf);
    if (!grid->hasCheckBox(colCheck, row))
        grid->addCheckBox(colCheck, row, false);
    // The text alone decides here, so editing a question that the user had unchecked checks it
    // again as long as it has text, and emptying it takes it out of the numbering.
    grid->setChecked(colCheck, row, !isEmptyQuestion(rtf));
    nummeren(*grid);
    rownummeren(*grid);
}

void QuestionList::checkBoxClicked(int row) {
    StringGrid* grid = get_tempgrid();
    if (!grid || row < 1 || row >= grid->rowCount())
        return;
    // Only ever takes a check away; a question with text keeps what the click made of it. The
    // numbers are redone in both cases, because one changed check shifts those of the checked rows
    // below.
    if (isEmptyQuestion(grid->cell(colQuestion, row)))
        grid->setChecked(colCheck, row, false);
    nummeren(*grid);
}

} // namespace tender
