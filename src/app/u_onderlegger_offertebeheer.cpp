/*
 * Edits one project template at a time: its name, e-mail template, document tabs and a grid of
 * work packages with subcontractors. The controls work on `draft_`, and the tab and package
 * dialogs get that same draft by reference, so their entries land in it directly. The snapshot
 * `unchanged_` is compared with the present state before the window closes or takes up another
 * template, to decide whether to ask about saving. Opening, emptying and taking over the project
 * go through pickAnother, which settles the old draft before it is overwritten. Reads and deletes
 * use a short-lived store, saves the long-lived `templates_`.
 */
#include "app/u_onderlegger_offertebeheer.h"

#include "app/u_onderlegger_tabnaam.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/LostReply.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/TemplateStore.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/MenuCaption.h"
#include "widgets/UnsavedWork.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace app {

namespace F = project::template_field;

namespace {

// The title while no stored template is loaded; showDraft shows the loaded name otherwise.
const QString NewCaption = QStringLiteral("projectonderlegger aanmaken/aanpassen");

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name field
// could then press one of them.
QPushButton* button(const QString& caption, QWidget* parent, QBoxLayout* layout) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

// The window keeps a reference to `main`, which therefore has to outlive it. The e-mail choices
// and the "Openen" submenu are still empty after this; FormActivate fills them at the first show.
// The snapshot comes last because held() reads both Edit1 and the draft.
Tf_onderlegger_offertebeheer::Tf_onderlegger_offertebeheer(widgets::MainWindowServices& main,
                                                           TemplateSubcontractorSearch search,
                                                           QWidget* parent)
    : QDialog(parent), main_(main), search_(std::move(search)),
      templates_(main.database(), main.session().login_contractor_id) {
    setObjectName(QStringLiteral("f_onderlegger_offertebeheer"));
    setWindowTitle(NewCaption);
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();

    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* onderleggers = bar->addMenu(QStringLiteral("Onderleggers"));
    Openen1 = onderleggers->addMenu(QStringLiteral("Openen"));
    Openen1->setObjectName(QStringLiteral("Openen1"));
    Huidigeprojectalsbasisgebruiken1 =
        onderleggers->addAction(QStringLiteral("Huidige project als basis gebruiken"), this,
                                [this] { Huidigeprojectalsbasisgebruiken1Click(); });
    Opslaan1 =
        onderleggers->addAction(look.imageAt(45, QStringLiteral("save")), QStringLiteral("Opslaan"),
                                this, [this] { Opslaan1Click(); });
    Verwijderen1 = onderleggers->addAction(QStringLiteral("Verwijderen"), this,
                                           [this] { Verwijderen1Click(); });
    Schermleegmaken1 = onderleggers->addAction(look.imageAt(37, QStringLiteral("new")),
                                               QStringLiteral("Scherm leegmaken"), this,
                                               [this] { Schermleegmaken1Click(); });
    // done(2) lands in the override below, so this way out asks about unsaved changes just as Esc
    // does.
    Sluiten1 = onderleggers->addAction(look.imageAt(16, QStringLiteral("close")),
                                       QStringLiteral("Sluiten"), this, [this] { done(2); });
    bar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(801);
    });
    look.drawMenu(*bar);

    auto* tools = new QToolBar(this);
    tools->setIconSize(QSize(16, 16));
    opslaan_button = tools->addAction(look.imageAt(45, QStringLiteral("save")),
                                      QStringLiteral("opslaan"), this, [this] { Opslaan1Click(); });
    maak_scherm_leeg_menubutton = tools->addAction(look.imageAt(37, QStringLiteral("new")),
                                                   QStringLiteral("scherm leegmaken"), this,
                                                   [this] { Schermleegmaken1Click(); });
    scherm_sluiten_menubutton =
        tools->addAction(look.imageAt(16, QStringLiteral("close")),
                         QStringLiteral("scherm sluiten"), this, [this] { done(2); });
    opslaan_button->setObjectName(QStringLiteral("opslaan_button"));
    maak_scherm_leeg_menubutton->setObjectName(QStringLiteral("maak_scherm_leeg_menubutton"));
    scherm_sluiten_menubutton->setObjectName(QStringLiteral("scherm_sluiten_menubutton"));
    layout->addWidget(tools);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    form->addRow(QStringLiteral("naam onderlegger"), Edit1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    form->addRow(QStringLiteral("e-mail onderlegger"), ComboBox1);

    auto* tabGroup = new QGroupBox(QStringLiteral("documententabs"), this);
    auto* tabLayout = new QVBoxLayout(tabGroup);
    tabbox = new QListWidget(tabGroup);
    tabbox->setObjectName(QStringLiteral("tabbox"));
    tabLayout->addWidget(tabbox);
    auto* tabButtons = new QHBoxLayout;
    tab_toevoegen_button = button(QStringLiteral("toevoegen"), tabGroup, tabButtons);
    tab_verwijderen_button = button(QStringLiteral("verwijderen"), tabGroup, tabButtons);
    tabLayout->addLayout(tabButtons);
    layout->addWidget(tabGroup);

    auto* gridGroup = new QGroupBox(QStringLiteral("activiteiten/onderannemers"), this);
    auto* gridLayout = new QVBoxLayout(gridGroup);
    // Only the name, the place and the merged work-package text show.
    draft_.grid.setColWidth(0, 260);
    draft_.grid.setColWidth(1, 200);
    draft_.grid.setColWidth(2, 140);
    for (int col = F::Kind; col < F::Count; ++col)
        draft_.grid.setColWidth(col, 0);
    // The view gets a pointer to the draft's own grid, not a copy, which is why the destructor has
    // to detach it.
    grid = new platform::StringGridView(&draft_.grid, gridGroup);
    grid->setObjectName(QStringLiteral("grid"));
    // The column is ignored: a work package's row is green over its whole width, and nullopt gives
    // the other rows no colour of their own.
    grid->hooks().cellColor = [this](int, int row) -> std::optional<QColor> {
        if (draft_.isWorkPackage(row))
            return QColor(144, 238, 144);
        return std::nullopt;
    };
    gridLayout->addWidget(grid, 1);
    auto* gridButtons = new QHBoxLayout;
    activiteit_toevoegen_button =
        button(QStringLiteral("activiteit toevoegen"), gridGroup, gridButtons);
    activiteit_aanpassen_button =
        button(QStringLiteral("activiteit aanpassen"), gridGroup, gridButtons);
    activiteit_verwijderen_button =
        button(QStringLiteral("activiteit verwijderen"), gridGroup, gridButtons);
    sorteren_button = button(QStringLiteral("sorteren"), gridGroup, gridButtons);
    gridLayout->addLayout(gridButtons);
    layout->addWidget(gridGroup, 1);
    resize(700, 640);

    // textEdited fires for typing but not for setText, so showDraft can fill the field without
    // this handler writing back into the draft.
    connect(Edit1, &QLineEdit::textEdited, this,
            [this](const QString& text) { draft_.name = text; });
    // Unlike textEdited, this signal also fires when code changes the choice, for instance when
    // addItems fills an empty box and its first entry becomes current. Index -1, no choice, gives
    // an empty e-mail.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString text = index >= 0 ? ComboBox1->itemText(index) : QString();
        // The first entry stands for no template.
        draft_.email = text.trimmed() == QLatin1String("?") ? QString() : text;
    });
    connect(tab_toevoegen_button, &QPushButton::clicked, this, [this] { tab_toevoegenClick(); });
    connect(tab_verwijderen_button, &QPushButton::clicked, this,
            [this] { tab_verwijderenClick(); });
    connect(activiteit_toevoegen_button, &QPushButton::clicked, this,
            [this] { activiteit_toevoegenClick(); });
    connect(activiteit_aanpassen_button, &QPushButton::clicked, this,
            [this] { activiteit_aanpassenClick(); });
    connect(activiteit_verwijderen_button, &QPushButton::clicked, this,
            [this] { activiteit_verwijderenClick(); });
    connect(sorteren_button, &QPushButton::clicked, this, [this] { sorterenClick(); });

    widgets::FieldNavigation::highlightOnFocus(Edit1);
    // Set once, at construction; the click handler tests projectOpen() again at the moment of use.
    Huidigeprojectalsbasisgebruiken1->setEnabled(main_.projectOpen());
    holdAsUnchanged();
}

// Members are destroyed before the QDialog base deletes its child widgets, so the view would
// outlive `draft_` and point at a grid that is gone. Detaching it first prevents that.
Tf_onderlegger_offertebeheer::~Tf_onderlegger_offertebeheer() {
    grid->setGrid(nullptr);
}

// `activated_` limits the filling to the first show; hiding and showing the window again leaves
// the choices and the snapshot as they were.
void Tf_onderlegger_offertebeheer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_)
        FormActivate();
}

void Tf_onderlegger_offertebeheer::FormActivate() {
    activated_ = true;
    // Filling the box can change `draft_.email` through its signal, so selectEmail follows the
    // filling and the snapshot follows both. A snapshot taken earlier could differ from a draft
    // the user never touched, and closing would then ask for no reason.
    ComboBox1->clear();
    ComboBox1->addItems(main_.templatesWithAttachments());
    selectEmail();
    holdAsUnchanged();
    maak_openenmenu();
    Edit1->setFocus();
}

// Runs at the first show, after a successful save and when a chosen name turns out to be gone, so
// that the submenu follows the database. A failed read leaves `names` empty and, after its
// message, ends in the same disabled entry as an empty list.
void Tf_onderlegger_offertebeheer::maak_openenmenu() {
    Openen1->clear();
    QStringList names;
    try {
        names =
            project::TemplateStore(main_.database(), main_.session().login_contractor_id).names();
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de projectonderleggers konden niet gelezen worden: ") +
                         e.message());
    }
    if (names.isEmpty()) {
        Openen1->addAction(QStringLiteral("er zijn nog geen projectonderleggers aangemaakt"))
            ->setEnabled(false);
        return;
    }
    for (const QString& name : names) {
        // The caption has passed through captionOf, so the plain name travels separately, in the
        // lambda and in the item's data. It is captured by value because `names` no longer exists
        // when the item is clicked.
        QAction* item =
            Openen1->addAction(widgets::captionOf(name), this, [this, name] { openen(name); });
        item->setToolTip(name);
        item->setData(name);
    }
}

// The new snapshot is taken after a successful load, so a freshly opened template counts as
// unchanged. If the user cancels or the load fails, the old snapshot stays with the old draft and
// its unsaved edits are still noticed.
void Tf_onderlegger_offertebeheer::openen(const QString& name) {
    if (pickAnother([this, &name] { return loadTemplate(name); }))
        holdAsUnchanged();
}

void Tf_onderlegger_offertebeheer::Schermleegmaken1Click() {
    const auto empty = [this] {
        // Emptying has no way to fail here, so this step reports success and pickAnother goes on
        // to show the result.
        draft_.clear();
        return true;
    };
    if (pickAnother(empty))
        holdAsUnchanged();
}

// Takes no new snapshot, unlike openen: changed() goes on comparing with the template held before.
void Tf_onderlegger_offertebeheer::Huidigeprojectalsbasisgebruiken1Click() {
    // What the project gives is not stored yet: closing it asks.
    if (main_.projectOpen())
        pickAnother([this] { return takeProject(); });
}

// The order matters: mayLetHeldGo may store the held draft, so it has to finish before `replace`
// overwrites it. If either gives false, showAnother is skipped and the controls keep what they
// show.
bool Tf_onderlegger_offertebeheer::pickAnother(const std::function<bool()>& replace) {
    if (!mayLetHeldGo() || !replace())
        return false;
    showAnother();
    return true;
}

void Tf_onderlegger_offertebeheer::showAnother() {
    templates_.otherTemplateHeld();
    showDraft();
}

// The draft is touched in the last step, after the read has succeeded, so a database error or a
// vanished name leaves the held template whole.
bool Tf_onderlegger_offertebeheer::loadTemplate(const QString& name) {
    std::optional<project::StoredTemplate> stored;
    try {
        stored = project::TemplateStore(main_.database(), main_.session().login_contractor_id)
                     .load(name);
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de projectonderlegger kon niet gelezen worden: ") +
                         e.message());
        return false;
    }
    // No value means the name was removed after the submenu was built; rebuilding it drops the
    // dead entry.
    if (!stored) {
        main_.informatie(QStringLiteral("de projectonderlegger \"") + name +
                         QStringLiteral("\" bestaat niet meer"));
        maak_openenmenu();
        return false;
    }
    draft_.load(name, *stored);
    return true;
}

bool Tf_onderlegger_offertebeheer::takeProject() {
    platform::Database& db = main_.database();
    // Handed to the draft as a callback that turns a subcontractor's id into a place. An id
    // without a row gives an empty text instead of an error; a database error is not handled here
    // but left to the catch below.
    const auto place = [&db](const QString& id) {
        platform::Query q(db);
        q << QStringLiteral("select `location_city` from `murvelin_onderaannemers` where "
                            "`subcontractor_id`=") +
                 platform::Database::quote(id);
        q.open();
        return q.isEmpty() ? QString() : q.field(QStringLiteral("location_city"));
    };
    // One text carries both kinds of failure, a refusal by the draft and a database error, so a
    // single message serves both; empty means the project was taken over.
    QString refusal;
    try {
        refusal = draft_.takeProject(main_.project().tabgrids, place);
    } catch (const platform::DatabaseError& e) {
        refusal = QStringLiteral("het project kon niet overgenomen worden: ") + e.message();
    }
    if (refusal.isEmpty())
        return true;
    main_.informatie(refusal);
    return false;
}

// By the time done(1) runs, opslaan has taken a new snapshot, so changed() is false and the window
// closes without a question.
void Tf_onderlegger_offertebeheer::Opslaan1Click() {
    if (opslaan())
        done(1);
}

// Used both by "Opslaan" and by the question before another template is taken up, so it must not
// close the window itself. Each failure gives its message and returns before `loadedName` and the
// snapshot change, so the draft still counts as unsaved.
bool Tf_onderlegger_offertebeheer::opslaan() {
    draft_.name = Edit1->text();
    try {
        // The draft decides whether it can be stored and asks the store through this callback
        // whether the name is taken. The loaded name goes along so that the store can tell this
        // template from another one with the same name.
        const QString refusal = draft_.saveRefusal([&](const QString& name) {
            return templates_.nameTaken(name, draft_.loadedName, draft_.stored());
        });
        if (!refusal.isEmpty()) {
            main_.informatie(refusal);
            return false;
        }
        // The name can be taken between the check above and this call, so the save reports it once
        // more. With "A" opened and "B" typed, the call gets "A" as the old name and "B" as the
        // new one.
        if (templates_.save(draft_.loadedName, draft_.name, draft_.stored()) ==
            project::TemplateStore::Saved::NameTaken) {
            main_.informatie(QStringLiteral("deze projctonderlegger bestaat al"));
            return false;
        }
    } catch (const platform::DatabaseError& e) {
        main_.informatie(platform::failureMessage(
            QStringLiteral("de projectonderlegger kon niet opgeslagen worden: "), e));
        return false;
    }
    // From here on the template is known by its new name: after saving "A" as "B", the next save
    // passes "B" as the old name, and "Verwijderen" removes "B".
    draft_.loadedName = draft_.name;
    holdAsUnchanged();
    maak_openenmenu();
    return true;
}

// Goes by the name the template was loaded or last saved under, not by the text in Edit1: with "A"
// opened and "B" typed, "A" is removed. A template that was never stored has no such name and is
// refused.
void Tf_onderlegger_offertebeheer::Verwijderen1Click() {
    if (draft_.loadedName.isEmpty()) {
        main_.informatie(
            QStringLiteral("U dient eerst een opgeslagen projectonderlegger te openen"));
        return;
    }
    try {
        project::TemplateStore(main_.database(), main_.session().login_contractor_id)
            .remove(draft_.loadedName);
    } catch (const platform::DatabaseError& e) {
        main_.informatie(platform::failureMessage(
            QStringLiteral("de projectonderlegger kon niet verwijderd worden: "), e));
        return;
    }
    // Emptying the draft and taking a new snapshot must come before done(1); otherwise closing
    // could ask to save the template just deleted.
    draft_.clear();
    showAnother();
    holdAsUnchanged();
    done(1);
}

void Tf_onderlegger_offertebeheer::tab_toevoegenClick() {
    if (const QString full = draft_.moreTabsRefusal(); !full.isEmpty()) {
        main_.informatie(full);
        return;
    }
    {
        // The dialog adds its tabs straight to `draft_` and may add several before it closes, so
        // its result is ignored and the list is rebuilt afterwards.
        Tf_onderlegger_tabnaam f_onderlegger_tabnaam(draft_, main_, this);
        platform::Dialogs::execModal(f_onderlegger_tabnaam);
    }
    showDraft();
    // Selects the last tab, which is the newest if one was added; with an empty list this is row
    // -1, no selection.
    tabbox->setCurrentRow(tabbox->count() - 1);
}

void Tf_onderlegger_offertebeheer::tab_verwijderenClick() {
    if (draft_.tabs.empty()) {
        main_.informatie(QStringLiteral("er zijn nog geen documententabs ingevoerd"));
        return;
    }
    // Rows of the list match indexes in `draft_.tabs`, because showDraft adds one item for each
    // tab in order. Without a selection the row is -1 and the click does nothing.
    const int index = tabbox->currentRow();
    if (index < 0 || index >= static_cast<int>(draft_.tabs.size()))
        return;
    // An unused tab goes without a question; for one in use, any answer other than "yes" keeps it.
    if (draft_.tabInUse(index)) {
        const QString question =
            QStringLiteral("de tabnaam \"") + draft_.tabs[static_cast<size_t>(index)].name +
            QStringLiteral("\" is gebruikt in de tabel \"activiteiten/onderaannemers\"\n"
                           "met de referentie verwijdert worden?");
        if (main_.informatie_vraag(question) != QLatin1String("yes"))
            return;
    }
    draft_.removeTab(index);
    showDraft();
}

// True means refused, with the message already shown, so callers simply return. It guards
// changing, deleting and sorting.
bool Tf_onderlegger_offertebeheer::refuseWithoutWorkPackages() {
    if (draft_.hasWorkPackages())
        return false;
    main_.informatie(QStringLiteral("U heeft nog geen aktiviteiten/onderaannemers ingevoerd"));
    return true;
}

// A work package is entered against the template's tabs, so at least one tab has to exist first.
void Tf_onderlegger_offertebeheer::activiteit_toevoegenClick() {
    if (draft_.tabs.empty()) {
        main_.informatie(QStringLiteral("U dient eerst documententabs op te geven"));
        return;
    }
    Tf_offertebeheer_onderlegger f_offertebeheer_onderlegger(draft_, main_, search_, this);
    f_offertebeheer_onderlegger.Tag = 0;
    platform::Dialogs::execModal(f_offertebeheer_onderlegger);
}

void Tf_onderlegger_offertebeheer::activiteit_aanpassenClick() {
    if (refuseWithoutWorkPackages())
        return;
    // The current row may belong to a subcontractor, so the search goes from there to its package.
    // A negative result, none found, falls back to row 1.
    int row = draft_.workPackageRowAtOrAbove(draft_.grid.currentRow());
    if (row < 0)
        row = 1;
    Tf_offertebeheer_onderlegger f_offertebeheer_onderlegger(draft_, main_, search_, this);
    f_offertebeheer_onderlegger.wijzig(row);
    platform::Dialogs::execModal(f_offertebeheer_onderlegger);
}

// Passes on the current row as it is, without looking up the package as activiteit_aanpassenClick
// does, so a subcontractor's row can be the one removed.
void Tf_onderlegger_offertebeheer::activiteit_verwijderenClick() {
    if (refuseWithoutWorkPackages())
        return;
    draft_.removeRow(draft_.grid.currentRow());
}

// The draft sorts its own grid and may refuse; an empty text means it was sorted.
void Tf_onderlegger_offertebeheer::sorterenClick() {
    if (refuseWithoutWorkPackages())
        return;
    if (const QString refusal = draft_.sort(); !refusal.isEmpty())
        main_.informatie(refusal);
}

// QDialog sends accept, reject and Esc through here, so one check covers them. Opslaan1Click calls
// done(1) itself after storing, which enters this method a second time, then with changed() false.
void Tf_onderlegger_offertebeheer::done(int result) {
    // Ja stores as "Opslaan" does, which closes with 1 once stored; a
    // refused or failed store keeps the window open with the template.
    if (widgets::mayCloseWith(result, changed(), [this] { Opslaan1Click(); }))
        QDialog::done(result);
}

// Passes opslaan rather than Opslaan1Click as done does, because the window has to stay open for
// the next template.
bool Tf_onderlegger_offertebeheer::mayLetHeldGo() {
    // Ja goes on only once the template is stored; a refused or failed store
    // keeps it in the window, as Annuleren does.
    return widgets::mayCloseAfterAsking(changed(), [this] { return opslaan(); });
}

// Reads the name from Edit1, the same source opslaan stores from, so a name typed but not yet
// saved counts as a change.
Tf_onderlegger_offertebeheer::Held Tf_onderlegger_offertebeheer::held() const {
    return {Edit1->text(), draft_.stored()};
}

void Tf_onderlegger_offertebeheer::holdAsUnchanged() {
    unchanged_ = held();
}

// Compares contents instead of keeping a flag, so an edit that is undone no longer counts: typing
// "x" after the name and deleting it again gives false.
bool Tf_onderlegger_offertebeheer::changed() const {
    return held() != unchanged_;
}

// Needed after the draft was changed from outside the controls. Rebuilding the list drops its
// selection, which is why tab_toevoegenClick selects a row afterwards.
void Tf_onderlegger_offertebeheer::showDraft() {
    Edit1->setText(draft_.name);
    selectEmail();
    tabbox->clear();
    for (const project::TemplateDraft::Tab& tab : draft_.tabs)
        tabbox->addItem(tab.display);
    setWindowTitle(draft_.loadedName.isEmpty()
                       ? NewCaption
                       : QStringLiteral("onderlegger offertebeheer: ") + draft_.loadedName);
    grid->refreshCells();
}

void Tf_onderlegger_offertebeheer::selectEmail() {
    // A template whose e-mail template is gone loads without a choice.
    const int index = draft_.email.isEmpty() ? -1 : ComboBox1->findText(draft_.email);
    // Kept in a local because setCurrentIndex can fire the handler that overwrites `draft_.email`.
    // Say the e-mail is not among three entries: `index` is -1, entry 0 is selected, and the last
    // line leaves the draft's e-mail empty whatever that entry's text is.
    const QString email = index >= 0 ? draft_.email : QString();
    ComboBox1->setCurrentIndex(index >= 0 ? index : (ComboBox1->count() > 0 ? 0 : -1));
    draft_.email = email;
}

} // namespace app
