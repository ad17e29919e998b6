/*
 * Drives the window that adds a subcontractor and checks which row reaches
 * `murvelin_onderaannemers` and which boxes the user gets. A test first calls start(), which
 * prepares the program folder and builds the windows; fill() then enters a record, and save()
 * presses the save button, waits for the coordinate lookup to end and reads the row back. With an
 * empty lookup address the save finishes within the click, so those tests look at the result
 * directly. An expected box is given to a DialogScript before the action that raises it, because
 * the box blocks that action until it is answered.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "GeocodeServer.h"
#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "WaysOut.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace addressbook;
using platform::Database;
using platform::Query;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

class AddWindowTest : public testing::Test {
protected:
    void start(const QString& lookupUrl) {
        QFile shipped(testsupport::sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("netnummers.dat"), shipped.readAll());
        // Each test picks its own lookup address, so this is not done in SetUp(). The address is
        // in the ini file before either window exists, so it is there whichever of them reads it.
        platform::IniFile(QDir(folder.path()).filePath(QStringLiteral("instellingen.dat")))
            .writeString(QStringLiteral("adresboek"), QStringLiteral("geocode_url"), lookupUrl);
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = QStringLiteral("DEMO000001");
        window = std::make_unique<Tf_murvelin_oa_toevoegen>(*main);
        // Far below the 20000 ms that waitForLookup() allows: three asks that each used up their
        // second would take 3000 ms.
        window->lookupTimeoutMs = 1000;
        window->FormCreate();
    }

    // Sends key events because QLineEdit emits textEdited() for typing but not for setText().
    static void choosePlace(QLineEdit* field, const QString& typed) {
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void fill(const QString& name, const QString& postcode) {
        CompanyDataPanel& p = *window->panel;
        p.Edit1->setText(name);
        p.addActivityCode(QStringLiteral("11.10.00"));
        p.Edit31->setText(QStringLiteral("Kade 4"));
        p.Edit32->setText(postcode);
        choosePlace(p.Edit33, QStringLiteral("Amsterdam"));
        // Has to follow the location fields, as it copies them to the postal address.
        p.adresgegevens_kopieren_buttonClick();
        p.Edit51->setText(QStringLiteral("0201234567"));
        p.Edit52->setText(QStringLiteral("info@dak.nl"));
    }

    // Saves and waits for the lookup; the row stored, or nothing.
    void waitForLookup() { QTRY_VERIFY_WITH_TIMEOUT(!window->lookingUp(), 20000); }

    // The wait stands in a void function of its own because QTRY_VERIFY leaves the function it is
    // in by a plain return, which does not compile in one that returns a value. A NULL column
    // comes back as the text "NULL", so a test can tell it from an empty one.
    std::optional<std::pair<QString, QString>> save() {
        window->menubutton_opslaanClick();
        waitForLookup();
        if (window->result() != 1)
            return std::nullopt;
        Query query(db.db());
        query << QStringLiteral("select * from `murvelin_onderaannemers` where "
                                "`subcontractor_id`=") +
                     Database::quote(window->new_subcontractor_id);
        query.open();
        const auto text = [&](const QString& column) {
            return query.isNull(column) ? QStringLiteral("NULL") : query.field(column);
        };
        return std::pair{text(QStringLiteral("location_lat")),
                         text(QStringLiteral("location_lng"))};
    }

    // Members are destroyed in reverse order: the add window goes before the main window it was
    // built on, and both go before the folder and the database.
    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
    std::unique_ptr<Tf_murvelin_oa_toevoegen> window;
};

TEST_F(AddWindowTest, OpensNoTallerThanTheScreen) {
    start(QString());
    window->show();
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_LE(window->height(), screen);
    // The contact persons at the bottom can be scrolled to.
    auto* area = window->findChild<QScrollArea*>(QStringLiteral("scrollingBody"));
    ASSERT_NE(area, nullptr);
    area->ensureWidgetVisible(window->contacts);
    // visibleRegion() leaves out what the parent widgets clip away, so it would be empty if the
    // contacts were still outside the scrolled part.
    EXPECT_FALSE(window->contacts->visibleRegion().isEmpty());
}

TEST_F(AddWindowTest, StoresTheCoordinatesTheSiteGives) {
    GeocodeServer site;
    start(site.url());
    // Typed without the blank and in small letters: the field ends up as "1011 AB", while the site
    // is asked for "1011AB".
    fill(QStringLiteral("Dak BV"), QStringLiteral("1011ab"));
    window->SpinEdit6->setValue(6);
    const auto stored = save();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (std::pair{QStringLiteral("52.3731"), QStringLiteral("4.8922")}));
    EXPECT_EQ(window->panel->Edit32->text(), QStringLiteral("1011 AB"));
    EXPECT_EQ(site.count(QStringLiteral("1011AB")), 1);
    EXPECT_EQ(window->new_subcontractor_id.size(), 10);
}

const QString kPlaceOnly = QStringLiteral("Het exacte adres is niet gevonden; de onderaannemer "
                                          "krijgt de coördinaten van de plaats Amsterdam.");

// A radius search must still find the subcontractor: without the address's
// own coordinates it gets its place's, and the user is told.
TEST_F(AddWindowTest, WithoutCoordinatesTheRecordGetsItsPlacesAfterThreeAsks) {
    GeocodeServer site;
    start(site.url());
    fill(QStringLiteral("Dak BV"), QStringLiteral("2000 XX"));
    DialogScript script;
    script.expectInfo(kPlaceOnly);
    window->menubutton_opslaanClick();
    // The save waits for the lookup and cannot be given twice.
    EXPECT_TRUE(window->lookingUp());
    EXPECT_FALSE(window->menubutton_opslaan->isEnabled());
    // This click and the one inside save() arrive while the first lookup still runs, and both must
    // be ignored. The count of 3 at the end is therefore the asks of a single lookup; a click that
    // started another would raise it.
    window->menubutton_opslaanClick();
    const auto stored = save();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (std::pair{QStringLiteral("52.3676"), QStringLiteral("4.9041")}));
    EXPECT_EQ(site.count(QStringLiteral("2000XX")), 3);
}

TEST_F(AddWindowTest, AnEmptyLookupAddressStoresAtOnceAndADuplicateIsRefused) {
    start(QString());
    fill(QStringLiteral("Dak BV"), QStringLiteral("1011 AB"));
    EXPECT_FALSE(window->lookingUp());
    {
        DialogScript script;
        script.expectInfo(kPlaceOnly);
        window->menubutton_opslaanClick();
    }
    EXPECT_FALSE(window->lookingUp());
    ASSERT_EQ(window->result(), 1);
    {
        Query query(db.db());
        query << QStringLiteral("select location_lat, location_lng from "
                                "`murvelin_onderaannemers` where `subcontractor_id`=") +
                     Database::quote(window->new_subcontractor_id);
        query.open();
        EXPECT_EQ(query.field(QStringLiteral("location_lat")), QStringLiteral("52.3676"));
        EXPECT_EQ(query.field(QStringLiteral("location_lng")), QStringLiteral("4.9041"));
    }

    // Same place, and a name that differs only in capitals from the stored "Dak BV": the check for
    // duplicates has to ignore case. The refused save leaves result() at 0, so the window stays
    // open.
    window = std::make_unique<Tf_murvelin_oa_toevoegen>(*main);
    window->FormCreate();
    fill(QStringLiteral("dak bv"), QStringLiteral("1011 AB"));
    DialogScript script;
    script.expectInfo(QStringLiteral("onderaannemer/leverancier dak bv uit Amsterdam is al in het "
                                     "online adressenbestand opgenomen"));
    window->menubutton_opslaanClick();
    EXPECT_EQ(window->result(), 0);
    EXPECT_TRUE(script.finished());
}

} // namespace

namespace {

// A new subcontractor typed in goes by no way out but "Opslaan" without
// "wijzigingen opslaan?": Ja stores it as "Opslaan" does, Nee stores nothing,
// Annuleren keeps the window with what was typed. Opened and left alone, or
// holding only what the caller filled in, the window closes at once.
TEST_F(AddWindowTest, EveryWayOutAsksBeforeATypedSubcontractorGoes) {
    using platform::BoxButton;
    using testsupport::WayOut;
    start(QString());
    // Counts by name, because in the rounds that store nothing there is no new id to look for. The
    // delete at the start of each round makes 0 or 1 the possible outcomes.
    const auto stored = [this] {
        Query query(db.db());
        query << QStringLiteral("select count(*) as n from `murvelin_onderaannemers` where "
                                "`onderaannemer`='Dak BV'");
        query.open();
        return query.field(QStringLiteral("n")).toInt();
    };
    struct Answer {
        BoxButton button;
        bool stays;
        int stored;
    };
    for (const WayOut way :
         {WayOut::Escape, WayOut::CloseBox, WayOut::MenuItem, WayOut::ToolButton})
        for (const Answer answer : {Answer{BoxButton::Yes, false, 1}, Answer{BoxButton::No, false, 0},
                                    Answer{BoxButton::Cancel, true, 0}}) {
            SCOPED_TRACE(testing::Message() << testsupport::wayOutName(way) << ", answer "
                                            << static_cast<int>(answer.button));
            db.db().execute(QStringLiteral("delete from `murvelin_onderaannemers` where "
                                           "`onderaannemer`='Dak BV'"));
            window = std::make_unique<Tf_murvelin_oa_toevoegen>(*main);
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            // The name stays empty here and is typed by key events below, so that the text the
            // checks look at comes from the keyboard.
            fill(QString(), QStringLiteral("1011 AB"));
            CompanyDataPanel& p = *window->panel;
            p.Edit1->setFocus();
            QTest::keyClicks(p.Edit1, QStringLiteral("Dak BV"));
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, QStringLiteral("wijzigingen opslaan?"),
                             answer.button);
            // Ja runs the real save, which ends in the message about the place's coordinates since
            // the lookup address is empty. With Nee and Annuleren no save runs, so that message
            // must not be expected.
            if (answer.button == BoxButton::Yes)
                script.expectInfo(kPlaceOnly);
            testsupport::leaveBy(*window, way, QStringLiteral("Sluiten"),
                                 window->menubutton_sluiten);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(window->isVisible(), answer.stays);
            // The window is still owned by the fixture after it closes, so its fields can be read
            // until the next round replaces it.
            EXPECT_EQ(p.Edit1->text(), QStringLiteral("Dak BV"));
            EXPECT_EQ(stored(), answer.stored);
        }
    // Filled in by the caller only: nothing of the user's goes.
    window = std::make_unique<Tf_murvelin_oa_toevoegen>(*main);
    // Set before show(), as a caller does; the typed name in the rounds above came after it. This
    // is what separates a caller's text from the user's change.
    window->panel->Edit1->setText(QStringLiteral("Web BV"));
    window->show();
    DialogScript none;
    testsupport::leaveBy(*window, WayOut::ToolButton, QStringLiteral("Sluiten"),
                         window->menubutton_sluiten);
    EXPECT_TRUE(none.boxes().empty());
    EXPECT_FALSE(window->isVisible());
}

} // namespace
