/*
 * Shows the subcontractors a search found page by page, and lets the user open a record, choose a
 * contact or enter a subcontractor elsewhere. The mode in Tag decides where an entry goes: 1 into
 * the open project, 4 into the caller's template grid, 6 to the caller's simulation function,
 * while 7 offers no entry. The constructor only builds the controls; the first show event runs
 * FormActivate, which counts the pages, collects the ids already entered and then has vul_blad
 * load page 1. From then on vul_blad keeps three things in step: rows_, the sheet and the contact
 * lists, each indexed by sheet row minus FirstDataRow. The click handlers take their texts from
 * the cells of the current row, so whatever changes a contact or an entry mark must write it to
 * the sheet.
 */
#include "addressbook/search/u_murvelin_result.h"

#include "addressbook/SubcontractorWindows.h"
#include "addressbook/TemplateChoice.h"
#include "addressbook/WorkPackageEntry.h"
#include "addressbook/u_oa_memo.h"
#include "addressbook/u_oa_statistieken.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace addressbook {

namespace {

// Height of the sheet's rows and also of the contact lists laid over them, so the two must stay
// equal for a list to cover just its own cell.
constexpr int RowHeight = 22;
// renewItalics compares cell texts with this word exactly, so it must match the text that stands
// in for a missing value to the letter.
const QString Unknown = QStringLiteral("onbekend");

// Holds the wait cursor for the length of a scope, and gives it back on an early return or
// exception too. Qt keeps override cursors on a stack, so a copy would restore one more than was
// set; that is why copying is deleted.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Entering with attachments shows the green "enter" arrow: the close picture
// (a red cross) beside a row reads as "remove".
constexpr int EnterWithPicture = 45;

} // namespace

// Tag has to be known here, because buildControls fixes the visible actions and the column widths
// by it once. Changing it later would alter what a double-click does but not what the window
// shows.
Tf_murvelin_result::Tf_murvelin_result(widgets::MainWindowServices& services, int tag,
                                       const std::vector<SearchHit>& hits, SearchCallers callers,
                                       QWidget* parent)
    : QDialog(parent), Tag(tag), services_(services), hits_(hits), callers_(std::move(callers)),
      pages_(services.database(), services.session().login_contractor_id) {
    setObjectName(QStringLiteral("f_murvelin_result"));
    buildControls();
    setFixedSize(855, 494);
}

Tf_murvelin_result::~Tf_murvelin_result() = default;

// The order matters: the actions come first, then the mode hides some of them, then the sheet gets
// its view, and the contact lists come after that because they are children of the view's
// viewport.
void Tf_murvelin_result::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);

    // Makes an action with its picture, puts it on a toolbar or menu and returns it, so that the
    // mode can hide it further down. The dialog owns the action and is the context of the
    // connection, so both end with it.
    const auto action = [&](QWidget* where, const QString& text, const char* name, int icon,
                            auto run) {
        QAction* a = new QAction(services_.image(icon), text, this);
        a->setObjectName(QString::fromLatin1(name));
        where->addAction(a);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    QMenu* opties = menuBar->addMenu(QStringLiteral("Opties"));
    action(toolBar, QStringLiteral("datumscherm openen"), "oascherm_openen_menubutton", 21,
           [this] { oascherm_openen_menubuttonClick(); });
    action(opties, QStringLiteral("Detailscherm onderaannemer openen"), "Detailscherm1", 21,
           [this] { oascherm_openen_menubuttonClick(); });
    // Closes with the same result, 1, that a successful entry into the simulation gives, so the
    // result code alone does not tell the caller whether something was entered.
    action(opties, QStringLiteral("Scherm sluiten"), "Schermsluiten1", 16, [this] { done(1); });

    eerste_pagina = action(toolBar, QStringLiteral("eerste pagina"), "eerste_pagina", 11,
                           [this] { vul_blad(1); });
    // No check for the first page is needed here or for the last page below: vul_blad brings the
    // number back within range, so 0 becomes 1.
    vorige_pagina = action(toolBar, QStringLiteral("vorige pagina"), "vorige_pagina", 14,
                           [this] { vul_blad(page_ - 1); });
    menu_SpinEdit = new QSpinBox(this);
    menu_SpinEdit->setObjectName(QStringLiteral("menu_SpinEdit"));
    // Only page 1 exists until FormActivate knows the count. A new spin box stands at 0, so this
    // call moves it to 1 and emits valueChanged; that goes unheard because the connection is made
    // afterwards.
    menu_SpinEdit->setRange(1, 1);
    toolBar->addWidget(menu_SpinEdit);
    connect(menu_SpinEdit, &QSpinBox::valueChanged, this, [this](int value) {
        // Skips a reload when the box merely shows the page that is already on the sheet.
        if (value != page_)
            vul_blad(value);
    });
    volgende_pagina = action(toolBar, QStringLiteral("volgende pagina"), "volgende_pagina", 13,
                             [this] { vul_blad(page_ + 1); });
    laatste_pagina = action(toolBar, QStringLiteral("laatste pagina"), "laatste_pagina", 12,
                            [this] { vul_blad(pageCount_); });
    toolBar->addSeparator();
    menu_invoerbutton_met_koppeling =
        action(toolBar, QStringLiteral("invoeren met koppeling naar bijlagenscherm"),
               "menu_invoerbutton_met_koppeling", EnterWithPicture,
               [this] { menu_invoerbutton_met_koppelingClick(); });
    ComboBox21 = new QComboBox(this);
    ComboBox21->setObjectName(QStringLiteral("ComboBox21"));
    // A widget on a toolbar is shown and hidden through the action that addWidget returns, not
    // through the widget itself, so that action is kept for the mode switch below.
    QAction* list21 = toolBar->addWidget(ComboBox21);
    menu_invoerbutton_zonder_koppeling =
        action(toolBar, QStringLiteral("invoeren zonder koppeling naar bijlagenscherm"),
               "menu_invoerbutton_zonder_koppeling", 1,
               [this] { menu_invoerbutton_zonder_koppelingClick(); });
    ComboBox22 = new QComboBox(this);
    ComboBox22->setObjectName(QStringLiteral("ComboBox22"));
    QAction* list22 = toolBar->addWidget(ComboBox22);
    internet_oa_menubutton =
        action(toolBar, QStringLiteral("onderaannemer t.b.v. simulatie invoeren"),
               "internet_oa_menubutton", 1, [this] { internet_oa_menubuttonClick(); });
    invoerenin_projectonderlegger_menubutton =
        action(toolBar, QStringLiteral("invoeren in projectonderlegger"),
               "invoerenin_projectonderlegger_menubutton", 1,
               [this] { invoerenin_projectonderlegger_menubuttonClick(); });
    toolBar->addSeparator();
    action(toolBar, QStringLiteral("scherm sluiten"), "menubutton_sluiten", 16,
           [this] { done(1); });

    Invoeren1 = menuBar->addMenu(QStringLiteral("Invoeren"));
    QAction* met = action(Invoeren1, QStringLiteral("Met bijlagen"), "Metbijlagen1",
                          EnterWithPicture, [this] { menu_invoerbutton_met_koppelingClick(); });
    QAction* zonder = action(Invoeren1, QStringLiteral("Zonder bijlagen"), "Zonderbijlagen1", 1,
                             [this] { menu_invoerbutton_zonder_koppelingClick(); });
    QAction* sim = action(Invoeren1, QStringLiteral("Onderaannemer invoeren in simulatiescherm"),
                          "Onderaannemerinvoereninsimulatiescherm1", 1,
                          [this] { internet_oa_menubuttonClick(); });
    QAction* tpl = action(Invoeren1, QStringLiteral("Onderaannemer invoeren in projectonderlegger"),
                          "Onderaannemerinvoereninprojectonderlegger1", 1,
                          [this] { invoerenin_projectonderlegger_menubuttonClick(); });
    Scherm1 = menuBar->addMenu(QStringLiteral("Scherm"));
    action(Scherm1, QStringLiteral("Eerste pagina"), "Eerstepagina1", 11, [this] { vul_blad(1); });
    action(Scherm1, QStringLiteral("Vorige pagina"), "Vorigepagina1", 14,
           [this] { vul_blad(page_ - 1); });
    action(Scherm1, QStringLiteral("Volgende pagina"), "Volgendepagina1", 13,
           [this] { vul_blad(page_ + 1); });
    action(Scherm1, QStringLiteral("Laatste pagina"), "Laatstepagina1", 12,
           [this] { vul_blad(pageCount_); });
    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    action(help, QStringLiteral("Help"), "Help1", -1, [this] { services_.showHelp(901); });

    // The mode decides which ways in show.
    const bool project = Tag == 1;
    // These six belong to mode 1: the two buttons, their template lists and the two menu entries.
    // The simulation entries need mode 6 and the template entries mode 4, so at most one way of
    // entering is visible.
    for (QAction* a : {menu_invoerbutton_met_koppeling, menu_invoerbutton_zonder_koppeling, list21,
                       list22, met, zonder})
        a->setVisible(project);
    internet_oa_menubutton->setVisible(Tag == 6);
    sim->setVisible(Tag == 6);
    invoerenin_projectonderlegger_menubutton->setVisible(Tag == 4);
    tpl->setVisible(Tag == 4);
    // In mode 7 the menu would have no visible entry left, so it goes as a whole.
    Invoeren1->menuAction()->setVisible(Tag != 7);
    // Without an open project nothing can be entered into it.
    if (project && !services_.projectOpen())
        for (QAction* a :
             {menu_invoerbutton_met_koppeling, menu_invoerbutton_zonder_koppeling, met, zonder}) {
            a->setVisible(false);
            a->setEnabled(false);
        }

    // The sheet.
    const int widths[20] = {20,
                            20,
                            20,
                            20,
                            20,
                            0,
                            Tag == 7 ? 376 : 336,
                            0,
                            0,
                            0,
                            Tag == 7 ? 0 : 20,
                            (Tag == 1) ? 20 : 0,
                            121,
                            115,
                            140,
                            0,
                            0,
                            0,
                            0,
                            0};
    blad.setFixedRows(2);
    blad.setFixedCols(0);
    blad.setDefaultRowHeight(RowHeight);
    // A width of 0 hides a column while its cells can still hold text. Column 6 takes the room of
    // the two enter columns in mode 7: 376 + 0 + 0 there against 336 + 20 + 20 in mode 1. In modes
    // 4 and 6 column 11 is hidden too, which leaves 336 + 20 + 0.
    for (int col = 0; col < 20; ++col)
        blad.setColWidth(col, widths[col]);
    // The arguments are column, row, columns wide and rows high: this heading spans five columns
    // of the first row, while the caption heading below covers both heading rows of one column.
    blad.mergeCells(0, 0, 5, 1);
    blad.mergeCells(12, 0, 3, 1);
    blad.mergeCells(ColCaption, 0, 1, 2);
    blad.mergeCells(ColEnterWith, 0, 2, 2);
    blad.setCell(0, 0, QStringLiteral("kenmerken"));
    blad.setCell(ColCaption, 0, QStringLiteral("onderaannemer"));
    blad.setCell(ColEnterWith, 0,
                 Tag == 4 || Tag == 6 ? QStringLiteral("iv") : QStringLiteral("inv."));
    blad.setCell(12, 0, QStringLiteral("contactpersoon"));
    const QStringList row1{"ty", "bo", "bc", "me", "st"};
    for (int col = 0; col < 5; ++col)
        blad.setCell(col, 1, row1.at(col));
    blad.setCell(12, 1, QStringLiteral("naam"));
    blad.setCell(13, 1, QStringLiteral("telefoonnummer"));
    blad.setCell(14, 1, QStringLiteral("e-mail adres"));
    for (int col = 0; col < 20; ++col) {
        blad.setAlignment(col, 0, Qt::AlignCenter);
        blad.setAlignment(
            col, 1, col >= 12 && col <= 14 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    // The view draws from blad, so the rest of the class writes cells, pictures and fonts to blad
    // and calls refreshCells where a change has to show at once.
    bladView = new platform::StringGridView(&blad, this);
    bladView->setObjectName(QStringLiteral("blad"));
    bladView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bladView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bladView->setSelectionColor(Qt::yellow);
    // The contact lists lie at fixed places over their cells, set by showEvent and vul_blad. A
    // column dragged to another width would slide away from under them.
    bladView->setColumnSizing(false);
    bladView->setImages(services_.images());
    layout->addWidget(bladView, 1);
    auto& hooks = bladView->hooks();
    // Rows already entered turn grey. The "x" is the one mark for this: vul_blad and markEntered
    // write it, and enterIntoProject refuses a row that has it. Without a colour from here the
    // view uses its own.
    hooks.cellColor = [this](int, int row) -> std::optional<QColor> {
        if (row >= FirstDataRow && blad.cell(ColEntered, row) == QStringLiteral("x"))
            return QColor(0xE3, 0xE3, 0xE3);
        return std::nullopt;
    };
    hooks.hint = [this](int col, int row) {
        return hint(col, row);
    };
    hooks.mouseMove = [this](int col, int row) -> std::optional<Qt::CursorShape> {
        if (row < FirstDataRow)
            return std::nullopt;
        // The hand appears where a double-click does something. A picture number below 0 means the
        // cell has none, so an entered row, whose enter pictures are gone, shows no hand in those
        // columns.
        if (col == ColCaption || ((col == ColMemo || col == ColStatistics || col == ColEnterWith ||
                                   col == ColEnterWithout) &&
                                  blad.image(col, row) >= 0))
            return Qt::PointingHandCursor;
        return std::nullopt;
    };
    // Left and Right pass over the hidden columns.
    hooks.keyPress = [this](QKeyEvent* event, int col, int row) {
        // Returning false leaves the key to the view; true means it was dealt with here. In mode
        // 4, Right from column 10 finds column 11 with width 0 and stops at column 12. At either
        // edge no visible column is left, so the cell stays where it is, but the key still counts
        // as handled.
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || row < FirstDataRow)
            return false;
        for (int c = col + step; c >= 0 && c <= ColContactEmail; c += step)
            if (blad.colWidth(c) > 0) {
                blad.setCurrentCell(c, row);
                break;
            }
        return true;
    };
    // Memo and statistics get the clicked row passed in. The other handlers are shared with the
    // menu and toolbar and take the sheet's current row instead. The picture tests make a
    // double-click do nothing on a row without a memo, without past quotes or already entered.
    hooks.doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        if (row < FirstDataRow)
            return;
        if (col == ColName || col == ColCaption) {
            oascherm_openen_menubuttonClick();
        } else if (col == ColMemo && blad.image(col, row) >= 0) {
            showMemo(row);
        } else if (col == ColStatistics && blad.image(col, row) >= 0) {
            showStatistics(row);
        } else if (col == ColEnterWith && blad.image(col, row) >= 0) {
            if (Tag == 1)
                menu_invoerbutton_met_koppelingClick();
            else if (Tag == 4)
                invoerenin_projectonderlegger_menubuttonClick();
            else if (Tag == 6)
                internet_oa_menubuttonClick();
        } else if (col == ColEnterWithout && blad.image(col, row) >= 0 && Tag == 1) {
            menu_invoerbutton_zonder_koppelingClick();
        }
    };

    // The lists are made once, one for each row a page can have, and refilled by vul_blad. That
    // method and placeContactLists go through RowsPerPage of them with at(), so fewer would throw.
    // The viewport is their parent so that positions from cellRect apply to them directly.
    for (int n = 1; n <= ResultPages::RowsPerPage; ++n) {
        auto* list = new QComboBox(bladView->viewport());
        list->setObjectName(QStringLiteral("ComboBox%1").arg(n));
        // In modes 4 and 6 the list only shows the default contact; the user cannot pick another.
        list->setEnabled(Tag == 1 || Tag == 7);
        list->hide();
        // Below the two heading rows: list 1 belongs to sheet row 2. The row is captured by value,
        // as the lists keep their place while the pages change beneath them.
        const int row = n + 1;
        // Qt emits activated only for a choice by the user, so vul_blad can fill a list and set
        // its index without setting off contactChosen.
        connect(list, &QComboBox::activated, this,
                [this, row](int index) { contactChosen(row, index); });
        contactLists.push_back(list);
    }
    services_.ProcessMenu(menuBar);
}

// Gives the contact list over a sheet row, or nullptr for the heading rows and for rows past the
// last list; callers test for that.
QComboBox* Tf_murvelin_result::rowcombobox(int row) const {
    const int n = row - FirstDataRow;
    if (n < 0 || n >= static_cast<int>(contactLists.size()))
        return nullptr;
    return contactLists.at(static_cast<size_t>(n));
}

void Tf_murvelin_result::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first show starts the window up. Later ones keep the page and the selection and only put
    // the contact lists back over their cells. The flag is set before the call, so a show event
    // during the start-up cannot begin it again.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
    placeContactLists();
}

// Prepares what vul_blad relies on before calling it: pageCount_ limits the page number and
// selectiebox decides which rows are marked as entered. Loading the page earlier would show
// entered subcontractors as still free.
void Tf_murvelin_result::FormActivate() {
    pageCount_ = ResultPages::pageCount(static_cast<int>(hits_.size()));
    // Changing the range or the value emits valueChanged, whose handler could load a page before
    // selectiebox is filled.
    menu_SpinEdit->blockSignals(true);
    menu_SpinEdit->setRange(1, pageCount_);
    menu_SpinEdit->setValue(1);
    menu_SpinEdit->blockSignals(false);
    ComboBox21->addItems(services_.templatesWithAttachments());
    ComboBox22->addItems(services_.templatesWithoutAttachments());
    ComboBox21->setCurrentIndex(0);
    ComboBox22->setCurrentIndex(0);
    // For the project the rows "met bijlagen" get the project's template,
    // unless the user picks another.
    if (Tag == 1)
        selectProjectTemplate(*ComboBox21, services_.emailonderlegger());
    project::OpenProject& project = services_.project();
    if ((Tag == 1 || Tag == 6) && !project.tabgrids.isEmpty()) {
        platform::StringGrid* grid = project.get_tempgrid();
        if (Tag == 6 && grid) {
            // For the simulation the activity is given by name, so the project grid's current cell
            // is moved to the first row with that name; the work package is then looked up from
            // there. Without a match the current cell stays as it was.
            for (int row = project::layout::FirstDataRow; row < grid->rowCount(); ++row)
                if (grid->cell(project::layout::ColName, row) == callers_.simulationActivity) {
                    project.tabgrids.setCurrentCell(grid->currentCol(), row);
                    break;
                }
        }
        // A negative row means there is no current work package; selectiebox is then not filled
        // from the project.
        const int workPackage = WorkPackageEntry::currentWorkPackageRow(project.tabgrids);
        if (grid && workPackage >= 0)
            selectiebox = WorkPackageEntry::presentIds(*grid, workPackage);
    }
    vul_blad(1);
    const bool pages = pageCount_ > 1;
    for (QAction* a : {eerste_pagina, vorige_pagina, volgende_pagina, laatste_pagina})
        a->setEnabled(pages);
    menu_SpinEdit->setEnabled(pages);
    Scherm1->setEnabled(pages);
}

// The search result behind a sheet row, or nullptr for the heading rows and for the blank row that
// stands on an empty page. The pointer goes into rows_ and is valid only until vul_blad loads the
// next page.
const ResultRow* Tf_murvelin_result::rowData(int row) const {
    const int n = row - FirstDataRow;
    if (n < 0 || n >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_.at(static_cast<size_t>(n));
}

// Loads a page and rebuilds the sheet and the contact lists from it. Entry marks survive because
// they are worked out again from selectiebox or the template grid; a contact the user picked does
// not, as each row starts again with its default contact.
void Tf_murvelin_result::vul_blad(int page) {
    WaitCursor wait;
    // Callers may pass a number out of range, such as one page past the last. std::clamp requires
    // its upper bound not to be below the lower one, so pageCount_ must be at least 1 by now.
    page_ = std::clamp(page, 1, pageCount_);
    // Blocked so that showing the page number does not count as a request for a page.
    menu_SpinEdit->blockSignals(true);
    menu_SpinEdit->setValue(page_);
    menu_SpinEdit->blockSignals(false);
    rows_ = pages_.load(hits_, page_);
    platform::StringGrid::UpdateBlock block(blad);
    // An empty page keeps one blank row under the headings. rowData returns nullptr for it, so the
    // handlers treat it as no selection.
    blad.setRowCount(FirstDataRow + std::max<int>(1, static_cast<int>(rows_.size())));
    blad.clearRows(FirstDataRow, blad.rowCount() - FirstDataRow);
    for (int row = FirstDataRow; row < blad.rowCount(); ++row)
        for (int col = 0; col < 20; ++col) {
            // The filling below only adds pictures where they apply and never takes one away, so
            // those of the previous page have to go first.
            blad.removeImage(col, row);
            blad.setCellFont(col, row, {});
        }
    // In mode 4 the caller's grid is itself the record of what was entered: ids in column 0, from
    // row 1 as row 0 is the heading. It is read anew for each page, so entries made from this
    // window are found as well.
    QStringList templateIds;
    if (Tag == 4 && callers_.templateGrid)
        for (int r = 1; r < callers_.templateGrid->rowCount(); ++r)
            templateIds << callers_.templateGrid->cell(0, r);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const int row = FirstDataRow + i;
        const ResultRow& r = rows_.at(static_cast<size_t>(i));
        blad.setCell(ColName, row, r.hit.name);
        blad.setCell(ColCaption, row, r.caption());
        blad.setCell(ColCity, row, r.hit.city);
        blad.setCell(ColPhone, row, r.hit.phone);
        blad.setCell(ColEmail, row, r.hit.email);
        blad.setCell(ColId, row, r.hit.subcontractorId);
        blad.setCell(ColKeyveld, row, r.hit.keyveld);
        blad.setCell(ColKind, row, r.recordKind());
        // The status code doubles as the picture number: "19" gives picture 19, which hint() later
        // reads back. Code "24" gets no picture and therefore no hint.
        const QString code = r.hit.statusCode();
        if (code != QStringLiteral("24"))
            blad.setImage(ColStatus, row, code.toInt(), Qt::AlignCenter);
        if (r.hit.trusted)
            blad.setImage(ColTrusted, row, 24);
        // Without a rating the cell stays empty, which is what hint() tests, so a missing rating
        // is not shown as 0.
        if (r.rating)
            blad.setCell(ColRating, row, QString::number(*r.rating));
        blad.setAlignment(ColRating, row, Qt::AlignCenter);
        if (r.memo)
            blad.setImage(ColMemo, row, 26);
        if (r.pastQuotes)
            blad.setImage(ColStatistics, row, 27, Qt::AlignCenter);
        const ResultContact shown = r.shownContact(r.defaultContact);
        blad.setCell(ColContact, row, shown.name);
        blad.setCell(ColContactPhone, row, shown.telephone);
        blad.setCell(ColContactEmail, row, shown.email);
        // Mode 4 looks in the template grid's ids, modes 1 and 6 in selectiebox; in mode 7 this is
        // never true.
        const bool entered =
            (Tag == 4) ? templateIds.contains(r.hit.subcontractorId)
                       : (Tag == 1 || Tag == 6) && selectiebox.contains(r.hit.subcontractorId);
        blad.setCell(ColEntered, row, entered ? QStringLiteral("x") : QString());
        // The enter pictures are more than decoration: the cursor and double-click hooks allow an
        // entry only where one is present. Mode 1 has two, for entering with and without
        // attachments.
        if (!entered) {
            if (Tag == 4)
                blad.setImage(ColEnterWith, row, 1);
            else if (Tag == 6)
                blad.setImage(ColEnterWith, row, 28);
            else if (Tag == 1) {
                blad.setImage(ColEnterWith, row, EnterWithPicture);
                blad.setImage(ColEnterWithout, row, 1);
            }
        }
    }
    // The contact lists: the department first, then the persons by name.
    for (int n = 0; n < ResultPages::RowsPerPage; ++n) {
        // Each list is emptied and hidden first, since a shorter last page has fewer rows than
        // lists. It also stays hidden for a row without contacts; the enter handlers then take the
        // name from the cell.
        QComboBox* list = contactLists.at(static_cast<size_t>(n));
        list->clear();
        list->hide();
        if (n >= static_cast<int>(rows_.size()))
            continue;
        const ResultRow& r = rows_.at(static_cast<size_t>(n));
        if (r.contacts.empty())
            continue;
        list->addItem(ResultPages::companyDepartment());
        for (const ResultContact& c : r.contacts)
            list->addItem(c.name);
        // The department is item 0, so persons are shifted by one: default contact 0 selects item
        // 1, and no default selects the department. contactChosen takes the one off again.
        list->setCurrentIndex(r.defaultContact ? *r.defaultContact + 1 : 0);
        list->show();
    }
    // Runs after the cells are filled, because the font follows from the text.
    renewItalics();
    placeContactLists();
    if (!rows_.empty())
        selectRow(FirstDataRow);
}

// Lays each contact list over its cell in the contact column. Hidden lists are placed too, and a
// list whose cell has no valid rectangle keeps its old position.
void Tf_murvelin_result::placeContactLists() {
    if (!bladView)
        return;
    for (int n = 0; n < ResultPages::RowsPerPage; ++n) {
        QComboBox* list = contactLists.at(static_cast<size_t>(n));
        const QRect rect = bladView->cellRect(ColContact, FirstDataRow + n);
        if (rect.isValid())
            list->setGeometry(rect.left(), rect.top(), 120, RowHeight);
    }
}

// Puts cells that read exactly "onbekend" in italics and gives the others the default font again.
// It therefore also undoes italics when a chosen contact replaces an unknown one, and must run
// after each change of texts.
void Tf_murvelin_result::renewItalics() {
    for (int row = FirstDataRow; row < blad.rowCount(); ++row)
        for (int col = 0; col < 20; ++col) {
            platform::CellFont font;
            font.italic = blad.cell(col, row) == Unknown;
            if (blad.cellFont(col, row) != font)
                blad.setCellFont(col, row, font);
        }
}

// Makes the row current on the caption column, which is visible in each mode, and redraws the
// sheet.
void Tf_murvelin_result::selectRow(int row) {
    blad.setCurrentCell(ColCaption, row);
    bladView->refreshCells();
}

// The current row if it holds a search result, otherwise -1. The menu and toolbar can call a
// handler while a heading or the blank row is current, so those handlers start with this.
int Tf_murvelin_result::selectedDataRow() const {
    const int row = blad.currentRow();
    return rowData(row) ? row : -1;
}

// Item 0 is the department and passes no person; item 3 passes person 2. The choice is written
// only to the cells, where the enter handlers find the telephone number and e-mail address; rows_
// keeps the default contact.
void Tf_murvelin_result::contactChosen(int row, int index) {
    const ResultRow* r = rowData(row);
    if (!r)
        return;
    // A click on the list does not go through the sheet, so the row is made current here.
    // Otherwise a following entry would act on the row selected before.
    selectRow(row);
    const ResultContact shown =
        r->shownContact(index <= 0 ? std::nullopt : std::optional<int>(index - 1));
    blad.setCell(ColContact, row, shown.name);
    blad.setCell(ColContactPhone, row, shown.telephone);
    blad.setCell(ColContactEmail, row, shown.email);
    renewItalics();
}

QString Tf_murvelin_result::hint(int col, int row) const {
    if (row < FirstDataRow || !rowData(row))
        return {};
    switch (col) {
    case ColStatus:
        // The text follows from the picture vul_blad set, so a new status picture needs its own
        // case here or it gets no hint.
        switch (blad.image(col, row)) {
        case 19:
            return QStringLiteral("beheert door onderaannemer zelf");
        case 23:
            return QStringLiteral("beheert door andere aannemer");
        case 22:
            return QStringLiteral("in eigen beheer");
        default:
            return {};
        }
    case ColTrusted:
        return blad.image(col, row) >= 0 ? QStringLiteral("betrouwbare onderaannemer") : QString();
    case ColRating:
        return blad.cell(col, row).isEmpty() ? QString() : QStringLiteral("beoordelingscijfer");
    case ColMemo:
        return blad.image(col, row) >= 0 ? QStringLiteral("memo") : QString();
    case ColStatistics:
        return blad.image(col, row) >= 0 ? QStringLiteral("statistiekscherm openen") : QString();
    case ColCaption:
        return QStringLiteral("detailscherm openen");
    case ColEnterWith:
        return QStringLiteral("dubbelklik om onderaannemer met koppeling in te voeren");
    case ColEnterWithout:
        return QStringLiteral("dubbelklik om onderaannemer zonder koppeling in te voeren");
    default:
        return {};
    }
}

void Tf_murvelin_result::oascherm_openen_menubuttonClick() {
    const int row = selectedDataRow();
    if (row < 0)
        return;
    const int page = page_;
    const RecordWindowOutcome outcome =
        openSubcontractorRecord(services_, blad.cell(ColId, row), blad.cell(ColName, row),
                                blad.cell(ColKind, row) == QStringLiteral("22"));
    // After a save the same page is loaded again to pick up the changes. This also moves the
    // selection to the first row and puts the contacts back to their defaults.
    if (outcome.saved)
        vul_blad(page);
}

// The row is not checked here: the double-click hook passes only rows with a memo picture, which
// vul_blad gives only to loaded results. The fields are set before execModal, because that returns
// only after the window has closed.
void Tf_murvelin_result::showMemo(int row) {
    Tf_oa_memo view(services_, this);
    view.setWindowTitle(QStringLiteral("memo betreffende: ") + blad.cell(ColName, row));
    view.Tag = 0;
    view.resultaatrij = row;
    view.oa_id = blad.cell(ColId, row);
    platform::Dialogs::execModal(view);
}

void Tf_murvelin_result::showStatistics(int row) {
    const ResultRow* r = rowData(row);
    if (!r)
        return;
    Tf_oa_statistieken view(services_, this);
    view.setWindowTitle(QStringLiteral("statistieken van ") + r->hit.name);
    int n = 0;
    // pastQuotes() is not limited to one subcontractor, so the quotes are filtered by id. The grid
    // grows by one row per match and lists them in the order they come.
    for (const PageQuote& q : pages_.pastQuotes()) {
        if (q.subcontractorId != r->hit.subcontractorId)
            continue;
        view.datagrid.setRowCount(n + 1);
        view.datagrid.setCell(0, n, q.rank);
        view.datagrid.setCell(1, n, platform::formatShortDate(q.date));
        ++n;
    }
    platform::Dialogs::execModal(view);
}

// Changes only the sheet, and the next vul_blad rebuilds that. The caller must therefore also
// record the entry where vul_blad looks: in selectiebox, or for mode 4 in the template grid.
void Tf_murvelin_result::markEntered(int row) {
    blad.setCell(ColEntered, row, QStringLiteral("x"));
    blad.removeImage(ColEnterWith, row);
    blad.removeImage(ColEnterWithout, row);
    bladView->refreshCells();
}

// Enters the current row into the project's current work package, for both the way with and the
// way without attachments. The row is marked only when WorkPackageEntry reports success; otherwise
// its message, if there is one, is shown and the row can be tried again.
void Tf_murvelin_result::enterIntoProject(bool withAttachments) {
    // The open project is checked here as well as in buildControls, because a double-click on the
    // enter picture comes here without passing the hidden actions.
    const int row = selectedDataRow();
    if (row < 0 || !services_.projectOpen())
        return;
    const auto say = [&](const QString& text) {
        if (withAttachments)
            services_.info(text);
        else
            services_.informatie(text);
    };
    const QString name = blad.cell(ColName, row);
    if (blad.cell(ColEntered, row) == QStringLiteral("x")) {
        say(name + QStringLiteral(" is al opgenomen in deze activiteit"));
        return;
    }
    project::ProjectGrids& grids = services_.project().tabgrids;
    const int workPackage = WorkPackageEntry::currentWorkPackageRow(grids);
    if (workPackage < 0)
        return;
    // A visible list gives the contact's name; without one the cell does. Telephone number and
    // e-mail address come from the cells in both cases, which contactChosen keeps equal to the
    // list's choice.
    QComboBox* list = rowcombobox(row);
    const ChosenContact contact{list && !list->isHidden() ? list->currentText()
                                                          : blad.cell(ColContact, row),
                                blad.cell(ColContactPhone, row), blad.cell(ColContactEmail, row)};
    const EntrySubcontractor sub{blad.cell(ColId, row), name, blad.cell(ColCaption, row)};
    const WorkPackageEntry::Outcome outcome =
        WorkPackageEntry::enter(grids, workPackage, sub, contact,
                                withAttachments ? WorkPackageEntry::Attachments::With
                                                : WorkPackageEntry::Attachments::Without,
                                (withAttachments ? ComboBox21 : ComboBox22)->currentText());
    if (outcome.result != WorkPackageEntry::Result::Entered) {
        if (!outcome.message.isEmpty())
            say(outcome.message);
        return;
    }
    // Keeps the mark when the user turns to another page and back, since vul_blad reads the
    // entered ids from this list.
    selectiebox << sub.id;
    markEntered(row);
    services_.refreshGrids();
}

void Tf_murvelin_result::menu_invoerbutton_met_koppelingClick() {
    enterIntoProject(true);
}

void Tf_murvelin_result::menu_invoerbutton_zonder_koppelingClick() {
    enterIntoProject(false);
}

// Adds the current row to the caller's template grid, with the id in column 0, the name in column
// 2 and the city in column 3. An id that is already there is reported and not added twice.
void Tf_murvelin_result::invoerenin_projectonderlegger_menubuttonClick() {
    const int row = selectedDataRow();
    platform::StringGrid* grid = callers_.templateGrid;
    if (row < 0 || !grid)
        return;
    const QString id = blad.cell(ColId, row);
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->cell(0, r) == id) {
            services_.informatie(blad.cell(ColName, row) + QStringLiteral(" is al gekoppeld"));
            return;
        }
    if (grid->rowCount() < 2)
        grid->setRowCount(2);
    grid->setRowHeight(1, grid->defaultRowHeight());
    if (!grid->cell(2, grid->currentRow()).isEmpty())
        grid->setRowCount(grid->rowCount() + 1);
    const int last = grid->rowCount() - 1;
    grid->setCell(0, last, id);
    grid->setCell(2, last, blad.cell(ColName, row));
    grid->setCell(3, last, blad.cell(ColCity, row));
    // Leaves the new row current, so that the next entry finds a filled row there and adds one
    // below it.
    grid->setCurrentCell(2, last);
    // The id now stands in the template grid, where vul_blad looks in mode 4, so selectiebox needs
    // no addition.
    markEntered(row);
}

// Passes the current row to the caller's simulation function. The name and address are read from
// the database, since the sheet has no street or postcode; the contact comes from the sheet, as
// shown there. If the record is not found, nothing is passed on and the window stays open.
void Tf_murvelin_result::internet_oa_menubuttonClick() {
    const int row = selectedDataRow();
    if (row < 0 || !callers_.simulation)
        return;
    platform::Query q(services_.database());
    // The id goes into the statement as text, so quote() has to turn it into a proper SQL literal.
    q << QStringLiteral("select * from `murvelin_onderaannemers` where `subcontractor_id`=") +
             platform::Database::quote(blad.cell(ColId, row));
    q.open();
    if (q.isEmpty())
        return;
    QComboBox* list = rowcombobox(row);
    SimulationSubcontractor s;
    s.name = q.field(QStringLiteral("onderaannemer"));
    s.street = q.field(QStringLiteral("location_adr1"));
    s.postcode = q.field(QStringLiteral("location_zip"));
    s.city = q.field(QStringLiteral("location_city"));
    s.contactName = list && !list->isHidden() ? list->currentText() : blad.cell(ColContact, row);
    s.contactPhone = blad.cell(ColContactPhone, row);
    s.contactEmail = blad.cell(ColContactEmail, row);
    s.display = s.name + QStringLiteral(" - ") + s.city;
    callers_.simulation(s);
    // An entry into the simulation ends the window, so it takes one subcontractor at a time; in
    // modes 1 and 4 it stays open for more.
    done(1);
}

} // namespace addressbook
