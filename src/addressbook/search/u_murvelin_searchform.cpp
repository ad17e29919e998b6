/*
 * Gathers the criteria for a subcontractor search, runs the search and shows the hits in a modal
 * result sheet. The search button takes a snapshot of the form with criteria(), hands it to
 * SubcontractorSearch, and then goes either to showRefusal() or to resultaat_tonen(). Names,
 * activities and words live in member lists, and Edit1, Edit4 and Edit5 only display a joined text
 * of them, so a change to a list must be followed by a rebuild of its field. Certificates have no
 * such list: their check marks are the state. Suggestions and activity matches draw on lists_,
 * which is read at the first show. Tag sets the mode and decides which places are locked and
 * whether the form closes after the sheet.
 */
#include "addressbook/search/u_murvelin_searchform.h"

#include "addressbook/search/u_murvelin_result.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/OpenProject.h"
#include "project/ProjectInfoStore.h"
#include "widgets/KeyText.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace addressbook {

namespace {

// Doubles as a marker: alles_sluiten() and the focus-out handling compare a field's whole style
// sheet with this text to tell the focus colour from the grey of a locked place. A variant written
// elsewhere would not be removed again.
const QString Yellow = QStringLiteral("background-color: yellow;");

// Anything but the exact text "en" counts as Or, an empty box included, so the item texts of these
// boxes are part of the logic.
Join joinOf(const QComboBox* box) {
    return box->currentText() == QStringLiteral("en") ? Join::And : Join::Or;
}

// Restores the pointer however the search ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors are stacked, so a copy would restore twice and could take away a cursor set
    // by someone else.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

Tf_murvelin_searchform::Tf_murvelin_searchform(widgets::MainWindowServices& services, int tag,
                                               SearchCallers callers, QWidget* parent)
    : QDialog(parent), Tag(tag), services_(services), callers_(std::move(callers)) {
    setObjectName(QStringLiteral("f_murvelin_searchform"));
    setWindowTitle(QStringLiteral("Onderaannemer zoekscherm"));
    buildControls();
    // The form keeps its size, but never below what its panels need: with
    // larger fonts the work-area panel was squeezed into unreadable lines.
    setFixedSize(QSize(609, 672).expandedTo(minimumSizeHint()));
}

Tf_murvelin_searchform::~Tf_murvelin_searchform() = default;

// A menu is hidden through its menuAction(), the entry in the menu bar; hiding the QMenu itself
// would only close its popup. Disabling comes on top of hiding so that shortcuts are off as well.
void Tf_murvelin_searchform::showNavigation(bool on) {
    for (QAction* a : {menubutton_eerste_activiteit, menubutton_vorige_activiteit,
                       menubutton_volgende_activiteit, menubutton_laatste_activiteit}) {
        a->setVisible(on);
        a->setEnabled(on);
    }
    Beeld1->menuAction()->setVisible(on);
    Beeld1->setEnabled(on);
}

// Replaces all chosen activities by this one, without the checks of criteria::addActivity(). It
// may be called before the first show, because FormActivate() leaves activities_ alone.
void Tf_murvelin_searchform::prefillActivity(const QString& code, const QString& description) {
    activities_.clear();
    activities_.push_back({code, description});
    rebuildActivities();
}

void Tf_murvelin_searchform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fills the form. A second run would append every certificate to
    // CheckListBox6 again and wipe the turnover and staff figures.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_murvelin_searchform::FormActivate() {
    Edit7->clear();
    Edit8->clear();
    lists_ = SearchLists::read(services_.database());
    // Filling the list should not count as the user ticking certificates, so its change signals
    // are held back until all items are in.
    CheckListBox6->blockSignals(true);
    for (const ChosenCertificate& c : lists_.certificates) {
        auto* item = new QListWidgetItem(c.name, CheckListBox6);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The key travels with the item and criteria() reads it back from here; the visible name
        // is not used to identify the certificate.
        item->setData(Qt::UserRole, c.key);
    }
    CheckListBox6->blockSignals(false);
    // A search for the project is tied to the building site: both place fields get the project's
    // city, read-only and without their clear buttons. leegmaken_buttonClick() makes the same
    // exception for mode 1.
    if (Tag == 1) {
        const QString site = services_.projectInfo().city;
        for (QLineEdit* e : {Edit2, Edit3}) {
            e->setText(site);
            e->setReadOnly(true);
            e->setStyleSheet(QStringLiteral("color: silver;"));
        }
        clearEdit2->hide();
        clearEdit3->hide();
        // If the city is not in the place list, lat2Place_ stays empty and criteria() passes no
        // coordinates.
        if (const SearchPlace* p = criteria::findPlace(lists_.places, site)) {
            lat2_ = criteria::pointDecimal(p->latitude);
            lng2_ = criteria::pointDecimal(p->longitude);
            lat2Place_ = site;
        }
    }
    if (Tag == 6) {
        leegmaken_button->setVisible(false);
        leegmaken_button->setEnabled(false);
        showNavigation(false);
    }
    // Edit9 is the switch of the rating criterion: shown means no rating is asked, hidden means
    // SpinEdit80 counts. criteria() reads ratingOn from it.
    Edit9->show();
}

// Reads the whole form into a value of its own, so later changes to the widgets do not touch a
// search already started. It changes nothing and is also used for partial needs, such as the
// certificate text.
SearchCriteria Tf_murvelin_searchform::criteria() const {
    SearchCriteria c;
    c.names = names_;
    // RadioButton1 needs no test: with neither of the other two checked, the search is not limited
    // by area.
    c.area = RadioButton2->isChecked()   ? AreaOption::Radius
             : RadioButton3->isChecked() ? AreaOption::WorkArea
                                         : AreaOption::None;
    c.radiusKm = ComboBox2->currentText();
    c.radiusPlace = Edit2->text();
    c.workAreaPlace = Edit3->text();
    // A place typed but not taken from the suggestions: its list is still up.
    c.radiusPlacePending = !ListBox7->isHidden();
    // isHidden() looks at the list's own state. isVisible() would also be false while the form
    // itself is not on screen, and a pending place would go unnoticed.
    c.workAreaPlacePending = !ListBox2->isHidden();
    // The radius search runs around the place the radius field shows, never
    // around one chosen elsewhere or emptied since.
    if (!lat2Place_.isEmpty() && Edit2->text() == lat2Place_) {
        c.latitude = lat2_;
        c.longitude = lng2_;
    }
    c.activities = activities_;
    c.activityJoin = joinOf(ComboBox4);
    // Three outcomes here, unlike joinOf(): "geen" and any unknown text mean that nothing is
    // combined.
    const QString combination = ComboBox45->currentText();
    c.combination = combination == QStringLiteral("en")   ? Combination::And
                    : combination == QStringLiteral("of") ? Combination::Or
                                                          : Combination::None;
    c.words = words_;
    c.wordMatch = ComboBox51->currentText() == QStringLiteral("exact") ? WordMatch::Exact
                                                                       : WordMatch::Approximate;
    c.wordJoin = joinOf(ComboBox52);
    for (int i = 0; i < CheckListBox6->count(); ++i) {
        const QListWidgetItem* item = CheckListBox6->item(i);
        if (item->checkState() == Qt::Checked)
            c.certificates.push_back({item->data(Qt::UserRole).toString(), item->text()});
    }
    c.certificateJoin = joinOf(ComboBox6);
    // The bounds go by position, not by text: entry 0 is "more than" and any other index is "less
    // than". Reordering the box entries would silently turn the filter round. The rating
    // comparison below depends on entry order in the same way.
    c.turnoverBound = ComboBox7->currentIndex() == 0 ? Bound::MoreThan : Bound::LessThan;
    c.turnover = Edit7->text();
    c.staffBound = ComboBox8->currentIndex() == 0 ? Bound::MoreThan : Bound::LessThan;
    c.staff = Edit8->text();
    c.ratingOn = Edit9->isHidden();
    c.ratingComparison = ComboBox80->currentIndex() == 0   ? RatingComparison::Greater
                         : ComboBox80->currentIndex() == 1 ? RatingComparison::Equal
                                                           : RatingComparison::Less;
    c.rating = SpinEdit80->value();
    c.trustedOnly = CheckBox9->isChecked();
    return c;
}

void Tf_murvelin_searchform::info(const QString& text) {
    services_.info(text);
}

// Shows the message first, then adjusts the form, and sets the focus last so that the user lands
// in the field to correct. A refusal about a field not listed in the switch leaves the focus where
// it was.
void Tf_murvelin_searchform::showRefusal(const SearchRefusal& refusal) {
    // The missing criterion has a box of its own: the grids need not wait for it.
    if (refusal.ownBox)
        platform::Dialogs::info(refusal.message);
    else
        info(refusal.message);
    // Has to match the text that criteria() reads as no combination, or the next search would run
    // into the same setting.
    if (refusal.resetCombination)
        ComboBox45->setCurrentText(QStringLiteral("geen"));
    switch (refusal.focus) {
    case CriteriaField::RadiusPlace:
        Edit2->setFocus();
        break;
    case CriteriaField::WorkAreaPlace:
        Edit3->setFocus();
        break;
    case CriteriaField::Turnover:
        Edit7->setFocus();
        break;
    case CriteriaField::Staff:
        Edit8->setFocus();
        break;
    default:
        break;
    }
}

// On a refusal hits_ stays empty and the form stays open with its criteria, so the user can
// correct them and search again.
void Tf_murvelin_searchform::zoek_buttonClick() {
    const SearchCriteria c = criteria();
    alles_sluiten();
    SearchOutcome outcome;
    {
        // The inner block ends the wait cursor before a message or the result sheet appears;
        // otherwise those would be shown with the busy pointer.
        WaitCursor wait;
        hits_.clear();
        outcome = SubcontractorSearch(services_.database(), services_.session().login_contractor_id)
                      .run(c);
    }
    if (outcome.refusal) {
        showRefusal(*outcome.refusal);
        return;
    }
    // Kept in a member because the result sheet stores a reference to the vector, not a copy.
    // hits_ must not change while a sheet is open.
    hits_ = std::move(outcome.hits);
    resultaat_tonen();
}

// The sheet lives on the stack and is gone when this returns, so nothing may keep a pointer to it.
// An accepted search without hits opens it as well, with 0 in the title.
void Tf_murvelin_searchform::resultaat_tonen() {
    Tf_murvelin_result sheet(services_, Tag, hits_, callers_, this);
    sheet.setWindowTitle(QStringLiteral("resultaatscherm: er zijn %1 onderaannemers gevonden die "
                                        "voldoen aan uw selectiecriteria")
                             .arg(hits_.size()));
    // In mode 4 the form is out of sight while the sheet is up, and the done() below then ends it.
    if (Tag == 4)
        hide();
    platform::Dialogs::execModal(sheet);
    // Modes 4 and 6 are one search per form: it closes with result 1 whatever happened in the
    // sheet, whose own result is not looked at. In the other modes the user returns to the form
    // with the criteria intact.
    if (Tag == 4 || Tag == 6)
        done(1);
}

// Called before a panel opens, which keeps at most one of the four open, and before a search. It
// hides the panels directly instead of through their close methods, so the focus is not moved and
// text in their input fields is not cleared.
void Tf_murvelin_searchform::alles_sluiten() {
    // The casts give the braced list a single element type; with mixed widget types the loop would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(bedrijfsnamen_panel), static_cast<QWidget*>(Panel4),
                       static_cast<QWidget*>(Panel5), static_cast<QWidget*>(Panel6)})
        w->hide();
    // The suggestion lists stay: a place typed but not taken is refused by
    // the search.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        if (e->styleSheet() == Yellow)
            e->setStyleSheet(QString());
}

void Tf_murvelin_searchform::leegmaken_buttonClick() {
    // Only radiusKm is taken from this cleared set. The other defaults are written out below, so a
    // new default in criteria::cleared() does not reach the form by itself.
    const SearchCriteria c = criteria::cleared(criteria());
    names_.clear();
    ListBox1->clear();
    Edit1->clear();
    Edit11->clear();
    namesRemoveButton->setEnabled(false);
    for (int field : {2, 3}) {
        // Both places go; a field locked by a choice stays locked until its
        // own clear button. The building site of a search for the project
        // stays: it is no choice of the user's.
        if (Tag != 1)
            placeField(field)->clear();
        // A list left up would make criteria() report a place as pending although its field is
        // empty.
        suggestionList(field)->hide();
    }
    // In mode 1 the coordinates belong to the building site that stays in Edit2, so they have to
    // stay with it.
    if (Tag != 1) {
        lat2_.clear();
        lng2_.clear();
        lat2Place_.clear();
    }
    RadioButton1->setChecked(true);
    ComboBox2->setCurrentText(c.radiusKm);
    // Emptied directly rather than through activitiesClear(), which would show a message when a
    // combination was set.
    activities_.clear();
    ListBox4->clear();
    ComboBox4->setCurrentText(QStringLiteral("en"));
    Edit4->clear();
    ComboBox45->setCurrentText(QStringLiteral("geen"));
    words_.clear();
    ListBox5->clear();
    Edit5->clear();
    ComboBox51->setCurrentText(QStringLiteral("ongeveer"));
    ComboBox52->setCurrentText(QStringLiteral("of"));
    certificatesClear();
    ComboBox6->setCurrentText(QStringLiteral("en"));
    ComboBox7->setCurrentIndex(0);
    ComboBox8->setCurrentIndex(0);
    Edit7->clear();
    Edit8->clear();
    ComboBox80->setCurrentIndex(0);
    ratingClear();
}

// --- names ---------------------------------------------------------------------

void Tf_murvelin_searchform::openNamesPanel(const QString& typed) {
    // Must come before show(), since it hides this panel along with the others.
    alles_sluiten();
    bedrijfsnamen_panel->show();
    bedrijfsnamen_panel->raise();
    Edit11->setText(typed);
    Edit11->setFocus();
    // The key pressed in Edit1 becomes the first character here, and the cursor goes behind it so
    // that typing simply continues: after "b" it stands at position 1.
    Edit11->setCursorPosition(static_cast<int>(typed.size()));
}

// Adds the typed name, or shows why it is refused and leaves the text in place for correction.
// After a success the panel stays open with an empty input for the next name.
void Tf_murvelin_searchform::namesEnter() {
    if (auto refusal = criteria::addEntry(names_, Edit11->text())) {
        info(*refusal);
        Edit11->setFocus();
        return;
    }
    // Shows the entry as addEntry() stored it, not the raw input. ListBox1 and names_ must keep
    // the same order, because namesRemove() uses one row number for both.
    ListBox1->addItem(names_.last());
    // Names are always alternatives; unlike activities and words they have no box to choose the
    // join.
    Edit1->setText(criteria::joined(names_, Join::Or));
    Edit11->clear();
    Edit11->setFocus();
    namesRemoveButton->setEnabled(true);
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void Tf_murvelin_searchform::namesRemove() {
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    // The row was saved beforehand because taking the item out can move the current row.
    // takeItem() also hands over ownership of the item, hence the delete.
    names_.removeAt(row);
    delete ListBox1->takeItem(row);
    Edit1->setText(criteria::joined(names_, Join::Or));
    namesRemoveButton->setEnabled(!names_.isEmpty());
    // Keeps the selection in place, or moves it up when the last entry went: removing row 2 of
    // three leaves two, and min(2, 1) selects row 1.
    if (!names_.isEmpty())
        ListBox1->setCurrentRow(std::min(row, ListBox1->count() - 1));
}

// Text not yet entered is dropped; names already entered are in names_ and remain.
void Tf_murvelin_searchform::namesClose() {
    bedrijfsnamen_panel->hide();
    Edit11->clear();
    Edit1->setFocus();
    Edit1->deselect();
}

// --- activities ----------------------------------------------------------------

void Tf_murvelin_searchform::openActivityPanel(const QString& typed) {
    alles_sluiten();
    Panel4->show();
    Panel4->raise();
    // Here the text is set with signals on, unlike the clears further down, so the first letter
    // counts as typing.
    Edit41->setText(typed);
    Edit41->setFocus();
}

// Rebuilds the matches from scratch for the new text. The first one is selected at once, so Enter
// can take it without a step into the list.
void Tf_murvelin_searchform::activityTyped(const QString& text) {
    ListBox4->clear();
    ListBox4->addItems(criteria::activityMatches(lists_.activities, text));
    if (ListBox4->count() > 0)
        ListBox4->setCurrentRow(0);
}

void Tf_murvelin_searchform::activityEnter() {
    if (ListBox4->count() == 0 || !ListBox4->currentItem()) {
        info(QStringLiteral("U heeft nog geen activiteit geselecteerd"));
        return;
    }
    // The chosen line is taken apart again into code and description, so the lines made by
    // criteria::activityMatches() must keep the form that activityOfLine() expects.
    const ChosenActivity a = criteria::activityOfLine(ListBox4->currentItem()->text());
    if (auto refusal = criteria::addActivity(activities_, a)) {
        info(*refusal);
        return;
    }
    rebuildActivities();
    // Cleared without signals so that the empty text does not start a new match; the old matches
    // are removed by hand instead. The panel stays open for another activity.
    Edit41->blockSignals(true);
    Edit41->clear();
    Edit41->blockSignals(false);
    ListBox4->clear();
}

void Tf_murvelin_searchform::activityClose() {
    Panel4->hide();
    Edit41->blockSignals(true);
    Edit41->clear();
    Edit41->blockSignals(false);
    ListBox4->clear();
    Edit4->setFocus();
}

void Tf_murvelin_searchform::activitiesClear() {
    activities_.clear();
    Edit4->clear();
    Edit41->blockSignals(true);
    Edit41->clear();
    Edit41->blockSignals(false);
    ListBox4->clear();
    // A combination makes no sense once the activities are gone, so it goes back to "geen". The
    // user is told only if it was set to something else.
    if (ComboBox45->currentText() != QStringLiteral("geen")) {
        info(criteria::combinationResetText());
        ComboBox45->setCurrentText(QStringLiteral("geen"));
    }
}

// Derives Edit4 from activities_ and the join in ComboBox4, so it must run after a change to
// either.
void Tf_murvelin_searchform::rebuildActivities() {
    Edit4->setText(criteria::joinedActivities(activities_, joinOf(ComboBox4)));
}

// --- search words ------------------------------------------------------------------

void Tf_murvelin_searchform::openWordPanel(const QString& typed) {
    alles_sluiten();
    Panel5->show();
    Panel5->raise();
    edit51->setText(typed);
    edit51->setFocus();
}

void Tf_murvelin_searchform::wordEnter() {
    if (auto refusal = criteria::addEntry(words_, edit51->text())) {
        info(*refusal);
        edit51->setFocus();
        return;
    }
    // ListBox5 runs parallel to words_, row for row, which wordRemove() relies on.
    ListBox5->addItem(words_.last());
    rebuildWords();
    edit51->clear();
    edit51->setFocus();
    wordRemoveButton->setEnabled(true);
    ListBox5->setCurrentRow(ListBox5->count() - 1);
}

void Tf_murvelin_searchform::wordRemove() {
    const int row = ListBox5->currentRow();
    if (row < 0)
        return;
    words_.removeAt(row);
    delete ListBox5->takeItem(row);
    rebuildWords();
    wordRemoveButton->setEnabled(!words_.isEmpty());
    if (!words_.isEmpty())
        ListBox5->setCurrentRow(std::min(row, ListBox5->count() - 1));
}

void Tf_murvelin_searchform::wordClose() {
    Panel5->hide();
    edit51->clear();
    Edit5->setFocus();
}

// The shown text depends on the join in ComboBox52 as well as on words_, so a change of either
// calls for a rebuild.
void Tf_murvelin_searchform::rebuildWords() {
    Edit5->setText(criteria::joined(words_, joinOf(ComboBox52)));
}

// --- certificates ------------------------------------------------------------------

void Tf_murvelin_searchform::openCertificatePanel() {
    alles_sluiten();
    Panel6->show();
    Panel6->raise();
    // This panel has no input field, so the key that opened it is not passed on; the list gets the
    // focus for ticking.
    CheckListBox6->setFocus();
}

void Tf_murvelin_searchform::certificatesChanged() {
    // Goes through criteria() so that the text is made from the same check marks as the search
    // itself.
    Edit6->setText(criteria::joinedCertificates(criteria().certificates, joinOf(ComboBox6)));
}

void Tf_murvelin_searchform::certificatesClear() {
    // Without the block each item unticked would report a change; Edit6 is emptied once at the end
    // instead.
    CheckListBox6->blockSignals(true);
    for (int i = 0; i < CheckListBox6->count(); ++i)
        CheckListBox6->item(i)->setCheckState(Qt::Unchecked);
    CheckListBox6->blockSignals(false);
    Edit6->clear();
}

// --- places --------------------------------------------------------------------------

QLineEdit* Tf_murvelin_searchform::placeField(int field) const {
    return field == 2 ? Edit2 : Edit3;
}

QListWidget* Tf_murvelin_searchform::suggestionList(int field) const {
    // The numbers cross over: field 2 uses ListBox7, while ListBox2 belongs to field 3.
    return field == 2 ? ListBox7 : ListBox2;
}

void Tf_murvelin_searchform::placeTyped(int field, const QString& text) {
    QListWidget* list = suggestionList(field);
    list->clear();
    // Leaves before the radio buttons are touched, so emptying a field does not switch the area
    // option.
    if (text.isEmpty()) {
        list->hide();
        return;
    }
    // Typing a place also chooses the kind of area search it belongs to.
    if (field == 2)
        RadioButton2->setChecked(true);
    else
        RadioButton3->setChecked(true);
    list->addItems(criteria::placeSuggestions(lists_.places, text));
    if (list->count() == 0) {
        // Hidden before the message, so that no place counts as pending. Blanks alone are ignored
        // without a message; other text without a match is reported and removed.
        list->hide();
        if (!text.trimmed().isEmpty()) {
            info(u'"' + text + QStringLiteral("\" is geen (gedeeltelijke) correcte plaatsnaam"));
            placeField(field)->clear();
            placeField(field)->setFocus();
        }
        return;
    }
    // Preselected so that Enter in the field takes the first suggestion straight away.
    list->setCurrentRow(0);
    list->show();
    list->raise();
}

// Turns the highlighted suggestion into the chosen place and locks the field. For the radius field
// it also stores the coordinates together with the name they belong to.
void Tf_murvelin_searchform::takePlace(int field) {
    QListWidget* list = suggestionList(field);
    QLineEdit* edit = placeField(field);
    if (list->count() == 0 || !list->currentItem()) {
        info(QStringLiteral("U heeft nog geen plaats geselecteerd"));
        edit->setFocus();
        return;
    }
    // Copied before the field changes, and the list is hidden after it: should setText() lead to
    // placeTyped(), that call clears the list, deleting this item, and may show it again.
    const QString name = list->currentItem()->text();
    edit->setText(name);
    list->hide();
    edit->setReadOnly(true);
    edit->setStyleSheet(QStringLiteral("color: gray;"));
    // Only the radius filter uses coordinates: the work-area place must not
    // move the radius search away from the place its field shows.
    if (field != 2)
        return;
    // Emptied before the lookup, so that a place not found cannot keep the coordinates of an
    // earlier one.
    lat2_.clear();
    lng2_.clear();
    lat2Place_.clear();
    if (const SearchPlace* p = criteria::findPlace(lists_.places, name)) {
        lat2_ = criteria::pointDecimal(p->latitude);
        lng2_ = criteria::pointDecimal(p->longitude);
        lat2Place_ = name;
    }
}

// Leaves the stored coordinates alone. They do no harm: with lat2Place_ "Breda" and an empty Edit2
// the texts differ, and criteria() passes no coordinates.
void Tf_murvelin_searchform::clearPlace(int field) {
    QLineEdit* edit = placeField(field);
    edit->clear();
    edit->setReadOnly(false);
    edit->setStyleSheet(QString());
    suggestionList(field)->hide();
    suggestionList(field)->clear();
}

// --- rating ----------------------------------------------------------------------------

void Tf_murvelin_searchform::ratingChanged() {
    Edit9->hide();
}

void Tf_murvelin_searchform::ratingClear() {
    // A reported value change could hide Edit9 through ratingChanged() and switch the criterion
    // on; with signals blocked the reset to 5 leaves it off.
    SpinEdit80->blockSignals(true);
    SpinEdit80->setValue(5);
    SpinEdit80->blockSignals(false);
    Edit9->show();
}

// --- work-package navigation -----------------------------------------------------------

void Tf_murvelin_searchform::navigate(WorkPackageNavigator::Step step) {
    // The step runs between ontdooien() and bevriezen(), and bevriezen() comes before both early
    // returns so that the pair stays balanced on every path.
    services_.ontdooien();
    const WorkPackageNavigator::Result r =
        WorkPackageNavigator::step(services_.project().tabgrids, step);
    services_.bevriezen();
    if (!r.refusal.isEmpty()) {
        info(r.refusal);
        return;
    }
    // No row and no message means there is nothing to move to; the criteria stay as they are.
    if (r.row < 0)
        return;
    // Clearing has to come first, as it empties activities_ and would wipe the activity just
    // filled in. Criteria set by hand do not survive a step.
    leegmaken_buttonClick();
    prefillActivity(r.activity.code, r.activity.description);
    services_.refreshGrids();
}

void Tf_murvelin_searchform::menubutton_eerste_activiteitClick() {
    navigate(WorkPackageNavigator::Step::First);
}
void Tf_murvelin_searchform::menubutton_vorige_activiteitClick() {
    navigate(WorkPackageNavigator::Step::Previous);
}
void Tf_murvelin_searchform::menubutton_volgende_activiteitClick() {
    navigate(WorkPackageNavigator::Step::Next);
}
void Tf_murvelin_searchform::menubutton_laatste_activiteitClick() {
    navigate(WorkPackageNavigator::Step::Last);
}

// --- keys and focus ----------------------------------------------------------------------

bool Tf_murvelin_searchform::eventFilter(QObject* watched, QEvent* event) {
    // Sees the events of the watched fields and lists before they do. Returning true swallows a
    // key; what is not handled falls through to QDialog at the end.
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // In mode 1 the places are fixed, so moving through the fields does not change the
            // area option.
            if (edit == Edit2 && Tag != 1)
                RadioButton2->setChecked(true);
            if (edit == Edit3 && Tag != 1)
                RadioButton3->setChecked(true);
            // Edit1, Edit4, Edit5 and Edit6 are coloured even when read-only, while a locked place
            // field is not. A sheet starting with "color" is kept, because the focus-out branch
            // would otherwise clear the yellow and lose the grey with it.
            if (!edit->isReadOnly() || edit == Edit1 || edit == Edit4 || edit == Edit5 ||
                edit == Edit6)
                edit->setStyleSheet(edit->styleSheet().startsWith(QStringLiteral("color"))
                                        ? edit->styleSheet()
                                        : Yellow);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            if (edit->styleSheet() == Yellow)
                edit->setStyleSheet(QString());
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool printable = widgets::keyWritesText(*key);
        // These four fields only display. The key opens the panel and is swallowed here, or it
        // would also reach the field itself.
        if (watched == Edit1 && printable) {
            openNamesPanel(text);
            return true;
        }
        if (watched == Edit4 && printable) {
            openActivityPanel(text);
            return true;
        }
        if (watched == Edit5 && printable) {
            openWordPanel(text);
            return true;
        }
        if (watched == Edit6 && printable) {
            openCertificatePanel();
            return true;
        }
        // Escape is caught here because QDialog would take it as a rejection and close the whole
        // form.
        if (watched == Edit11 || watched == ListBox1) {
            if (key->key() == Qt::Key_Escape) {
                namesClose();
                return true;
            }
            if (watched == Edit11 &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                // Enter on an empty input does nothing but is still swallowed, since QDialog could
                // pass it to its default button. The word panel does the same.
                if (!Edit11->text().trimmed().isEmpty())
                    namesEnter();
                return true;
            }
        }
        if (watched == edit51 || watched == ListBox5) {
            if (key->key() == Qt::Key_Escape) {
                wordClose();
                return true;
            }
            if (watched == edit51 &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                if (!edit51->text().trimmed().isEmpty())
                    wordEnter();
                return true;
            }
        }
        if (watched == Edit41 || watched == ListBox4) {
            if (key->key() == Qt::Key_Escape) {
                activityClose();
                return true;
            }
            // Enter works from the list as well as the input, because it takes the selected line
            // rather than the typed text.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                activityEnter();
                return true;
            }
        }
        if (watched == CheckListBox6 && key->key() == Qt::Key_Escape) {
            Panel6->hide();
            Edit6->setFocus();
            return true;
        }
        for (int field : {2, 3}) {
            QLineEdit* edit = placeField(field);
            QListWidget* list = suggestionList(field);
            // Down and Enter in the field with the list open, and Enter and Up
            // in the list, never come here: the suggestion keys take them first.
            const bool inField = watched == edit && !edit->isReadOnly();
            // Escape gives up the place: the text goes too, not just the list, so that no
            // half-typed name is left in the field.
            if ((inField || watched == list) && key->key() == Qt::Key_Escape) {
                list->hide();
                edit->clear();
                edit->setFocus();
                return true;
            }
            if (inField && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                // Text without suggestions gets its own message. An empty field also goes to
                // takePlace(), which finds no current item and says that no place was selected.
                if (list->count() == 0 && !edit->text().trimmed().isEmpty()) {
                    info(QStringLiteral("dit is geen correcte plaatsnaam"));
                    edit->clear();
                } else {
                    takePlace(field);
                }
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyRelease && watched == Edit41) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Checked on release, when the press has already changed the text. Only keys that write or
        // delete count, because activityEnter() leaves the list empty too and that is no failed
        // search.
        const bool edits = widgets::keyWritesText(*key) || key->key() == Qt::Key_Backspace ||
                           key->key() == Qt::Key_Delete;
        // A hidden panel is skipped: Escape closes it on the press and clears the list, and its
        // release may still arrive here.
        if (!Panel4->isHidden() && ListBox4->count() == 0 && edits &&
            key->key() != Qt::Key_Escape) {
            info(QStringLiteral("deze invoer levert geen activiteit op"));
            Edit41->clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace addressbook
