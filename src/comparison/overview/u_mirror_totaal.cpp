/*
 * Shows the total overview of a project's quotes, lets the user judge the subcontractors in it,
 * and prints it or writes it as a PDF. The overview object holds the grid and its rules; the
 * view's hooks ask it for colours, fonts and permissions and hand edits back to it. The first show
 * fills it from the project and then adds the address-book data. Saving, closing and printing
 * start with commitOpenEdit, so a rating still being typed is taken or refused first. Double
 * clicks open the windows behind a row, and a newly added or renamed subcontractor is carried back
 * into the project.
 */
#include "comparison/overview/u_mirror_totaal.h"

#include "addressbook/PortalAddForm.h"
#include "addressbook/PortalLink.h"
#include "addressbook/SubcontractorWindows.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_oa_i.h"
#include "addressbook/u_oa_statistieken.h"
#include "comparison/overview/u_oamemo.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "core/Configuration.h"
#include "core/NameRules.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/LostReply.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectFolder.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectInfoStore.h"
#include "project/SubcontractorNames.h"
#include "widgets/GridPrinter.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WrittenFile.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace comparison {

using namespace overview;

namespace {

// The printed and PDF name of the project: without the characters a file
// name cannot hold, as every file the program writes for a project.
QString maak_geldige_bestandsnaam(const QString& name) {
    return project::cleanFileName(name);
}

} // namespace

Tf_mirror_totaal::Tf_mirror_totaal(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_mirror_totaal"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    auto* menuBar = new QMenuBar(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    // Makes one toolbar action with its object name, hint and icon. The connection keeps its own
    // copy of run, so the temporary lambdas passed in below may end with the call.
    const auto button = [&](const char* name, const char* hint, int image,
                            const std::function<void()>& run) {
        QAction* a = toolBar->addAction(look.imageAt(image, QString()), QString::fromUtf8(hint));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    opslaan_menubutton =
        button("opslaan_menubutton", "gegevens opslaan", 2, [this] { Opslaan1Click(); });
    pdf_menubutton = button("pdf_menubutton", "pdf bestand aanmaken", 89, [this] { maak_pdf(); });
    print_menubutton = button("print_menubutton", "overzicht printen", 3, [this] { printen(); });
    scherm_sluiten_menubutton =
        button("scherm_sluiten_menubutton", "scherm sluiten", 16, [this] { closeAsking(2); });

    QMenu* options = menuBar->addMenu(QStringLiteral("Opties"));
    Opslaan1 = options->addAction(look.imageAt(2, QString()), QStringLiteral("Opslaan"));
    connect(Opslaan1, &QAction::triggered, this, [this] { Opslaan1Click(); });
    QMenu* select = options->addMenu(QStringLiteral("Onderaannemer selecteren"));
    Onderaannemerselecteren1 = select->addAction(QStringLiteral("Onderaannemer selecteren"));
    connect(Onderaannemerselecteren1, &QAction::triggered, this,
            [this] { Onderaannemerselecteren1Click(); });
    Selectieverwijderen1 = select->addAction(QStringLiteral("Selectie verwijderen"));
    connect(Selectieverwijderen1, &QAction::triggered, this,
            [this] { Selectieverwijderen1Click(); });
    options->addSeparator();
    Schermsluiten1 =
        options->addAction(look.imageAt(16, QString()), QStringLiteral("Scherm sluiten"));
    connect(Schermsluiten1, &QAction::triggered, this, [this] { closeAsking(2); });
    QMenu* exports = menuBar->addMenu(QStringLiteral("Exporteren"));
    Pdfbestandaanmaken1 =
        exports->addAction(look.imageAt(89, QString()), QStringLiteral("Pdf bestand aanmaken"));
    connect(Pdfbestandaanmaken1, &QAction::triggered, this, [this] { maak_pdf(); });
    Overzichtprinten1 =
        exports->addAction(look.imageAt(3, QString()), QStringLiteral("Overzicht printen"));
    connect(Overzichtprinten1, &QAction::triggered, this, [this] { printen(); });
    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    HELP2 = help->addAction(QStringLiteral("Help"));
    connect(HELP2, &QAction::triggered, this, [this] { services_.showHelp(410); });
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);

    gridView = new platform::StringGridView(&overview.grid, this);
    gridView->setObjectName(QStringLiteral("grid"));
    QList<QIcon> images;
    // The list position has to equal the image number, because the overview's cells refer to
    // images by number; hence every number from 0 to 90 without a gap.
    for (int i = 0; i <= 90; ++i)
        images << services.image(i);
    gridView->setImages(images);
    gridView->setSelectionColor(Qt::yellow);
    layout->addWidget(gridView);

    platform::StringGridHooks hooks;
    hooks.cellColor = [this](int c, int r) {
        return overview.cellColor(c, r);
    };
    hooks.cellFont = [this](int c, int r) {
        return overview.cellFont(c, r);
    };
    hooks.alignment = [this](int c, int r) -> std::optional<Qt::Alignment> {
        // The overview chooses the alignment knowing whether this is the current cell; vertical
        // centring is added for every cell alike.
        const bool current = overview.grid.currentCol() == c && overview.grid.currentRow() == r;
        return overview.cellAlignment(c, r, current) | Qt::AlignVCenter;
    };
    hooks.hint = [this](int c, int r) {
        return overview.hint(c, r);
    };
    hooks.canEdit = [this](int c, int r) {
        // Narrower than overview.canEdit: of the cells that allows, only the rating gets a text
        // editor. The trusted mark changes through its checkbox, whose hook asks overview.canEdit
        // again.
        const bool editable = c == col::Rating && overview.canEdit(c, r);
        // What the rating was before the editor changed the cell: a refused
        // entry brings it back.
        if (editable)
            ratingBeforeEdit_ = overview.grid.cell(col::Rating, r);
        return editable;
    };
    hooks.edited = [this](int c, int r, const QString& text) {
        if (c != col::Rating)
            return;
        // Two checks follow. Text with anything but the digits 0 to 9 is dropped silently: 7,5
        // fails on the comma and the old rating returns. Digits go to setRating, which may still
        // refuse them with a message. Empty text passes the digit check, as there is no character
        // to fail it, so setRating decides about it.
        const QString t = text.trimmed();
        const bool digits =
            std::all_of(t.begin(), t.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
        if (!digits) {
            overview.setRating(r, ratingBeforeEdit_);
            return;
        }
        const QString refusal = overview.setRating(r, t);
        if (!refusal.isEmpty()) {
            // Tells commitOpenEdit, which may have caused this call by moving the current cell,
            // that the entry was refused and the user has seen why.
            ratingRefused_ = true;
            services_.info(refusal);
            overview.setRating(r, ratingBeforeEdit_);
        }
    };
    hooks.checkBoxClick = [this](int c, int r, bool checked) {
        if (c == col::Trusted && overview.canEdit(c, r))
            overview.setTrusted(r, checked);
    };
    hooks.doubleClick = [this](int c, int r, Qt::KeyboardModifiers) {
        gridDblClick(c, r);
    };
    hooks.mouseMove = [this](int c, int r) -> std::optional<Qt::CursorShape> {
        if (r < kFirstRow || r >= overview.grid.rowCount())
            return std::nullopt;
        const QString ref = overview.grid.cell(col::Reference, r);
        // Rows without a reference, estimate rows and hand-made rows with an unknown reference
        // show no hand anywhere.
        if (ref.isEmpty() || ref == kEstimate || (overview.isHandMade(r) && ref == kUnknown))
            return std::nullopt;
        // The memo needs a known subcontractor, the method cell the portal image and the archive
        // cell an A, in step with what gridDblClick opens. Change both together, or the hand will
        // promise a click that does nothing.
        if (c == col::QuoteMemoImage || c == col::Name ||
            (c == col::MemoImage && ref != kUnknown) ||
            (c == col::Method && overview.grid.image(c, r) == image::PortalUnknown) ||
            (c == col::ArchiveImage && overview.grid.cell(col::Archived, r) == QStringLiteral("A")))
            return Qt::PointingHandCursor;
        return std::nullopt;
    };
    // Replaces the view's whole set of hooks in one go, so a hook added to the local object after
    // this line would have no effect.
    gridView->hooks() = hooks;

    look.drawMenu(*menuBar);
    resize(873, 596);
}

void Tf_mirror_totaal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show event must not fill the overview again, as that would discard judgements not
    // yet saved.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

QString Tf_mirror_totaal::projectName() const {
    return services_.projectInfo().project_name;
}

// Fills the overview from the project first and then lets the address book add to those rows. When
// the database fails, the quotes are still shown and the message follows.
void Tf_mirror_totaal::FormActivate() {
    setWindowTitle(QStringLiteral("totaaloverzicht offertes project:  ") + projectName());
    const project::OpenProject& project = services_.project();
    const platform::StringGrid* current = project.get_tempgrid();
    // An empty grid of one row takes the place of the project's grid when there is none, so fill
    // can be called either way.
    platform::StringGrid none(col::Count, 1);
    // The message is held back until the update block has ended and the columns are fitted, so the
    // user sees the filled grid behind it.
    QString failure;
    {
        // The view takes in the filled overview once.
        const platform::StringGrid::UpdateBlock block(overview.grid);
        overview.fill(current ? *current : none, project.mirror);
        try {
            overview.readAddressBook(services_.database(), services_.session().login_contractor_id);
        } catch (const platform::DatabaseError& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    // Amounts show whole, as on paper.
    for (int c :
         {col::Amount, col::Difference, col::Percent, col::ShareOa, col::ShareEp, col::ShareKp})
        gridView->fitColumnToText(c);
    if (!failure.isEmpty())
        services_.info(failure);
    gridView->refreshCells();
}

// Returns false only when setRating refused the entry with a message. The flag is cleared first
// because the move below can run the edited hook, which sets it; a refusal from an earlier edit
// must not count here.
bool Tf_mirror_totaal::commitOpenEdit() {
    // Moving the current cell off the rating hands an editor that is still
    // open to the grid, as a move by the user would; the header's hidden
    // column is where filling leaves it, so no data cell shows as current.
    ratingRefused_ = false;
    overview.grid.setCurrentCell(11, 1);
    return !ratingRefused_;
}

// Stores the judgements, then the memos of hand-made quotes in the project's mirror, and closes
// with 1. closeAsking uses it as its save step too.
void Tf_mirror_totaal::Opslaan1Click() {
    // A rating refused as it was handed over has been told; the user sees
    // the old one back before anything is stored.
    if (!commitOpenEdit())
        return;
    try {
        overview.save(services_.database(), services_.session().login_contractor_id,
                      services_.project().tabgrids);
        // Comes after save, so when the database throws, the mirror keeps its old memos.
        overview.storeHandMadeMemos(services_.project().mirror);
    } catch (const platform::DatabaseError& e) {
        services_.info(platform::failureMessage(
            QStringLiteral("de beoordelingen konden niet opgeslagen worden: "), e));
        // The window stays open with the entries still in the overview, so saving can be tried
        // again.
        return;
    }
    services_.refreshGrids();
    done(1);
}

void Tf_mirror_totaal::reject() {
    // Escape and the close box arrive here through Qt, and so get the same question as the close
    // commands, with result 0 instead of 2.
    closeAsking(QDialog::Rejected);
}

void Tf_mirror_totaal::closeAsking(int result) {
    // A refused rating has been told and given back; the user looks again.
    if (!commitOpenEdit())
        return;
    // hasUnsavedWork is asked after the open edit was handed over, so a rating just typed counts
    // as a change. Opslaan1Click closes the window itself when storing succeeds.
    widgets::closeAskingFirst(*this, result, overview.hasUnsavedWork(),
                              [this] { Opslaan1Click(); });
}

// Works on the current row. An empty answer means the selection was made, any other text is the
// reason it was not; the view is redrawn in both cases.
void Tf_mirror_totaal::Onderaannemerselecteren1Click() {
    const platform::StringGrid* current = services_.project().get_tempgrid();
    platform::StringGrid none(col::Count, 1);
    const QString refusal =
        overview.Onderaannemerselecteren(overview.grid.currentRow(), current ? *current : none);
    if (!refusal.isEmpty())
        services_.info(refusal);
    gridView->refreshCells();
}

// Undoes a selection for the current row and, unlike selecting, has no refusal to report.
void Tf_mirror_totaal::Selectieverwijderen1Click() {
    const platform::StringGrid* current = services_.project().get_tempgrid();
    platform::StringGrid none(col::Count, 1);
    overview.Selectieverwijderen(overview.grid.currentRow(), current ? *current : none);
    gridView->refreshCells();
}

// All double clicks come through here, and the checks at the top hold for every helper it calls. A
// DatabaseError thrown in a helper ends that helper at once and is shown here.
void Tf_mirror_totaal::gridDblClick(int c, int row) {
    if (row < kFirstRow || row >= overview.grid.rowCount())
        return;
    const QString ref = overview.grid.cell(col::Reference, row);
    // Estimate and activity rows stand for no subcontractor, so they have nothing to open.
    if (ref == kEstimate || overview.grid.cell(col::Type, row) == kActivity)
        return;
    // An unknown subcontractor has no address-book record yet that could hold a judgement; its
    // name, quote memo and method cells still respond.
    if (ref == kUnknown && (c == col::Trusted || c == col::Rating || c == col::MemoImage))
        return;
    try {
        switch (c) {
        case col::MemoImage:
            oa_memo_openen(row);
            break;
        case col::QuoteMemoImage:
            quote_memo_openen(row);
            break;
        case col::ArchiveImage:
            if (overview.grid.cell(col::Archived, row) == QStringLiteral("A"))
                statistieken_openen(row);
            break;
        case col::Method:
            // The image, not the reference, decides whether the row can be added.
            if (overview.grid.image(col::Method, row) == image::PortalUnknown)
                oa_opnemen(row);
            break;
        case col::Name:
            oa_gegevens_openen(row);
            break;
        default:
            break;
        }
    } catch (const platform::DatabaseError& e) {
        services_.info(QString::fromUtf8(e.what()));
    }
    // Also reached after a caught error, since a helper may have changed cells before it failed.
    gridView->refreshCells();
}

// Edits the memo about the subcontractor, which belongs to the address book, so other rows are
// turned away. OK puts the text in the overview; the database gets it on saving.
void Tf_mirror_totaal::oa_memo_openen(int row) {
    if (!overview.isAddressBookRow(row))
        return;
    Tf_oamemo memo(services_, this);
    memo.Tag = 1;
    memo.memo_rij = row;
    memo.setWindowTitle(QStringLiteral("memo behorende bij: ") +
                        overview.grid.cell(col::Name, row));
    memo.Memo1->setPlainText(overview.grid.cell(col::Memo, row));
    if (platform::Dialogs::execModal(memo) == platform::Dialogs::ResultOk)
        overview.setMemo(row, memo.Memo1->toPlainText());
}

void Tf_mirror_totaal::quote_memo_openen(int row) {
    if (overview.grid.cell(col::Reference, row).isEmpty())
        return;
    // The memo window writes into the current row.
    overview.grid.setCurrentCell(col::QuoteMemoImage, row);
    Tf_mirror_memo memo(services_, this);
    memo.Tag = 2;
    memo.memo_rij = row;
    memo.memo_kolom = col::QuoteMemo;
    memo.targetGrid = &overview.grid;
    // The window receives the text through loadMemo but writes its result straight into
    // targetGrid, at the row and column set above.
    memo.loadMemo(overview.grid.cell(col::QuoteMemo, row));
    // The cell already holds the new text here. Passing it through setQuoteMemo as well lets the
    // overview handle it as a change to the quote memo.
    if (platform::Dialogs::execModal(memo) == platform::Dialogs::ResultOk)
        overview.setQuoteMemo(row, overview.grid.cell(col::QuoteMemo, row));
}

void Tf_mirror_totaal::statistieken_openen(int row) {
    addressbook::Tf_oa_statistieken statistics(services_, this);
    statistics.setWindowTitle(QStringLiteral("statistieken van ") +
                              overview.grid.cell(col::Name, row));
    statistics.gekozen_oa_id = overview.oa_id(row);
    platform::Dialogs::execModal(statistics);
}

// Adds a portal subcontractor to the address book and ties the project row to the new record.
// Overview and project are only read until the form returns OK with an id, so cancelling changes
// neither.
void Tf_mirror_totaal::oa_opnemen(int row) {
    project::OpenProject& project = services_.project();
    const platform::StringGrid* grid = project.get_tempgrid();
    if (!grid)
        return;
    const QString key = overview.rowKey(row);
    int gridRow = -1;
    // The code column identifies the project row; the second loop condition stops at the first
    // match, and gridRow stays -1 when there is none.
    for (int r = project::layout::FirstDataRow; r < grid->rowCount() && gridRow < 0; ++r)
        if (grid->cell(project::layout::ColCode, r) == key)
            gridRow = r;
    if (gridRow < 0)
        return;
    addressbook::Tf_murvelin_oa_toevoegen add(services_, this);
    addressbook::prefillFromPortal(add, services_, *grid, gridRow);
    if (platform::Dialogs::execModal(add) != platform::Dialogs::ResultOk ||
        add.new_subcontractor_id.isEmpty())
        return;
    // What the form stored is the state at opening: saving here adds it no
    // second time.
    const addressbook::Judgements stored =
        addressbook::SubcontractorJudgements(services_.database(),
                                             services_.session().login_contractor_id)
            .read(add.new_subcontractor_id);
    // The stored judgements were read before this point on purpose: if that read throws, neither
    // the overview row nor the project grid has been touched yet.
    overview.takeOverAdded(row, add.new_subcontractor_id, stored);
    addressbook::portal_link::link(project.tabgrids, *grid, gridRow, add.new_subcontractor_id);
    // The main window's grids are redrawn and its save runs at once, so the new link does not
    // depend on how this window is closed.
    services_.refreshGrids();
    services_.Opslaan1Click();
}

// What opens depends on the row: a hand-made quote gives a message, an unknown one the portal
// window, an address-book row its record. Only the last can change data here, and a changed name
// is then carried through the overview and the project.
void Tf_mirror_totaal::oa_gegevens_openen(int row) {
    const QString ref = overview.grid.cell(col::Reference, row);
    if (ref.isEmpty() || ref == kEstimate)
        return;
    // Tested before the unknown reference, because a hand-made row can carry that reference too
    // and would otherwise open the portal window.
    if (overview.isHandMade(row)) {
        services_.info(QStringLiteral("dit is een zelf aangemaakte offerte"));
        return;
    }
    if (ref == kUnknown) {
        const QString key = overview.rowKey(row);
        const platform::StringGrid* grid = services_.project().get_tempgrid();
        addressbook::Tf_oa_i view(services_, this);
        // The key without its first letter, so i25 becomes 25. The whole key is still needed below
        // to find the project row.
        view.gekozen_keyveld = key.mid(1);
        if (grid)
            for (int r = project::layout::FirstDataRow; r < grid->rowCount(); ++r)
                if (grid->cell(project::layout::ColCode, r) == key) {
                    view.gekozen_act_id = grid->cell(project::layout::ColGroup, r);
                    break;
                }
        platform::Dialogs::execModal(view);
        return;
    }
    if (!overview.isAddressBookRow(row))
        return;
    const QString id = overview.oa_id(row);
    // Kept from before the record opens: it is compared with the new name afterwards and recorded
    // as the name shown until now.
    const QString before = overview.grid.cell(col::Name, row);
    // Without a save in the record window nothing can have changed, so the reading and renaming
    // below are skipped.
    if (!addressbook::openSubcontractorRecord(services_, id, before, true).saved)
        return;
    // The record window stored the judgements itself: read them back.
    platform::Database& db = services_.database();
    overview.takeOverStored(
        row,
        addressbook::SubcontractorJudgements(db, services_.session().login_contractor_id).read(id));
    platform::Query query(db);
    // The name is read from the database rather than from the window, so the stored spelling is
    // what counts.
    query << QStringLiteral("select `onderaannemer`,`location_city` from `murvelin_onderaannemers` "
                            "where `subcontractor_id`=") +
                 platform::Database::quote(id);
    query.open();
    if (query.isEmpty())
        return;
    // Joined in the form the overview's name column uses: name X and city Y give X - Y. The two
    // must stay alike, or the comparison below would see a rename after every save.
    const QString after = query.field(QStringLiteral("onderaannemer")) + QStringLiteral(" - ") +
                          query.field(QStringLiteral("location_city"));
    if (after == before)
        return;
    // The project takes the new name where it holds the subcontractor.
    project::OpenProject& open = services_.project();
    const platform::StringGrid* grid = open.tabgrids.get_tempgrid();
    // Renames in the overview and returns the references concerned. It runs before the check for a
    // project grid, so the overview shows the new name even without one.
    const QStringList references = overview.rename(row, after);
    if (!grid)
        return;
    namespace names = project::subcontractor_names;
    platform::StringGrid& idgrid = open.idgrid;
    // Each project row whose address key is among those references gets a fresh entry in idgrid,
    // which records the change from old to new name.
    for (int r = project::layout::FirstDataRow; r < grid->rowCount(); ++r) {
        const QString key = grid->cell(project::layout::ColAddressKey, r);
        if (!references.contains(key))
            continue;
        // Drops earlier entries for the same id and key, so one rename does not stack on another.
        // Counting down matters: removing row k shifts the rows after it, and those have been
        // checked already.
        for (int k = idgrid.rowCount() - 1; k >= 0; --k)
            if (idgrid.cell(names::kId, k) == id && idgrid.cell(names::kReference, k) == key) {
                // The last remaining row is emptied instead of removed, so the grid keeps at least
                // one row.
                if (idgrid.rowCount() > 1)
                    idgrid.removeRows(k, 1);
                else
                    idgrid.clearRows(0, 1);
            }
        // A single row without a reference counts as an empty grid and is filled in place: n
        // becomes 0 and no row is added. With 3 rows in use, n is 3 and the grid grows to 4.
        int n = idgrid.rowCount();
        if (n == 1 && idgrid.cell(names::kReference, 0).isEmpty())
            n = 0;
        else
            idgrid.setRowCount(n + 1);
        idgrid.setCell(names::kReference, n, key);
        idgrid.setCell(names::kId, n, id);
        idgrid.setCell(names::kCode, n, grid->cell(project::layout::ColCode, r));
        idgrid.setCell(names::kShown, n, before);
        idgrid.setCell(names::kCurrent, n, after);
        // Gets only the row number, so all five cells of the entry have to be set before this
        // call.
        services_.naamwijzigingen_aanpassen(n);
    }
}

// Shared by the PDF and the printer so both look the same. The callbacks hold this window and ask
// its overview while the pages are made, so the settings must not outlive it.
widgets::GridPrintSettings Tf_mirror_totaal::printSettings() const {
    widgets::GridPrintSettings settings;
    settings.title = QStringLiteral("Totaalofferzicht offertes ") + projectName();
    // The overview has two header rows, 0 and 1.
    settings.headerRows = 2;
    settings.image = [this](int index) {
        return services_.image(index);
    };
    settings.cellColor = [this](int c, int r) {
        return overview.printColor(c, r);
    };
    settings.cellFont = [this](int c, int r) {
        return overview.printFont(c, r);
    };
    settings.alignment = [this](int c, int r) -> std::optional<Qt::Alignment> {
        return overview.printAlignment(c, r);
    };
    settings.keepWithNext = [this](int r) {
        return overview.printKeepsWithNext(r);
    };
    return settings;
}

// Returns the path of the written file, or an empty string after telling the user what went wrong.
QString Tf_mirror_totaal::maak_pdf() {
    const QString name = maak_geldige_bestandsnaam(projectName());
    // The cleaned name goes into the file name, the name as it stands names the folder. That is
    // why the check below tests both: the first for being empty, the second for being refused as a
    // name.
    const QString stored = projectName();
    if (name.isEmpty() || core::fileNameRefusal(stored)) {
        services_.info(QStringLiteral("het project heeft geen naam waaronder een pdf bestand "
                                      "gemaakt kan worden"));
        return {};
    }
    QDir folder(services_.configuration().subfolder(QStringLiteral("projecten")));
    // mkpath also succeeds when the folder exists already. The cd is needed as well, because
    // filePath below builds on the folder's current place.
    if (!folder.mkpath(stored) || !folder.cd(stored)) {
        services_.info(QStringLiteral("de projectmap kan niet gemaakt worden"));
        return {};
    }
    const QString path = folder.filePath(QStringLiteral("totaaloverzicht offertes ") + name +
                                         QStringLiteral(".pdf"));
    // Has to run before the print grid is filled, so that a rating still in its editor is on
    // paper. The answer is not needed: after a refusal the old rating is back in the cell and is
    // printed.
    commitOpenEdit();
    // Printing works on a separate grid made by the overview, so the one on screen is not altered.
    const platform::StringGrid printgrid = overview.printgrid_vullen();
    const widgets::GridPrintSettings settings = printSettings();
    const QString error = widgets::writeGridPdf(path, printgrid, settings);
    // An empty text means the file was written.
    if (!error.isEmpty()) {
        services_.info(error);
        return {};
    }
    services_.info(
        widgets::writtenFileMessage(QStringLiteral("het pdf bestand is aangemaakt"), path));
    return path;
}

// Same steps as maak_pdf, ending at a default QPrinter and needing no project name for a file.
void Tf_mirror_totaal::printen() {
    QPrinter printer;
    commitOpenEdit();
    const platform::StringGrid printgrid = overview.printgrid_vullen();
    const widgets::GridPrintSettings settings = printSettings();
    // A result of 0 is taken as nothing printed; any other result passes without a message.
    if (widgets::printGrid(printer, printgrid, settings) == 0)
        services_.info(QStringLiteral("het overzicht kon niet geprint worden"));
}

} // namespace comparison
