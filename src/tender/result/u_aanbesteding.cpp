/*
 * Runs the tender result window, with a tab for the contractors' bids, one for the subcontractors
 * and one for the rejection letter. The first show calls FormActivate, which loads the stored
 * result, fills the subcontractor list and freezes the main window. shown_ holds the result as
 * last loaded or saved, so comparing it with the grid tells whether something is unsaved. Closing
 * runs through done, which offers to store changes and thaws. Sending combines the letter in the
 * editor, the ticked subcontractors and the bid grid in a RejectionRun, and puts the window back
 * afterwards.
 */
#include "tender/result/u_aanbesteding.h"

#include "core/Configuration.h"
#include "core/Session.h"
#include "core/SettingsFile.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "requests/RequestTemplates.h"
#include "tender/result/CompetingContractors.h"
#include "tender/result/RejectionLetters.h"
#include "tender/result/SubcontractorList.h"
#include "tender/result/TenderResult.h"
#include "tender/result/u_aannemers.h"
#include "widgets/MenuCaption.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kLime(0x00, 0xFF, 0x00);

QToolBar* toolBar(QWidget* owner) {
    auto* bar = new QToolBar(owner);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

QAction* button(QToolBar* bar, const widgets::WindowServices& look, int image, const QString& hint,
                const QString& name) {
    // The bar creates and owns the action, so callers keep the pointer without deleting it.
    QAction* action = bar->addAction(look.imageAt(image, QStringLiteral("edit")), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    return action;
}

} // namespace

Tf_aanbesteding::Tf_aanbesteding(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_aanbesteding"));
    setWindowTitle(QStringLiteral("aanbestedingsuitslag"));
    const widgets::WindowServices look = main.windowServices();
    auto* layout = new QVBoxLayout(this);

    // --- menus and the main tool bar
    MainMenu1 = new QMenuBar(this);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    Opslaan1 = opties->addAction(QStringLiteral("Opslaan"));
    Afschrijvingenverzenden1 = opties->addAction(QStringLiteral("Afschrijvingen verzenden"));
    opties->addSeparator();
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    QMenu* aannemers = MainMenu1->addMenu(QStringLiteral("Aannemers"));
    Aannemers1 = aannemers->menuAction();
    Aannemersinvoeren1 = aannemers->addAction(QStringLiteral("Aannemers invoeren"));
    Aannemersverwijderen1 = aannemers->addAction(QStringLiteral("Aannemer verwijderen"));
    QMenu* onderaannemers = MainMenu1->addMenu(QStringLiteral("Onderaannemers"));
    Onderaannemers1 = onderaannemers->menuAction();
    Beoordeeldeoffertes1 = onderaannemers->addAction(QStringLiteral("Beoordeelde offertes"));
    Ontvangenoffertes1 = onderaannemers->addAction(QStringLiteral("Ontvangen offertes"));
    Maaktgeenofferte1 = onderaannemers->addAction(QStringLiteral("Maken geen offerte "));
    Geenofferteontvangen1 = onderaannemers->addAction(QStringLiteral("Geen offertes ontvangen"));
    // They start ticked because SubcontractorList::fill chooses exactly these two statuses at
    // first.
    for (QAction* checked : {Beoordeeldeoffertes1, Ontvangenoffertes1}) {
        checked->setCheckable(true);
        checked->setChecked(true);
    }
    QMenu* email = MainMenu1->addMenu(QStringLiteral("E-mail"));
    email1 = email->menuAction();
    Emailopenen1 = email->addMenu(QStringLiteral("E-mail openen"));
    Emailopslaan1 = email->addAction(QStringLiteral("E-mail opslaan"));
    Opslaanals1 = email->addAction(QStringLiteral("E-mail opslaan Als"));
    Help2 = MainMenu1->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"));
    layout->setMenuBar(MainMenu1);

    QToolBar* mainBar = toolBar(this);
    opslaan_menubutton = button(mainBar, look, 2, QStringLiteral("aanbestedngsuitslag opslaan"),
                                QStringLiteral("opslaan_menubutton"));
    afschrijvingen_verzenden_menubutton =
        button(mainBar, look, 66, QStringLiteral("afschrijvingen verzenden"),
               QStringLiteral("afschrijvingen_verzenden_menubutton"));
    scherm_sluiten_menubutton = button(mainBar, look, 16, QStringLiteral("scherm sluiten"),
                                       QStringLiteral("scherm_sluiten_menubutton"));
    layout->addWidget(mainBar);

    // The tabs are built before the connections below, which use the tool bar actions that
    // buildBidsTab and buildSubcontractorsTab create. The order of the tabs also fixes the indexes
    // 0, 1 and 2 that the menus switch to.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBidsTab(), QStringLiteral("aannemers"));
    PageControl1->addTab(buildSubcontractorsTab(), QStringLiteral("onderaannemers"));
    PageControl1->addTab(buildEmailTab(), QStringLiteral("e-mail"));
    layout->addWidget(PageControl1, 1);

    for (QAction* a : {opslaan_menubutton, Opslaan1})
        connect(a, &QAction::triggered, this, [this] { opslaan_menubuttonClick(); });
    for (QAction* a : {afschrijvingen_verzenden_menubutton, Afschrijvingenverzenden1})
        connect(a, &QAction::triggered, this,
                [this] { afschrijvingen_verzenden_menubuttonClick(); });
    // Leaves through done, so unsaved work or a running batch can still keep the window open.
    for (QAction* a : {scherm_sluiten_menubutton, Schermsluiten1})
        connect(a, &QAction::triggered, this, [this] { done(2); });
    for (QAction* a : {aannemer_toevoegen_menubutton, Aannemersinvoeren1})
        connect(a, &QAction::triggered, this, [this] { Aannemersinvoeren1Click(); });
    for (QAction* a : {aannemer_verwijderen_menubutton, Aannemersverwijderen1})
        connect(a, &QAction::triggered, this, [this] { Aannemersverwijderen1Click(); });
    connect(aannemers, &QMenu::aboutToShow, this, [this] { PageControl1->setCurrentIndex(0); });
    connect(onderaannemers, &QMenu::aboutToShow, this,
            [this] { PageControl1->setCurrentIndex(1); });
    connect(email, &QMenu::aboutToShow, this, [this] { PageControl1->setCurrentIndex(2); });
    connect(Emailopslaan1, &QAction::triggered, this, [this] { Emailopslaan1Click(); });
    connect(Opslaanals1, &QAction::triggered, this, [this] { Opslaanals1Click(); });
    connect(Help2, &QAction::triggered, this, [this] { main_.showHelp(409); });

    // The last number tells what the next click does: 1 ticks the subcontractors of the status, 0
    // unticks them. Assessed and quoted ones are ticked when the list is filled, so their controls
    // begin with 0, the others with 1.
    selection_ = {{beoordeeld_menubutton, SubcontractorList::Assessed, 0},
                  {Beoordeeldeoffertes1, SubcontractorList::Assessed, 0},
                  {offerte_binnen_menubutton, SubcontractorList::Quoted, 0},
                  {Ontvangenoffertes1, SubcontractorList::Quoted, 0},
                  {geen_offerte_menubutton, SubcontractorList::Declined, 1},
                  {Maaktgeenofferte1, SubcontractorList::Declined, 1},
                  {niet_binnen_menubutton, SubcontractorList::Empty, 1},
                  {Geenofferteontvangen1, SubcontractorList::Empty, 1}};
    for (const SelectionControl& s : selection_) {
        QAction* control = s.control;
        connect(control, &QAction::triggered, this, [this, control] { selectionClick(control); });
    }
    // Needs the submenu Emailopenen1, which must therefore exist by now; the same function fills
    // it again after each stored template.
    emailonderleggers_invoeren();
    main_.ProcessMenu(MainMenu1);
    resize(575, 506);
}

Tf_aanbesteding::~Tf_aanbesteding() {
    // Covers a window that is destroyed without passing through done. After a normal close frozen_
    // is already false and this does nothing.
    thaw();
}

QWidget* Tf_aanbesteding::buildBidsTab() {
    const widgets::WindowServices look = main_.windowServices();
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(page);
    QToolBar* bar = toolBar(page);
    aannemer_toevoegen_menubutton = button(bar, look, 0, QStringLiteral("aannemer toevoegen"),
                                           QStringLiteral("aannemer_toevoegen_menubutton"));
    aannemer_verwijderen_menubutton = button(bar, look, 37, QStringLiteral("aannemer verwijderen"),
                                             QStringLiteral("aannemer_verwijderen_menubutton"));
    layout->addWidget(bar);
    // Gives the grid its columns and the hidden row 1 before the view is attached to it;
    // FormActivate fills in the bids later.
    TenderResult::setUp(grid);
    gridView = new platform::StringGridView(&grid, page);
    gridView->setObjectName(QStringLiteral("grid"));
    gridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    platform::StringGridHooks& hooks = gridView->hooks();
    // Returning nothing leaves the view's own alignment, here for the headers other than the rank.
    // In the data rows only the name column is aligned left, the rank and the amounts right.
    hooks.alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (row == 0)
            return col == bids::Rank ? std::optional<Qt::Alignment>(Qt::AlignCenter) : std::nullopt;
        return col == bids::Key ? Qt::AlignLeft | Qt::AlignVCenter
                                : Qt::AlignRight | Qt::AlignVCenter;
    };
    // The own company is known by its mark in the hidden Own column, not by its name or its rank,
    // so the colour moves with the row when the bids are sorted.
    hooks.cellColor = [this](int, int row) -> std::optional<QColor> {
        if (row >= 1 && grid.cell(bids::Own, row) == TenderResult::OwnMark)
            return kSilver;
        return std::nullopt;
    };
    // The hand shows that a bid can be opened by a double click. Over the header the cursor saved
    // by the main window comes back.
    hooks.mouseMove = [this](int, int row) -> std::optional<Qt::CursorShape> {
        return row >= 1 ? Qt::PointingHandCursor : main_.savedCursor().shape();
    };
    hooks.doubleClick = [this](int, int row, Qt::KeyboardModifiers) {
        gridDblClickCell(row);
    };
    layout->addWidget(gridView, 1);
    return page;
}

QWidget* Tf_aanbesteding::buildSubcontractorsTab() {
    const widgets::WindowServices look = main_.windowServices();
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    QToolBar* bar = toolBar(page);
    beoordeeld_menubutton = button(bar, look, 85, QStringLiteral("beoordeelde offertes"),
                                   QStringLiteral("beoordeeld_menubutton"));
    offerte_binnen_menubutton = button(bar, look, 86, QStringLiteral("ontvangen offertes"),
                                       QStringLiteral("offerte_binnen_menubutton"));
    geen_offerte_menubutton = button(bar, look, 31, QStringLiteral("oa maken geen offerte"),
                                     QStringLiteral("geen_offerte_menubutton"));
    niet_binnen_menubutton = button(bar, look, 72, QStringLiteral("geen offertes ontvangen"),
                                    QStringLiteral("niet_binnen_menubutton"));
    layout->addWidget(bar);
    SubcontractorList::setUp(oagrid);
    oagridView = new platform::StringGridView(&oagrid, page);
    oagridView->setObjectName(QStringLiteral("oagrid"));
    oagridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    QList<QIcon> images;
    // The loop starts at 0 and skips no number, so that a position in this list equals the image
    // number SubcontractorList::fill sets in a row.
    for (int i = 0; i <= 86; ++i)
        images << main_.image(i);
    oagridView->setImages(images);
    // Colours the work packages, which fill marks in the hidden WorkPackage column; subcontractor
    // rows have no mark there and keep the default colour.
    oagridView->hooks().cellColor = [this](int, int row) -> std::optional<QColor> {
        if (row >= 1 && oagrid.cell(oa::WorkPackage, row) == project::layout::Marked)
            return kLime;
        return std::nullopt;
    };
    layout->addWidget(oagridView, 1);
    return page;
}

QWidget* Tf_aanbesteding::buildEmailTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    editor = new widgets::TfrmRTFEditor(page);
    // The editor's own bookmarks make way for the ones RejectionLetters can fill in, so the user
    // picks only names that get a value in the letter.
    editor->bladwijzers->clear();
    editor->bladwijzers->addItems(RejectionLetters::bookmarkNames());
    for (QToolButton* hidden : {editor->ToolButton1, editor->ToolButton3, editor->ToolButton5}) {
        editor->setToolButtonVisible(hidden, false);
        hidden->setEnabled(false);
    }
    editor->ToolButton4->setToolTip(QStringLiteral("e-mail opslaan als e-mail onderlegger"));
    // The editor's button and the menu item share one save path, with the same checks and the same
    // template file.
    connect(editor->ToolButton4, &QToolButton::clicked, this, [this] { Emailopslaan1Click(); });
    layout->addWidget(editor);
    return page;
}

void Tf_aanbesteding::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once. Loading again would replace bids that were entered but
    // not yet stored, so only the first show activates.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Qt brings the close button and Escape here as well, through reject, so this one place guards
// every ordinary way of closing the dialog.
void Tf_aanbesteding::done(int result) {
    // Closing waits for the letters under way: their outcome must reach the
    // grids first.
    if (run_ && run_->running())
        return;
    // Before the first activation shown_ has not been taken from the grid yet, and the comparison
    // in hasUnsavedWork would mean nothing.
    if (activated_ &&
        !widgets::mayCloseAfterAsking(hasUnsavedWork(), [this] { return storeChanges(); }))
        return;
    thaw();
    QDialog::done(result);
}

bool Tf_aanbesteding::hasUnsavedWork() const {
    // The result is compared by its text, so a bid that is changed and then changed back does not
    // count as unsaved. The letter relies on the editor's own flag.
    return TenderResult::uitslag(grid) != shown_ || editor->isModified();
}

bool Tf_aanbesteding::storeChanges() {
    // Each half is stored only when it changed, the result first. When that fails, the letter is
    // not tried and false reports that changes remain.
    if (TenderResult::uitslag(grid) != shown_ && !opslaan_menubuttonClick())
        return false;
    return !editor->isModified() || Emailopslaan1Click();
}

void Tf_aanbesteding::thaw() {
    // The flag pairs each bevriezen with a single ontdooien, so done, the destructor and the
    // sending of letters can all call this without keeping count.
    if (frozen_) {
        frozen_ = false;
        main_.ontdooien();
    }
}

void Tf_aanbesteding::FormActivate() {
    PageControl1->setCurrentIndex(0);
    const TenderResultStore store(main_.database(), main_.session().login_contractor_keyno);
    try {
        stored_ = OwnText(store.load(main_.project().keyno()));
        TenderResult::loadUitslag(grid, stored_.confirmed());
    } catch (const platform::DatabaseError& error) {
        // An empty grid must not be saved over the result it could not read.
        loadFailed_ = true;
        main_.info(QStringLiteral("de aanbestedingsuitslag kon niet gelezen worden: ") +
                   error.message());
    }
    // Taken from the grid and not from the stored text. Loading can change the form, for example a
    // line with more than 13 cells is cut and LF line ends become CR LF, and that must not look
    // like a change by the user.
    shown_ = TenderResult::uitslag(grid);
    // Without a project grid the list keeps the blank hidden row from setUp, so no subcontractor
    // can be chosen.
    if (const platform::StringGrid* projectGrid = main_.project().get_tempgrid())
        SubcontractorList::fill(oagrid, *projectGrid);
    // From here on this window has frozen the main window, and frozen_ remembers that it owes a
    // thaw.
    if (!frozen_) {
        frozen_ = true;
        main_.bevriezen();
    }
}

bool Tf_aanbesteding::opslaan_menubuttonClick() {
    if (loadFailed_) {
        main_.info(QStringLiteral("de aanbestedingsuitslag kan niet opgeslagen worden: de "
                                  "opgeslagen uitslag kon bij het openen niet gelezen worden"));
        return false;
    }
    // Read once, so that the text written and the text later put in shown_ are the same.
    const QString text = TenderResult::uitslag(grid);
    ProjectText::Saved saved = ProjectText::Saved::Yes;
    try {
        const TenderResultStore store(main_.database(), main_.session().login_contractor_keyno);
        // stored_ carries what this window knows to be in the database; save compares with it to
        // notice a result that another user stored in the meantime.
        saved = store.save(main_.project().keyno(), stored_, text);
    } catch (const std::exception& error) {
        main_.info(QStringLiteral("het opslaan van de aanbestedingsuitslag is niet gelukt: ") +
                   QString::fromUtf8(error.what()));
        return false;
    }
    // The grid keeps what the user entered, whatever became of it.
    const ProjectText::SaveTexts texts{
        QStringLiteral("de aanbestedingsuitslag"),
        QStringLiteral("De aanbestedingsuitslag van dit project is intussen door een ander "
                       "opgeslagen; deze uitslag is niet opgeslagen en staat nog in het scherm. "
                       "Open het scherm opnieuw om de opgeslagen uitslag te zien."),
        QStringLiteral("het opslaan van de aanbestedingsuitslag is niet gelukt")};
    if (const std::optional<QString> message = ProjectText::told(saved, texts))
        main_.info(*message);
    // Whether there is a message and whether the text was stored are asked separately. shown_
    // moves on only for a stored text, so after a refusal the result still counts as unsaved and
    // closing asks again.
    if (!ProjectText::isStored(saved))
        return false;
    shown_ = text;
    return true;
}

void Tf_aanbesteding::Aannemersinvoeren1Click() {
    Tf_aannemers dialog(main_, grid, this);
    // -1 is no row of the grid and stands for a new contractor; gridDblClickCell passes the number
    // of the row to change instead.
    dialog.aannemer_rij = -1;
    platform::Dialogs::execModal(dialog);
}

void Tf_aanbesteding::Aannemersverwijderen1Click() {
    const int row = grid.currentRow();
    // Row 0 holds the headers and a negative row means that nothing is selected. removeBid checks
    // the upper end and ranks again. The database keeps the bid until the result is saved.
    if (row < 1)
        return;
    TenderResult::removeBid(grid, row);
}

void Tf_aanbesteding::gridDblClickCell(int row) {
    // The header can be double-clicked too, and it holds no bid to open.
    if (row < 1 || row >= grid.rowCount())
        return;
    Tf_aannemers dialog(main_, grid, this);
    dialog.fillFromRow(row);
    dialog.aannemer_rij = row;
    platform::Dialogs::execModal(dialog);
}

void Tf_aanbesteding::selectionClick(QAction* control) {
    for (SelectionControl& s : selection_) {
        if (s.control != control)
            continue;
        // With tag 0 the first click unticks all rows of the status and sets the tag to 1, so the
        // second click ticks them again. Rows whose letter went out have no box and are passed
        // over both times.
        SubcontractorList::setChecked(oagrid, s.status, s.tag == 1);
        s.tag = s.tag == 0 ? 1 : 0;
        return;
    }
}

// --- the e-mail tab -------------------------------------------------------------

void Tf_aanbesteding::emailonderleggers_invoeren() {
    // Runs after every stored template, so the old items go first; otherwise each name would be
    // listed again.
    Emailopenen1->clear();
    const QStringList names = main_.templatesWithoutAttachments();
    // Starts at 1, so the first name of the list gets no menu item. An empty list gives no items
    // at all.
    for (qsizetype i = 1; i < names.size(); ++i) {
        QAction* item = Emailopenen1->addAction(widgets::captionOf(names[i]));
        item->setToolTip(names[i]);
        const QString caption = names[i];
        connect(item, &QAction::triggered, this, [this, caption] { email_openenClick(caption); });
    }
}

void Tf_aanbesteding::email_openenClick(const QString& caption) {
    // Another template takes the place of the letter: a changed letter is
    // stored or dropped first, as the user answers.
    if (!widgets::mayCloseAfterAsking(editor->isModified(),
                                      [this] { return Emailopslaan1Click(); }))
        return;
    QString name = caption;
    // Removes the first "&" only: "A&B" becomes "AB". Without one the length is 0, so the index of
    // -1 has no effect.
    name.remove(name.indexOf(u'&'), name.contains(u'&') ? 1 : 0);
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    const QString path = templates.resolve(name);
    // When no file is found for the name, the path is put together from the folder, so a later
    // save has a file to write to.
    templatePath_ = path.isEmpty() ? templates.folder() + u'/' + name : path;
    QString text;
    try {
        text = templates.read(name);
    } catch (const requests::TemplateError& error) {
        main_.info(error.message());
        return;
    }
    // Asked before the text goes into the editor: any answer but "yes" leaves the letter there as
    // it was. Without this bookmark the letter would go out without naming the lowest bidder.
    if (!text.contains(RejectionLetters::lowestBidderBookmark()) &&
        main_.info_vraag(QStringLiteral("deze onderlegger heeft geen bladwijzer om de naam van de "
                                        "laagste inschrijver automatisch in te voeren\n\r"
                                        "is dit de bedoeling?")) != QLatin1String("yes"))
        return;
    editor->setText(text);
}

bool Tf_aanbesteding::writeTemplate(const QString& path) {
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    try {
        // Only the file name is taken from the path; the folder comes from the configuration each
        // time.
        templates.writeFile(QFileInfo(path).fileName(), editor->rtf());
    } catch (const requests::TemplateError& error) {
        main_.info(error.message());
        return false;
    }
    // Reached only after a successful write. After an error the letter stays marked as changed, so
    // closing the window still asks about it.
    templatePath_ = path;
    editor->setModified(false);
    // The main window reads the templates again first, because the menu is rebuilt from the list
    // it hands out.
    main_.lees_onderleggers_in();
    emailonderleggers_invoeren();
    return true;
}

// Stores the letter as a template and returns true only when it was written, which storeChanges
// and email_openenClick rely on. With a known path that file is overwritten without a question;
// otherwise the user is asked for a name.
bool Tf_aanbesteding::Emailopslaan1Click() {
    if (editor->plainText().trimmed().isEmpty()) {
        main_.info(QStringLiteral("U heeft nog geen tekst ingevoerd"));
        return false;
    }
    if (!templatePath_.isEmpty())
        return writeTemplate(templatePath_);
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    widgets::Tf_naam naam(templates.folder(), main_.windowServices(), this);
    naam.Tag = 0;
    // 1 is the accepted result of a Qt dialog; anything else means the user gave no name, and the
    // letter stays unsaved.
    if (platform::Dialogs::execModal(naam) != 1)
        return false;
    try {
        const QString file = templates.write(naam.Edit1->text(), editor->rtf());
        // Built from the file name that write returns, not from the text typed, so the next save
        // goes to the same file without asking.
        templatePath_ = templates.folder() + u'/' + file;
    } catch (const requests::TemplateError& error) {
        main_.info(error.message());
        return false;
    }
    editor->setModified(false);
    main_.lees_onderleggers_in();
    emailonderleggers_invoeren();
    return true;
}

bool Tf_aanbesteding::Opslaanals1Click() {
    // Forgetting the path makes the save below ask for a name instead of overwriting the opened
    // template.
    templatePath_.clear();
    return Emailopslaan1Click();
}

void Tf_aanbesteding::afschrijvingen_verzenden_menubuttonClick() {
    // Sending keeps the event loop running, so a second request can arrive while the first batch
    // is still under way.
    if (run_ && run_->running())
        return;
    const TenderResultStore store(main_.database(), main_.session().login_contractor_keyno);
    if (store.load(main_.project().keyno()).isEmpty()) {
        main_.info(QStringLiteral("de aanbestedingsuitslag is nog niet opgeslagen"));
        return;
    }
    const core::Configuration& config = main_.configuration();
    RejectionRun::Settings settings;
    settings.account = core::TRTFMail::FromSettings(config);
    // Checked before anything in the window changes, so a refusal can return without restoring the
    // editor, the cursor or the buttons.
    const QString refusal =
        RejectionLetters::settingsRefusal(settings.account, editor->plainText());
    if (!refusal.isEmpty()) {
        main_.info(refusal);
        return;
    }
    settings.demoMode = main_.demoMode();
    settings.ownAddress = core::SettingsFile(config.settingsFile()).local().emailadres;
    settings.info = main_.projectInfo();

    // Taken before the run starts, because showLetter and html below overwrite the editor's text
    // with one filled letter after another.
    const QString templateRtf = editor->rtf();
    // The letters pass through the editor; the letter typed stays changed
    // as it was.
    const bool letterChanged = editor->isModified();
    RejectionRun run(oagrid, grid, main_.project().tabgrids, std::move(settings));
    // Lets done and this function see that a batch is busy. It points to a local object, so it
    // must be cleared before that object goes.
    run_ = &run;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    afschrijvingen_verzenden_menubutton->setEnabled(false);
    Afschrijvingenverzenden1->setEnabled(false);
    // The grids take the new rows while they are thawed, and everything comes
    // back also when a step fails.
    thaw();
    // Declared after `run` and therefore destroyed before it: run_ is null again by the time the
    // run ends its life. The guard works on a normal return as well as on an exception.
    const auto restore = qScopeGuard([&] {
        run_ = nullptr;
        QApplication::restoreOverrideCursor();
        afschrijvingen_verzenden_menubutton->setEnabled(true);
        Afschrijvingenverzenden1->setEnabled(true);
        editor->setText(templateRtf);
        // Comes after setText, so that the flag remembered from before the run has the last word
        // and an unsaved letter still counts as unsaved.
        editor->setModified(letterChanged);
        // Freezes again only when this window does not hold a freeze already, which keeps the pair
        // with thaw balanced.
        if (!frozen_) {
            frozen_ = true;
            main_.bevriezen();
        }
        main_.refreshGrids();
    });
    RejectionRun::Ui ui;
    ui.info = [this](const QString& text) {
        main_.info(text);
    };
    ui.showLetter = [this](const QString& rtf) {
        editor->setText(rtf);
    };
    ui.html = [this](const QString& rtf) {
        // GetHtml works on what the editor holds, so the letter has to be placed there first;
        // otherwise the mail would get the body of the text shown before.
        editor->setText(rtf);
        return editor->GetHtml();
    };
    // All letters are prepared before the first one is sent. send returns only when every letter
    // is settled, so the run, the callbacks and both grids stay alive as long as they are used.
    run.send(run.prepare(templateRtf, ui), ui);
}

} // namespace tender
