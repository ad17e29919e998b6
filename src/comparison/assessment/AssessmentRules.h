#pragma once

#include "comparison/sheet/ComparisonSheet.h"
#include "platform/StringGrid.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace comparison {

// One assessment rule: a standard line against which every quote for a work
// package code is assessed.
struct AssessmentRule {
    QString code;
    QString description;
    QString quantity;
    QString unit;
    friend bool operator==(const AssessmentRule&, const AssessmentRule&) = default;
};

// The rules of one company and work package code in `mirror_vragen`, and
// the rule grid of the two rule windows.
//
// The column `vragen` holds the rules in order, each field followed by a
// backtick and each rule by a "~". Earlier versions wrote every "/" and "\"
// as "|" and read "|" as "\", so that a "/" came back as "\". This program
// writes a first piece "#v2~" and keeps "/", "\" and "|" as typed; a
// backtick in a field is written "!96", a "~" "!126" and a "!" that would
// read as one of these "!33". Rows without the first piece are read as they
// were written.
namespace assessment {

QString encodeRules(const std::vector<AssessmentRule>& rules);
std::vector<AssessmentRule> decodeRules(const QString& stored);

// The rules of `company` for `code`; nothing when no row is stored.
std::optional<std::vector<AssessmentRule>> readRules(platform::Database& db, const QString& company,
                                                     const QString& code);
// Writes the rules as the one row of the company and code (made or
// replaced); an empty list removes the row.
void storeRules(platform::Database& db, const QString& company, const QString& code,
                const std::vector<AssessmentRule>& rules);

// --- the rule grid: 4 columns, one header row; no rules is row 1 hidden ---
void layOutGrid(platform::StringGrid& grid);
bool hasRules(const platform::StringGrid& grid);
std::vector<AssessmentRule> rulesOf(const platform::StringGrid& grid);
// Replaces the rules shown.
void showRules(platform::StringGrid& grid, const std::vector<AssessmentRule>& rules);
// A row for a new rule at the end: row 1 when it is hidden, else a new row.
int appendRow(platform::StringGrid& grid);
void setRule(platform::StringGrid& grid, int row, const AssessmentRule& rule);
AssessmentRule ruleAt(const platform::StringGrid& grid, int row);
// Removes the rule at `row`; the last one is emptied and hidden instead.
void removeRule(platform::StringGrid& grid, int row);
// Moves the rule at `from` to `to` (past the end: to the end).
void moveRule(platform::StringGrid& grid, int from, int to);
// Empties the grid to one hidden row.
void clearGrid(platform::StringGrid& grid);

// Writes the rules into the sheet below its last described line, one empty
// row between; every rule line gets a line id of its own. Gives the first
// row written.
int insertIntoSheet(ComparisonSheet& sheet, const std::vector<AssessmentRule>& rules);

inline const QString kNoRules = QStringLiteral("er zijn geen beoordelingsregels aanwezig");

} // namespace assessment
} // namespace comparison
