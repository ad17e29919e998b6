/*
 * Edits the data of a project, new or already open: general fields, the building site and the
 * planning dates. The dates live in two places that must stay in step: projectdata holds a
 * description, a date text and a planning text per row, where rows 0 to 2 belong to the fixed
 * pickers and row i + 3 to entry i of the four lists of extra controls. Saving takes typed dates,
 * checks the fields, adds a project row when none is open, builds planningsdata and then calls
 * hooks_.opslaan. A snapshot taken at opening tells on closing whether anything changed, and
 * supplies the values to put back.
 */
#include "app/u_projectinfo.h"

#include "app/u_planningsdatum_invoer.h"
#include "app/u_projectinfo_layout.h"
#include "core/Session.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "project/ProjectInfoRules.h"
#include "project/ProjectStore.h"
#include "widgets/MenuCaption.h"
#include "widgets/NameKeys.h"
#include "widgets/UnsavedWork.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace app {

namespace {

using namespace projectinfo_layout;

const QColor kSilver(0xC0, 0xC0, 0xC0);

// Qt gives the Enter key of the numeric keypad a different code from the main one.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

Tf_projectinfo::Tf_projectinfo(platform::Database& db, core::Session& session,
                               widgets::WindowServices services, ProjectInfoHooks hooks,
                               QWidget* parent)
    : QDialog(parent), plaatsgrid(3, 0), projectdata(3, 3), session_(session), store_(db),
      services_(std::move(services)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("f_projectinfo"));
    setWindowTitle(QStringLiteral("projectinformatie: nieuw project"));
    // Neither grid has header cells, so row 0 and column 0 already hold data; the row arithmetic
    // for planning dates depends on that.
    plaatsgrid.setFixedRows(0);
    plaatsgrid.setFixedCols(0);
    projectdata.setFixedRows(0);
    projectdata.setFixedCols(0);

    buildWindow();
    resize(820, 540);

    // The places of the address base, once for the whole run.
    const std::vector<project::Place> places = store_.places();
    plaatsgrid.setRowCount(int(places.size()));
    for (int row = 0; row < int(places.size()); ++row) {
        const project::Place& place = places[size_t(row)];
        // setCell takes the column first and then the row.
        plaatsgrid.setCell(0, row, place.plaats);
        plaatsgrid.setCell(1, row, place.location_lat);
        plaatsgrid.setCell(2, row, place.location_lng);
        // The same names in the same order as the grid, kept as a plain list for the suggestions
        // under the place field and for the check on saving.
        plaatsnamen_ << place.plaats;
    }

    services_.drawMenu(*MainMenu1);
}

Tf_projectinfo::~Tf_projectinfo() = default;

QDate Tf_projectinfo::today() const {
    // A hook can supply the day; default dates, new planning dates and the inserted project take
    // it from here, so they agree.
    return hooks_.today ? hooks_.today() : QDate::currentDate();
}

// --- activation, defaults, clearing and loading --------------------------------

void Tf_projectinfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore from the task bar shows the window as the user left it: the
    // defaults would overwrite what was typed, and taking it as opened would
    // hide its changes from the question on closing.
    if (!widgets::opensWindow(*event))
        return;
    // The defaults have to be filled in before the snapshot is taken, or they would count as the
    // user's changes on closing.
    FormActivate();
    bij_openen_ = getoond();
}

Tf_projectinfo::Getoond Tf_projectinfo::getoond() const {
    // The texts of the date fields are kept beside their dates, because a date that is typed but
    // not yet taken shows in the text first.
    Getoond shown{gegevens(), planningsrijen(), {}};
    QList<widgets::DateField*> fields = {DateTimePicker14, DateTimePicker15, DateTimePicker16};
    fields += datumpickers;
    for (const widgets::DateField* field : fields)
        shown.datumteksten << field->text();
    return shown;
}

void Tf_projectinfo::zet_getoond(const Getoond& shown) {
    // The received date is not part of the project data; it comes back through row 0 of the
    // planning rows. The date texts in the snapshot serve for comparison and are not written back.
    zet_gegevens(shown.gegevens);
    zet_planningsrijen(shown.planning);
}

bool Tf_projectinfo::gewijzigd() const {
    // Before the first opening there is no snapshot, and a hidden window has nothing to ask about;
    // both count as unchanged.
    return isVisible() && bij_openen_ && getoond() != *bij_openen_;
}

void Tf_projectinfo::FormActivate() {
    // Saving with a template belongs to a new project, so it is off for an open one. An open
    // project gets the default dates just when its grid is still empty, so planning rows loaded
    // earlier survive.
    if (session_.projectOpen()) {
        opslaan_met_onderlegger_menubutton->setEnabled(false);
        Projectgegevensopslaanmetprojectonderlegger1->setEnabled(false);
        if (projectdata.cell(0, 0).isEmpty())
            standaard_datums();
    } else {
        opslaan_met_onderlegger_menubutton->setEnabled(true);
        Projectgegevensopslaanmetprojectonderlegger1->setEnabled(true);
        vul_onderleggermenus();
        standaard_datums();
        Edit1->setFocus();
    }
    // A template chosen in an earlier opening must not carry over; onderlegger_inlezenClick sets
    // it again after a successful save.
    gekozen_onderlegger.clear();
    if (!Edit9->text().isEmpty())
        zet_plaats_genomen(true);
}

void Tf_projectinfo::vul_onderleggermenus() {
    // The menus are filled anew on each opening for a new project, so the old entries go first or
    // every name would be listed twice.
    onderleggermenu->clear();
    Projectgegevensopslaanmetprojectonderlegger1->clear();
    Projectgegevensopslaanmetprojectonderlegger1->setToolTipsVisible(true);
    const QStringList names = store_.templateNames(session_.login_contractor_id);
    for (const QString& name : names) {
        const QString caption = widgets::captionOf(name);
        for (QMenu* menu : {onderleggermenu, Projectgegevensopslaanmetprojectonderlegger1}) {
            QAction* item = menu->addAction(caption);
            // The caption is adapted for display in a menu, so the tooltip carries the exact name,
            // and the click reads it back from there.
            item->setToolTip(name);
            connect(item, &QAction::triggered, this,
                    [this, item] { onderlegger_inlezenClick(item->toolTip()); });
        }
    }
}

void Tf_projectinfo::standaard_datums() {
    // The fixed dates only: extra dates have no place in a fresh set.
    verwijder_extra_datums();
    // verwijder_extra_datums shortens a longer grid but does not lengthen a shorter one;
    // zet_planningsrijen can leave a single row behind.
    projectdata.setRowCount(3);
    const project::ProjectDates dates = project::defaultProjectDates(today());
    for (int row = 0; row < 3; ++row)
        projectdata.setCell(0, row, project::fixedPlanningDescriptions().at(row));
    DateTimePicker14->setDate(dates.binnenkomst);
    DateTimePicker15->setDate(dates.offertes);
    DateTimePicker16->setDate(dates.aanbesteding);
    // Written directly as well, because setting a picker to the date it already shows sends no
    // change signal.
    schrijf_datum(0, dates.binnenkomst);
    schrijf_datum(1, dates.offertes);
    schrijf_datum(2, dates.aanbesteding);
}

void Tf_projectinfo::maak_velden_leeg() {
    for (QLineEdit* e :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
        e->clear();
    // Index -1 means nothing chosen, which the check on saving can tell from a real type.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    const project::ProjectDates dates = project::clearedProjectDates(today());
    DateTimePicker15->setDate(dates.offertes);
    DateTimePicker16->setDate(dates.aanbesteding);
    plaatsenbox->hide();
    // Unlocks the place field, which stays read-only after a place was taken.
    zet_plaats_genomen(false);
}

void Tf_projectinfo::sluit_project() {
    maak_velden_leeg();
    plaatsenbox->clear();
    setWindowTitle(QStringLiteral("Projectinformatie: nieuw project"));
    verwijder_extra_datums();
    // The emptied first cell is what makes FormActivate fill in the default dates at the next
    // opening.
    projectdata.clear();
    projectdata.setRowCount(3);
    // A new project given up leaves its kept row as it is.
    eigen_nieuw_project_.reset();
    store_.forgetNewProject();
}

project::ProjectInfo Tf_projectinfo::gegevens() const {
    project::ProjectInfo info;
    info.project_name = Edit1->text();
    info.projectno = Edit2->text();
    // With nothing chosen the type is stored as an empty string.
    info.buildingtype = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    info.tendertype = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
    info.contact_name = Edit3->text();
    info.contact_par = Edit4->text();
    info.contact_telephone = Edit5->text();
    info.contact_email = Edit6->text();
    info.street = Edit7->text();
    info.zip_code = Edit8->text();
    info.city = Edit9->text();
    info.client = Edit10->text();
    info.architect = Edit11->text();
    info.constructor = Edit12->text();
    info.quotation_date = DateTimePicker15->date();
    info.tender_date = DateTimePicker16->date();
    return info;
}

void Tf_projectinfo::zet_gegevens(const project::ProjectInfo& info) {
    Edit1->setText(info.project_name);
    Edit2->setText(info.projectno);
    // A stored type that is not in the list gives index -1, so the box shows nothing chosen and
    // gegevens reads it back as empty.
    ComboBox1->setCurrentIndex(ComboBox1->findText(info.buildingtype, Qt::MatchExactly));
    ComboBox2->setCurrentIndex(ComboBox2->findText(info.tendertype, Qt::MatchExactly));
    Edit3->setText(info.contact_name);
    Edit4->setText(info.contact_par);
    Edit5->setText(info.contact_telephone);
    Edit6->setText(info.contact_email);
    Edit7->setText(info.street);
    Edit8->setText(info.zip_code);
    Edit9->setText(info.city);
    Edit10->setText(info.client);
    Edit11->setText(info.architect);
    Edit12->setText(info.constructor);
    // An invalid date leaves the picker at the date it has, since it cannot show an empty one.
    if (info.quotation_date.isValid())
        DateTimePicker15->setDate(info.quotation_date);
    if (info.tender_date.isValid())
        DateTimePicker16->setDate(info.tender_date);
    plaatsenbox->hide();
    // A stored place was taken from the list when it was saved.
    zet_plaats_genomen(!info.city.isEmpty());
}

void Tf_projectinfo::voeg_typen_toe(const QStringList& bouwtypen,
                                    const QStringList& aanbestedingstypen) {
    // New entries go at the end, so a remembered index still points to the same type, and -1 still
    // means nothing chosen.
    const int building = ComboBox1->currentIndex();
    const int tender = ComboBox2->currentIndex();
    ComboBox1->addItems(bouwtypen);
    ComboBox2->addItems(aanbestedingstypen);
    // A drop-down list that was empty would select its first new entry.
    ComboBox1->setCurrentIndex(building);
    ComboBox2->setCurrentIndex(tender);
}

// --- saving and closing ---------------------------------------------------------

bool Tf_projectinfo::menubutton_opslaanClick() {
    // Typed dates are taken first, because the data stored below is read from the pickers and the
    // grid, not from the text being typed.
    if (!neem_getypte_datums())
        return false;
    project::ProjectInfoInput input;
    input.name = Edit1->text();
    input.buildingTypeChosen = ComboBox1->currentIndex() >= 0;
    input.tenderTypeChosen = ComboBox2->currentIndex() >= 0;
    input.calculator = Edit3->text();
    input.email = Edit6->text();
    input.place = Edit9->text();
    // A list that is still open means the user has typed part of a place but not yet picked one.
    input.placeListShown = plaatsenbox->isVisible();
    // The check returns one refusal with the field it concerns; the message is shown, the focus
    // goes to that field and the window stays open.
    if (const auto refusal = project::checkProjectInfo(input, plaatsnamen_)) {
        services_.showInformatie(refusal->message);
        switch (refusal->field) {
        case project::ProjectInfoField::Name:
            Edit1->setFocus();
            break;
        case project::ProjectInfoField::BuildingType:
            ComboBox1->setFocus();
            break;
        case project::ProjectInfoField::TenderType:
            ComboBox2->setFocus();
            break;
        case project::ProjectInfoField::Calculator:
            Edit3->setFocus();
            break;
        case project::ProjectInfoField::Email:
            Edit6->setFocus();
            break;
        case project::ProjectInfoField::Place:
            Edit9->setFocus();
            break;
        case project::ProjectInfoField::PlaceList:
            plaatsenbox->setFocus();
            break;
        }
        return false;
    }

    const bool nieuw = !session_.projectOpen();
    const QString naam = Edit1->text();
    if (nieuw) {
        try {
            // The row is made before its contents are stored, so that the save below finds an open
            // project in the session, just as for an existing one.
            session_.open_project_keyno =
                store_.insertProject(session_.login_contractor_keyno, naam, today());
        } catch (const project::ProjectNameTaken& taken) {
            services_.showInformatie(QString::fromUtf8(taken.what()));
            Edit1->setFocus();
            return false;
        }
        // insertProject may return the row kept after an earlier failure. Matching keys show that
        // it is that one, and its remembered versions are restored so the save compares with what
        // this user last sent.
        if (eigen_nieuw_project_ && eigen_nieuw_project_->keyno == session_.open_project_keyno) {
            // The row kept after the first save failed: what that save may
            // have stored in it is this user's own.
            session_.open_project_version = eigen_nieuw_project_->version;
            session_.open_project_unconfirmed_version = eigen_nieuw_project_->unconfirmedVersion;
        } else {
            // The new row is what this user last saved: the first save
            // checks against it as every later one does.
            session_.open_project_version =
                project::ProjectStore(store_.database(), session_.login_contractor_id,
                                      session_.login_contractor_keyno)
                    .version(session_.open_project_keyno)
                    .value_or(QString());
            session_.open_project_unconfirmed_version.reset();
        }
        // The kept row has served its purpose; if this save fails too, na_mislukte_eerste_opslag
        // records it afresh.
        eigen_nieuw_project_.reset();
    }
    // The hook takes no arguments, so the planning data must stand ready in the member before it
    // is called.
    planningsdata = maak_planningsdata();
    try {
        if (hooks_.opslaan)
            hooks_.opslaan();
    } catch (...) {
        // A failed save of an existing project leaves the session as it is. For a new one the
        // inserted row must be dealt with first; then the same exception goes on to the caller,
        // and the window stays open.
        if (nieuw)
            na_mislukte_eerste_opslag(naam, std::current_exception());
        throw;
    }
    if (hooks_.menus_instellen)
        hooks_.menus_instellen(true);
    done(1);
    return true;
}

void Tf_projectinfo::na_mislukte_eerste_opslag(const QString& naam,
                                               const std::exception_ptr& failure) {
    // Emptying the key makes the session count as having no open project again, so the next
    // attempt goes through insertProject as a new one.
    const QString keyno = std::exchange(session_.open_project_keyno, QString());
    // Becomes true when a database error reports that its outcome is unknown: the save may have
    // arrived although the answer did not. Other exceptions leave it false, so the row may be
    // deleted.
    bool mayHoldTheSave = false;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::DatabaseError& e) {
        mayHoldTheSave = e.outcomeUnknown();
    } catch (...) {
    }
    // A row without a save would block the name and point nowhere; one that
    // may hold the user's save is never removed.
    bool removed = false;
    if (!mayHoldTheSave) {
        try {
            // When this fails, removed stays false and the row is kept below, just as after a save
            // with an unknown outcome.
            removed = store_.deleteProject(keyno, session_.login_contractor_keyno);
        } catch (const platform::DatabaseError&) {
            // The save's own error is the one to show.
        }
    }
    if (removed)
        return;
    // Remembers the row so that a retry can pick it up. If a first save under name N fails and row
    // K stays behind, the next save can get K back from insertProject and, finding the same key
    // here, continues with these versions.
    store_.keepNewProject(session_.login_contractor_keyno, keyno, naam);
    eigen_nieuw_project_ = EigenNieuwProject{keyno, session_.open_project_version,
                                             session_.open_project_unconfirmed_version};
}

void Tf_projectinfo::onderlegger_inlezenClick(const QString& naam) {
    // Set after the save has succeeded, so a refused save leaves no template chosen.
    if (menubutton_opslaanClick())
        gekozen_onderlegger = naam;
}

void Tf_projectinfo::opslaan_met_onderlegger_menubuttonClick() {
    if (onderleggermenu->isEmpty()) {
        services_.showInformatie(QStringLiteral("er zijn nog geen projectonderleggers aangemaakt"));
        return;
    }
    opslaan_met_onderlegger_menubutton->showMenu();
}

void Tf_projectinfo::Schermsluiten1Click() {
    // Ja stores through the save with its checks, which closes the window
    // once stored and keeps it open on a refusal.
    if (!widgets::mayCloseAfterAsking(gewijzigd(), [this] {
            menubutton_opslaanClick();
            // After Ja this method must do nothing more: the save has either closed the window
            // itself or left it open for a correction.
            return false;
        }))
        return;
    // Tells the menus which state to return to: false when a new project is given up, true when an
    // open project remains open.
    const bool open = session_.projectOpen();
    // Back to what the window showed when it was opened: for an open project
    // what is stored, for a new one what it was opened with. No read, so that
    // closing never depends on the server and never leaves the project's
    // fields emptied; and what was dropped does not come back with the next
    // opening.
    if (bij_openen_)
        zet_getoond(*bij_openen_);
    if (hooks_.menus_instellen)
        hooks_.menus_instellen(open);
    done(2);
}

void Tf_projectinfo::reject() {
    // Escape and the close box close as "Scherm sluiten" does.
    Schermsluiten1Click();
}

// --- the building site ----------------------------------------------------------

void Tf_projectinfo::Edit9Change(const QString& text) {
    // The list is rebuilt from scratch for each change of the text, so places matching an earlier
    // text do not linger.
    plaatsenbox->clear();
    if (text.trimmed().isEmpty()) {
        plaatsenbox->hide();
        return;
    }
    const QStringList matches = project::placesContaining(plaatsnamen_, text);
    // Text that occurs in no place name is reported and removed, so the field does not keep a
    // place that cannot be picked.
    if (matches.isEmpty()) {
        plaatsenbox->hide();
        platform::Dialogs::info(text + QStringLiteral(" komt niet voor in een plaatsnaam"));
        Edit9->clear();
        Edit9->setFocus();
        return;
    }
    plaatsenbox->addItems(matches);
    // Preselects the first match, so neem_plaats has an item to take without the user choosing
    // one.
    plaatsenbox->setCurrentRow(0);
    toon_plaatsenbox();
}

void Tf_projectinfo::toon_plaatsenbox() {
    // The list is placed in the coordinates of the window, while Edit9 may sit inside another
    // container, so its lower edge is converted first.
    const QPoint below = Edit9->mapTo(this, QPoint(0, Edit9->height()));
    // Eight places high, less where the window ends.
    const int room = std::max(3 * kRowHeight, height() - below.y() - 4);
    // Room for ten rows gives a list of eight, room for five gives five, and room for one still
    // gives three, so the list stays usable near the bottom edge.
    plaatsenbox->setGeometry(below.x(), below.y(), Edit9->width(), std::min(8 * kRowHeight, room));
    plaatsenbox->show();
    // Brings the list in front of the fields it covers.
    plaatsenbox->raise();
}

void Tf_projectinfo::neem_plaats() {
    QListWidgetItem* item = plaatsenbox->currentItem();
    // Covers both an empty list and one without a current item; the field stays open for typing.
    if (plaatsenbox->count() == 0 || !item) {
        services_.showInformatie(QStringLiteral("U heeft nog geen locatie geselecteerd"));
        return;
    }
    Edit9->setText(item->text());
    plaatsenbox->hide();
    zet_plaats_genomen(true);
    // The field is read-only now: what is typed next belongs to the next one.
    moveFocus(Edit9, 1);
}

void Tf_projectinfo::zet_plaats_genomen(bool taken) {
    Edit9->setReadOnly(taken);
    // Starts from the field's own palette, so the background set by the focus filter stays; just
    // the text colour changes. Unlocking takes that colour from the application's palette, so no
    // old colour needs to be remembered.
    QPalette palette = Edit9->palette();
    palette.setColor(QPalette::Text,
                     taken ? kSilver : QApplication::palette(Edit9).color(QPalette::Text));
    Edit9->setPalette(palette);
}

void Tf_projectinfo::locatieveld_leegmaken_buttonClick() {
    // Undoes neem_plaats: the field is emptied, unlocked and ready for another place.
    Edit9->clear();
    plaatsenbox->hide();
    zet_plaats_genomen(false);
    Edit9->setFocus();
}

// --- keys -----------------------------------------------------------------------

void Tf_projectinfo::focusField(int index) {
    const int count = int(velden_.size());
    // In C++ the remainder of a negative number is negative, so the count is added before the
    // second one: with 10 fields, -1 becomes 9 and 10 becomes 0.
    index = ((index % count) + count) % count;
    velden_[index]->setFocus();
}

void Tf_projectinfo::moveFocus(QObject* from, int step) {
    int index = int(velden_.indexOf(static_cast<QWidget*>(from)));
    // A sender that is not in velden_ has no neighbour, so the focus stays where it is.
    if (index < 0)
        return;
    // The received date takes no part in the keys: it is passed over.
    do {
        // Wraps round at both ends, as focusField does, and goes on in the same direction when it
        // lands on the received date.
        index = ((index + step) % int(velden_.size()) + int(velden_.size())) % int(velden_.size());
    } while (velden_[index] == DateTimePicker14);
    focusField(index);
}

bool Tf_projectinfo::eventFilter(QObject* watched, QEvent* event) {
    // Other watched objects go straight to the base class; all that follows concerns the fields in
    // velden_.
    if (!velden_.contains(static_cast<QWidget*>(watched)))
        return QDialog::eventFilter(watched, event);

    if (auto* line = qobject_cast<QLineEdit*>(watched)) {
        // Edit fields are yellow while they have the focus.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // Changes the background alone, so the grey text of a taken place stays. The focus
            // event itself is passed on, since the field needs it to show its cursor.
            QPalette palette = line->palette();
            palette.setColor(QPalette::Base,
                             event->type() == QEvent::FocusIn
                                 ? QColor(Qt::yellow)
                                 : QApplication::palette(line).color(QPalette::Base));
            line->setPalette(palette);
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);

    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    // In the project name a key can be refused; it is then consumed here and does not reach the
    // field.
    if (watched == Edit1 && widgets::refuseNameKey(*keyEvent, services_))
        return true;
    // Down and Enter with the list of places open never come here: the
    // suggestion keys, installed after this filter, take them first.
    if (watched == Edit9 && plaatsenbox->isVisible() && key == Qt::Key_Up) {
        // Going back up with the list open gives up the half-typed place, so no text stays behind
        // that was not picked from the list.
        Edit9->clear();
        plaatsenbox->hide();
        moveFocus(watched, -1);
        return true;
    }
    // Consumed here, because otherwise Enter could press the dialog's default button and Down
    // would step a date field or a drop-down list.
    if (isEnter(key) || key == Qt::Key_Down) {
        moveFocus(watched, 1);
        return true;
    }
    if (key == Qt::Key_Up) {
        moveFocus(watched, -1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- planning dates ---------------------------------------------------------------

void Tf_projectinfo::schrijf_datum(int row, const QDate& date) {
    // Column 1 holds the date as text in the short form, which zet_planningsrijen reads back with
    // parseShortDate.
    projectdata.setCell(1, row, platform::formatShortDate(date));
}

QStringList Tf_projectinfo::gebruikte_omschrijvingen() const {
    // The three fixed names come first and the extra ones follow; the planning dialog checks a
    // description against this list.
    QStringList names = {Label14->text(), Label15->text(), Label16->text()};
    for (const QLabel* label : datumlabels)
        names << label->text();
    return names;
}

void Tf_projectinfo::voeg_datumcontrols_toe(const QString& omschrijving, const QDate& datum) {
    // Adds the controls for one extra date at the end of the four lists. The caller makes sure
    // that the grid has its row, because this method does not touch projectdata.
    QLabel* label = makeDateLabel(datumpanel, omschrijving);
    auto* picker = makePicker(datumpanel, nullptr);
    // Set before the change signal is connected, so this first date is not written to the grid;
    // the caller fills the row itself.
    picker->setDate(datum);
    auto* memo = new QToolButton(datumpanel);
    memo->setToolTip(QStringLiteral("memo openen"));
    memo->setIcon(services_.imageAt(35, QStringLiteral("edit")));
    auto* verwijder = new QToolButton(datumpanel);
    verwijder->setToolTip(QStringLiteral("planningsdatum verwijderen"));
    verwijder->setIcon(services_.imageAt(37, QStringLiteral("close")));
    datumlabels << label;
    datumpickers << picker;
    memobuttons << memo;
    verwijderbuttons << verwijder;

    // Each control finds its date by its place in the lists, which removing
    // an earlier date changes.
    connect(picker, &QDateEdit::dateChanged, this, [this, picker](const QDate& date) {
        const int i = int(datumpickers.indexOf(picker));
        // The first three rows belong to the fixed dates, so the picker at place 0 writes to row
        // 3.
        if (i >= 0)
            schrijf_datum(i + 3, date);
    });
    connect(memo, &QToolButton::clicked, this, [this, memo] {
        const int i = int(memobuttons.indexOf(memo));
        if (i >= 0)
            memo_openenClick(i);
    });
    connect(verwijder, &QToolButton::clicked, this, [this, verwijder] {
        const int i = int(verwijderbuttons.indexOf(verwijder));
        if (i >= 0)
            planningsdatum_verwijderenClick(i);
    });
    // Widgets added to a parent that is already visible stay hidden until they are shown.
    for (QWidget* w : std::initializer_list<QWidget*>{label, picker, memo, verwijder})
        w->show();
    herschik_datums();
}

// Lays out the extra dates below the third fixed one and renumbers them, so it has to run after
// each change to the lists.
void Tf_projectinfo::herschik_datums() {
    const int labelTop = Label16->geometry().top();
    const int pickerTop = DateTimePicker16->geometry().top();
    for (int i = 0; i < datumlabels.size(); ++i) {
        // The first extra date stands one row step below the fixed date, the second two steps, and
        // so on.
        const int step = kRowStep * i + kRowStep;
        datumlabels[i]->setGeometry(kLabelLeft, labelTop + step, kLabelWidth, kLabelHeight);
        datumpickers[i]->setGeometry(kPickerLeft, pickerTop + step, kPickerWidth, kRowHeight);
        memobuttons[i]->setGeometry(kMemoLeft, pickerTop + step, kButtonWidth, kRowHeight);
        verwijderbuttons[i]->setGeometry(kDeleteLeft, pickerTop + step, kButtonWidth, kRowHeight);
        datumpickers[i]->setProperty(kTag, i + kPickerNumber);
        memobuttons[i]->setProperty(kTag, i);
        verwijderbuttons[i]->setProperty(kTag, i);
    }
    // The panel grows with the number of dates so that the scroll area can reach them all: with
    // two extra dates it ends three row steps and 4 pixels below the top of the third fixed
    // picker.
    datumpanel->resize(kDeleteLeft + kButtonWidth + 8,
                       pickerTop + kRowStep * (int(datumlabels.size()) + 1) + 4);
}

void Tf_projectinfo::verwijder_extra_datums() {
    for (int i = 0; i < datumlabels.size(); ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{datumlabels[i], datumpickers[i],
                                                          memobuttons[i], verwijderbuttons[i]}) {
            // Hidden at once and deleted later, when control is back in the event loop, so a
            // signal still being handled does not lose its sender.
            w->hide();
            w->deleteLater();
        }
    datumlabels.clear();
    datumpickers.clear();
    memobuttons.clear();
    verwijderbuttons.clear();
    if (projectdata.rowCount() > 3)
        projectdata.setRowCount(3);
    // With the lists empty this just shrinks the panel back to the fixed dates.
    herschik_datums();
}

bool Tf_projectinfo::neem_getypte_datums() {
    QList<widgets::DateField*> fields = {DateTimePicker14, DateTimePicker15, DateTimePicker16};
    fields += datumpickers;
    // Stops at the first date that is not accepted and puts the focus there; the fields before it
    // have already taken theirs.
    for (widgets::DateField* field : fields)
        if (!field->commitTyped()) {
            field->setFocus();
            return false;
        }
    return true;
}

void Tf_projectinfo::Button7Click() {
    if (!neem_getypte_datums())
        return;
    // A place that was typed but not picked is dropped, so the list does not stay open behind the
    // dialog.
    if (plaatsenbox->isVisible())
        locatieveld_leegmaken_buttonClick();
    Tf_planningsdatum_invoer dialog(services_, this);
    dialog.Tag = 0;
    dialog.DateTimePicker1->setDate(today());
    dialog.setProjectDates(DateTimePicker14->date(), DateTimePicker16->date(),
                           gebruikte_omschrijvingen());
    // Without OK nothing has changed yet: the grid and the controls are touched after this point.
    if (platform::Dialogs::execModal(dialog) != platform::Dialogs::ResultOk)
        return;
    const QString omschrijving = dialog.Edit3->text();
    const QDate datum = dialog.DateTimePicker1->date();
    // The row of extra date n is n + 3, whatever the grid held before.
    const int row = 3 + int(datumlabels.size());
    // The row is made and filled before the controls are added, since the row number comes from
    // the number of extra dates so far. With two of them the new row is 5 and the grid grows to 6
    // rows.
    projectdata.setRowCount(row + 1);
    projectdata.setCell(0, row, omschrijving);
    projectdata.setCell(1, row, platform::formatShortDate(datum));
    projectdata.setCell(2, row, dialog.planningstekst());
    voeg_datumcontrols_toe(omschrijving, datum);
    ScrollBox1->ensureWidgetVisible(datumpickers.last());
}

void Tf_projectinfo::SpeedButton3Click() {
    open_memo(2, Label16->text(), DateTimePicker16);
}

void Tf_projectinfo::memo_openenClick(int i) {
    if (i < 0 || i >= datumlabels.size())
        return;
    open_memo(i + 3, datumlabels[i]->text(), datumpickers[i]);
}

// The row and the picker must belong to the same date; the callers pass row 2 with the third fixed
// picker, or row i + 3 with extra picker i.
void Tf_projectinfo::open_memo(int row, const QString& caption, widgets::DateField* picker) {
    if (!neem_getypte_datums())
        return;
    if (plaatsenbox->isVisible())
        locatieveld_leegmaken_buttonClick();
    Tf_planningsdatum_invoer dialog(services_, this);
    dialog.Tag = 1;
    dialog.Label1->setText(caption);
    dialog.DateTimePicker1->setDate(picker->date());
    // Loaded before the dialog opens, because on activation it gives an empty text its default
    // font.
    dialog.setPlanningstekst(projectdata.cell(2, row));
    dialog.setProjectDates(DateTimePicker14->date(), DateTimePicker16->date(),
                           gebruikte_omschrijvingen());
    if (platform::Dialogs::execModal(dialog) != platform::Dialogs::ResultOk)
        return;
    const QDate datum = dialog.DateTimePicker1->date();
    picker->setDate(datum);
    // Written even if the date is unchanged, since the picker sends no signal then and the cell
    // may still hold a stored text that could not be read as a date.
    projectdata.setCell(1, row, platform::formatShortDate(datum));
    projectdata.setCell(2, row, dialog.planningstekst());
}

void Tf_projectinfo::planningsdatum_verwijderenClick(int i) {
    if (i < 0 || i >= datumlabels.size())
        return;
    // Deleted later: the delete button is the sender of this very click.
    for (QWidget* w : std::initializer_list<QWidget*>{datumlabels[i], datumpickers[i],
                                                      memobuttons[i], verwijderbuttons[i]}) {
        w->hide();
        w->deleteLater();
    }
    // The four lists and the grid lose the same date together. Deleting entry 1 of three removes
    // grid row 4; entry 2 becomes 1 and its row 5 becomes 4, so place i and row i + 3 still match.
    datumlabels.removeAt(i);
    datumpickers.removeAt(i);
    memobuttons.removeAt(i);
    verwijderbuttons.removeAt(i);
    projectdata.removeRows(i + 3);
    // Closes the gap on the screen and gives the later controls their new numbers.
    herschik_datums();
}

std::vector<project::PlanningRow> Tf_projectinfo::planningsrijen() const {
    // The dates are passed on as the texts in the grid, so a stored text that could not be read as
    // a date is kept unchanged until the date is edited.
    std::vector<project::PlanningRow> rows;
    rows.reserve(size_t(projectdata.rowCount()));
    for (int row = 0; row < projectdata.rowCount(); ++row)
        rows.push_back(
            {projectdata.cell(0, row), projectdata.cell(1, row), projectdata.cell(2, row)});
    return rows;
}

void Tf_projectinfo::zet_planningsrijen(const std::vector<project::PlanningRow>& rows) {
    verwijder_extra_datums();
    projectdata.clear();
    // At least one row remains, even when there is no planning data.
    projectdata.setRowCount(std::max(1, int(rows.size())));
    widgets::DateField* const fixed[] = {DateTimePicker14, DateTimePicker15, DateTimePicker16};
    for (int row = 0; row < int(rows.size()); ++row) {
        const project::PlanningRow& r = rows[size_t(row)];
        const QDate date = platform::parseShortDate(r.dateText);
        if (row < 3) {
            // A fixed picker keeps its current date when the text cannot be read, while the row
            // keeps that text; an extra date starts at today in that case.
            if (date.isValid())
                fixed[row]->setDate(date);
        } else {
            voeg_datumcontrols_toe(r.description, date.isValid() ? date : today());
        }
        // Set last: the pickers write their own text into the row.
        projectdata.setCell(0, row, r.description);
        projectdata.setCell(1, row, r.dateText);
        projectdata.setCell(2, row, r.rtf);
    }
}

void Tf_projectinfo::lees_planningsdata(const QString& data) {
    zet_planningsrijen(project::parsePlanningData(data));
}

QString Tf_projectinfo::maak_planningsdata() const {
    // The counterpart of lees_planningsdata. The order of the rows matters: on reading, the first
    // three go to the fixed dates and the rest become extra ones.
    return project::serialisePlanningData(planningsrijen());
}

} // namespace app
