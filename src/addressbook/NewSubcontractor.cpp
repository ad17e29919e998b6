#include "addressbook/NewSubcontractor.h"

#include "addressbook/AddressRules.h"
#include "platform/Database.h"
#include "platform/RandomIds.h"

using platform::Database;
using platform::Query;

namespace addressbook {

namespace {

QString q(const QString& value) {
    return Database::quote(value);
}

} // namespace

std::optional<QString> NewSubcontractor::duplicateRefusal(Database& db) const {
    Query query(db);
    // The columns compare without regard to case.
    query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where ")
          << QStringLiteral("trim(`onderaannemer`)=") + q(company.onderaannemer.trimmed()) +
                 QStringLiteral(" and")
          << QStringLiteral(" trim(`location_city`)=") + q(company.location_city.trimmed());
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    return QStringLiteral("onderaannemer/leverancier ") + company.onderaannemer +
           QStringLiteral(" uit ") + company.location_city +
           QStringLiteral(" is al in het online adressenbestand opgenomen");
}

QString NewSubcontractor::insert(Database& db, const QString& own, const QDate& today) {
    platform::Transaction transaction(db);
    if (const auto refusal = duplicateRefusal(db))
        throw SaveRefused(*refusal);

    QString id;
    Query query(db);
    do {
        id = platform::makeRandomText(10);
        query.clear();
        query << QStringLiteral("select `subcontractor_id` from `murvelin_onderaannemers` where "
                                "`subcontractor_id`=") +
                     q(id);
        query.open();
    } while (!query.isEmpty());
    QString password;
    do {
        password = platform::makeRandomText(10);
    } while (password == id);

    const CompanyData& c = company;
    QString columns = QStringLiteral(
        "(`onderaannemer`,`location_adr1`,`location_zip`,`location_city`,`location_country`,"
        "`location_country_code`,`mail_adr1`,`mail_zip`,`mail_city`,`mail_country`,"
        "`mail_country_code`,`contact_phone`,`contact_email`,`website`");
    QStringList values{q(c.onderaannemer),
                       q(c.location_adr1),
                       q(c.location_zip),
                       q(c.location_city),
                       q(c.location_country),
                       q(AddressRules::countryCode(AddressRules::countryIndex(c.location_country))),
                       q(c.mail_adr1),
                       q(c.mail_zip),
                       q(c.mail_city),
                       q(c.mail_country),
                       q(AddressRules::countryCode(AddressRules::countryIndex(c.mail_country))),
                       q(c.contact_phone),
                       q(c.contact_email),
                       q(c.website)};
    if (coordinates) {
        columns += QStringLiteral(",`location_lat`,`location_lng`");
        values << q(coordinates->latitude) << q(coordinates->longitude);
    }
    columns +=
        QStringLiteral(",`wachtwoord`,`subcontractor_id`,`passhash`,`mail_same_adr`,`status`)");
    // The portal expects this literal text, not a digest.
    values << q(password) << q(id) << q(QStringLiteral("sha1(") + password + u')')
           << q(QStringLiteral("1")) << q(own);
    query.clear();
    query << QStringLiteral("INSERT INTO `murvelin_onderaannemers`") + columns
          << QStringLiteral("VALUES (") + values.join(u',') + u')';
    query.execute();

    for (const QString& code : activityCodes) {
        query.clear();
        query << QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code`(`"
                                "subcontractor_id`,`murvelin_profession_code`)")
              << QStringLiteral("VALUES (") + q(id) + u',' + q(code) + u')';
        query.execute();
    }

    // The contacts and judgements are written as an edit of a record that
    // had none.
    SubcontractorRecord record;
    record.subcontractor_id = id;
    record.judgements = judgements;
    record.contacts = contacts;
    SubcontractorRecord opened;
    opened.subcontractor_id = id;
    opened.found = true;
    record.writeOwnNotes(db, own, opened, today);
    transaction.commit();
    contacts = record.contacts;
    return id;
}

} // namespace addressbook
