/*
 * Fills a test database with a small, fixed set of projects, quotes, subcontractors, ratings,
 * memos and contact persons. A test calls load once and then queries with the constants; the
 * statements write the same ids out as literals, so a change to one must be made in the other.
 * Both companies have rows on the same subcontractors, so a query that forgets to filter on the
 * company returns visibly wrong data.
 */
#pragma once

#include "platform/Database.h"

#include <QString>

// Three projects of the company (keyno 1, id DEMO000001) and one of another
// (keyno 2, id ANDER00001), with archived quotes for "21.11.00":
//   project 9 "Hal" (Gouda, 2024-06-01): SUBB000002 third
//   project 7 "School" (no place, no date): SUBA000001 first
//   project 5 "Brug" (Utrecht, 2024-03-01): SUBB000002 first, SUBA000001
//     second, SUBC000003 set aside (-1)
//   project 8 "Geheim" of the other company: SUBA000001 first, archived by
//     both companies
// SUBA000001 is registered on the portal, SUBB000002 the company's own,
// SUBC000003 another company's, SUBD000004 not in the address book (a quote
// of it in project 9, fifth).
namespace archivefixture {

inline const QString Own = QStringLiteral("DEMO000001");
// Projects refer to the company by this number, quotes and the address book by the id above; a
// query that joins them needs both.
inline const QString OwnKeyno = QStringLiteral("1");
inline const QString Other = QStringLiteral("ANDER00001");
inline const QString SubA = QStringLiteral("SUBA000001");
inline const QString SubB = QStringLiteral("SUBB000002");
inline const QString SubC = QStringLiteral("SUBC000003");
// Has a quote but no address book row, so an inner join on the subcontractors would lose that
// quote.
inline const QString SubD = QStringLiteral("SUBD000004");
// Of the nine quotes eight are archived by Own, and seven of those have this code; the other is
// for 22.00.00. One of the seven belongs to project 8 of the other company, which leaves six in
// Own's projects.
inline const QString Code = QStringLiteral("21.11.00");

// Only inserts: the tables must exist, and nothing is cleared first.
inline void load(platform::Database& db) {
    // Positions and amounts are written as texts, the amounts in Dutch notation. The expiry of
    // SUBA000001 is relative to the server's clock, so it is still registered whenever the tests
    // run. The status of SUBB000002 ends in a blank and must still count as the company's own. Its
    // only rating comes from the other company. Inserts without column names depend on the column
    // order of their tables.
    const char* statements[] = {
        "insert into `plivtor_projects` (`project_keyno`,`contractor_keyno`,`project_name`,"
        "`projectno`,`city`,`client`,`architect`,`buildingtype`,`tendertype`,`tender_date`) values "
        "(5,1,'Brug','P5','Utrecht','Gemeente','Arch \"A\"','brug','openbaar','2024-03-01'),"
        "(7,1,'School','P7','','Provincie','','school','onderhands',NULL),"
        "(9,1,'Hal','P9','Gouda','Gemeente','Bureau B','hal','openbaar','2024-06-01'),"
        "(8,2,'Geheim','P8','Delft','Geheim BV','','kantoor','openbaar','2024-01-01')",
        "insert into `oa_data` (`aan_id`,`oa_id`,`project_id`,`act_kode`,`volgno`,`naam`,`bedrag`,"
        "`verschil€`,`verschilp`,`oap`,`epp`,`kpp`,`datum`) values "
        "('DEMO000001','SUBB000002','9','21.11.00','3','B Bouw - Delft','1.300,00','100,00',"
        "'8,3','1','2','3','2024-06-01'),"
        "('DEMO000001','SUBD000004','9','21.11.00','5','D Weg - Ede','1.500,00','','','','',"
        "'','2024-06-01'),"
        "('DEMO000001','SUBA000001','7','21.11.00','1','A Dak - Amsterdam','900,00','','','','',"
        "'',NULL),"
        "('DEMO000001','SUBA000001','5','21.11.00','2','A Dak - Amsterdam','1.100,00','100,00',"
        "'10','','','','2024-03-01'),"
        "('DEMO000001','SUBB000002','5','21.11.00','1','B Bouw - Delft','1.000,00','','','','',"
        "'','2024-03-01'),"
        "('DEMO000001','SUBC000003','5','21.11.00','-1','C Gevel - Ede','','','','','','',"
        "'2024-03-01'),"
        "('DEMO000001','SUBA000001','8','21.11.00','1','A Dak - Amsterdam','1,00','','','','',"
        "'','2024-01-01'),"
        "('ANDER00001','SUBA000001','8','21.11.00','1','A Dak - Amsterdam','1,00','','','','',"
        "'','2024-01-01'),"
        "('DEMO000001','SUBA000001','5','22.00.00','4','A Dak - Amsterdam','','','','','','',"
        "'2024-03-01')",
        "insert into `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
        "`location_city`,`contact_phone`,`contact_email`,`status`,`registration_expires`) values "
        "('SUBA000001','A Dak','Amsterdam','020-1111111','info@a.nl','DEMO000001',"
        "NOW() + INTERVAL 1 DAY),"
        "('SUBB000002','B Bouw','Delft','015-2222222','info@b.nl','DEMO000001 ',NULL),"
        "('SUBC000003','C Gevel','Ede','0318-333333','info@c.nl','ANDER00001',NULL)",
        "insert into `murvelin_contractor_subcontractor` values ('SUBA000001','DEMO000001'),"
        "('SUBB000002','ANDER00001')",
        "insert into `murvelin_subcontractor_ratings_by_contractors` values "
        "('DEMO000001','SUBA000001',8,'2024-01-01'),('ANDER00001','SUBB000002',3,'2024-01-01')",
        "insert into `murvelin_onderaannemermemos` values ('DEMO000001','SUBB000002','let op'),"
        "('ANDER00001','SUBA000001','geheim')",
        "insert into `murvelin_personeelgegevens` (`person_id`,`contact_person`,`contractor_id`,"
        "`subcontractor_id`,`name`,`function`,`telephone`,`email`,`origin`) values "
        "('P1','1',NULL,'SUBA000001','Jan','directeur','06-11111111','jan@a.nl','X'),"
        "('P2','0','DEMO000001','SUBA000001','Kees','uitvoerder','06-22222222','kees@a.nl',''),"
        "('P3','1','ANDER00001','SUBA000001','Geheim','x','06-0','geheim@a.nl',''),"
        "('P4','1','DEMO000001','SUBB000002','Piet','calculator','06-44444444','onbekend','')",
    };
    // Decoded as UTF-8 because a column name contains the euro sign; read as Latin-1 it would name
    // another column.
    for (const char* s : statements)
        db.execute(QString::fromUtf8(s));
}

} // namespace archivefixture
