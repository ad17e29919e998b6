/*
 * Edits a project template whose lines live only in the display grid: there is no second copy, so
 * row numbers are the handles and can change when lines are added, removed or sorted. The methods
 * append, replace, removeRow and sort copy the lines out, change that list and put it back with
 * setLines, which also rebuilds merges and row heights. Stored texts enter through load and leave
 * through stored, while takeProject fills the same draft from an open project. The refusal methods
 * only report a text; append, replace and addTab do not call them, so they must be asked first.
 */
#include "project/TemplateDraft.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectTemplate.h"

#include <algorithm>

namespace project {

namespace F = template_field;

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString WorkPackageKind = QStringLiteral("akt");
const QString SubcontractorKind = QStringLiteral("oa");

// Names and places come from the address book or the project, where they
// never passed a refusal; in a stored line a "~" or a line break would move
// the fields after it.
QString storable(QString field) {
    field.replace(u'~', u'-');
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    return field;
}

// Gives one empty field per column, so that a line can be filled by field constant and setLines
// can read its kind without a range check.
QStringList emptyLine() {
    QStringList line;
    for (int f = 0; f < F::Count; ++f)
        line << QString();
    return line;
}

} // namespace

QString templateCharacterRefusal(const QString& text) {
    for (const QChar c : {u'~', u'|'})
        if (text.contains(c))
            return QStringLiteral("het teken '") + c + QStringLiteral("' is niet toegestaan");
    return {};
}

TemplateDraft::TemplateDraft() : grid(F::Count, 2) {
    grid.setMergedTexts(platform::StringGrid::MergedTexts::Own);
    grid.setFixedCols(0);
    grid.setFixedRows(1);
    const QStringList headers = {QStringLiteral("activiteit/naam"),
                                 QString(),
                                 QStringLiteral("plaats"),
                                 QStringLiteral("type"),
                                 QStringLiteral("id oa"),
                                 QStringLiteral("kode"),
                                 QStringLiteral("omschrijving"),
                                 QString(),
                                 QString()};
    for (int f = 0; f < F::Count; ++f)
        grid.setCell(f, 0, headers[f]);
    grid.mergeCells(0, 0, 2, 1);
    clear();
}

void TemplateDraft::clear() {
    name.clear();
    email.clear();
    tabs.clear();
    loadedName.clear();
    setLines({});
}

// --- the stored texts ------------------------------------------------------------

void TemplateDraft::load(const QString& templateName, const StoredTemplate& stored) {
    clear();
    name = templateName;
    loadedName = templateName;
    email = stored.email;
    for (const QString& line : project_template::templateLines(stored.tabs)) {
        // Splits on the first two "~" only, so the name is the rest of the line. In x~1~Plans they
        // stand at 1 and 3, giving display x, sign 1 and name Plans; x~1~ has nothing after the
        // second and is skipped.
        const qsizetype first = line.indexOf(u'~');
        const qsizetype second = first >= 0 ? line.indexOf(u'~', first + 1) : -1;
        // A line without its name makes no tab of a new project either.
        if (second < 0 || second + 1 >= line.size())
            continue;
        tabs.push_back(
            {line.left(first), line.mid(first + 1, second - first - 1), line.mid(second + 1)});
    }
    Lines rows;
    for (const QString& text : project_template::templateLines(stored.grid)) {
        // A stored line ends in "~", so nine fields split into ten parts, the last one empty.
        // Padding and cutting bring each line to exactly nine, whether it was too short or too
        // long.
        QStringList fields = text.split(u'~');
        while (fields.size() < F::Count)
            fields << QString();
        fields = fields.mid(0, F::Count);
        // A blank line that came first would become an empty row 1, and lineCount would then
        // report no lines at all.
        if (std::all_of(fields.cbegin(), fields.cend(),
                        [](const QString& f) { return f.isEmpty(); }))
            continue;
        rows.push_back(fields);
    }
    setLines(rows);
}

StoredTemplate TemplateDraft::stored() const {
    StoredTemplate result;
    for (const Tab& tab : tabs)
        result.tabs += tab.display + u'~' + tab.sign + u'~' + tab.name + LineEnd;
    result.email = email;
    // Grid fields pass through storable, tab texts do not: for a new tab, addTabRefusal or
    // takeProject has to refuse the "~" beforehand.
    for (const QStringList& line : lines()) {
        for (const QString& field : line)
            result.grid += storable(field) + u'~';
        result.grid += LineEnd;
    }
    return result;
}

QString TemplateDraft::tabDisplay(const QString& tabName, bool oneFile) {
    return tabName + (oneFile ? QStringLiteral(" (tab als één bestand versturen)")
                              : QStringLiteral(" (iedere bijlage apart versturen)"));
}

QString TemplateDraft::workPackageText(const WorkPackage& workPackage) {
    // Code 21 and description Beton with a marked tab give "21 - Beton (hele pagina markering)".
    // The text is derived, so it must be made again when the code, description or a mark changes,
    // as removeTab does.
    QString text = workPackage.code + QStringLiteral(" - ") + workPackage.description;
    if (!workPackage.markTab.isEmpty())
        text += QStringLiteral(" (hele pagina markering)");
    if (workPackage.markAll)
        text += QStringLiteral("( alle pagina's markering)");
    return text;
}

// --- tabs ---------------------------------------------------------------------------

QStringList TemplateDraft::tabNames() const {
    QStringList names;
    for (const Tab& tab : tabs)
        names << tab.name;
    return names;
}

QString TemplateDraft::moreTabsRefusal() const {
    // A project gets a tab for each: more would not open again.
    if (tabs.size() >= size_t(kMaxTabs))
        return QStringLiteral("Een projectonderlegger kan niet meer dan 1.000 documententabs "
                              "hebben");
    return {};
}

QString TemplateDraft::addTabRefusal(const QString& tabName) const {
    if (const QString full = moreTabsRefusal(); !full.isEmpty())
        return full;
    if (tabName.trimmed().isEmpty())
        return QStringLiteral("U dient een tabnaam op te geven");
    if (tabNames().contains(tabName))
        return QStringLiteral("deze naam is al als tabnaam ingevoerd");
    return templateCharacterRefusal(tabName);
}

void TemplateDraft::addTab(const QString& tabName, bool oneFile) {
    tabs.push_back({tabDisplay(tabName, oneFile),
                    oneFile ? QStringLiteral("1") : QStringLiteral("0"), tabName});
}

bool TemplateDraft::tabInUse(int index) const {
    if (index < 0 || index >= static_cast<int>(tabs.size()))
        return false;
    const QString& tabName = tabs[static_cast<size_t>(index)].name;
    // A package refers to a tab by name, not by index, so the order of the tabs does not matter
    // here. A package that only marks the pages of all tabs does not count as using this one.
    for (int row = 1; row <= lineCount(); ++row)
        if (isWorkPackage(row) && grid.cell(F::MarkTab, row) == tabName)
            return true;
    return false;
}

void TemplateDraft::removeTab(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size()))
        return;
    const QString tabName = tabs[static_cast<size_t>(index)].name;
    for (int row = 1; row <= lineCount(); ++row)
        if (isWorkPackage(row) && grid.cell(F::MarkTab, row) == tabName) {
            // The shown marks follow the reference.
            WorkPackage workPackage = workPackageAt(row);
            // Cleared in the copy before the text is made, so that the new text loses this mark;
            // markAll keeps its own.
            workPackage.markTab.clear();
            grid.setCell(F::MarkTab, row, QString());
            grid.setCell(F::Text, row, workPackageText(workPackage));
        }
    tabs.erase(tabs.begin() + index);
}

// --- work packages and subcontractors -------------------------------------------

int TemplateDraft::lineCount() const {
    // Row 1 exists even in an empty template, so the row count alone cannot tell zero lines from
    // one; a filled field in row 1 decides it.
    for (int f = 0; f < F::Count; ++f)
        if (!grid.cell(f, 1).isEmpty())
            return grid.rowCount() - 1;
    return 0;
}

bool TemplateDraft::hasWorkPackages() const {
    return isWorkPackage(1);
}

bool TemplateDraft::isWorkPackage(int row) const {
    return row >= 1 && row < grid.rowCount() && grid.cell(F::Kind, row) == WorkPackageKind;
}

int TemplateDraft::workPackageRowAtOrAbove(int row) const {
    for (int r = std::min(row, lineCount()); r >= 1; --r)
        if (isWorkPackage(r))
            return r;
    return -1;
}

int TemplateDraft::blockEnd(int workPackageRow) const {
    // A package at row 3 with subcontractors at 4 and 5 gives 6: the next package, or one past the
    // last line. The final min holds the result to that limit when the given row lies beyond the
    // lines.
    const int end = lineCount() + 1;
    int row = workPackageRow + 1;
    while (row < end && !isWorkPackage(row))
        ++row;
    return std::min(row, end);
}

TemplateDraft::WorkPackage TemplateDraft::workPackageAt(int workPackageRow) const {
    WorkPackage workPackage;
    if (!isWorkPackage(workPackageRow))
        return workPackage;
    workPackage.code = grid.cell(F::Code, workPackageRow);
    workPackage.description = grid.cell(F::Description, workPackageRow);
    workPackage.markTab = grid.cell(F::MarkTab, workPackageRow);
    workPackage.markAll = grid.cell(F::MarkAll, workPackageRow) == QLatin1String("t");
    for (int row = workPackageRow + 1; row < blockEnd(workPackageRow); ++row)
        if (grid.cell(F::Kind, row) == SubcontractorKind)
            workPackage.subcontractors.push_back(
                {grid.cell(F::Id, row), grid.cell(F::Name, row), grid.cell(F::Place, row)});
    return workPackage;
}

QString TemplateDraft::workPackageRefusal(const WorkPackage& workPackage, int ownRow) const {
    if (workPackage.code.isEmpty())
        return QStringLiteral("u dient een activiteit te seleceteren");
    for (const QString& text : {workPackage.code, workPackage.description})
        if (const QString refusal = templateCharacterRefusal(text); !refusal.isEmpty())
            return refusal;
    // A change is held to the same rule as a new package: two packages of
    // one code or one description cannot be told apart when the template
    // is changed or sorted.
    const int count = lineCount();
    // Subcontractor lines repeat the code and description of their package, so only package rows
    // are compared; otherwise a changed package would be refused because of its own
    // subcontractors.
    for (int row = 1; row <= count; ++row)
        if (row != ownRow && isWorkPackage(row) && grid.cell(F::Code, row) == workPackage.code)
            return QStringLiteral("deze kode bestaat al in deze onderlegger");
    for (int row = 1; row <= count; ++row)
        if (row != ownRow && isWorkPackage(row) &&
            grid.cell(F::Description, row) == workPackage.description)
            return QStringLiteral("deze aktiviteit bestaat al in deze onderlegger");
    return {};
}

TemplateDraft::Lines TemplateDraft::workPackageLines(const WorkPackage& workPackage) {
    Lines result;
    QStringList head = emptyLine();
    head[F::Text] = workPackageText(workPackage);
    head[F::Kind] = WorkPackageKind;
    head[F::Code] = workPackage.code;
    head[F::Description] = workPackage.description;
    head[F::MarkTab] = workPackage.markTab;
    head[F::MarkAll] = workPackage.markAll ? QStringLiteral("t") : QString();
    result.push_back(head);
    for (const Subcontractor& s : workPackage.subcontractors) {
        // A subcontractor without an id gets no line, so a package can take fewer rows than its
        // list has entries.
        if (s.id.isEmpty())
            continue;
        QStringList line = emptyLine();
        line[F::Name] = s.name;
        line[F::Place] = s.place;
        line[F::Kind] = SubcontractorKind;
        line[F::Id] = s.id;
        // Repeated from the package because sort refuses a template in which a line has no code.
        line[F::Code] = workPackage.code;
        line[F::Description] = workPackage.description;
        result.push_back(line);
    }
    return result;
}

int TemplateDraft::append(const WorkPackage& workPackage) {
    Lines all = lines();
    const int row = static_cast<int>(all.size()) + 1;
    const Lines added = workPackageLines(workPackage);
    all.insert(all.end(), added.begin(), added.end());
    setLines(all);
    return row;
}

int TemplateDraft::replace(int workPackageRow, const WorkPackage& workPackage) {
    // A row that holds no package turns the change into an append, so the returned row can differ
    // from the one given.
    if (!isWorkPackage(workPackageRow))
        return append(workPackage);
    Lines all = lines();
    // Grid row n is element n - 1. A package at row 3 with blockEnd 6 covers elements 2 to 4;
    // erase returns the position after them, and the new block goes in there. The row numbers stay
    // valid meanwhile because blockEnd reads the grid, which changes only in setLines.
    const auto first = all.begin() + (workPackageRow - 1);
    const auto last = all.begin() + (blockEnd(workPackageRow) - 1);
    const Lines added = workPackageLines(workPackage);
    all.insert(all.erase(first, last), added.begin(), added.end());
    setLines(all);
    return workPackageRow;
}

void TemplateDraft::removeRow(int row) {
    if (row < 1 || row > lineCount())
        return;
    Lines all = lines();
    // The end is one past the last row to go, for a whole block as for a single subcontractor, so
    // the erased range stops just before it.
    const int end = isWorkPackage(row) ? blockEnd(row) : row + 1;
    all.erase(all.begin() + (row - 1), all.begin() + (end - 1));
    setLines(all);
}

QString TemplateDraft::sort() {
    const Lines all = lines();
    for (const QStringList& line : all)
        if (line[F::Code].isEmpty())
            return QStringLiteral("er zijn aktiviteiten zonder kode\nde tabel kan daarom niet "
                                  "gesorteerd worden");
    // Each work package moves as one block with the subcontractors under it,
    // so that two packages of one code never mix theirs.
    std::vector<Lines> blocks;
    for (const QStringList& line : all) {
        // The first line opens a block even when it is no package, so that back has something to
        // return; leading subcontractor lines thus form a block of their own.
        if (blocks.empty() || line[F::Kind] == WorkPackageKind)
            blocks.emplace_back();
        blocks.back().push_back(line);
    }
    // Only the first block can start without a package; it stays in front, outside the sort.
    const auto firstPackage = std::find_if(blocks.begin(), blocks.end(), [](const Lines& block) {
        return block.front()[F::Kind] == WorkPackageKind;
    });
    // Codes compare as text, so "10" comes before "9". Blocks with equal codes keep their order.
    std::stable_sort(firstPackage, blocks.end(), [](const Lines& a, const Lines& b) {
        return a.front()[F::Code] < b.front()[F::Code];
    });
    Lines sorted;
    for (const Lines& block : blocks)
        sorted.insert(sorted.end(), block.begin(), block.end());
    setLines(sorted);
    return {};
}

QString TemplateDraft::saveRefusal(const std::function<bool(const QString&)>& nameTaken) const {
    if (name.trimmed().isEmpty())
        return QStringLiteral("U dient een naam voor de onderlegger op te geven");
    if (nameTaken && nameTaken(name))
        return QStringLiteral("deze projctonderlegger bestaat al");
    if (tabs.empty())
        return QStringLiteral("U dient minimaal één tab aan te maken");
    if (email.isEmpty())
        return QStringLiteral("U dient een tekst onderlegger te selecteren");
    // This field is filled by workPackageLines for a package and left empty for a subcontractor,
    // so a template that starts with such a subcontractor line is refused as well.
    if (grid.cell(F::Text, 1).trimmed().isEmpty())
        return QStringLiteral("U dient minimaal één aktiviteit aan te maken");
    return {};
}

// --- the open project as the basis ------------------------------------------------

QString TemplateDraft::takeProject(const ProjectGrids& grids,
                                   const std::function<QString(const QString& id)>& place) {
    using namespace project::layout;
    const auto refused = [](const QString& what, const QString& text, const QString& refusal) {
        return what + QStringLiteral(" \"") + text +
               QStringLiteral("\" kan niet in een projectonderlegger staan: ") + refusal;
    };
    // Tabs and packages are collected in local lists first, so that a refusal can return before
    // clear has touched the draft.
    std::vector<Tab> newTabs;
    for (const platform::StringGrid* tabGrid : grids.grids()) {
        const QString tabName = tabGrid->cell(1, RowTabName);
        if (const QString refusal = templateCharacterRefusal(tabName); !refusal.isEmpty())
            return refused(QStringLiteral("de tabnaam"), tabName, refusal);
        const bool oneFile = tabGrid->cell(SendMethodCol, SendMethodRow) == OneFileTab ||
                             !tabGrid->cell(TabFileCol, TabFileRow).isEmpty();
        newTabs.push_back({tabDisplay(tabName, oneFile),
                           oneFile ? QStringLiteral("1") : QStringLiteral("0"), tabName});
    }

    std::vector<WorkPackage> packages;
    if (const platform::StringGrid* current = grids.get_tempgrid()) {
        // The first row with an empty name ends the walk, so rows below a gap are not taken.
        for (int row = FirstDataRow;
             row < current->rowCount() && !current->cell(ColName, row).isEmpty(); ++row) {
            const QString code = current->cell(ColCode, row);
            if (code.isEmpty()) {
                WorkPackage workPackage;
                workPackage.code = current->cell(ColWpCode, row).trimmed();
                workPackage.description = current->cell(ColName, row).trimmed();
                for (const QString& text : {workPackage.code, workPackage.description})
                    if (const QString refusal = templateCharacterRefusal(text); !refusal.isEmpty())
                        return refused(QStringLiteral("de activiteit"), text, refusal);
                // The same row index is read in each tab's grid, so the grids must have matching
                // rows. The loop runs on after a match: with several marked tabs the last one is
                // kept, as markTab holds one name.
                for (const platform::StringGrid* tabGrid : grids.grids())
                    if (tabGrid->cell(ColAttachments, row) == AllOfTab)
                        workPackage.markTab = tabGrid->cell(1, RowTabName);
                workPackage.markAll = current->cell(ColAttachments, row) == AllOfAllTabs;
                packages.push_back(workPackage);
            } else if (code.startsWith(u'e') && !packages.empty()) {
                // An address-book subcontractor; portal subcontractors and
                // e-mail rows have no place in a template.
                Subcontractor s;
                s.id = code.mid(1);
                // Without a place function the place stays empty, and the shown name is then kept
                // whole.
                s.place = place ? place(s.id) : QString();
                s.name = current->cell(ColName, row).trimmed();
                // The grid shows "name - place"; the template keeps the name.
                const QString shownPlace = QStringLiteral(" - ") + s.place;
                // Only a place at the very end is cut: "Bouwbedrijf - Delft" with place Delft
                // becomes "Bouwbedrijf", but with another place it stays as shown.
                if (!s.place.isEmpty() && s.name.endsWith(shownPlace))
                    s.name.chop(shownPlace.size());
                packages.back().subcontractors.push_back(s);
            }
        }
    }
    // This also empties the name, email and loadedName, so saveRefusal will ask for a name and an
    // e-mail template again. It must come before the tabs and lines are set, which it would wipe.
    clear();
    tabs = std::move(newTabs);
    Lines all;
    for (const WorkPackage& workPackage : packages) {
        const Lines added = workPackageLines(workPackage);
        all.insert(all.end(), added.begin(), added.end());
    }
    setLines(all);
    return {};
}

// --- the grid --------------------------------------------------------------------

void TemplateDraft::setLines(const Lines& rows) {
    platform::StringGrid::UpdateBlock block(grid);
    // Merges are undone before the contents change, since a row that held a package may now get a
    // subcontractor, whose name and place need columns 1 and 2 apart. The header's merge in row 0
    // is left alone.
    for (int row = grid.rowCount() - 1; row >= 1; --row)
        if (grid.isMerged(0, row))
            grid.splitCells(0, row);
    const int count = static_cast<int>(rows.size());
    // At least one row stays under the header: the empty row by which lineCount recognises an
    // empty template.
    grid.setRowCount(1 + std::max(1, count));
    grid.clearRows(1, grid.rowCount() - 1);
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        const QStringList& line = rows[static_cast<size_t>(i)];
        for (int f = 0; f < F::Count && f < line.size(); ++f)
            grid.setCell(f, row, line[f]);
        // Row 1 may still have height 0 from when the template was empty.
        grid.setRowHeight(row, grid.defaultRowHeight());
        // The package text spans the name and place columns, which workPackageLines leaves empty
        // on such a line.
        if (line[F::Kind] == WorkPackageKind)
            grid.mergeCells(0, row, 3, 1);
    }
    // An empty template keeps one hidden row.
    if (count == 0)
        grid.setRowHeight(1, 0);
}

TemplateDraft::Lines TemplateDraft::lines() const {
    Lines result;
    const int count = lineCount();
    for (int row = 1; row <= count; ++row) {
        QStringList line;
        for (int f = 0; f < F::Count; ++f)
            line << grid.cell(f, row);
        result.push_back(line);
    }
    return result;
}

} // namespace project
