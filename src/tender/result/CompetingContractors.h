#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace tender {

// One contractor's entry in the dialog of competing contractors: the six
// fields, the bid as typed (a Dutch number of whole euros, "1.250.000").
struct ContractorEntry {
    QString name;
    QString place;
    QString contact;
    QString phone;
    QString email;
    QString bid;
};

// A hit of the address base's table of contractors.
struct ContractorHit {
    QString naam;
    QString plaats;
    QString contact_naam;
    QString contact_telefoon;
    QString contact_email;
    // What the pick list shows: naam + " - " + plaats.
    QString caption() const { return naam + QStringLiteral(" - ") + plaats; }
};

// The rules of entering and changing a competing contractor's bid in the
// bid grid of the tender result (see TenderResult.h).
class CompetingContractors {
public:
    // Field numbers, as the dialog's edits carry them.
    enum Field { Name = 1, Place, Contact, Phone, Email, Bid };
    // The most digits a bid may have: the amount and its sort key stay
    // whole numbers of 64 bits, with room to spare.
    static constexpr int MaxBidDigits = 15;

    struct Refusal {
        QString text;
        Field focus;
    };

    // A bid as typed, read as a Dutch number of whole euros ("1.250.000",
    // "1250000", "1.250.000,00"); nothing for any other text, cents, a
    // negative amount or more than MaxBidDigits digits.
    static std::optional<qint64> readBid(const QString& text);
    static bool isOwnCompany(const ContractorEntry& entry);
    // name + " - " + place, as typed.
    static QString key(const ContractorEntry& entry);
    // The checks before an entry, in order; nothing when it may go in.
    static std::optional<Refusal> check(const ContractorEntry& entry);
    // The first data row whose key column equals key, or -1.
    static int findKey(const platform::StringGrid& grid, const QString& key);

    // Enters a new contractor (row -1) or changes row `row`, and ranks the grid
    // again; gives the refusal when the key already stands at another row.
    static std::optional<Refusal> enter(platform::StringGrid& grid, int row,
                                        const ContractorEntry& entry);
    // Writes the cells of a row.
    static void writeRow(platform::StringGrid& grid, int row, const ContractorEntry& entry);
    // The fields of a row, for a change.
    static ContractorEntry readRow(const platform::StringGrid& grid, int row);

    // The contractors of the address base whose name contains `name`, by name.
    static std::vector<ContractorHit> search(platform::Database& db, const QString& name);
    // A picked hit as an entry: every empty field "onbekend"; the bid stays.
    static ContractorEntry pick(const ContractorHit& hit, const QString& bid);
};

} // namespace tender
