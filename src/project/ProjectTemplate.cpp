/*
 * Reads a stored template's texts into tabs and lines and writes them into a project's grids. The
 * parse functions split the "~" fields; refusal adds the counts of lines and new tabs to the
 * grids' present size and words the bound that is passed. build asks refusal first, then makes the
 * grids of the tabs still missing, then fills the rows line by line. The order of the lines
 * matters: a subcontractor row takes its group and code from the last work package row written
 * before it.
 */
#include "project/ProjectTemplate.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsSize.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace project::project_template {

namespace {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using Grid = platform::StringGrid;

} // namespace

QStringList templateLines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList result;
    for (const QString& line : text.split(breaks))
        if (!line.isEmpty())
            result << line;
    return result;
}

std::vector<Tab> parseTabs(const QString& tabs) {
    std::vector<Tab> result;
    for (const QString& line : templateLines(tabs)) {
        const qsizetype first = line.indexOf(u'~');
        const qsizetype second = first >= 0 ? line.indexOf(u'~', first + 1) : -1;
        if (second < 0)
            continue;
        // Everything after the second "~" is the name, further "~" included: "Plan~1~A~B" gives
        // the name "A~B" with oneFile set.
        const QString name = line.mid(second + 1);
        if (name.isEmpty())
            continue;
        result.push_back({name, line.mid(first + 1, second - first - 1) == QLatin1String("1")});
    }
    return result;
}

std::vector<Line> parseGrid(const QString& grid) {
    std::vector<Line> result;
    for (const QString& text : templateLines(grid)) {
        QStringList f = text.split(u'~');
        // The padding lets a line that ends early be read up to f[8], with its absent fields
        // empty: "01~~~~~W1" is a work package with code "W1" and no description.
        while (f.size() < 9)
            f << QString();
        Line line;
        const QString kind = f[3];
        // The kind "oa" overrules a display text in field 0; with a kind other than these two,
        // that text alone decides.
        line.workPackage =
            kind == QLatin1String("akt") || (kind != QLatin1String("oa") && !f[0].isEmpty());
        line.code = f[5];
        line.description = f[6];
        if (line.workPackage) {
            line.markTab = f[7];
            line.markAllTabs = f[8] == QLatin1String("t");
        } else {
            line.name = f[1];
            line.place = f[2];
            line.subcontractorId = f[4];
            if (line.subcontractorId.isEmpty())
                continue;
        }
        result.push_back(line);
    }
    return result;
}

namespace {

// The template's tabs, each name once, as a new project gets them.
std::vector<Tab> distinctTabs(const StoredTemplate& stored) {
    std::vector<Tab> tabs;
    QSet<QString> names;
    // Of two tabs with the same name the first one stays, with its own sign, and the stored order
    // is kept.
    for (const Tab& tab : parseTabs(stored.tabs))
        if (!names.contains(tab.name)) {
            names.insert(tab.name);
            tabs.push_back(tab);
        }
    return tabs;
}

} // namespace

std::vector<Tab> newTabs(const project::ProjectGrids& grids, const StoredTemplate& stored) {
    std::vector<Tab> tabs = distinctTabs(stored);
    std::erase_if(tabs, [&grids](const Tab& tab) { return grids.findByTabName(tab.name); });
    return tabs;
}

// A subcontractor line that build passes over counts too, because build adds a row before it looks
// at the kind of line.
QString refusal(const project::ProjectGrids& grids, const StoredTemplate& stored) {
    // Every line takes a row of every grid, the template's tabs each a grid
    // of the screen's columns.
    const project::ProjectGrids::Growth growth{static_cast<int>(parseGrid(stored.grid).size()),
                                               static_cast<int>(newTabs(grids, stored).size()), 0};
    // With no grid present and none to make, build returns before it adds a row, so the number of
    // lines does not matter.
    if (growth.grids == 0 && grids.isEmpty())
        return {};
    switch (boundPassed(grids.sizeAfter(growth))) {
    case SizeBound::Tabs:
        return QStringLiteral("Deze projectonderlegger heeft meer dan 1.000 documententabs, en een "
                              "project kan niet meer dan 1.000 bijlagentabs hebben. Het project "
                              "is niet aangemaakt.");
    case SizeBound::Cells:
        return QStringLiteral("Deze projectonderlegger heeft te veel documententabs en regels "
                              "samen: het project zou meer dan 20 miljoen cellen krijgen, en een "
                              "project kan niet meer dan 20 miljoen cellen hebben. Het project is "
                              "niet aangemaakt.");
    case SizeBound::None:
    case SizeBound::CellsBeyondText:
        break;
    }
    return {};
}

bool build(project::ProjectGrids& grids, const StoredTemplate& stored, const Services& services) {
    if (!refusal(grids, stored).isEmpty())
        return false;
    // Must be taken before grids_aanmaken: once the new grids exist, findByTabName finds them and
    // this list would be empty. The callback pairs tabs[i] with made[i], so names keeps the order
    // of tabs.
    const std::vector<Tab> tabs = newTabs(grids, stored);
    QStringList names;
    names.reserve(static_cast<qsizetype>(tabs.size()));
    for (const Tab& tab : tabs)
        names << tab.name;
    // A return inside the callback leaves only the callback; this flag carries the cancel out to
    // build. Without a chooseTabFile service, the first tab sent as one file counts as cancelled.
    bool chosen = true;
    grids.grids_aanmaken(names, [&](const std::vector<Grid*>& made) {
        for (size_t i = 0; i < made.size(); ++i) {
            if (!tabs[i].oneFile)
                continue;
            const std::optional<QString> file =
                services.chooseTabFile ? services.chooseTabFile(tabs[i].name) : std::nullopt;
            if (!file) {
                chosen = false;
                return;
            }
            Grid& grid = *made[i];
            grid.setCell(TabFileCol, TabFileRow, *file);
            grid.setCell(6, 5, QFileInfo(*file).fileName());
            grid.setCell(SendMethodCol, SendMethodRow, OneFileTab);
        }
    });
    if (!chosen)
        return false;
    if (grids.isEmpty())
        return true;

    project::ProjectGrids::UpdateBlock block(grids);
    int workPackageRow = -1;
    int row = FirstDataRow;
    for (const Line& line : parseGrid(stored.grid)) {
        // Every line takes a row of its own, and leaves one spare row more.
        grids.voeg_gridrow_toe();
        if (line.workPackage) {
            workPackageRow = row;
            grids.setCell(ColWpCode, row, line.code);
            grids.setCell(ColName, row, line.description);
            grids.forEachGrid([row](Grid& grid) { grid.mergeCells(ColName, row, 11, 1); });
            if (!line.markTab.isEmpty())
                if (Grid* grid = grids.findByTabName(line.markTab))
                    grid->setCell(ColAttachments, row, AllOfTab);
            // Comes after the mark for a single tab, so it replaces that one when a line has both.
            if (line.markAllTabs)
                grids.setCell(ColAttachments, row, AllOfAllTabs);
        } else {
            // There is no group to join yet. Passing over ++row leaves this row to the next line,
            // so a work package that follows still starts at FirstDataRow.
            if (workPackageRow < 0)
                continue;
            TemplateSubcontractor s = services.subcontractor
                                          ? services.subcontractor(line.subcontractorId)
                                          : TemplateSubcontractor{};
            if (!s.found) {
                // Gone from the address book: the template's own name and place.
                s.name = line.name;
                s.city = line.place;
            }
            const QString wpCode = grids.first().cell(ColWpCode, workPackageRow);
            // The row joins its work package's group and gets a row sequence
            // number, as every subcontractor row has.
            grids.forEachGrid([&](Grid& grid) {
                // Each grid counts for itself: with its counter at 4, the row gets 5 and the
                // counter cell becomes 5, so the next subcontractor gets 6.
                const QString sequence =
                    QString::number(Rules::counter(grid, RowSequenceCounter) + 1);
                grid.setCell(1, RowSequenceCounter, sequence);
                grid.setCell(ColSequence, row, sequence);
                grid.setCell(ColGroup, row, grid.cell(ColGroup, workPackageRow));
            });
            const QString code = QStringLiteral("e") + line.subcontractorId;
            grids.setCell(ColCode, row, code);
            grids.setCell(ColAddressee, row, s.addressee);
            grids.setCell(ColName, row,
                          QStringLiteral("      ") + s.name + QStringLiteral(" - ") + s.city);
            // Padding the code to eight places puts the "e" at index 8, where idOfRow in
            // QuoteArchive.cpp looks for the kind letter: "W1" with id "345" becomes "W1", six
            // spaces and "e345".
            grids.setCell(ColAddressKey, row, wpCode.leftJustified(8, u' ') + code);
        }
        ++row;
    }
    return true;
}

} // namespace project::project_template
