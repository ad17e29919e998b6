#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/u_murvelin_staf.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "addressbook/u_oa_statistieken.h"
#include "platform/Database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace addressbook;
using platform::BoxButton;
using platform::Database;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

const QString Sub = QStringLiteral("SUB0000001");
const QString PlaceMessage =
    QStringLiteral("de plaatsnaam van het vestigingsadres is niet correct");

class EditWindowTest : public testing::Test {
protected:
    void SetUp() override {
        QFile shipped(testsupport::sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("netnummers.dat"), shipped.readAll());
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = QStringLiteral("DEMO000001");
        db.db().execute(QStringLiteral(
            "INSERT INTO `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
            "`location_adr1`,`location_zip`,`location_city`,`location_country`,`mail_adr1`,"
            "`mail_zip`,`mail_city`,`mail_country`,`contact_phone`,`contact_email`,`website`,"
            "`location_lat`,`location_lng`,`status`) VALUES ('SUB0000001','Bouw BV','Straat 1',"
            "'3511 AA','Utrecht','Nederland','Postbus 1','3500 AA','Utrecht','Nederland',"
            "'030 - 123 45 67','info@bouw.nl','bouw.nl','52.09','5.12','')"));
        db.db().execute(QStringLiteral("INSERT INTO `murvelin_subcontractor_profession_code` "
                                       "VALUES ('SUB0000001','11.10.00')"));
    }

    std::unique_ptr<Tf_murvelin_unregistered_subcontractor> open() {
        auto window = std::make_unique<Tf_murvelin_unregistered_subcontractor>(*main);
        window->subcontractor_id_keuze = Sub;
        window->FormActivate();
        return window;
    }

    QString column(const QString& name) {
        Query query(db.db());
        query << QStringLiteral("select `") + name +
                     QStringLiteral("` from `murvelin_onderaannemers` where `subcontractor_id`=") +
                     Database::quote(Sub);
        query.open();
        return query.isNull(name) ? QStringLiteral("NULL") : query.field(name);
    }

    // Chooses the place as the user does: types, then Enter.
    static void choosePlace(QLineEdit* field, const QString& typed) {
        field->clear();
        field->setReadOnly(false);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }

    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
};

TEST_F(EditWindowTest, AnUntouchedDutchRecordAsksForThePlace) {
    auto window = open();
    EXPECT_EQ(window->panel->Edit1->text(), QStringLiteral("Bouw BV"));
    EXPECT_EQ(window->panel->ListBox11->count(), 1);
    EXPECT_FALSE(window->Edit3->isHidden()); // no rating
    DialogScript script;
    script.expectInfo(PlaceMessage);
    window->menubutton_opslaanClick();
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(column(QStringLiteral("location_lat")), QStringLiteral("52.09"));
}

TEST_F(EditWindowTest, OneSaveWritesTheColumnsAndTheJudgements) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    choosePlace(p.Edit33, QStringLiteral("Amersf"));
    EXPECT_EQ(p.Edit33->text(), QStringLiteral("Amersfoort"));
    EXPECT_TRUE(p.Edit33->isReadOnly());
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    const QString odd = QStringLiteral("a\"b\\c'd%e€f\u00ADg");
    p.Edit1->setText(odd);
    p.Edit32->setText(QStringLiteral(" 3811ab "));
    p.Edit51->setText(QStringLiteral("0331234567"));
    p.Edit53->setText(odd);
    p.CheckBox1->setChecked(true);
    window->SpinEdit6->setValue(8);
    QTest::keyClicks(p.Memo7, QStringLiteral("eerste"));
    QTest::keyClick(p.Memo7, Qt::Key_Return);
    QTest::keyClicks(p.Memo7, QStringLiteral("tweede"));
    EXPECT_EQ(p.GroupBox7->title(), QStringLiteral("memo   12/1200 tekens"));
    window->opslaan_met_vergrendeling_menubuttonClick();
    ASSERT_EQ(window->result(), 1);

    EXPECT_EQ(column(QStringLiteral("onderaannemer")), odd);
    EXPECT_EQ(column(QStringLiteral("website")), odd);
    EXPECT_EQ(column(QStringLiteral("location_zip")), QStringLiteral("3811 AB"));
    EXPECT_EQ(column(QStringLiteral("location_city")), QStringLiteral("Amersfoort"));
    EXPECT_EQ(column(QStringLiteral("location_country_code")), QStringLiteral("NL"));
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("033 - 123 45 67"));
    EXPECT_EQ(column(QStringLiteral("status")), QStringLiteral("DEMO000001"));
    EXPECT_EQ(column(QStringLiteral("location_lat")), QStringLiteral("NULL"));
    const Judgements stored =
        SubcontractorJudgements(db.db(), QStringLiteral("DEMO000001")).read(Sub);
    EXPECT_TRUE(stored.trusted);
    EXPECT_EQ(stored.rating, 8);
    EXPECT_EQ(stored.memo, QStringLiteral("eerste\ntweede"));
}

TEST_F(EditWindowTest, AnotherCountryIsKept) {
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    p.ComboBox3->setCurrentIndex(14);
    p.countryChanged(AddressKind::Location);
    EXPECT_TRUE(p.Edit33->text().isEmpty());
    p.Edit31->setText(QStringLiteral("Rue 1"));
    p.Edit32->setText(QStringLiteral("75001"));
    p.Edit33->setText(QStringLiteral("Parijs"));
    p.Edit51->setText(QStringLiteral("+33 1 23"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    DialogScript script;
    window->menubutton_opslaanClick();
    ASSERT_EQ(window->result(), 1);
    EXPECT_EQ(column(QStringLiteral("location_country")), QStringLiteral("Frankrijk"));
    EXPECT_EQ(column(QStringLiteral("location_zip")), QStringLiteral("75001"));

    auto again = open();
    EXPECT_EQ(again->panel->ComboBox3->currentText(), QStringLiteral("Frankrijk"));
    EXPECT_EQ(again->panel->Edit33->text(), QStringLiteral("Parijs"));
}

TEST_F(EditWindowTest, AShortTelephoneNumberIsAskedAbout) {
    const struct {
        BoxButton answer;
        bool saved;
    } cases[] = {{BoxButton::Yes, true}, {BoxButton::No, false}, {BoxButton::None, false}};
    for (const auto& c : cases) {
        auto window = open();
        CompanyDataPanel& p = *window->panel;
        choosePlace(p.Edit33, QStringLiteral("Utrecht"));
        choosePlace(p.Edit43, QStringLiteral("Utrecht"));
        p.Edit51->setText(QStringLiteral("12345"));
        DialogScript script;
        // As shown: the line break of the question is one line end.
        script.expectQuestion(QStringLiteral("het telefoonnummer bevat meer/minder dan 10 "
                                             "cijfers\nmoet het gehandhaaft worden?"),
                              c.answer);
        window->menubutton_opslaanClick();
        EXPECT_EQ(window->result() == 1, c.saved);
        EXPECT_EQ(p.Edit51->text().isEmpty(), !c.saved);
    }
    EXPECT_EQ(column(QStringLiteral("contact_phone")), QStringLiteral("12345"));
}

TEST_F(EditWindowTest, AFailingSaveKeepsTheWindowOpenAndTheTablesAsTheyWere) {
    db.db().execute(QStringLiteral(
        "CREATE TRIGGER `third_contact` BEFORE INSERT ON `murvelin_personeelgegevens` FOR EACH "
        "ROW BEGIN IF NEW.`name`='Derde' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='derde "
        "contact geweigerd'; END IF; END"));
    auto window = open();
    CompanyDataPanel& p = *window->panel;
    choosePlace(p.Edit33, QStringLiteral("Utrecht"));
    choosePlace(p.Edit43, QStringLiteral("Utrecht"));
    p.Edit1->setText(QStringLiteral("Andere naam"));
    for (const char* name : {"Eerste", "Tweede", "Derde"}) {
        DialogScript script;
        script.expectDialog<Tf_murvelin_staf>([name](Tf_murvelin_staf& staf) {
            staf.Edit1->setText(QString::fromLatin1(name));
            staf.menubutton_opslaanClick();
        });
        window->toevoegen_buttonClick();
    }
    EXPECT_EQ(window->grid8.cell(1, 3), QStringLiteral("Derde"));
    // Another company claims the record meanwhile.
    db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `status`='OTHER00001'"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("deze onderaannemer is inmiddels door een andere "
                                         "aannemer in beheer genomen; er is niets opgeslagen"));
        window->opslaan_met_vergrendeling_menubuttonClick();
    }
    EXPECT_EQ(column(QStringLiteral("status")), QStringLiteral("OTHER00001"));
    db.db().execute(QStringLiteral("UPDATE `murvelin_onderaannemers` SET `status`=''"));
    {
        DialogScript script;
        script.expectBox(platform::BoxKind::Plain, QStringLiteral("derde contact geweigerd"),
                         BoxButton::Ok);
        window->menubutton_opslaanClick();
    }
    EXPECT_EQ(window->result(), 0);
    EXPECT_EQ(column(QStringLiteral("onderaannemer")), QStringLiteral("Bouw BV"));
    Query query(db.db());
    query << QStringLiteral("select count(*) as n from `murvelin_personeelgegevens`");
    query.open();
    EXPECT_EQ(query.field(QStringLiteral("n")), QStringLiteral("0"));
}

TEST_F(EditWindowTest, AFailedLoadCannotSave) {
    db.db().execute(QStringLiteral("DROP TABLE `murvelin_onderaannemermemos`"));
    DialogScript script;
    script.allowOtherBoxes(BoxButton::Ok);
    auto window = open();
    script.expectInfo(QStringLiteral("de gegevens van deze onderaannemer konden niet volledig "
                                     "worden gelezen; opslaan is daarom niet mogelijk"));
    window->menubutton_opslaanClick();
    EXPECT_EQ(window->result(), 0);
}

TEST_F(EditWindowTest, StatisticsCountTheCompanysQuotes) {
    db.db().execute(QStringLiteral(
        "INSERT INTO `oa_data` (`aan_id`,`oa_id`,`volgno`,`datum`) VALUES "
        "('DEMO000001','SUB0000001','1','2024-02-01'),('DEMO000001','SUB0000001','0',"
        "'2023-05-01'),('OTHER00001','SUB0000001','2','2024-02-01')"));
    Tf_oa_statistieken statistics(*main);
    statistics.gekozen_oa_id = Sub;
    statistics.today = QDate(2024, 6, 1);
    statistics.FormActivate();
    EXPECT_EQ(statistics.tabel.cell(0, 4), QStringLiteral("2024"));
    EXPECT_EQ(statistics.tabel.cell(1, 4), QStringLiteral("1"));
    EXPECT_EQ(statistics.tabel.cell(2, 4), QString()); // another company's quote
    EXPECT_EQ(statistics.tabel.cell(6, 3), QStringLiteral("1"));
    EXPECT_EQ(statistics.tabel.cell(6, 5), QStringLiteral(">5"));
    EXPECT_EQ(statistics.tabel.image(7, 5), 36);
}

} // namespace
