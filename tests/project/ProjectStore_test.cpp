#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectStore.h"

#include <gtest/gtest.h>

using namespace project;
using platform::Database;
using platform::Query;
using testsupport::TestDatabase;

namespace {

// Two companies, each with a project; the store works for the first.
class ProjectStoreTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();
    ProjectStore store{db, S("COMP000001"), S("1")};
    QString own;
    QString other;

    QString insertProject(const char* contractorKeyno, const char* name) {
        Query q(db);
        q << S("insert into plivtor_projects (contractor_keyno, project_name, grids) values (") +
                 Database::quote(S(contractorKeyno)) + u',' + Database::quote(S(name)) +
                 S(", \"stored grids\")");
        q.execute();
        return QString::number(q.lastInsertId());
    }

    // One field of one row.
    QString value(const QString& statement, const char* field) {
        Query q(db);
        q << statement;
        q.open();
        return q.isEmpty() ? S("<no row>") : q.field(S(field));
    }
    int count(const QString& statement) {
        Query q(db);
        q << statement;
        q.open();
        return q.recordCount();
    }

    ProjectSave sample(const QString& key) {
        ProjectSave p;
        p.projectKeyno = key;
        p.info.project_name = S("Brug \"De Hoop\"");
        p.info.projectno = S("P-12");
        p.info.buildingtype = S("Woningbouw");
        p.info.tendertype = S("Bouwteam");
        p.info.contact_name = S("Jan Jansen");
        p.info.contact_par = S("JJ");
        p.info.contact_telephone = S("030-1234567");
        p.info.contact_email = S("jan@bouw.nl");
        p.info.street = S("Dorpsstraat 1");
        p.info.zip_code = S("3811 AB");
        p.info.city = S("Amersfoort");
        p.info.client = S("Gemeente");
        p.info.architect = S("Architect & Co");
        p.info.constructor = S("Constructeur\\Partners");
        p.info.quotation_date = QDate(2024, 3, 27);
        p.info.tender_date = QDate(2024, 4, 1);
        p.grids = S("#v2\r\ng0-bestek-26-24\r\ng0-1-3-bestek\r\n");
        p.mirror = S("#v2`0~0~22.10.00`");
        p.begrotingsfile = S("/home/jan/ramingen/brug.xtbf");
        p.emailonderlegger = S("aanvraag.txt");
        p.planning = {QDate(2024, 3, 7), QDate(2024, 3, 27), QDate(2024, 4, 1),
                      S("#datum binnenkomst~7-3-2024~#uiterste datum offertes~27-3-2024~"
                        "#datum aanbesteding~1-4-2024~")};
        p.archive = std::vector<QuoteArchiveRow>{
            {S("AB12cd34EF"), S("22.10.00"), S("1"), S("Stenen BV"), S("12.500"), S("0"), S("0 "),
             S("100"), S("95"), S("90")},
            {S("QW12er34TY"), S("22.10.00"), S("-4"), S("Kalk - Ede"), {}, {}, {}, {}, {}, {}}};
        return p;
    }

    void SetUp() override {
        own = insertProject("1", "Brug");
        other = insertProject("2", "Tunnel");
        // The other company's planning and archive of the same key.
        db.execute(S("insert into cp_data (aannemer_id, project_keyveld, data) values "
                     "(\"COMP000002\", ") +
                   own + S(", \"theirs\")"));
        db.execute(S("insert into oa_data (aan_id, oa_id, project_id) values (\"COMP000002\", "
                     "\"X\", \"") +
                   own + S("\")"));
    }
};

TEST_F(ProjectStoreTest, ASaveWritesTheRowThePlanningAndTheArchive) {
    store.save(sample(own));
    const QString row = S("select * from plivtor_projects where project_keyno=") + own;
    EXPECT_EQ(value(row, "project_name"), S("Brug \"De Hoop\""));
    EXPECT_EQ(value(row, "constructor"), S("Constructeur\\Partners"));
    EXPECT_EQ(value(row, "architect"), S("Architect & Co"));
    EXPECT_EQ(value(row, "grids"), S("#v2\r\ng0-bestek-26-24\r\ng0-1-3-bestek\r\n"));
    EXPECT_EQ(value(row, "mirror"), S("#v2`0~0~22.10.00`"));
    EXPECT_EQ(value(row, "begrotingsfile"), S("|home|jan|ramingen|brug.xtbf"));
    EXPECT_EQ(value(row, "emailonderlegger"), S("aanvraag.txt"));
    EXPECT_EQ(value(S("select date_format(quotation_date, '%Y-%m-%d') d from plivtor_projects "
                      "where project_keyno=") +
                        own,
                    "d"),
              S("2024-03-27"));

    const QString planning =
        S("select *, date_format(datum_binnen, '%Y-%m-%d') binnen from cp_data where "
          "aannemer_id=\"COMP000001\" and project_keyveld=") +
        own;
    EXPECT_EQ(value(planning, "binnen"), S("2024-03-07"));
    EXPECT_EQ(value(planning, "projectnaam"), S("Brug \"De Hoop\""));
    EXPECT_EQ(value(planning, "calculator"), S("Jan Jansen"));
    EXPECT_TRUE(value(planning, "data").startsWith(S("#datum binnenkomst~7-3-2024~")));

    const QString archive =
        S("select * from oa_data where aan_id=\"COMP000001\" and project_id=\"") + own + u'"';
    EXPECT_EQ(count(archive), 2);
    EXPECT_EQ(value(archive + S(" and volgno=\"1\""), "verschil€"), S("0"));
    EXPECT_EQ(value(archive + S(" and volgno=\"1\""), "kpp"), S("90"));
    EXPECT_EQ(value(S("select date_format(datum, '%Y-%m-%d') d from oa_data where "
                      "aan_id=\"COMP000001\" and volgno=\"-4\""),
                    "d"),
              S("2024-04-01"));

    // A second save updates the planning row and replaces the archive; a
    // save without comparisons leaves the archive alone.
    ProjectSave second = sample(own);
    second.planning.data = S("#datum binnenkomst~8-3-2024~");
    second.archive = std::vector<QuoteArchiveRow>{
        {S("AB12cd34EF"), S("22.10.00"), S("-1"), S("Stenen BV"), S("12.000"), {}, {}, {}, {}, {}}};
    store.save(second);
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000001\"")), 1);
    EXPECT_EQ(value(planning, "data"), S("#datum binnenkomst~8-3-2024~"));
    EXPECT_EQ(count(archive), 1);
    second.archive.reset();
    store.save(second);
    EXPECT_EQ(count(archive), 1);
    // An empty archive empties it; no row without a subcontractor is written.
    second.archive = std::vector<QuoteArchiveRow>{};
    store.save(second);
    EXPECT_EQ(count(archive), 0);

    // The other company's rows of the same key were never touched.
    EXPECT_EQ(value(S("select data from cp_data where aannemer_id=\"COMP000002\""), "data"),
              S("theirs"));
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000002\"")), 1);
}

TEST_F(ProjectStoreTest, AProjectOfAnotherCompanyIsNeitherSavedNorRead) {
    EXPECT_THROW(store.save(sample(other)), ProjectNotFound);
    EXPECT_EQ(value(S("select project_name from plivtor_projects where project_keyno=") + other,
                    "project_name"),
              S("Tunnel"));
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000001\"")), 0);
    EXPECT_FALSE(store.load(other).has_value());
    EXPECT_FALSE(store.load(S("99999")).has_value());
    EXPECT_FALSE(store.remove(other));
    EXPECT_EQ(count(S("select * from plivtor_projects")), 2);
    // The key of the other company's planning row gives nothing either.
    EXPECT_FALSE(ProjectStore(db, S("COMP000001"), S("2")).loadPlanning(own).has_value());
}

TEST_F(ProjectStoreTest, AFailingStatementLeavesThePreviousSave) {
    store.save(sample(own));
    ProjectSave broken = sample(own);
    broken.info.project_name = S("Brug, later");
    broken.grids = S("new grids");
    // The archive's rank is too long for its column: the last statement of
    // the save fails.
    broken.archive->front().volgno = S("12345678901");
    EXPECT_THROW(store.save(broken), platform::DatabaseError);
    const QString row = S("select * from plivtor_projects where project_keyno=") + own;
    EXPECT_EQ(value(row, "project_name"), S("Brug \"De Hoop\""));
    EXPECT_EQ(value(row, "grids"), S("#v2\r\ng0-bestek-26-24\r\ng0-1-3-bestek\r\n"));
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\"")), 2);
    // The connection goes on working.
    store.save(sample(own));
}

TEST_F(ProjectStoreTest, LoadingGivesBackWhatWasSaved) {
    const ProjectSave saved = sample(own);
    store.save(saved);
    const std::optional<StoredProject> p = store.load(own);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->info, saved.info);
    EXPECT_EQ(p->grids, saved.grids);
    EXPECT_EQ(p->mirror, saved.mirror);
    EXPECT_EQ(p->begrotingsfile, saved.begrotingsfile);
    EXPECT_EQ(p->emailonderlegger, saved.emailonderlegger);
    const std::optional<StoredPlanning> planning = store.loadPlanning(own);
    ASSERT_TRUE(planning.has_value());
    EXPECT_EQ(planning->datum_binnen, QDate(2024, 3, 7));
    EXPECT_EQ(planning->offertedatum, QDate(2024, 3, 27));
    EXPECT_EQ(planning->datum_aanbesteding, QDate(2024, 4, 1));
    EXPECT_EQ(planning->data, saved.planning.data);

    EXPECT_FALSE(store.hasPortalDescription(own));
    db.execute(S("update plivtor_projects set memo=\"{~rtf1 x}\" where project_keyno=") + own);
    EXPECT_TRUE(store.hasPortalDescription(own));
    EXPECT_FALSE(store.hasPortalDescription(other));
}

TEST_F(ProjectStoreTest, RemovingTakesTheProjectAndItsPlanningButKeepsItsQuotes) {
    store.save(sample(own));
    const QString third = insertProject("1", "Sluis");
    ProjectSave sluis = sample(third);
    sluis.info.project_name = S("Sluis");
    store.save(sluis);
    EXPECT_TRUE(store.remove(own));
    EXPECT_EQ(count(S("select * from plivtor_projects where project_keyno=") + own), 0);
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000001\" and "
                      "project_keyveld=") +
                    own),
              0);
    // The quote archive is the address book's history: it stays.
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000001\" and project_id=\"") + own +
                    u'"'),
              2);
    // The company's other project, and the other company, keep theirs.
    EXPECT_EQ(count(S("select * from cp_data where project_keyveld=") + third), 1);
    EXPECT_EQ(count(S("select * from oa_data where project_id=\"") + third + u'"'), 2);
    EXPECT_EQ(count(S("select * from cp_data where aannemer_id=\"COMP000002\"")), 1);
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"COMP000002\"")), 1);
    EXPECT_EQ(store.projectNames(), QStringList{S("Sluis")});
}

TEST_F(ProjectStoreTest, SubcontractorsAsTheAddressBookHasThem) {
    db.execute(S("insert into murvelin_onderaannemers (subcontractor_id, onderaannemer, "
                 "location_city, contact_phone, contact_email) values "
                 "(\"AB12cd34EF\", \"Stenen BV\", \"Utrecht\", \"030-1\", \"info@stenen.nl\"), "
                 "(\"ab12CD34ef\", \"Ander\", \"Ede\", \"0318-2\", \"info@ander.nl\"), "
                 "(\"QW12er34TY\", \"Kalk\", \"Zeist\", \"030-9\", \"kalk@kalk.nl\")"));
    const QHash<QString, QString> names =
        store.currentNames({S("AB12cd34EF"), S("QW12er34TY"), S("GONE000001")});
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(S("AB12cd34EF")), S("Stenen BV - Utrecht"));
    EXPECT_EQ(names.value(S("QW12er34TY")), S("Kalk - Zeist"));
    EXPECT_TRUE(store.currentNames({}).isEmpty());

    // The addressee: the last designated contact, of the subcontractor's own
    // persons and then the company's; else the estimating department.
    db.execute(S("insert into murvelin_personeelgegevens (person_id, subcontractor_id, "
                 "contractor_id, name, telephone, email, contact_person) values "
                 "(\"P1\", \"AB12cd34EF\", NULL, \"Piet\", \"06-1\", \"piet@stenen.nl\", \"1\"), "
                 "(\"P2\", \"AB12cd34EF\", \"COMP000001\", \"Klaas\", \"06-2\", "
                 "\"klaas@stenen.nl\", \"1\"), "
                 "(\"P3\", \"AB12cd34EF\", \"COMP000002\", \"Joop\", \"06-3\", \"j@s.nl\", \"1\"), "
                 "(\"P4\", \"QW12er34TY\", NULL, \"Kees\", \"06-4\", \"kees@kalk.nl\", \"0\")"));
    const TemplateSubcontractor stenen = store.templateSubcontractor(S("AB12cd34EF"));
    EXPECT_TRUE(stenen.found);
    EXPECT_EQ(stenen.name, S("Stenen BV"));
    EXPECT_EQ(stenen.city, S("Utrecht"));
    EXPECT_EQ(stenen.addressee, S("Klaas#06-2#klaas@stenen.nl#"));
    EXPECT_EQ(store.templateSubcontractor(S("QW12er34TY")).addressee,
              S("calculatie afdeling#030-9#kalk@kalk.nl#"));
    EXPECT_FALSE(store.templateSubcontractor(S("GONE000001")).found);

    db.execute(S("insert into projectonderleggers (contractor_id, naam, tabs, email, grid) values "
                 "(\"COMP000001\", \"Woning\", \"t\", \"e\", \"g\"), "
                 "(\"COMP000002\", \"Kantoor\", \"t2\", \"e2\", \"g2\")"));
    ASSERT_TRUE(store.loadTemplate(S("Woning")).has_value());
    EXPECT_EQ(store.loadTemplate(S("Woning"))->grid, S("g"));
    EXPECT_FALSE(store.loadTemplate(S("Kantoor")).has_value());
}

} // namespace
