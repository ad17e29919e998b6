/*
 * Binds the menu commands and grid double-clicks for work packages, subcontractor rows, e-mail
 * rows and quotes to their actions. The constructor makes two helpers over the open project's
 * grids and connects the menus; connectGrids() later leads double-clicks to the same methods, so
 * both ways in behave alike. Many commands follow one path: a helper works on the current tab and
 * returns a refusal text, which show() reports before it refreshes the grids. Commands with a
 * window fix the row first, run the window modally and then act on its result. Project, session
 * and configuration belong to the main window and are asked for again by each command.
 */
#include "app/RequestMailCommands.h"

#include "app/MainMenu.h"
#include "comparison/sheet/ComparisonStore.h"
#include "core/Configuration.h"
#include "core/MailSender.h"
#include "core/Session.h"
#include "core/SettingsFile.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectInfoStore.h"
#include "project/RowCodes.h"
#include "requests/DownloadState.h"
#include "requests/EmailRows.h"
#include "requests/GridDoubleClick.h"
#include "requests/PortalWorkPackages.h"
#include "requests/QuoteReceipt.h"
#include "requests/RequestSender.h"
#include "requests/RequestText.h"
#include "requests/WorkPackageRules.h"
#include "requests/u_aanvraag.h"
#include "requests/u_aanvraag_maken.h"
#include "requests/u_aanvraag_wijzigen.h"
#include "requests/u_offertescherm.h"
#include "requests/u_onderlegger.h"
#include "requests/u_verzendgegevens.h"
#include "requests/u_zelmaktiviteitenscherm.h"
#include "widgets/MainWindowServices.h"
#include "widgets/MenuCaption.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTextDocument>

namespace app {

using namespace project::layout;
using project::RowCodes;
using requests::EmailRows;

namespace {

// The wait cursor and a disabled command for as long as a command runs.
class Busy {
public:
    // A null item is allowed and gives the wait cursor alone. Disabling the item keeps the user
    // from starting the command again while a dialog inside it runs its own event loop.
    explicit Busy(QAction* item) : item_(item) {
        if (item_)
            item_->setEnabled(false);
        // Qt keeps override cursors on a stack, so this call needs exactly one restore, which the
        // destructor makes.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs on every way out of the command, early returns included, so neither the wait cursor nor
    // a disabled menu item is left behind.
    ~Busy() {
        QGuiApplication::restoreOverrideCursor();
        if (item_)
            item_->setEnabled(true);
    }
    // A copy would restore the cursor a second time and enable the item while the command still
    // runs.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    // Not owned; it must outlive this object when it is not null.
    QAction* item_;
};

} // namespace

// The connections made here capture this, and Qt drops those tied to context when context is
// destroyed. This object must therefore live for as long as context can still receive menu
// signals.
RequestMailCommands::RequestMailCommands(MainMenu& m, widgets::MainWindowServices& main,
                                         project::AttachmentMarking& marking, QObject* context)
    : menu_(m), main_(main), marking_(marking) {
    project::OpenProject& project = main_.project();
    // Later calls such as addRefusal() and sort() pass no grid, so the grids handed over here are
    // the ones they work on.
    rules_ = std::make_unique<requests::WorkPackageRules>(project.tabgrids, marking_);
    requests::QuoteReceipt::Hooks hooks;
    // A received quote is handed to the comparison as pending. The contact name is read when the
    // hook runs, not when it is made, so a later change in the project information is taken along.
    hooks.received = [this](const QString& code, const QString& description, const QString& key,
                            const QString& name) {
        comparison::addPendingQuote(main_.project(), code, description, key, name,
                                    main_.projectInfo().contact_name);
    };
    // The argument is a row of the mirror, not of the visible tab; the two must not be mixed up.
    hooks.refresh = [this](int mirrorRow) {
        comparison::refreshNames(main_.project(), mirrorRow);
    };
    receipt_ = std::make_unique<requests::QuoteReceipt>(project.tabgrids, project.mirror,
                                                        std::move(hooks));

    // The inner lambda outlives this constructor, so it copies this and the method pointer. The
    // reference to m is used only while the constructor runs.
    const auto on = [this, &m, context](QAction* item, void (RequestMailCommands::*run)()) {
        m.command(item, context, [this, run] { (this->*run)(); });
    };
    on(m.Aktiviteittoevoegen1, &RequestMailCommands::Aktiviteittoevoegen1Click);
    on(m.Aktiviteitwijzigen1, &RequestMailCommands::Aktiviteitwijzigen1Click);
    on(m.Aktiviteitverwijderen1, &RequestMailCommands::Aktiviteitverwijderen1Click);
    on(m.sorteeraktiviteitskodes1, &RequestMailCommands::sorteeraktiviteitskodes1Click);
    on(m.Emailsverzenden1, &RequestMailCommands::Emailsverzenden1Click);
    on(m.Emailmarkerenalsverzonden1, &RequestMailCommands::Emailmarkerenalsverzonden1Click);
    on(m.Emailverwijderen1, &RequestMailCommands::Emailverwijderen1Click);
    on(m.Emailwijzigen1, &RequestMailCommands::Emailwijzigen1Click);
    on(m.Onderleggers1, &RequestMailCommands::Onderleggers1Click);
    on(m.Verzendgegevenswijzigen1, &RequestMailCommands::Verzendgegevenswijzigen1Click);
    on(m.Downloadsaktualiseren1, &RequestMailCommands::Downloadsaktualiseren1Click);
    on(m.Offerteinvoeren1, &RequestMailCommands::Offerteinvoeren1Click);
    on(m.Onderaannemerverwijderen1, &RequestMailCommands::Onderaannemerverwijderen1Click);
    on(m.Onderaannemerverwijderen2, &RequestMailCommands::Onderaannemerverwijderen2Click);
    // These three have no method of their own: the rule does all the work and its text goes
    // straight to show(). connectGrids() repeats the same calls for the double-click.
    m.command(m.Allebijlagenoptab1, context, [this] { show(rules_->Allebijlagenoptab1Click()); });
    m.command(m.Alle_bijlagen_op_alle_tabs1, context,
              [this] { show(rules_->Alle_bijlagen_op_alle_tabs1Click()); });
    m.command(m.Alleactiviteitenoptab1, context,
              [this] { show(rules_->Alleactiviteitenoptab1Click()); });

    // The entries depend on the work packages of the current tab, so they are made anew each time
    // the menu is about to open. No other code has to keep them up to date when rows or tabs
    // change.
    QObject::connect(m.Emails2, &QMenu::aboutToShow, context,
                     [this] { rebuildSelections(menu_.Emails2, true); });
    QObject::connect(m.Onderaannemer1, &QMenu::aboutToShow, context,
                     [this] { rebuildSelections(menu_.Onderaannemer1, false); });
}

// Must be called for each new GridDoubleClick, as its handlers are set nowhere else in this class.
// The handlers capture this, so they may not be run after this object is gone.
void RequestMailCommands::connectGrids(requests::GridDoubleClick& doubleClick) {
    using requests::DoubleClick;
    using requests::GridAction;
    doubleClick.setHandler(GridAction::AddWorkPackage,
                           [this](const DoubleClick&) { Aktiviteittoevoegen1Click(); });
    doubleClick.setHandler(GridAction::ChangeWorkPackage,
                           [this](const DoubleClick&) { Aktiviteitwijzigen1Click(); });
    doubleClick.setHandler(GridAction::AllAttachmentsOfTab,
                           [this](const DoubleClick&) { show(rules_->Allebijlagenoptab1Click()); });
    doubleClick.setHandler(GridAction::AllAttachmentsOfAllTabs, [this](const DoubleClick&) {
        show(rules_->Alle_bijlagen_op_alle_tabs1Click());
    });
    doubleClick.setHandler(GridAction::MarkAttachmentOnAllWorkPackages, [this](const DoubleClick&) {
        show(rules_->Alleactiviteitenoptab1Click());
    });
    // From here on the handlers pass on the clicked row. Those above ignore the argument, because
    // the commands behind them find the row or tab themselves.
    doubleClick.setHandler(GridAction::RequestText,
                           [this](const DoubleClick& c) { showRequest(c.row); });
    doubleClick.setHandler(GridAction::ShowSentRequest,
                           [this](const DoubleClick& c) { showSentRequest(c.row); });
    doubleClick.setHandler(GridAction::MakeRequest,
                           [this](const DoubleClick& c) { makeRequest(c.row); });
    doubleClick.setHandler(GridAction::ChangeRequest,
                           [this](const DoubleClick& c) { changeRequest(c.row); });
}

// Defined here because the header only declares WorkPackageRules and QuoteReceipt; unique_ptr
// needs the complete types to delete them.
RequestMailCommands::~RequestMailCommands() = default;

QString RequestMailCommands::templatesFolder() const {
    return main_.configuration().subfolder(QStringLiteral("onderleggers"));
}

// An empty text means the command was carried out. The grids are refreshed in both cases and after
// the message is closed, so a command can end with "return show(refusal)" without a refresh of its
// own.
void RequestMailCommands::show(const QString& refusal) {
    if (!refusal.isEmpty())
        main_.informatie(refusal);
    main_.refreshGrids();
}

// The tick exists only in the menu's actions, so it must be read before clear() deletes them. It
// is remembered by tool tip, which holds the whole entry. When that template is no longer in the
// list, nothing is ticked afterwards.
void RequestMailCommands::maak_onderleggermenu() {
    QString ticked;
    for (QAction* item : menu_.Emailkoppelenmetbijlagen1->actions())
        if (item->isChecked())
            ticked = item->toolTip();
    menu_.Emailtoevoegenzonderbijlagen1->clear();
    menu_.Emailkoppelenzonderbijlagen1->clear();
    menu_.Emailkoppelenmetbijlagen1->clear();
    project::ProjectGrids& grids = main_.project().tabgrids;
    // The caption shows just the file name, the tool tip the full entry. Templates "a/brief.rtf"
    // and "b/brief.rtf" thus look the same in the menu but are still told apart when the tick is
    // put back.
    const auto item = [](QMenu* menu, const QString& entry) {
        QAction* action = menu->addAction(widgets::captionOf(QFileInfo(entry).fileName()));
        action->setToolTip(entry);
        action->setStatusTip(entry);
        return action;
    };
    // Each template without attachments gets two actions, one per submenu, with different work
    // behind them. The handlers copy entry because they run long after the loop. Rebuilding does
    // not pile up handlers: a connection goes when clear() deletes its action.
    for (const QString& entry : main_.templatesWithoutAttachments()) {
        QObject::connect(item(menu_.Emailtoevoegenzonderbijlagen1, entry), &QAction::triggered,
                         menu_.Emailtoevoegenzonderbijlagen1, [this, &grids, entry] {
                             show(EmailRows(grids).emailmenuitemClick(entry));
                         });
        QObject::connect(item(menu_.Emailkoppelenzonderbijlagen1, entry), &QAction::triggered,
                         menu_.Emailkoppelenzonderbijlagen1, [this, &grids, entry] {
                             show(EmailRows(grids).emailkoppelenzonderbijlagenClick(entry));
                         });
    }
    for (const QString& entry : main_.templatesWithAttachments()) {
        QAction* action = item(menu_.Emailkoppelenmetbijlagen1, entry);
        action->setCheckable(true);
        action->setChecked(!ticked.isEmpty() && entry == ticked);
        // Qt has already switched the tick when triggered arrives, so checked is the new state,
        // not the one the user saw before the click.
        QObject::connect(action, &QAction::triggered, menu_.Emailkoppelenmetbijlagen1,
                         [this, &grids, action, entry](bool checked) {
                             // With Ctrl the new state is kept and no e-mail is linked. Ctrl on
                             // the ticked template unticks it, which leaves the project without a
                             // chosen one.
                             if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
                                 // Ctrl chooses the project's template: one at most.
                                 if (checked)
                                     for (QAction* other :
                                          menu_.Emailkoppelenmetbijlagen1->actions())
                                         if (other != action)
                                             other->setChecked(false);
                                 return;
                             }
                             // A plain click must not alter the choice, so Qt's switch is turned
                             // back: a ticked template arrives with checked false and is set to
                             // true again. setChecked() does not emit triggered, so this handler
                             // is not entered twice.
                             action->setChecked(!checked);
                             show(EmailRows(grids).emailkoppelenmenuitemClick(entry));
                         });
    }
}

// Fills the e-mail or the quote submenus with one entry for all activities and one for each
// activity of the current tab. Without a current grid the caption list is empty and just the first
// entry remains.
void RequestMailCommands::rebuildSelections(QMenu* menu, bool emails) {
    project::ProjectGrids& grids = main_.project().tabgrids;
    const platform::StringGrid* grid = grids.get_tempgrid();
    const QStringList captions = grid ? EmailRows::activityCaptions(*grid) : QStringList();
    // The order matters: the place in this list, counted from 1, is cast to EmailSelection or
    // QuoteSelection below. Moving a submenu without changing the enumeration would make it select
    // other rows.
    const QList<QMenu*> submenus =
        emails ? QList<QMenu*>{menu_.Nietgekoppeldeemails1, menu_.Nietverzondenemails1,
                               menu_.Verzondenemails1, menu_.Emailsmetgedownloadebijlagen1}
               : QList<QMenu*>{menu_.Nietontvangenoffertes1, menu_.Ontvangenoffertes1,
                               menu_.Beoordeeldeoffertes1};
    (void)menu;
    // For example, digit 3 is Verzondenemails1 when emails is true and Beoordeeldeoffertes1 when
    // it is false.
    for (int digit = 1; digit <= submenus.size(); ++digit) {
        QMenu* submenu = submenus[digit - 1];
        submenu->clear();
        // The helper refers to this round's variables and is used only within it. The click
        // handler runs later and therefore copies digit and activity. A tool tip joins both parts,
        // as in "2Alle aktiviteiten".
        const auto add = [&](const QString& caption, const QString& activity) {
            QAction* action = submenu->addAction(widgets::captionOf(caption));
            action->setToolTip(QString::number(digit) + caption);
            QObject::connect(
                action, &QAction::triggered, submenu, [this, &grids, emails, digit, activity] {
                    EmailRows rows(grids);
                    if (emails)
                        rows.selectEmails(EmailRows::EmailSelection(digit), activity);
                    else
                        rows.selectSubcontractors(EmailRows::QuoteSelection(digit), activity);
                    main_.refreshGrids();
                });
        };
        // Passes an empty activity where the entries below pass their caption.
        add(QStringLiteral("Alle aktiviteiten"), QString());
        submenu->addSeparator();
        for (const QString& caption : captions)
            add(caption, caption);
    }
}

// The refusal is asked before the window is made, so the user does not fill in something that
// cannot be added. The window gets the rules itself; nothing is added here after it closes, and
// its result is not needed.
void RequestMailCommands::Aktiviteittoevoegen1Click() {
    if (const QString refusal = rules_->addRefusal(); !refusal.isEmpty())
        return show(refusal);
    requests::Tf_zelmaktiviteitenscherm window(*rules_, main_.project().tabgrids, main_.database(),
                                               main_, main_.dialogParent());
    // Tag 0 opens the window for adding, Tag 1 for changing; only the latter is given a row.
    window.Tag = 0;
    platform::Dialogs::execModal(window);
    main_.refreshGrids();
}

// Changes the current work package, saves the project and then compares it with the portal. The
// steps after the refusal check use the current grid without a null test, so they count on
// changeRefusal() to refuse when there is none.
void RequestMailCommands::Aktiviteitwijzigen1Click() {
    if (const QString refusal = rules_->changeRefusal(); !refusal.isEmpty())
        return show(refusal);
    project::ProjectGrids& grids = main_.project().tabgrids;
    // Taken before the window opens, so that the window and change() work on the same row.
    const int row = grids.get_tempgrid()->currentRow();
    requests::Tf_zelmaktiviteitenscherm window(*rules_, grids, main_.database(), main_,
                                               main_.dialogParent());
    window.Tag = 1;
    window.rij = row;
    // Only result 1 applies the change; with any other result the row, the project and the portal
    // are left alone.
    if (platform::Dialogs::execModal(window) != 1)
        return;
    rules_->change(row, window.entry());
    main_.refreshGrids();
    // Made after the window has closed, so the wait cursor does not show over it. No menu item is
    // passed, as this command is also reached by double-click.
    const Busy busy(nullptr);
    // The portal check follows only a successful save. When saving fails, the changed row stays in
    // the grid and the command ends here.
    if (!main_.Opslaan1Click())
        return;
    requests::PortalWorkPackages portal(grids, main_.database());
    // The check gets the grid itself and runs after the first save, so anything it changes there
    // needs the second save. The message comes last.
    if (portal.controleer_staat_webaanvragen(*grids.get_tempgrid(),
                                             main_.session().open_project_keyno,
                                             main_.session().login_contractor_keyno)) {
        main_.Opslaan1Click();
        main_.informatie(requests::PortalWorkPackages::withdrawnMessage());
    }
}

// Unlike adding, deleting saves the project at once. The mirror goes along to remove(), because it
// has rows belonging to the same project. The grids are refreshed first, so the row is gone from
// view before the save begins.
void RequestMailCommands::Aktiviteitverwijderen1Click() {
    if (const QString refusal = rules_->deleteRefusal(); !refusal.isEmpty())
        return show(refusal);
    project::OpenProject& project = main_.project();
    rules_->remove(project.tabgrids.get_tempgrid()->currentRow(), main_.database(),
                   main_.session().open_project_keyno, project.mirror);
    main_.refreshGrids();
    const Busy busy(nullptr);
    main_.Opslaan1Click();
}

void RequestMailCommands::sorteeraktiviteitskodes1Click() {
    show(rules_->sort());
}

// Gathers the settings once, at the start, and gives the sender callbacks for whatever needs the
// main window. The sender itself thus holds no reference to the menus or windows.
void RequestMailCommands::Emailsverzenden1Click() {
    const core::Configuration& config = main_.configuration();
    const core::Session& session = main_.session();
    requests::SendSettings settings;
    settings.account = core::TRTFMail::FromSettings(config);
    settings.demoMode = main_.demoMode();
    settings.ownAddress = core::SettingsFile(config.settingsFile()).local().emailadres;
    settings.linkBase = config.portal().linkUrl;
    settings.projectKey = session.open_project_keyno;
    settings.companyKey = session.check_contractor_keyno;
    settings.info = main_.projectInfo();
    requests::RequestSender sender(main_.project().tabgrids, main_.database(),
                                   requests::RequestTemplates(templatesFolder()), settings);
    requests::RequestSender::Ui ui;
    ui.inform = [this](const QString& text) {
        main_.informatie(text);
    };
    // Only the answer "yes" counts as consent; any other answer, such as closing the question,
    // gives false.
    ui.ask = [this](const QString& text) {
        return main_.informatie_vraag(text) == QLatin1String("yes");
    };
    // isBuilt() is asked first, so hasCommand() is only asked about an item that exists in the
    // menu.
    ui.upload = [this] {
        // The upload is the portal's command; it runs when it is there.
        if (menu_.isBuilt(menu_.Uploaden1) && menu_.hasCommand(menu_.Uploaden1))
            menu_.Uploaden1->trigger();
    };
    // The result is handed on, so the sender learns whether the project was saved.
    ui.save = [this] {
        return main_.Opslaan1Click();
    };
    // Reads the key at the moment of the call, while settings.projectKey keeps the value from the
    // start. Comparing the two shows whether another project has been opened meanwhile.
    ui.openProjectKey = [this] {
        return main_.session().open_project_keyno;
    };
    // The callbacks can show dialogs during sending, so the item stays disabled until sending and
    // the refresh are done.
    const Busy busy(menu_.Emailsverzenden1);
    sender.Emailsverzenden1Click(ui);
    main_.refreshGrids();
}

// Marks e-mails as sent without sending them. The callback supplies the text a row's request would
// have; templates and project information are read once for all rows. It refers to local
// variables, so it may be used only during this call.
void RequestMailCommands::Emailmarkerenalsverzonden1Click() {
    project::ProjectGrids& grids = main_.project().tabgrids;
    const requests::RequestTemplates templates(templatesFolder());
    const project::ProjectInfo info = main_.projectInfo();
    show(EmailRows(grids).Emailmarkerenalsverzonden1Click([&](int row) {
        // A fresh document for each row, so that no text of an earlier row can remain. Only the
        // plain text is returned, without the markup.
        QTextDocument document;
        requests::Tf_aanvraag::fill(
            document, grids, row, templates,
            requests::RequestText::values(*grids.get_tempgrid(), row, info, QDate::currentDate()));
        return document.toPlainText();
    }));
}

void RequestMailCommands::Emailverwijderen1Click() {
    show(EmailRows(main_.project().tabgrids).Emailverwijderen1Click());
}

// Messages and a target row can come together: the messages are shown first, then the window
// opens. A negative row means there is no request to open.
void RequestMailCommands::Emailwijzigen1Click() {
    const EmailRows::ChangeTarget target =
        EmailRows(main_.project().tabgrids).Emailwijzigen1Click();
    main_.refreshGrids();
    for (const QString& message : target.messages)
        main_.informatie(message);
    if (target.row >= 0)
        changeRequest(target.row);
}

// The template lists are read again whatever the window returned, since templates may have been
// changed before it was closed.
void RequestMailCommands::Onderleggers1Click() {
    requests::Tf_onderlegger window(main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
    main_.lees_onderleggers_in();
}

void RequestMailCommands::makeRequest(int row) {
    requests::Tf_aanvraag_maken window(main_.project().tabgrids, row, main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
    main_.refreshGrids();
}

// Reached both by double-click and by Emailwijzigen1Click(); each passes a row of the current tab.
void RequestMailCommands::changeRequest(int row) {
    requests::Tf_aanvraag_wijzigen window(main_.project().tabgrids, row, main_,
                                          main_.dialogParent());
    platform::Dialogs::execModal(window);
    main_.refreshGrids();
}

void RequestMailCommands::Verzendgegevenswijzigen1Click() {
    project::ProjectGrids& grids = main_.project().tabgrids;
    const platform::StringGrid* grid = grids.get_tempgrid();
    // Without a grid the row is -1. The test below checks the grid first, then skips the heading
    // rows, and only then reads the cell, so the order of its parts must stay.
    const int row = grid ? grid->currentRow() : -1;
    if (!grid || row < FirstDataRow || !RowCodes::isSubcontractor(grid->cell(ColCode, row)))
        return show(QStringLiteral("dit is geen onderaannemers regel"));
    requests::Tf_verzendgegevens window(grids, row, main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
    main_.refreshGrids();
}

// Takes the same company key as sending does, check_contractor_keyno, whereas the portal check
// after a changed work package takes login_contractor_keyno.
void RequestMailCommands::Downloadsaktualiseren1Click() {
    requests::DownloadState state(main_.project().tabgrids, main_.database());
    state.Downloadsaktualiseren1Click(main_.session().open_project_keyno,
                                      main_.session().check_contractor_keyno);
    main_.refreshGrids();
}

// The main window stays frozen from here to the end of the method, including the refresh and the
// start of the comparison.
void RequestMailCommands::Offerteinvoeren1Click() {
    main_.bevriezen();
    // Its destructor thaws the window on each return. It is declared before the quote window, so
    // that window is destroyed first and the thaw comes last.
    struct Thaw {
        widgets::MainWindowServices& main;
        ~Thaw() { main.ontdooien(); }
    } thaw{main_};
    if (const QString refusal = receipt_->refusal(); !refusal.isEmpty()) {
        main_.informatie(refusal);
        return;
    }
    const int row = main_.project().tabgrids.get_tempgrid()->currentRow();
    requests::Tf_offertescherm window(*receipt_, receipt_->rowsFor(row), main_,
                                      main_.dialogParent());
    // Set to 0 beforehand, so that only a window which sets it to 1 leads on to the comparison.
    window.vergelijken = 0;
    platform::Dialogs::execModal(window);
    const int compare = window.vergelijken;
    main_.refreshGrids();
    // Runs after the refresh and only when a command is connected to the item; otherwise the quote
    // is entered and nothing more happens.
    if (compare == 1 && menu_.hasCommand(menu_.Offertesbeoordelen1))
        menu_.Offertesbeoordelen1->trigger();
}

void RequestMailCommands::Onderaannemerverwijderen1Click() {
    show(EmailRows(main_.project().tabgrids)
             .Onderaannemerverwijderen(main_.database(), main_.session().open_project_keyno));
}

// Thaws before show(), so the message and the refresh meet a working window. The project is saved
// only when nothing was refused; Onderaannemerverwijderen1Click() does not save here.
void RequestMailCommands::Onderaannemerverwijderen2Click() {
    main_.bevriezen();
    const QString refusal =
        EmailRows(main_.project().tabgrids)
            .Onderaannemerverwijderen2Click(main_.database(), main_.session().open_project_keyno);
    main_.ontdooien();
    show(refusal);
    if (refusal.isEmpty())
        main_.Opslaan1Click();
}

// Builds the text anew from the templates, the row, the project information and today's date, so
// it can differ from what was sent earlier. No refresh follows, unlike after making or changing a
// request.
void RequestMailCommands::showRequest(int row) {
    project::ProjectGrids& grids = main_.project().tabgrids;
    requests::Tf_aanvraag window(grids, row, requests::RequestTemplates(templatesFolder()),
                                 requests::RequestText::values(*grids.get_tempgrid(), row,
                                                               main_.projectInfo(),
                                                               QDate::currentDate()),
                                 main_, main_.dialogParent());
    window.Tag = 1;
    platform::Dialogs::execModal(window);
}

// Takes just the grid and the row, with no templates or fill-in values, so later template changes
// are not brought in here.
void RequestMailCommands::showSentRequest(int row) {
    requests::Tf_aanvraag_tonen window(main_.project().tabgrids, row, main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
}

} // namespace app
