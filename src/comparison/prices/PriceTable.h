#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Database;
}

namespace comparison {

// One stored unit price of the table `prijzen`.
struct StoredPrice {
    QString keyveld;
    QString stabukode;
    QString aktiviteit;
    QString omschrijving;
    QString hoeveelheid;
    QString eenheid;
    QString prijs;
    QDate datum;
    QString memo;
    QString oa_id;
    QString oa_naam;
    QString project_id;
    QString project_naam;
};

// The company's table of unit prices by activity code, shared by all its
// projects. Every statement carries the company condition; values go in
// quoted.
class PriceTable {
public:
    PriceTable(platform::Database& db, QString contractorId)
        : db_(db), contractorId_(std::move(contractorId)) {}

    // The company's prices of one code, in the order the table gives them.
    std::vector<StoredPrice> pricesOf(const QString& stabukode);
    // Stores one price; its keyveld is left to the database.
    void store(const StoredPrice& price);
    // The address-book id of a quote column from its key: "e" and "ZZ"
    // keys give the key without its first character; an "i" key goes through
    // the portal quotation to the registered subcontractor of that name and
    // place, or gives empty.
    QString subcontractorIdOfKey(const QString& key);
    // Removes one price; false when it was no longer there.
    bool removeOne(const QString& keyveld);
    // Removes the listed prices in one statement; nothing for an empty list.
    qint64 removeAll(const QStringList& keyvelden);

private:
    platform::Database& db_;
    QString contractorId_;
};

} // namespace comparison
