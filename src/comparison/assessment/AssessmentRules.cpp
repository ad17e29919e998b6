/*
 * Carries assessment rules between three places: the text stored per company and code, the rule
 * grid, and the comparison sheet. Reading a row decodes its text into a list that showRules puts
 * in the grid; rulesOf collects the list again for encoding and storing. The grid functions share
 * one convention, that a lone row 1 of height 0 means no rules, so layOutGrid has to run before
 * the others. Code that adds or removes rows must keep to it.
 */
#include "comparison/assessment/AssessmentRules.h"

#include "platform/Database.h"
#include "project/BangEscape.h"

namespace comparison::assessment {

using platform::Database;
using platform::StringGrid;

namespace {

const QString kMarker = QStringLiteral("#v2~");
const project::Escape kEscapes[] = {
    {QLatin1String("96"), u'`'},
    {QLatin1String("126"), u'~'},
    {QLatin1String("33"), u'!'},
};

QString fieldsOf(const AssessmentRule& r, bool escaped) {
    QString out;
    for (const QString* f : {&r.code, &r.description, &r.quantity, &r.unit})
        out += (escaped ? project::bangEncode(*f, kEscapes) : *f) + u'`';
    return out + u'~';
}

} // namespace

QString encodeRules(const std::vector<AssessmentRule>& rules) {
    QString out = kMarker;
    for (const AssessmentRule& r : rules)
        out += fieldsOf(r, true);
    return out;
}

// Undoes encodeRules: "#v2~a`b`2`m`~" loses its marker and splits at "~" into "a`b`2`m`" and an
// empty rest, which is dropped. An empty text gives no rules.
std::vector<AssessmentRule> decodeRules(const QString& stored) {
    const bool current = stored.startsWith(kMarker);
    // The marker contains a "~" itself and would count as a rule if it stayed on.
    QString text = current ? stored.mid(kMarker.size()) : stored;
    if (!current)
        text.replace(u'|', u'\\');
    std::vector<AssessmentRule> rules;
    const QStringList pieces = text.split(u'~');
    // The text after the last "~" is no rule.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QStringList f = pieces[i].split(u'`');
        auto field = [&](int n) {
            const QString v = n < f.size() ? f[n] : QString();
            // Escapes are decoded only after both splits, so a backtick or "~" typed in a field
            // cannot act as a separator. A field absent from a short piece becomes empty.
            return current ? project::bangDecode(v, kEscapes) : v;
        };
        rules.push_back({field(0), field(1), field(2), field(3)});
    }
    return rules;
}

// An absent row gives nullopt, while a row whose text holds no rules gives an empty list; callers
// use the difference to know whether a row exists.
std::optional<std::vector<AssessmentRule>> readRules(Database& db, const QString& company,
                                                     const QString& code) {
    platform::Query q(db);
    q << QStringLiteral("select * from mirror_vragen")
      << QStringLiteral("where aannemer_id=") + Database::quote(company)
      << QStringLiteral("and kode=") + Database::quote(code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return decodeRules(q.field(QStringLiteral("vragen")));
}

void storeRules(Database& db, const QString& company, const QString& code,
                const std::vector<AssessmentRule>& rules) {
    platform::Query q(db);
    if (rules.empty()) {
        q << QStringLiteral("delete from `mirror_vragen`")
          << QStringLiteral("where aannemer_id=") + Database::quote(company)
          << QStringLiteral("and kode=") + Database::quote(code);
    } else {
        // One row per company and code, whether or not this window read one.
        const QString text = Database::quote(encodeRules(rules));
        // The update part takes effect only where the insert meets a unique key of the table, so
        // the single row per company and code depends on such a key.
        q << QStringLiteral(
                 "insert into `mirror_vragen` (`aannemer_id`,`kode`,`vragen`) values (") +
                 Database::quote(company) + u',' + Database::quote(code) + u',' + text +
                 QStringLiteral(") on duplicate key update `vragen`=") + text;
    }
    q.execute();
}

void layOutGrid(StringGrid& grid) {
    grid.setColCount(4);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    const char* headers[] = {"kode", "omschrijving", "hoeveelheid", "ehd"};
    const int widths[] = {64, 230, 80, 50};
    for (int c = 0; c < 4; ++c) {
        grid.setCell(c, 0, QString::fromLatin1(headers[c]));
        grid.setColWidth(c, widths[c]);
    }
    grid.setRowHeight(1, 0);
}

// More than two rows always means rules. With exactly two, the height of row 1 decides, so a
// visible but blank row counts as a rule.
bool hasRules(const StringGrid& grid) {
    return grid.rowCount() > 2 || (grid.rowCount() == 2 && grid.rowHeight(1) > 0);
}

std::vector<AssessmentRule> rulesOf(const StringGrid& grid) {
    std::vector<AssessmentRule> rules;
    if (!hasRules(grid))
        return rules;
    for (int r = 1; r < grid.rowCount(); ++r)
        rules.push_back(ruleAt(grid, r));
    return rules;
}

// Row 1 survives the cut to two rows, so its cells have to be emptied as well as hidden.
void clearGrid(StringGrid& grid) {
    grid.clearRows(1, grid.rowCount() - 1);
    grid.setRowCount(2);
    grid.setRowHeight(1, 0);
}

void showRules(StringGrid& grid, const std::vector<AssessmentRule>& rules) {
    StringGrid::UpdateBlock block(grid);
    clearGrid(grid);
    for (const AssessmentRule& r : rules)
        setRule(grid, appendRow(grid), r);
}

// Gives the row to fill, which the caller passes to setRule. The first rule only uncovers row 1;
// with rules in rows 1 to 3, a row is added and 4 returned.
int appendRow(StringGrid& grid) {
    if (grid.rowCount() < 2)
        grid.setRowCount(2);
    if (!hasRules(grid)) {
        grid.setRowHeight(1, grid.defaultRowHeight());
        return 1;
    }
    grid.insertRows(grid.rowCount());
    grid.setRowHeight(grid.rowCount() - 1, grid.defaultRowHeight());
    return grid.rowCount() - 1;
}

void setRule(StringGrid& grid, int row, const AssessmentRule& rule) {
    grid.setCell(0, row, rule.code);
    grid.setCell(1, row, rule.description);
    grid.setCell(2, row, rule.quantity);
    grid.setCell(3, row, rule.unit);
}

AssessmentRule ruleAt(const StringGrid& grid, int row) {
    return {grid.cell(0, row), grid.cell(1, row), grid.cell(2, row), grid.cell(3, row)};
}

// Header, out-of-range rows and the hidden row are ignored. Taking away the only rule goes through
// clearGrid, because row 1 must remain to carry the hidden mark.
void removeRule(StringGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount() || !hasRules(grid))
        return;
    if (grid.rowCount() < 3) {
        clearGrid(grid);
        return;
    }
    grid.removeRows(row, 1);
}

void moveRule(StringGrid& grid, int from, int to) {
    if (from < 1 || from >= grid.rowCount() || !hasRules(grid))
        return;
    // Row 0 is the header, so it is never a target. With three rules, a target of 9 becomes 3.
    to = std::clamp(to, 1, grid.rowCount() - 1);
    if (to != from)
        grid.moveRow(from, to);
}

// Searches upward for the last row with a description; other cells do not count. If that is row 7,
// writing starts at row 9 and row 8 stays between. With no description found, it starts two rows
// below the first line row.
int insertIntoSheet(ComparisonSheet& sheet, const std::vector<AssessmentRule>& rules) {
    StringGrid& w = sheet.werkgrid;
    int n = sheet::FirstLineRow;
    for (int r = w.rowCount() - 1; r >= sheet::FirstLineRow; --r)
        if (!w.cell(sheet::ColDescription, r).isEmpty()) {
            n = r;
            break;
        }
    const int first = n + 2;
    // One row more, and one more after each rule: the rows written always
    // exist, and every row added gets a line id of its own.
    sheet.appendLine();
    int row = first;
    // With 8 rows and the last description in row 7, the first target is row 9. The append above
    // makes 9 rows, still one short, so the loop adds another.
    for (const AssessmentRule& rule : rules) {
        // Below a line in the sheet's last row the row itself is added too.
        while (w.rowCount() <= row)
            sheet.appendLine();
        w.setCell(sheet::ColCode, row, rule.code);
        w.setCell(sheet::ColDescription, row, rule.description);
        w.setCell(sheet::ColQuantity, row, rule.quantity);
        w.setCell(sheet::ColUnit, row, rule.unit);
        sheet.appendLine();
        ++row;
    }
    return first;
}

} // namespace comparison::assessment
