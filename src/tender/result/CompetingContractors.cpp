/*
 * Checks a competing contractor's bid, writes it to the bid grid and finds contractors in the
 * address base. A picked hit becomes an entry through pick; enter then takes an entry through
 * check, the duplicate test, writeRow and the ranking, in that order. Refusals come before the
 * first change, so a refused entry leaves the grid as it was. The bids live in the grid itself,
 * with data from row 1 on.
 */
#include "tender/result/CompetingContractors.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "tender/result/TenderResult.h"

#include <cmath>

namespace tender {

using platform::StringGrid;

namespace {

// A cell of the stored result ends at "~" and a line at a line break: texts
// holding them would break the stored rows.
bool breaksStoredLine(const QString& text) {
    return text.contains(u'~') || text.contains(u'\n') || text.contains(u'\r');
}

// A LIKE pattern that finds `text` anywhere, its own "%", "_" and "\" taken
// as they stand.
QString containsPattern(const QString& text) {
    QString escaped = text;
    // The backslash goes first; done later, it would double the backslashes put before "%" and
    // "_". So "50%_a" becomes "%50\%\_a%".
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

} // namespace

std::optional<qint64> CompetingContractors::readBid(const QString& text) {
    // Whole euros in the Dutch form: "1.250.000", "1250000" or "1.250.000,00".
    const std::optional<double> number = platform::parseNumber(text);
    static const double limit = std::pow(10.0, MaxBidDigits);
    // The range is tested before the cast, since casting a double that does not fit in 64 bits is
    // undefined. With 15 digits, 999999999999999 passes and 1000000000000000 does not; whole
    // numbers of this size are exact in a double. Zero is accepted.
    if (!number || *number < 0 || *number >= limit || *number != std::floor(*number))
        return std::nullopt;
    return static_cast<qint64>(*number);
}

bool CompetingContractors::isOwnCompany(const ContractorEntry& entry) {
    return entry.name == TenderResult::OwnCompany;
}

QString CompetingContractors::key(const ContractorEntry& entry) {
    return entry.name + QStringLiteral(" - ") + entry.place;
}

// Stops at the first rule that fails and names the field to return to, so the order of the tests
// decides which message the user sees.
std::optional<CompetingContractors::Refusal>
CompetingContractors::check(const ContractorEntry& entry) {
    if (entry.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("U heeft nog geen aannemersnaam ingevoerd"), Name};
    // Only the own company may go without a place.
    if (entry.place.trimmed().isEmpty() && entry.name.trimmed() != TenderResult::OwnCompany)
        return Refusal{QStringLiteral("U heeft nog geen vestigingsplaats ingevoerd"), Place};
    if (entry.bid.trimmed().isEmpty())
        return Refusal{QStringLiteral("U heeft nog geen inschrijfbedrag ingevoerd"), Bid};
    const QString bid = entry.bid.trimmed();
    const std::optional<double> number = platform::parseNumber(bid);
    if (!number || *number < 0)
        return Refusal{QStringLiteral("het inschrijfbedrag \"%1\" is geen bedrag; typ het bedrag "
                                      "in hele euro's, bijvoorbeeld 1.250.000")
                           .arg(bid),
                       Bid};
    if (*number != std::floor(*number))
        return Refusal{QStringLiteral("het inschrijfbedrag \"%1\" heeft centen; typ het bedrag "
                                      "in hele euro's, bijvoorbeeld 1.250.000")
                           .arg(bid),
                       Bid};
    // The number is known to be whole and not negative here, so readBid can fail only on its size,
    // and the message speaks of digits alone.
    if (!readBid(bid))
        return Refusal{QStringLiteral("het inschrijfbedrag moet een geheel getal van ten hoogste "
                                      "%1 cijfers zijn")
                           .arg(MaxBidDigits),
                       Bid};
    // The bid is not in this list because writeRow stores the digits of the parsed number, not the
    // typed text.
    const std::pair<const QString*, Field> fields[] = {
        {&entry.name, Name},   {&entry.place, Place}, {&entry.contact, Contact},
        {&entry.phone, Phone}, {&entry.email, Email},
    };
    for (const auto& [text, field] : fields)
        if (breaksStoredLine(*text))
            return Refusal{QStringLiteral("het teken ~ en regelovergangen kunnen niet gebruikt "
                                          "worden"),
                           field};
    return std::nullopt;
}

// Compares the whole key, capitals included, and starts at 1 to pass over the heading row.
int CompetingContractors::findKey(const StringGrid& grid, const QString& key) {
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.cell(bids::Key, row) == key)
            return row;
    return -1;
}

std::optional<CompetingContractors::Refusal>
CompetingContractors::enter(StringGrid& grid, int row, const ContractorEntry& entry) {
    if (auto refusal = check(entry))
        return refusal;
    const QString k = key(entry);
    const int found = findKey(grid, k);
    // A changed row may find its own key, which is no duplicate. For a new entry row is -1, so a
    // match at any data row refuses it.
    if (found >= 1 && found != row)
        return Refusal{k + QStringLiteral(" is al ingevoerd"), Bid};
    if (row < 1) {
        // An empty key in row 1 means the grid has no bids yet: the blank row is filled instead of
        // adding one below it.
        if (grid.cell(bids::Key, 1).isEmpty()) {
            row = 1;
            TenderResult::showFirstRow(grid, true);
        } else {
            // The old row count is the index of the new last row: with 4 rows the entry goes to
            // row 4 and the count becomes 5.
            row = grid.rowCount();
            grid.setRowCount(row + 1);
            grid.setRowHeight(row, grid.defaultRowHeight());
        }
    }
    writeRow(grid, row, entry);
    TenderResult::ranglijst_bijwerken(grid, TenderResult::PercentAfterEntry);
    return std::nullopt;
}

// Expects an entry that check has passed. A bid that readBid refuses would be written as 0,
// without a message.
void CompetingContractors::writeRow(StringGrid& grid, int row, const ContractorEntry& entry) {
    const bool own = isOwnCompany(entry);
    // The grid keeps the bid as plain digits, whatever separators were typed.
    const qint64 amount = readBid(entry.bid.trimmed()).value_or(0);
    const QString bid = QString::number(amount);
    grid.setCell(bids::Key, row, own ? TenderResult::OwnCompany : key(entry));
    // The amount is stored in three forms: formatted for reading here, as plain digits in Amount,
    // and as a sort key. They must come from the same number, or the ranking and the shown bid
    // would differ.
    grid.setCell(bids::Bid, row,
                 platform::formatNumber(static_cast<double>(amount), QStringLiteral("#,##0.#")));
    grid.setCell(bids::Name, row, entry.name);
    grid.setCell(bids::Place, row, entry.place);
    grid.setCell(bids::Contact, row, entry.contact);
    grid.setCell(bids::Phone, row, entry.phone);
    grid.setCell(bids::Email, row, entry.email);
    grid.setCell(bids::Own, row, own ? TenderResult::OwnMark : QString());
    grid.setCell(bids::Amount, row, bid);
    grid.setCell(bids::SortKey, row, TenderResult::sortKey(amount));
}

// Takes the bid from the plain digits in Amount, not from the formatted column, so "1.250.000"
// comes back as "1250000", which readBid accepts again.
ContractorEntry CompetingContractors::readRow(const StringGrid& grid, int row) {
    return {grid.cell(bids::Name, row),  grid.cell(bids::Place, row), grid.cell(bids::Contact, row),
            grid.cell(bids::Phone, row), grid.cell(bids::Email, row), grid.cell(bids::Amount, row)};
}

// The name is escaped for LIKE first and quoted as an SQL text after that. An empty name gives the
// pattern "%%", which matches every name that is not NULL.
std::vector<ContractorHit> CompetingContractors::search(platform::Database& db,
                                                        const QString& name) {
    platform::Query query(db);
    query << QStringLiteral("SELECT naam, plaats, contact_naam, contact_telefoon, contact_email "
                            "FROM `murvelin_aannemers` WHERE `naam` LIKE ") +
                 platform::Database::quote(containsPattern(name)) +
                 QStringLiteral(" ORDER BY `naam` ASC");
    query.open();
    std::vector<ContractorHit> hits;
    for (query.first(); !query.eof(); query.next())
        hits.push_back({query.field(QStringLiteral("naam")), query.field(QStringLiteral("plaats")),
                        query.field(QStringLiteral("contact_naam")),
                        query.field(QStringLiteral("contact_telefoon")),
                        query.field(QStringLiteral("contact_email"))});
    return hits;
}

// The filled-in "onbekend" also lets a hit without a place pass check, which refuses an empty one.
// Text of spaces alone counts as empty; other text is kept untrimmed.
ContractorEntry CompetingContractors::pick(const ContractorHit& hit, const QString& bid) {
    const auto known = [](const QString& text) {
        return text.trimmed().isEmpty() ? QStringLiteral("onbekend") : text;
    };
    return {known(hit.naam),          known(hit.plaats),
            known(hit.contact_naam),  known(hit.contact_telefoon),
            known(hit.contact_email), bid};
}

} // namespace tender
