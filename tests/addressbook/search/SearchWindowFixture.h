/*
 * Gives the window tests a database with reference data and a fake main window logged in as one
 * contractor. SetUp builds the window from the program folder and the database's settings, then
 * fills the tables for places, activity codes and certificates. Subcontractors are not there at
 * first: a test adds as many as it needs with addSubcontractors.
 */
#pragma once

#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"

#include "platform/Database.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// An address book for the window tests: places, activity codes,
// certificates, and `count` subcontractors "Firma 01" ... with ids F01 ...,
// all with the activity 21.11.11, in Utrecht.
class SearchWindowTest : public testing::Test {
protected:
    static inline const QString Own = QStringLiteral("OWN0000001");

    void SetUp() override {
        main = std::make_unique<testsupport::FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = Own;
        // Zonderland is the one place without coordinates, and two names share the beginning
        // Utrecht.
        for (const char* sql : {
                 "INSERT INTO murvelin_plaatsen VALUES ('Utrecht','52,0907','5,1214','Utrecht'),"
                 "('Utrechtse Heuvelrug','52,03','5,40','Utrechtse Heuvelrug'),"
                 "('Gouda','52,01','4,71','Gouda'),('Zonderland',NULL,NULL,'Zonderland')",
                 "INSERT INTO murvelin_profession_codes VALUES ('21.11.11','Metselwerk'),"
                 "('22.22.22','Dakwerk')",
                 "INSERT INTO murvelin_certificaten (keyveld,naam) VALUES (1,'VCA'),(2,'ISO')",
             })
            db.db().execute(QString::fromUtf8(sql));
    }

    // addSubcontractors(2, 5) makes F05 and F06. A second call needs a from past the first batch,
    // or it repeats ids.
    void addSubcontractors(int count, int from = 1) {
        for (int i = from; i < from + count; ++i) {
            const QString id = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
            db.db().execute(
                QStringLiteral(
                    "INSERT INTO murvelin_onderaannemers (subcontractor_id,onderaannemer,"
                    "location_city,contact_phone,contact_email,location_lat,"
                    "location_lng) VALUES (%1,%2,'Utrecht','030-%3','f%3@x.nl',"
                    "'52.09','5.12')")
                    .arg(platform::Database::quote(id),
                         platform::Database::quote(
                             QStringLiteral("Firma %1").arg(i, 2, 10, QLatin1Char('0'))),
                         QString::number(i)));
            db.db().execute(QStringLiteral("INSERT INTO murvelin_subcontractor_profession_code "
                                           "VALUES (%1,'21.11.11')")
                                .arg(platform::Database::quote(id)));
        }
    }

    // Members are destroyed in reverse order, so the window goes before the folder and the
    // database it was built from.
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    std::unique_ptr<testsupport::FakeMainWindow> main;
};
