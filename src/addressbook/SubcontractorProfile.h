#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace addressbook {

// What the portal keeps of a registered subcontractor beside its address,
// as the view window lists it: activities, search words, the municipalities
// it works in, certificates, turnover and staff.
struct SubcontractorProfile {
    QStringList activities;     // descriptions, in the order of their codes
    QStringList searchWords;    // `murvelin_subcontractor_tags`
    QStringList municipalities; // "ALL" reads "heel Nederland"
    QStringList certificates;   // names, alphabetical
    std::optional<qint64> turnover;
    QString staff; // `aantal_personeelsleden` as stored

    // Reads the profile with a fixed number of statements, whatever the
    // number of rows. Throws platform::DatabaseError.
    static SubcontractorProfile load(platform::Database& db, const QString& subcontractorId);
};

// A turnover in the Dutch money form without decimals ("€ 1.250.000").
QString turnoverText(qint64 amount);

} // namespace addressbook
