/*
 * Collects the data of a new subcontractor and stores it in two stages. The save command checks
 * the fields, refuses a duplicate and keeps the result in pending_; a worker thread then looks up
 * the coordinates, and its finished signal brings control back to the window's thread, where
 * store() inserts the record. A non-null lookup_ marks the time between the stages and blocks a
 * second save and closing. FormCreate() takes the snapshot that hasUnsavedWork() compares with, so
 * the caller's own values must be filled in before it runs.
 */
#include "addressbook/u_murvelin_oa_toevoegen.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/ContactsGroup.h"
#include "addressbook/RatingGroup.h"
#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"
#include "widgets/ScrollingBody.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace addressbook {

Tf_murvelin_oa_toevoegen::Tf_murvelin_oa_toevoegen(widgets::MainWindowServices& services,
                                                   QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_murvelin_oa_toevoegen"));
    setWindowTitle(QStringLiteral("een onderaannemer aan het online adressenbestand toevoegen"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Opslaan"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("opslaan"), look.imageAt(2, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              menubutton_sluitenClick();
          }}});
    menubutton_opslaan = bar.buttons[0];
    menubutton_sluiten = bar.buttons[1];
    // Menu item and button run the same command and are switched together.
    connect(menubutton_opslaan, &QAction::enabledChanged, bar.items[0], &QAction::setEnabled);

    QVBoxLayout* body = widgets::addScrollingBody(this, layout);
    panel = new CompanyDataPanel(services, this);
    // Set before FormCreate() takes its snapshot, so this default does not count as a change by
    // the user.
    panel->CheckBox1->setChecked(true);
    body->addWidget(panel);

    const RatingGroup rating = makeRatingGroup(this, QStringLiteral("beoordeling verijderen"));
    SpinEdit6 = rating.SpinEdit6;
    Edit3 = rating.Edit3;
    beoordeling_leegmaken_button = rating.beoordeling_leegmaken_button;
    body->addWidget(rating.group);
    connect(beoordeling_leegmaken_button, &QPushButton::clicked, this,
            &Tf_murvelin_oa_toevoegen::beoordeling_leegmaken_buttonClick);

    // The company name is passed as a function, so the group gets what Edit1 holds when it asks
    // and not the empty text of this moment.
    contacts = new ContactsGroup(
        contacts_, [this] { return panel->Edit1->text(); }, services, this);
    body->addWidget(contacts);
    body->addWidget(new QLabel(QStringLiteral("* verplichte velden"), this));
    look.drawMenu(*bar.menuBar);
}

// The finished handler uses this window's members, so it is disconnected before the wait. The wait
// itself is needed because a QThread must not be deleted while it runs.
Tf_murvelin_oa_toevoegen::~Tf_murvelin_oa_toevoegen() {
    if (lookup_) {
        // The lookup ends within its time-out; its answer is not wanted.
        disconnect(lookup_, nullptr, this, nullptr);
        lookup_->wait();
        delete lookup_;
    }
}

void Tf_murvelin_oa_toevoegen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!widgets::opensWindow(*event))
        return;
    FormCreate();
    panel->Edit1->setFocus();
}

// Runs once, from the first show or from a save that comes earlier. created_ is set before the
// tables are read, so a failed read is reported and not tried again, and the snapshot below is
// still taken.
void Tf_murvelin_oa_toevoegen::FormCreate() {
    if (created_)
        return;
    created_ = true;
    try {
        panel->loadTables();
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
    }
    panel->loadMemo(QString());
    // What the caller and the window filled in are not the user's work.
    shown_ = panel->company();
    shownCodes_ = panel->activityCodes();
    shownNotes_ = shownJudgements();
    shownContacts_ = contacts_.contacts();
}

// Edit3 decides whether there is a rating, whatever SpinEdit6 holds. isHidden() looks at the
// field's own state; isVisible() would also be false while the whole window is not shown.
Judgements Tf_murvelin_oa_toevoegen::shownJudgements() const {
    Judgements j;
    j.trusted = panel->CheckBox1->isChecked();
    if (Edit3->isHidden())
        j.rating = SpinEdit6->value();
    j.memo = panel->memo().value_or(QString());
    return j;
}

// Compares values, so text that is typed and then restored is no change. Before FormCreate() there
// is no snapshot to compare with, and nothing counts as unsaved.
bool Tf_murvelin_oa_toevoegen::hasUnsavedWork() const {
    if (!created_)
        return false;
    return panel->company() != shown_ || panel->activityCodes() != shownCodes_ ||
           shownJudgements() != shownNotes_ || contacts_.contacts() != shownContacts_;
}

void Tf_murvelin_oa_toevoegen::menubutton_opslaanClick() {
    if (lookup_ || !menubutton_opslaan->isEnabled())
        return;
    FormCreate();
    panel->close_all();
    if (!panel->checksPass())
        return;
    const CompanyDataPanel& p = *panel;
    NewSubcontractor s;
    s.company = p.company();
    s.activityCodes = p.activityCodes();
    s.judgements = shownJudgements();
    // A save whose outcome was not known is asked after by the next one.
    s.unconfirmed = pending_.unconfirmed;
    // Asked before the lookup, so that a duplicate is refused without the user waiting for
    // coordinates first.
    try {
        if (const auto refusal = s.duplicateRefusal(services_.database())) {
            services_.info(*refusal);
            return;
        }
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        return;
    }
    // Keeps the record as it was checked; store() adds the coordinates and the contact persons.
    pending_ = s;

    const QString url = services_.configuration().geocodeUrl();
    const QString postcode = s.company.location_zip;
    const bool dutch = p.isDutch(AddressKind::Location);
    // With nothing to look up, no thread is started: a postcode of only spaces trims to empty and
    // goes straight to store(), which falls back on the place table.
    if (url.isEmpty() || postcode.trimmed().isEmpty()) {
        store(std::nullopt);
        return;
    }
    menubutton_opslaan->setEnabled(false);
    auto found = std::make_shared<std::optional<GeoCoordinates>>();
    auto failure = std::make_shared<QString>();
    const int timeoutMs = lookupTimeoutMs;
    // The thread works on copies and on the two shared results, never on the window's members. It
    // writes the results before it finishes and the handler reads them afterwards, so they need no
    // lock.
    lookup_ = QThread::create([url, postcode, dutch, found, failure, timeoutMs] {
        // Nothing may leave the thread (it would end the program): a lookup
        // that fails in any way is a lookup without an answer, and the user
        // is told why.
        try {
            PostcodeGeocoder geocoder(url, timeoutMs);
            *found = geocoder.lookup(postcode, dutch);
        } catch (const std::exception& e) {
            *failure = QString::fromLocal8Bit(e.what()).simplified();
        } catch (...) {
            *failure = QStringLiteral("onbekende fout");
        }
    });
    // With this window as the receiver the handler runs in the window's thread, where widgets may
    // be used. lookup_ is cleared and the command enabled before store(), so that after a refused
    // insert the user can save again or close. A failed lookup is reported, and the record is
    // stored all the same.
    connect(lookup_, &QThread::finished, this, [this, found, failure] {
        lookup_->deleteLater();
        lookup_ = nullptr;
        menubutton_opslaan->setEnabled(true);
        if (!failure->isEmpty())
            services_.info(
                QStringLiteral("Het adres kon niet worden opgezocht (%1).").arg(*failure));
        store(*found);
    });
    lookup_->start();
}

// The first place whose name matches decides, without regard to case: "utrecht" finds "Utrecht".
// If that row lacks either coordinate the answer is nothing, since half a pair is of no use.
std::optional<GeoCoordinates> Tf_murvelin_oa_toevoegen::placeCoordinates() const {
    const CompanyDataPanel& p = *panel;
    if (!p.isDutch(AddressKind::Location))
        return std::nullopt;
    const QString city = p.Edit33->text().trimmed();
    for (const Place& place : p.plaatsgrid) {
        if (place.plaats.compare(city, Qt::CaseInsensitive) != 0)
            continue;
        // The table may hold a decimal comma: "52,09" becomes "52.09".
        const QString lat = place.location_lat.trimmed().replace(u',', u'.');
        const QString lng = place.location_lng.trimmed().replace(u',', u'.');
        if (lat.isEmpty() || lng.isEmpty())
            return std::nullopt;
        return GeoCoordinates{lat, lng};
    }
    return std::nullopt;
}

void Tf_murvelin_oa_toevoegen::store(std::optional<GeoCoordinates> coordinates) {
    // Without the address's own coordinates the place's stand in, so that a
    // radius search still finds the subcontractor; the user hears of it.
    QString notice;
    if (!coordinates) {
        coordinates = placeCoordinates();
        const QString city = panel->Edit33->text().trimmed();
        notice = coordinates
                     ? QStringLiteral("Het exacte adres is niet gevonden; de onderaannemer krijgt "
                                      "de coördinaten van de plaats %1.")
                           .arg(city)
                     : QStringLiteral("Het exacte adres is niet gevonden en de plaats \"%1\" "
                                      "heeft geen coördinaten; de onderaannemer wordt bij het "
                                      "zoeken binnen een straal niet gevonden.")
                           .arg(city);
    }
    // The insert works on pending_, so its unconfirmed mark is still there for the next save. The
    // contact persons go in as a copy and come back into contacts_ only after success; a refused
    // insert leaves the window's list as it was.
    pending_.coordinates = coordinates;
    pending_.contacts = contacts_;
    try {
        new_subcontractor_id =
            pending_.insert(services_.database(), services_.session().login_contractor_id, today);
    } catch (const SaveRefused& refused) {
        services_.info(refused.message());
        return;
    } catch (const std::exception& failure) {
        platform::Dialogs::showMessage(QString::fromUtf8(failure.what()));
        return;
    }
    contacts_ = pending_.contacts;
    // Told only once the record is in, because the text speaks of a stored subcontractor.
    if (!notice.isEmpty())
        services_.info(notice);
    done(1);
}

void Tf_murvelin_oa_toevoegen::menubutton_sluitenClick() {
    if (lookup_)
        return;
    panel->close_all();
    done(2);
}

// ResultOk skips both the lookup test and the question. For other results the lookup is tested
// first, so no question appears while one is running.
void Tf_murvelin_oa_toevoegen::done(int result) {
    // Storing closes with 1 once the record is in; Ja stores the same way
    // (after a lookup, when one is needed) and leaves the window open when
    // the record is refused.
    if (result != platform::Dialogs::ResultOk &&
        (lookup_ || !widgets::mayCloseAfterAsking(hasUnsavedWork(), [this] {
             // The false keeps this call from closing the window: a store that succeeds closes it
             // through its own done(1), at once or when the lookup ends.
             menubutton_opslaanClick();
             return false;
         })))
        return;
    QDialog::done(result);
}

void Tf_murvelin_oa_toevoegen::reject() {
    // Closing during a lookup would lose the answer the user waits for.
    if (lookup_)
        return;
    QDialog::reject();
}

// The title bar's close button arrives here; ignoring the event keeps the window open until the
// lookup is over.
void Tf_murvelin_oa_toevoegen::closeEvent(QCloseEvent* event) {
    if (lookup_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The zero alone does not remove the rating: 0 with Edit3 hidden is read as a rating of 0, and 0
// with Edit3 shown as no rating.
void Tf_murvelin_oa_toevoegen::beoordeling_leegmaken_buttonClick() {
    SpinEdit6->setValue(0);
    Edit3->show();
}

} // namespace addressbook
