/*
 * Drives the search form the way a user does: keys typed into its fields open pick panels, chosen
 * names, activities, words and places become criteria, and the search button either refuses with a
 * message or opens the result sheet. The form is built on the fixture's main window with a mode
 * tag, where 7 is a plain search, 1 works from the open project and 4 fills a template grid.
 * Messages and result sheets are handled by a DialogScript that has to exist before the call that
 * raises them. What the form has gathered is read back through criteria() and the text of its
 * fields.
 */
#include "DialogScript.h"
#include "ProjectGridFixture.h"
#include "SearchWindowFixture.h"

#include "addressbook/search/u_murvelin_result.h"
#include "addressbook/search/u_murvelin_searchform.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace addressbook;
using namespace project::layout;
using testsupport::DialogScript;

namespace {

class SearchFormTest : public SearchWindowTest {
protected:
    // Nothing is searched here. In mode 1 the form takes the building site from the main window
    // while it is built, so a test has to set the city before this call.
    std::unique_ptr<Tf_murvelin_searchform> open(int tag, SearchCallers callers = {}) {
        auto form =
            std::make_unique<Tf_murvelin_searchform>(*main, tag, callers, main->dialogParent());
        form->show();
        return form;
    }
};

TEST_F(SearchFormTest, EveryPanelGetsTheHeightItNeeds) {
    auto form = open(7);
    for (QGroupBox* box : form->findChildren<QGroupBox*>()) {
        // Hidden panels are skipped, since they need not have been laid out yet.
        if (box->isVisible()) {
            EXPECT_GE(box->height(), box->minimumSizeHint().height()) << box->title().toStdString();
        }
    }
}

// A key opens a criterion's panel with its character when it writes one,
// AltGr (Ctrl+Alt) included; Ctrl with a text that writes nothing opens none.
TEST_F(SearchFormTest, OnlyAKeyThatWritesOpensTheNamesPanel) {
    auto form = open(7);
    // The text is passed along explicitly: the event carries ":" although Ctrl is down, so a check
    // on the text alone would open the panel.
    QTest::sendKeyEvent(QTest::Click, form->Edit1, Qt::Key_Colon, QStringLiteral(":"),
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form->bedrijfsnamen_panel->isHidden());
    // Windows reports AltGr as Ctrl+Alt, and many keyboards write @ that way. Ctrl must therefore
    // not block the key when Alt is down too.
    QTest::sendKeyEvent(QTest::Click, form->Edit1, Qt::Key_2, QStringLiteral("@"),
                        Qt::ControlModifier | Qt::AltModifier);
    ASSERT_FALSE(form->bedrijfsnamen_panel->isHidden());
    EXPECT_EQ(form->Edit11->text(), QStringLiteral("@"));
}

TEST_F(SearchFormTest, TypingANameOpensItsPanelAndTheSearchShowsTheSheet) {
    addSubcontractors(3);
    auto form = open(7);
    // The F typed into Edit1 opens the panel and moves on to Edit11. The rest is typed there and
    // completes it to "Firma 02".
    QTest::keyClicks(form->Edit1, QStringLiteral("F"));
    ASSERT_FALSE(form->bedrijfsnamen_panel->isHidden());
    EXPECT_EQ(form->Edit11->text(), QStringLiteral("F"));
    QTest::keyClicks(form->Edit11, QStringLiteral("irma 02"));
    QTest::keyClick(form->Edit11, Qt::Key_Return);
    // Return adds the name to the criterion, and Edit1 shows the names chosen so far.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("Firma 02"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("deze naam is al ingevoerd"));
        // The same name in capitals: duplicates are recognised regardless of case.
        QTest::keyClicks(form->Edit11, QStringLiteral("FIRMA 02"));
        QTest::keyClick(form->Edit11, Qt::Key_Return);
    }
    // Emptied first, so the next name does not end up behind what the refusal left in the field.
    form->Edit11->clear();
    QTest::keyClicks(form->Edit11, QStringLiteral("Firma 03"));
    QTest::keyClick(form->Edit11, Qt::Key_Return);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("Firma 02 of Firma 03"));
    // Escape closes the panel only; both names stay, as the search below finds two companies.
    QTest::keyClick(form->Edit11, Qt::Key_Escape);
    EXPECT_TRUE(form->bedrijfsnamen_panel->isHidden());

    DialogScript script;
    script.expectDialog<Tf_murvelin_result>([](Tf_murvelin_result& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("resultaatscherm: er zijn 2 onderaannemers "
                                                      "gevonden die voldoen aan uw "
                                                      "selectiecriteria"));
        EXPECT_EQ(sheet.Tag, 7);
        EXPECT_EQ(sheet.blad.cell(Tf_murvelin_result::ColName, 2), QStringLiteral("Firma 02"));
        // Ends the sheet, so that zoek_buttonClick() can return.
        sheet.done(1);
    });
    form->zoek_buttonClick();
    EXPECT_TRUE(script.finished());
    // A plain search stays open for the next one.
    EXPECT_TRUE(form->isVisible());
    // One entry for each company found.
    EXPECT_EQ(form->idgrid().size(), 2u);
}

TEST_F(SearchFormTest, RefusalsKeepTheCriteria) {
    auto form = open(7);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U dient minimaal 1 zoekcriteria op te geven"));
        form->zoek_buttonClick();
    }
    // The combination needs an activity and a word, and falls back to "geen".
    form->prefillActivity(QStringLiteral("21.11.11"), QStringLiteral("Metselwerk"));
    // Only an activity has been given, no word, so there is nothing to combine it with.
    form->ComboBox45->setCurrentText(QStringLiteral("en"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral(
            "Er dient minimaal één zoekterm/woord ingevoerd te zijn voordat u de combinatie "
            "\"en\" of \"of\" kunt instellen om een combinatie activiteiten/zoektermen te "
            "kunnen gebruiken"));
        form->zoek_buttonClick();
    }
    EXPECT_EQ(form->ComboBox45->currentText(), QStringLiteral("geen"));
    // The refusal resets the combination but leaves the activity in place.
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("Metselwerk"));
    // Clearing the activities with a combination set puts it back with a message.
    form->ComboBox45->setCurrentText(QStringLiteral("of"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("Er is geen activiteit ingevoerd,\nde combinatie "
                                         "instelling wordt op \"geen\"ingesteld"));
        form->activitiesClear();
    }
    EXPECT_EQ(form->ComboBox45->currentText(), QStringLiteral("geen"));
    // The radius option without a place.
    form->RadioButton2->setChecked(true);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U heeft de bouwplaats bij optie radius "
                                         "vestigingsplaats onderaannemers niet ingevuld"));
        form->zoek_buttonClick();
    }
    // A place typed but not taken from its suggestions.
    QTest::keyClicks(form->Edit2, QStringLiteral("utr"));
    ASSERT_FALSE(form->ListBox7->isHidden());
    // "utr" fits both Utrecht and Utrechtse Heuvelrug. With the list still open no place has been
    // taken, and the search must refuse instead of picking one.
    EXPECT_EQ(form->ListBox7->count(), 2);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral(
            "U heeft nog geen plaats geselecteerd bij het werkgebied onderaannemers"));
        form->zoek_buttonClick();
    }
}

TEST_F(SearchFormTest, APlaceIsTakenFromItsSuggestionsAndLocked) {
    addSubcontractors(2);
    auto form = open(7);
    QTest::keyClicks(form->Edit2, QStringLiteral("UTRECHT"));
    // Typing in a place field also selects the option it belongs to.
    EXPECT_TRUE(form->RadioButton2->isChecked());
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    // Taken over in the spelling of the place list, not in the capitals that were typed.
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Utrecht"));
    // Locked after the choice, so the text can no longer drift away from the coordinates kept with
    // it.
    EXPECT_TRUE(form->Edit2->isReadOnly());
    EXPECT_TRUE(form->ListBox7->isHidden());
    const SearchCriteria c = form->criteria();
    EXPECT_EQ(c.latitude, QStringLiteral("52.0907"));
    EXPECT_EQ(c.longitude, QStringLiteral("5.1214"));
    {
        DialogScript script;
        // No place begins with or contains this letter as far as the list goes, so the message
        // comes at the first key and the field is emptied.
        script.expectInfo(QStringLiteral("\"Q\" is geen (gedeeltelijke) correcte plaatsnaam"));
        QTest::keyClicks(form->Edit3, QStringLiteral("Q"));
    }
    EXPECT_TRUE(form->Edit3->text().isEmpty());
    EXPECT_TRUE(form->RadioButton3->isChecked());
    // The refused key in Edit3 still moved the choice to the work area, so the radius is selected
    // again before searching.
    form->RadioButton2->setChecked(true);
    DialogScript script;
    script.expectDialog<Tf_murvelin_result>([](Tf_murvelin_result& sheet) {
        EXPECT_EQ(sheet.rows().size(), 2u);
        sheet.done(1);
    });
    form->zoek_buttonClick();
    // Clearing empties both places and their coordinates; a locked field
    // opens again with its own clear button.
    form->leegmaken_buttonClick();
    EXPECT_EQ(form->Edit2->text(), QString());
    EXPECT_EQ(form->Edit3->text(), QString());
    EXPECT_EQ(form->criteria().latitude, QString());
    EXPECT_TRUE(form->RadioButton1->isChecked());
    // Emptying the form leaves the field locked; its own clear button lifts the lock.
    form->clearEdit2->click();
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_FALSE(form->Edit2->isReadOnly());
}

// Each place field keeps its own place: choosing a work-area place after a
// radius place does not move the radius search to the work-area place.
TEST_F(SearchFormTest, TheRadiusSearchRunsAroundThePlaceItsFieldShows) {
    auto form = open(7);
    // Types part of a name and takes the suggestion with Return. The text must be long enough to
    // bring up the wanted place: "Utrechtse" leaves out Utrecht, which "utr" would also offer.
    const auto take = [&](QLineEdit* field, const QString& typed) {
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    };
    take(form->Edit2, QStringLiteral("Gouda"));
    ASSERT_EQ(form->Edit2->text(), QStringLiteral("Gouda"));
    form->RadioButton3->click();
    take(form->Edit3, QStringLiteral("Utrechtse"));
    ASSERT_EQ(form->Edit3->text(), QStringLiteral("Utrechtse Heuvelrug"));
    form->RadioButton2->click();
    ASSERT_EQ(form->Edit2->text(), QStringLiteral("Gouda"));
    const SearchCriteria c = form->criteria();
    // Still the coordinates of Gouda, although Utrechtse Heuvelrug was the last place chosen.
    EXPECT_EQ(c.latitude, QStringLiteral("52.01"));
    EXPECT_EQ(c.longitude, QStringLiteral("4.71"));
    // An emptied radius field has no coordinates left.
    form->clearEdit2->click();
    EXPECT_EQ(form->criteria().latitude, QString());
}

TEST_F(SearchFormTest, ActivitiesAreChosenFromTheirMatches) {
    auto form = open(7);
    QTest::keyClicks(form->Edit4, QStringLiteral("D"));
    ASSERT_FALSE(form->Panel4->isHidden());
    EXPECT_EQ(form->ListBox4->count(), 1);
    // Return takes the match from the list, so "D" is enough for Dakwerk.
    QTest::keyClick(form->Edit41, Qt::Key_Return);
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("Dakwerk"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("Activiteit \"Dakwerk\" is al geselecteerd"));
        QTest::keyClicks(form->Edit41, QStringLiteral("Dak"));
        QTest::keyClick(form->Edit41, Qt::Key_Return);
    }
    form->Edit41->clear();
    QTest::keyClicks(form->Edit41, QStringLiteral("Metsel"));
    QTest::keyClick(form->Edit41, Qt::Key_Return);
    // Activities are joined with the word from ComboBox4, and changing that word rewrites the text
    // at once, without choosing them again.
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("Dakwerk en Metselwerk"));
    form->ComboBox4->setCurrentText(QStringLiteral("of"));
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("Dakwerk of Metselwerk"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("deze invoer levert geen activiteit op"));
        // One key is enough: a text without matches is refused while typing, and the field is
        // emptied.
        QTest::keyClick(form->Edit41, Qt::Key_Q);
    }
    EXPECT_TRUE(form->Edit41->text().isEmpty());
}

TEST_F(SearchFormTest, ThePickPanelsRefuseWithTheirTexts) {
    auto form = open(7);
    // The cases run in order on the same form, so what one enters is still there for the next. The
    // text is the message that act must raise.
    struct Case {
        const char* what;
        std::function<void()> act;
        QString text;
    } cases[] = {
        {"a blank name",
         [&] {
             form->openNamesPanel(QStringLiteral("  "));
             form->namesEnter();
         },
         QStringLiteral("U dient een naam in te voeren")},
        {"a blank search word",
         [&] {
             form->openWordPanel();
             form->wordEnter();
         },
         QStringLiteral("U dient een naam in te voeren")},
        {"a search word twice",
         [&] {
             form->openWordPanel(QStringLiteral("dak"));
             form->wordEnter();
             // Set directly in the panel left open by the first word. It differs in case only, so
             // it counts as the same word.
             form->edit51->setText(QStringLiteral("DAK"));
             form->wordEnter();
         },
         QStringLiteral("deze naam is al ingevoerd")},
        {"no activity in the match list",
         [&] {
             form->openActivityPanel();
             form->activityEnter();
         },
         QStringLiteral("U heeft nog geen activiteit geselecteerd")},
        {"no place in the suggestions", [&] { form->takePlace(3); },
         QStringLiteral("U heeft nog geen plaats geselecteerd")},
        {"the work area without a place",
         [&] {
             // No place was taken in the case before, so the work area is chosen with an empty
             // field.
             form->RadioButton3->setChecked(true);
             form->zoek_buttonClick();
         },
         QStringLiteral("U heeft de bouwplaats niet ingevuld")},
    };
    for (const Case& c : cases) {
        DialogScript script;
        script.expectInfo(c.text);
        c.act();
        EXPECT_TRUE(script.finished()) << c.what;
    }
    // The word was accepted once; its duplicate was not added behind it.
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("dak"));
}

TEST_F(SearchFormTest, ABuildingSiteWithoutCoordinatesIsRefusedPlainly) {
    // A city for which no coordinates are found. The form still shows and locks it, and the
    // refusal comes only when a radius search asks for them.
    main->projectInformation.city = QStringLiteral("Zonderland");
    auto form = open(1);
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Zonderland"));
    EXPECT_TRUE(form->Edit2->isReadOnly());
    EXPECT_TRUE(form->RadioButton1->isChecked());
    form->RadioButton2->setChecked(true);
    DialogScript script;
    script.expectInfo(searchtexts::noCoordinates(QStringLiteral("Zonderland")));
    form->zoek_buttonClick();
}

TEST_F(SearchFormTest, TheBuildingSiteGivesTheRadius) {
    addSubcontractors(2);
    main->projectInformation.city = QStringLiteral("Utrecht");
    auto form = open(1);
    // The option is not selected by itself in mode 1, so the test has to choose it. The place is
    // already filled in from the project.
    form->RadioButton2->setChecked(true);
    form->ComboBox2->setCurrentText(QStringLiteral("5"));
    DialogScript script;
    script.expectDialog<Tf_murvelin_result>([](Tf_murvelin_result& sheet) {
        // Both seeded companies are in Utrecht, so they fall within the smallest distance from the
        // building site.
        EXPECT_EQ(sheet.rows().size(), 2u);
        sheet.done(1);
    });
    form->zoek_buttonClick();
}

TEST_F(SearchFormTest, StepsOverTheProjectsWorkPackages) {
    using namespace testsupport::projectgrid;
    main->session().open_project_keyno = QStringLiteral("1");
    project::ProjectGrids& grids = main->project().tabgrids;
    grids.grid_aanmaken(QStringLiteral("tab 1"));
    const int a = addWorkPackage(grids, QStringLiteral("21.11.11"), QStringLiteral("Metselwerk"));
    const int b = addWorkPackage(grids, QStringLiteral("22.22.22"), QStringLiteral("Dakwerk"));
    // The step starts from the current row, so the cursor is put on the first of the two packages.
    grids.setCurrentCell(ColName, a);
    auto form = open(1);
    form->showNavigation(true);
    form->prefillActivity(QStringLiteral("21.11.11"), QStringLiteral("Metselwerk"));
    // A value in another field, to show that a step begins with empty criteria and does not carry
    // old ones into the next package.
    form->Edit7->setText(QStringLiteral("5"));
    form->menubutton_volgende_activiteitClick();
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("Dakwerk"));
    EXPECT_TRUE(form->Edit7->text().isEmpty()); // the criteria were cleared first
    EXPECT_EQ(form->criteria().activities.at(0).code, QStringLiteral("22.22.22"));
    // The cursor of the project grid moves along with the form.
    EXPECT_EQ(grids.grid(0).currentRow(), b);
    // Back at 0, so the step leaves nothing frozen in the main window.
    EXPECT_EQ(main->frozen, 0);
    DialogScript script;
    // Dakwerk is the last package, so a further step gives a message instead of starting again at
    // the first.
    script.expectInfo(QStringLiteral("U heeft de laatste activiteit al bereikt"));
    form->menubutton_volgende_activiteitClick();
}

TEST_F(SearchFormTest, TemplateModeClosesAfterTheSheet) {
    addSubcontractors(1);
    // Declared before the form, because the callers hold a pointer to it.
    platform::StringGrid oagrid(4, 2);
    SearchCallers callers;
    callers.templateGrid = &oagrid;
    auto form = open(4, callers);
    form->prefillActivity(QStringLiteral("21.11.11"), QStringLiteral("Metselwerk"));
    DialogScript script;
    script.expectDialog<Tf_murvelin_result>([&](Tf_murvelin_result& sheet) {
        EXPECT_FALSE(form->isVisible()); // hidden while the sheet shows
        // No row is selected first: the sheet opens on its first hit, so the command enters F01.
        sheet.invoerenin_projectonderlegger_menubuttonClick();
        sheet.done(1);
    });
    form->zoek_buttonClick();
    // In this mode the form closes together with the sheet, where a plain search would show itself
    // again.
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(oagrid.cell(0, 1), QStringLiteral("F01"));
}

} // namespace
