/*
 * Shows a dialog with archived quotes for one work package of the open project, grouped under
 * project header rows, and lets the user enter a subcontractor from it into that package. A
 * QuoteArchiveOverview holds the data and the state of filters, folding, presence and chosen
 * contacts; the grid is a projection of it, with overview row i drawn at grid row HeaderRows + i.
 * Choosing a package runs nieuw(), which loads the overview, refills the filters, marks who is
 * already in the package and rebuilds the grid. Folding and adding only update row states, while
 * filtering and a saved address record lead to a full rebuild. Contact choices are real combo
 * boxes laid over the grid, so they have to be repositioned whenever rows scroll or change height.
 */
#include "addressbook/u_archief.h"

#include "addressbook/SubcontractorWindows.h"
#include "addressbook/TemplateChoice.h"
#include "addressbook/WorkPackageEntry.h"
#include "addressbook/u_oa_memo.h"
#include "addressbook/u_oa_statistieken.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"
#include "project/SubcontractorNames.h"
#include "widgets/MainWindowServices.h"
#include "widgets/ProjectDetailsLink.h"
#include "widgets/WindowCommands.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace addressbook {

namespace {

// These are indexes into the image list that the grid view receives from services.images(). The
// hover and double-click code compares cell images with some of them, so they decide behaviour as
// well as looks.
constexpr int ImageMemo = 74;
constexpr int ImageStatistics = 75;
constexpr int ImageProject = 76;
constexpr int ImageTrusted = 77;
constexpr int ImageOwn = 78;
constexpr int ImageOtherCompany = 79;
constexpr int ImageRegistered = 80;
constexpr int ImageWith = 81;
constexpr int ImageWithout = 45;
constexpr int ImageMemoEdited = 35;

// Written into ColPresent by applyRowStates and compared again by the cellColor hook, so both must
// keep using this one constant.
const QString Present = QStringLiteral("aanwezig");
const QString Open = QStringLiteral("open");

const QColor KenmerkColor(230, 230, 250);
const QColor AmountColor(102, 205, 170);
const QColor PercentColor(255, 228, 181);
const QColor HeaderColor(0, 255, 0);
const QColor PresentColor(192, 220, 192);

// Returns -1 when a status has no picture; fillRows sets an image only for values of 0 and up. The
// switch has no default, so a compiler can warn when a new status is added to the enum.
int statusImage(SubcontractorStatus status) {
    switch (status) {
    case SubcontractorStatus::Registered:
        return ImageRegistered;
    case SubcontractorStatus::Own:
        return ImageOwn;
    case SubcontractorStatus::OtherCompany:
        return ImageOtherCompany;
    case SubcontractorStatus::Unmanaged:
        break;
    }
    return -1;
}

} // namespace

// Builds the widgets and hooks only; no archive data is read here. The headings, package list and
// first load wait for FormActivate, which the first show event starts.
Tf_archief::Tf_archief(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services),
      overview_(services.database(), services.session().login_contractor_id,
                services.session().login_contractor_keyno) {
    setObjectName(QStringLiteral("f_archief"));
    setWindowTitle(QStringLiteral("archief van beoordeelde offertes in het verleden"));
    // Pairs with ontdooien() in the destructor. The frozen_ flag records that the call was made,
    // so the release happens once, however the dialog is closed.
    services_.bevriezen();
    frozen_ = true;

    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Nieuwe zoekaktie"), QStringLiteral("menubutton_zoeken"),
          QStringLiteral("nieuwe zoekaktie"), look.imageAt(12, QStringLiteral("edit-find")),
          [this] {
              nieuwe_zoekaktieClick();
          }},
         {QStringLiteral("In- en uitklappen overzicht"), QStringLiteral("menubutton_klappen"),
          QStringLiteral("in- en uitklappen overzicht"),
          look.imageAt(76, QStringLiteral("view-list-tree")),
          [this] {
              in_uitklappenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("sluit scherm"), look.imageAt(16, QStringLiteral("close")), [this] {
              // The result 2 differs from QDialog's own Rejected (0) and Accepted (1), so a caller
              // can tell this button from Escape.
              done(2);
          }}});
    menubutton_zoeken = bar.buttons[0];
    menubutton_klappen = bar.buttons[1];
    menubutton_sluiten = bar.buttons[2];

    // The filters, spread over the panel's width.
    auto* filters = new QHBoxLayout;
    // The order of this table matters: position i becomes filterBoxes_[i], and fillFilterLists
    // casts that same position to QuoteArchiveOverview::Filter. Reordering the entries without the
    // enum would put values under the wrong label.
    const struct {
        QListWidget** box;
        const char* name;
        const char* label;
    } boxes[] = {{&opdrachtgeverbox, "opdrachtgeverbox", "opdrachtgever"},
                 {&architectbox, "architectbox", "architect"},
                 {&constructeurbox, "constructeurbox", "constructeur"},
                 {&bouwtypebox, "bouwtypebox", "bouwtype"},
                 {&aanbestedingstypebox, "aanbestedingstypebox", "aanbestedingstype"}};
    filters->addStretch(1);
    for (size_t i = 0; i < std::size(boxes); ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromLatin1(boxes[i].label), this));
        auto* box = new QListWidget(this);
        box->setObjectName(QString::fromLatin1(boxes[i].name));
        box->setFixedSize(170, 90);
        column->addWidget(box);
        filters->addLayout(column);
        filters->addStretch(2);
        *boxes[i].box = box;
        filterBoxes_[i] = box;
    }
    layout->addLayout(filters);

    auto* packages = new QHBoxLayout;
    packages->addWidget(new QLabel(QStringLiteral("activiteit"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(300);
    packages->addWidget(ComboBox1);
    // Each entry ties a button member to its texts and its click handler, and the loop below
    // creates and connects them in this order from left to right.
    const struct {
        QPushButton** button;
        const char* name;
        const char* hint;
        const char* text;
        void (Tf_archief::*click)();
    } navigation[] = {{&eerste_button, "eerste_button", "eerste aktiviteit", "|<",
                       &Tf_archief::eerste_aktiviteitClick},
                      {&vorige_button, "vorige_button", "vorige aktiviteit", "<",
                       &Tf_archief::vorige_aktiviteitClick},
                      {&volgende_button, "volgende_button", "volgende aktiviteit", ">",
                       &Tf_archief::volgende_aktiviteitClick},
                      {&laatste_button, "laatste_button", "laatste aktiviteit", ">|",
                       &Tf_archief::laatste_aktiviteitClick}};
    for (const auto& n : navigation) {
        auto* button = new QPushButton(QString::fromLatin1(n.text), this);
        button->setObjectName(QString::fromLatin1(n.name));
        button->setToolTip(QString::fromLatin1(n.hint));
        connect(button, &QPushButton::clicked, this, n.click);
        packages->addWidget(button);
        *n.button = button;
    }
    packages->addSpacing(20);
    packages->addWidget(new QLabel(QStringLiteral("met bijlagen"), this));
    ComboBox21 = new QComboBox(this);
    ComboBox21->setObjectName(QStringLiteral("ComboBox21"));
    packages->addWidget(ComboBox21);
    packages->addWidget(new QLabel(QStringLiteral("zonder bijlagen"), this));
    ComboBox22 = new QComboBox(this);
    ComboBox22->setObjectName(QStringLiteral("ComboBox22"));
    packages->addWidget(ComboBox22);
    packages->addStretch(1);
    layout->addLayout(packages);

    datagrid.setColCount(ColCount);
    // One row below the headings exists from the start, even without data. fillRows keeps that
    // minimum and gives the spare row height 0.
    datagrid.setRowCount(HeaderRows + 1);
    datagrid.setFixedRows(HeaderRows);
    datagrid.setFixedCols(0);
    datagridView = new platform::StringGridView(&datagrid, this);
    datagridView->setObjectName(QStringLiteral("datagrid"));
    datagridView->setColumnSizing(false);
    datagridView->setImages(services.images());
    layout->addWidget(datagridView, 1);

    platform::StringGridHooks& hooks = datagridView->hooks();
    // The tests run from specific to general. A filled ColProjectKey identifies a project header,
    // an empty ColId the spare row, and only then do the column ranges apply. For a quote row,
    // column 7 gets AmountColor and column 10 PercentColor, unless the subcontractor is present,
    // which takes precedence for the columns left of ColId.
    hooks.cellColor = [this](int col, int row) -> std::optional<QColor> {
        if (row < HeaderRows)
            return std::nullopt;
        if (!datagrid.cell(ColProjectKey, row).isEmpty())
            return HeaderColor;
        if (datagrid.cell(ColId, row).isEmpty())
            return std::nullopt;
        if (datagrid.cell(ColPresent, row) == Present && col < ColId)
            return PresentColor;
        if (col <= ColStatistics)
            return KenmerkColor;
        if (col <= 8)
            return AmountColor;
        if (col <= 11)
            return PercentColor;
        return std::nullopt;
    };
    hooks.alignment = [this](int col, int row) -> std::optional<Qt::Alignment> {
        if (row == 0)
            return Qt::AlignCenter;
        if (row == 1)
            return col <= ColStatistics ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (!datagrid.cell(ColProjectKey, row).isEmpty())
            return Qt::AlignLeft | Qt::AlignVCenter;
        if (col <= ColStatistics || col == ColVolgno)
            return Qt::AlignCenter;
        if (col <= 11)
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    };
    // The hand cursor hints at cells where a double click does something. The image is compared as
    // well as the column, because a cell without its picture, such as the add buttons of a
    // subcontractor already present, has nothing to offer.
    hooks.mouseMove = [this](int col, int row) -> std::optional<Qt::CursorShape> {
        if (row < HeaderRows)
            return Qt::ArrowCursor;
        if (!datagrid.cell(ColProjectKey, row).isEmpty() || col == ColName)
            return Qt::PointingHandCursor;
        const int image = datagrid.image(col, row);
        if ((col == ColMemo && image == ImageMemo) ||
            (col == ColStatistics && image == ImageStatistics) ||
            (col == ColWith && image == ImageWith) || (col == ColWithout && image == ImageWithout))
            return Qt::PointingHandCursor;
        return Qt::ArrowCursor;
    };
    hooks.doubleClick = [this](int col, int row, Qt::KeyboardModifiers) {
        datagridDblClick(col, row);
    };
    // Up and Down are handled here because folded rows stay in the grid with height 0, and the
    // current cell must not land on one of them.
    hooks.keyPress = [this](QKeyEvent* event, int col, int row) {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            // Walks on until a row with some height turns up. With rows 5 to 8 folded, Down on row
            // 4 goes to row 9. If no such row is left, the current cell stays put and the key
            // still counts as handled.
            for (int r = row + step; r >= HeaderRows && r < datagrid.rowCount(); r += step)
                if (datagrid.rowHeight(r) > 0) {
                    datagrid.setCurrentCell(col, r);
                    break;
                }
            return true;
        }
        // Left and Right step directly between the name and the first add column, passing over
        // whatever columns lie between them.
        if (event->key() == Qt::Key_Left && col == ColWith) {
            datagrid.setCurrentCell(ColName, row);
            return true;
        }
        if (event->key() == Qt::Key_Right && col == ColName) {
            datagrid.setCurrentCell(ColWith, row);
            return true;
        }
        return false;
    };
    // The contact lists are child widgets rather than painted cells, so they would stay behind
    // when the grid scrolls.
    hooks.topLeftChanged = [this](int, int) {
        placeContactLists();
    };

    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. Code that
    // selects a package itself therefore has to call nieuw() afterwards, as FormActivate and
    // chooseWorkPackage do.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { nieuw(); });
    look.drawMenu(*bar.menuBar);
    resize(1180, 700);
}

Tf_archief::~Tf_archief() {
    // The grid goes before the view, and the hooks reach members that are
    // gone by then.
    datagridView->hooks() = {};
    datagridView->setGrid(nullptr);
    if (frozen_)
        services_.ontdooien();
}

// Qt can deliver more than one show event to the same dialog, so activated_ limits the set-up to
// the first. The flag is set before the call because FormActivate may put up a message, and a show
// event arriving meanwhile must not start it again.
void Tf_archief::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Fills the headings, the package list and the two template lists, then loads the current package.
// Everything before the last step works without a package.
void Tf_archief::FormActivate() {
    // One entry per column, in column order. A width of 0 hides a column, while its cells can
    // still carry data that the code reads back.
    static const int widths[ColCount] = {20,  20, 20, 20,  20, 20, 75, 70, 40,  40,
                                         40,  40, 20, 336, 0,  0,  20, 20, 120, 120,
                                         120, 0,  0,  0,   60, 0,  0,  0,  0};
    for (int c = 0; c < ColCount; ++c)
        datagrid.setColWidth(c, widths[c]);
    datagrid.setCell(1, 0, QStringLiteral("oa kenmerken"));
    // The arguments are column, row, number of columns and number of rows, so this heading spans
    // columns 1 to 5 of row 0 and the next group spans 6 to 11.
    datagrid.mergeCells(1, 0, 5, 1);
    datagrid.setCell(6, 0, QStringLiteral("project kenmerken"));
    datagrid.mergeCells(6, 0, 6, 1);
    datagrid.setCell(ColVolgno, 0, QStringLiteral("vlgn"));
    datagrid.setCell(ColName, 0, QStringLiteral("onderaannemers"));
    datagrid.setCell(ColWith, 0, QStringLiteral("inv."));
    datagrid.mergeCells(ColWith, 0, 2, 2);
    datagrid.setCell(ColContact, 0, QStringLiteral("contactpersoon"));
    datagrid.mergeCells(ColContact, 0, 3, 1);
    datagrid.setCell(ColPresent, 0, QStringLiteral("codering al \"aanwezig\""));
    const char* second[] = {
        "",           "ty",   "eo",   "bo",   "me",   "st", "bedrag",
        "verschil €", "in %", "% oa", "% ep", "% kp", "#",  "naam en vestigingsadres"};
    // Starts at 1 because the first entry is only a blank for column 0. The texts go through
    // fromUtf8 since one holds a euro sign, which Latin-1 lacks.
    for (int c = 1; c < static_cast<int>(std::size(second)); ++c)
        datagrid.setCell(c, 1, QString::fromUtf8(second[c]));
    datagrid.setCell(ColContact, 1, QStringLiteral("naam"));
    datagrid.setCell(ColContactPhone, 1, QStringLiteral("telefoonnummer"));
    datagrid.setCell(ColContactEmail, 1, QStringLiteral("e-mail adres"));

    // The work packages of the current tab, the current one chosen.
    ComboBox1->clear();
    workPackages_.clear();
    const project::ProjectGrids& grids = services_.project().tabgrids;
    if (const platform::StringGrid* grid = grids.get_tempgrid())
        workPackages_ = archiveWorkPackages(*grid);
    // The project's current row is matched against the list to preselect that package. If none
    // matches, index stays 0 and the first package is taken.
    const int current = WorkPackageEntry::currentWorkPackageRow(grids);
    int index = 0;
    for (size_t i = 0; i < workPackages_.size(); ++i) {
        ComboBox1->addItem(workPackages_[i].description);
        if (workPackages_[i].row == current)
            index = static_cast<int>(i);
    }

    ComboBox21->clear();
    ComboBox21->addItems(services_.templatesWithAttachments());
    selectProjectTemplate(*ComboBox21, services_.emailonderlegger());
    ComboBox22->clear();
    ComboBox22->addItems(services_.templatesWithoutAttachments());

    // Without packages there is nothing to load: the grid keeps its headings and the filter lists
    // stay empty.
    if (workPackages_.empty())
        return;
    ComboBox1->setCurrentIndex(index);
    nieuw();
    datagrid.setCurrentCell(ColStatus, datagrid.currentRow());
}

// Asks the project each time instead of keeping the number, because rows in the project grid can
// move while this dialog is open. A negative result is treated by markPresence as no package.
int Tf_archief::workPackageRow() const {
    return WorkPackageEntry::currentWorkPackageRow(services_.project().tabgrids);
}

// Reloads everything for the package selected in ComboBox1. The filter ticks of the previous
// package are lost, since the filter lists are filled again from the new quotes.
void Tf_archief::nieuw() {
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= static_cast<int>(workPackages_.size()))
        return;
    // The rows may have moved since the list was made.
    if (const platform::StringGrid* grid = services_.project().tabgrids.get_tempgrid())
        workPackages_ = archiveWorkPackages(*grid);
    // Checked a second time because the list just read again may be shorter than the one the combo
    // box was filled from.
    if (index >= static_cast<int>(workPackages_.size()))
        return;
    // This reference is taken only after workPackages_ has been reassigned; one taken earlier
    // would point into the replaced contents.
    const ArchiveWorkPackage& wp = workPackages_[static_cast<size_t>(index)];
    // Makes the project's own grid follow the choice. The later steps ask workPackageRow() for the
    // package, not wp.row, so this has to come before markPresence.
    services_.project().tabgrids.setCurrentCell(project::layout::ColName, wp.row);

    try {
        if (!overview_.load(wp.code))
            services_.info(QStringLiteral("er zijn geen offertes aanwezig voor de aktiviteit: \"") +
                           wp.description + u'"');
    } catch (const platform::DatabaseError& e) {
        // Empties the overview after a failed read, so the quotes of the previous package do not
        // remain on screen under the new package's name. The steps below then run on the empty
        // overview.
        overview_.build({}, {}, {});
        services_.info(QStringLiteral("het archief kon niet gelezen worden: ") +
                       QString::fromUtf8(e.what()));
    }
    // Presence has to be marked before buildGrid, which turns row.present into colours and add
    // images.
    fillFilterLists();
    markPresence();
    buildGrid();
}

// The loop number serves both as index into filterBoxes_ and as Filter value. Clearing a box
// deletes its items, and the new ones belong to the box they are created with.
void Tf_archief::fillFilterLists() {
    for (int f = 0; f < QuoteArchiveOverview::FilterCount; ++f) {
        QListWidget* box = filterBoxes_[static_cast<size_t>(f)];
        box->clear();
        for (const QString& value :
             overview_.filterValues(static_cast<QuoteArchiveOverview::Filter>(f))) {
            auto* item = new QListWidgetItem(value, box);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A list item shows its check box only once a check state has been set, so the flag
            // alone is not enough.
            item->setCheckState(Qt::Unchecked);
        }
    }
}

// Passes an empty list when the project has no grid or no current package, so that no id is
// reported as present.
void Tf_archief::markPresence() {
    const platform::StringGrid* grid = services_.project().tabgrids.get_tempgrid();
    const int wp = workPackageRow();
    overview_.markPresent(grid && wp >= 0 ? WorkPackageEntry::presentIds(*grid, wp)
                                          : QStringList{});
}

// ColChoiceList holds a position in contactLists_ as text, so "3" yields the fourth list. An empty
// cell fails the conversion and, like a number out of range, gives a null pointer. Callers rely on
// that for headers and for quotes without choices.
QComboBox* Tf_archief::contactList(int gridRow) const {
    const QString number = datagrid.cell(ColChoiceList, gridRow);
    bool ok = false;
    const int n = number.toInt(&ok);
    return ok && n >= 0 && n < static_cast<int>(contactLists_.size())
               ? contactLists_[static_cast<size_t>(n)]
               : nullptr;
}

// Throws away all contact lists and lays the rows out anew. It must not be called from
// contactChosen, which runs inside a signal of one of these lists and would see its sender
// deleted.
void Tf_archief::buildGrid() {
    for (QComboBox* list : contactLists_)
        delete list;
    // With the vector empty, positions still standing in old cells resolve to null until fillRows
    // clears them.
    contactLists_.clear();
    {
        // The rows are laid out anew: the view hears of it once.
        const platform::StringGrid::UpdateBlock block(datagrid);
        fillRows();
        applyRowStates();
    }
    // Runs after the update block has ended, because it asks the view for cell rectangles that
    // depend on the new row heights.
    placeContactLists();
}

// Turns each overview row into one grid row, hidden ones included. That fixed offset lets the
// other methods go from a grid row back to an overview row by subtracting HeaderRows.
void Tf_archief::fillRows() {
    datagrid.clearRows(HeaderRows, datagrid.rowCount() - HeaderRows);
    // The header's merges stay; the rows' merges go, all at once.
    std::vector<platform::CellRect> header;
    // The header merges are collected first, because splitAllCells below removes them along with
    // those of the old rows.
    for (const platform::CellRect& merge : datagrid.merges())
        if (merge.row < HeaderRows)
            header.push_back(merge);
    datagrid.splitAllCells();
    for (const platform::CellRect& merge : header)
        datagrid.mergeCells(merge.col, merge.row, merge.cols, merge.rows);
    const auto& rows = overview_.rows();
    // Keeps at least one row under the headings: an empty overview gives HeaderRows + 1, and 25
    // rows give HeaderRows + 25.
    datagrid.setRowCount(HeaderRows + std::max<int>(1, static_cast<int>(rows.size())));
    // Restores what an earlier layout may have left behind: folded rows had height 0, and pictures
    // are removed cell by cell.
    for (int r = HeaderRows; r < datagrid.rowCount(); ++r) {
        datagrid.setRowHeight(r, datagrid.defaultRowHeight());
        for (int c = 0; c < ColCount; ++c)
            datagrid.removeImage(c, r);
    }
    // Hides the spare row. Its ColId and ColProjectKey are empty, so the hooks and the double
    // click treat it as neither header nor quote.
    if (rows.empty())
        datagrid.setRowHeight(HeaderRows, 0);

    // Taken once, so that the status of all subcontractors is judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ArchiveRow& row = rows[static_cast<size_t>(i)];
        const int g = HeaderRows + i;
        if (row.header) {
            const ArchivedProject& p = overview_.projects()[static_cast<size_t>(row.project)];
            datagrid.setImage(ColIcon, g, ImageProject);
            datagrid.setCell(1, g, QuoteArchiveOverview::headerText(p));
            // Spans columns 1 to 20, leaving column 0 out of the merge so that the text can run
            // across the quote columns.
            datagrid.mergeCells(1, g, 20, 1);
            // This key is what marks the row as a project header for the hooks and for
            // datagridDblClick.
            datagrid.setCell(ColProjectKey, g, p.key());
            continue;
        }
        const ArchivedQuote& q = overview_.quotes()[static_cast<size_t>(row.quote)];
        const ArchivedSubcontractor& s = overview_.subcontractor(q.oa_id);
        const int status = statusImage(overview_.statusOf(q.oa_id, now));
        if (status >= 0)
            datagrid.setImage(ColStatus, g, status);
        if (s.trusted)
            datagrid.setImage(ColTrusted, g, ImageTrusted);
        datagrid.setCell(ColRating, g, s.rating);
        if (s.hasMemo && !s.memo.isEmpty())
            datagrid.setImage(ColMemo, g, s.memoEdited ? ImageMemoEdited : ImageMemo);
        datagrid.setCell(ColMemoText, g, s.memo);
        if (s.hasStatistics)
            datagrid.setImage(ColStatistics, g, ImageStatistics);
        const QString amounts[] = {q.bedrag, q.verschil, q.verschilp, q.oap, q.epp, q.kpp};
        // The six values go into consecutive columns from ColBedrag on, so the array order has to
        // match the column order.
        for (int c = 0; c < 6; ++c)
            datagrid.setCell(ColBedrag + c, g, amounts[c]);
        datagrid.setCell(ColVolgno, g, q.volgno);
        datagrid.setCell(ColName, g, overview_.displayName(i));
        datagrid.setCell(ColPhone, g, s.phone);
        datagrid.setCell(ColEmail, g, s.email);
        datagrid.setCell(ColId, g, q.oa_id);
        const QStringList choices = overview_.contactChoices(q.oa_id);
        if (!choices.isEmpty()) {
            // The viewport is the parent, so the rectangle used in placeContactLists is applied in
            // viewport coordinates and the list is clipped at the viewport's edges.
            auto* list = new QComboBox(datagridView->viewport());
            list->addItems(choices);
            list->setCurrentIndex(overview_.chosenIndex(q.oa_id));
            // Stored before push_back, when the current size equals the position the new list is
            // about to get: the first list is noted as "0".
            datagrid.setCell(ColChoiceList, g, QString::number(contactLists_.size()));
            contactLists_.push_back(list);
            // Capturing the grid row by value works because a rebuild, the only thing that
            // reassigns rows, also deletes the lists and their connections.
            connect(list, &QComboBox::activated, this,
                    [this, list, g](int) { contactChosen(g, list->currentText()); });
        }
        // Comes after ColId has been filled, since writeContact looks the contact up by that cell
        // and returns at once when it is empty.
        writeContact(g);
    }
}

// Copies the chosen contact into the cells, including the one under the combo box. toevoegen reads
// the name back from that cell, so list and cell have to stay in step.
void Tf_archief::writeContact(int gridRow) {
    const QString id = datagrid.cell(ColId, gridRow);
    if (id.isEmpty())
        return;
    const ChosenContact c = overview_.chosenContact(id);
    datagrid.setCell(ColContact, gridRow, c.name);
    datagrid.setCell(ColContactPhone, gridRow, c.telephone);
    datagrid.setCell(ColContactEmail, gridRow, c.email);
}

// The light refresh after folding or adding: rows and contact lists are kept, and only heights,
// marks and list positions change.
void Tf_archief::showRowStates() {
    applyRowStates();
    placeContactLists();
}

// Relies on the grid rows still matching the overview rows as fillRows laid them out. A row that
// is not shown keeps its cells and just gets height 0. A present subcontractor gets image -1, no
// picture, in both add columns.
void Tf_archief::applyRowStates() {
    const auto& rows = overview_.rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ArchiveRow& row = rows[static_cast<size_t>(i)];
        const int g = HeaderRows + i;
        const bool shown = overview_.isRowShown(i);
        datagrid.setRowHeight(g, shown ? datagrid.defaultRowHeight() : 0);
        datagrid.setCell(ColCollapsed, g, shown ? QString() : QStringLiteral("0"));
        if (row.header) {
            datagrid.setCell(ColOpen, g, row.open ? Open : QString());
            continue;
        }
        datagrid.setCell(ColPresent, g, row.present ? Present : QString());
        datagrid.setImage(ColWith, g, row.present ? -1 : ImageWith);
        datagrid.setImage(ColWithout, g, row.present ? -1 : ImageWithout);
    }
}

// Has to follow each change of row heights or scroll position, since the lists do not move by
// themselves.
void Tf_archief::placeContactLists() {
    const int top = datagridView->topRow();
    for (int g = HeaderRows; g < datagrid.rowCount(); ++g) {
        QComboBox* list = contactList(g);
        if (!list)
            continue;
        // Rows above the first visible one are excluded along with folded ones. Rows past the
        // bottom need no test, as the viewport clips its children.
        const bool visible = datagrid.rowHeight(g) > 0 && g >= top;
        if (visible) {
            const QRect rect = datagridView->cellRect(ColContact, g);
            list->setGeometry(rect);
        }
        // A child widget created after its parent was shown stays hidden until shown explicitly,
        // so new lists appear through this call.
        list->setVisible(visible && isVisible());
    }
}

// The choice belongs to the subcontractor, not to the row. When the same id occurs under several
// projects, the lists and contact cells of all those rows are updated. Setting an index here does
// not emit activated, so the method does not call itself again.
void Tf_archief::contactChosen(int gridRow, const QString& text) {
    const QString id = datagrid.cell(ColId, gridRow);
    if (id.isEmpty())
        return;
    overview_.chooseContact(id, text);
    const int index = overview_.chosenIndex(id);
    for (int g = HeaderRows; g < datagrid.rowCount(); ++g) {
        if (datagrid.cell(ColId, g) != id)
            continue;
        if (QComboBox* list = contactList(g))
            list->setCurrentIndex(index);
        writeContact(g);
    }
}

// Collects the ticked texts per filter, in the same order as filterBoxes_, and hands them to the
// overview. Boxes without ticks yield empty lists.
void Tf_archief::nieuwe_zoekaktieClick() {
    if (overview_.isEmpty())
        return;
    std::array<QStringList, QuoteArchiveOverview::FilterCount> ticked;
    for (size_t f = 0; f < ticked.size(); ++f) {
        QListWidget* box = filterBoxes_[f];
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->checkState() == Qt::Checked)
                ticked[f] << box->item(i)->text();
    }
    if (!overview_.applyFilters(ticked))
        services_.info(
            QStringLiteral("er zijn geen offertes gevonden die voldoen aan uw criteria"));
    // Also runs when nothing was found, so the grid shows the outcome of the filter and not the
    // previous selection.
    markPresence();
    buildGrid();
}

// Flips the state for all projects at once, whereas a double click on a project's icon folds just
// that one.
void Tf_archief::in_uitklappenClick() {
    if (!overview_.hasVisibleProjects())
        return;
    overview_.setExpanded(!overview_.expanded());
    showRowStates();
}

void Tf_archief::chooseWorkPackage(int index) {
    ComboBox1->setCurrentIndex(index);
    nieuw();
}

void Tf_archief::eerste_aktiviteitClick() {
    if (ComboBox1->count() > 0)
        chooseWorkPackage(0);
}

void Tf_archief::vorige_aktiviteitClick() {
    // The test also covers an empty combo box, whose current index is -1.
    if (ComboBox1->currentIndex() <= 0) {
        services_.info(QStringLiteral("U heeft de eerste activiteit bereikt"));
        return;
    }
    chooseWorkPackage(ComboBox1->currentIndex() - 1);
}

void Tf_archief::volgende_aktiviteitClick() {
    // With four packages the last index is 3, and 3 + 1 >= 4 stops here. An empty box gives -1 + 1
    // >= 0 and stops too.
    if (ComboBox1->currentIndex() + 1 >= ComboBox1->count()) {
        services_.info(QStringLiteral("U heeft de laatste activiteit bereikt"));
        return;
    }
    chooseWorkPackage(ComboBox1->currentIndex() + 1);
}

void Tf_archief::laatste_aktiviteitClick() {
    if (ComboBox1->count() > 0)
        chooseWorkPackage(ComboBox1->count() - 1);
}

// Decides by kind of row first and by column second. On a project header the icon folds the
// project and the other columns open its details; on a quote row the column selects memo,
// statistics, address record or adding.
void Tf_archief::datagridDblClick(int col, int row) {
    if (row < HeaderRows || row >= datagrid.rowCount())
        return;
    const int i = row - HeaderRows;
    if (!datagrid.cell(ColProjectKey, row).isEmpty()) {
        if (col == ColIcon) {
            overview_.toggleProject(i);
            showRowStates();
        } else {
            showProjectDetails(datagrid.cell(ColProjectKey, row));
        }
        return;
    }
    const QString id = datagrid.cell(ColId, row);
    if (id.isEmpty())
        return;
    const QString name = datagrid.cell(ColName, row);
    // Accepts either memo picture, the plain and the edited one; a cell without a picture opens
    // nothing.
    if (col == ColMemo && datagrid.image(col, row) >= 0) {
        Tf_oa_memo memo(services_, this);
        memo.Tag = 1;
        memo.setWindowTitle(QStringLiteral("memo behorende bij: ") + name);
        memo.Memo1->setPlainText(datagrid.cell(ColMemoText, row));
        platform::Dialogs::execModal(memo);
    } else if (col == ColStatistics && datagrid.image(col, row) == ImageStatistics) {
        Tf_oa_statistieken statistics(services_, this);
        statistics.setWindowTitle(QStringLiteral("statistieken van ") + name);
        statistics.gekozen_oa_id = id;
        platform::Dialogs::execModal(statistics);
    } else if (col == ColName) {
        openRecord(i);
    } else if (col == ColWith || col == ColWithout) {
        // toevoegen works on the grid's current row and takes no row argument, so the clicked row
        // has to be made current first.
        datagrid.setCurrentCell(col, row);
        toevoegen(col == ColWith);
    }
}

void Tf_archief::showProjectDetails(const QString& key) {
    // The function object may be empty, in which case there is no details window to open and the
    // double click has no effect.
    const widgets::ProjectDetailsWindow& open = widgets::projectDetailsWindow();
    if (!open)
        return;
    // The details window reads the project from the archive's own list:
    // column 0 the key, then the fields in its order.
    platform::StringGrid projectgrid;
    const std::vector<ArchivedProject>& projects = overview_.projects();
    projectgrid.setColCount(ArchivedProject::ColumnCount);
    projectgrid.setRowCount(static_cast<int>(projects.size()));
    for (int r = 0; r < projectgrid.rowCount(); ++r)
        for (int c = 0; c < ArchivedProject::ColumnCount; ++c)
            projectgrid.setCell(c, r,
                                projects[static_cast<size_t>(r)].columns[static_cast<size_t>(c)]);
    // The window receives a pointer to a grid on this function's stack, so it may use that grid
    // only until this call returns.
    open(services_, {key, &projectgrid}, this);
}

// Opens the address record and, after a save, brings the archive and the open project up to date.
// The name is remembered beforehand, because comparing it with the one after the reload decides
// whether the project needs changing.
void Tf_archief::openRecord(int i) {
    const QString id = overview_.subcontractorIdOf(i);
    const QString before = overview_.displayName(i);
    RecordWindowOutcome outcome;
    try {
        outcome = openSubcontractorRecord(services_, id, before, true);
        if (!outcome.shown) {
            services_.info(QStringLiteral("deze onderaannemer staat niet meer in het "
                                          "adressenbestand"));
            return;
        }
        if (!outcome.saved)
            return;
        // What was stored is read back; the window's fields are not trusted.
        const bool editable = outcome.status == SubcontractorStatus::Own ||
                              outcome.status == SubcontractorStatus::Unmanaged;
        // Inside the try block because it reads the database. If it fails, the method ends with a
        // message and the grid is not rebuilt.
        overview_.reloadSubcontractor(id, editable);
    } catch (const platform::DatabaseError& e) {
        services_.info(QStringLiteral("de gegevens van de onderaannemer konden niet gelezen "
                                      "worden: ") +
                       QString::fromUtf8(e.what()));
        return;
    }
    const QString after = overview_.displayName(i);
    // The rebuild lays out all rows again, so the scroll position and current row are saved here
    // and put back afterwards.
    const int top = datagridView->topRow();
    const int current = datagrid.currentRow();
    buildGrid();
    datagridView->setTopRow(top);
    datagrid.setCurrentCell(ColName, current);
    if (after == before)
        return;

    // The project carries the new name where it holds the subcontractor.
    project::OpenProject& open = services_.project();
    const platform::StringGrid* grid = open.tabgrids.get_tempgrid();
    if (!grid)
        return;
    // Project rows refer to an address book entry by a prefix plus the id, so the bare id would
    // not match ColCode.
    const QString code = QString(project::RowCodes::AddressBook) + id;
    // Runs through the whole grid without stopping at the first hit, as a subcontractor can stand
    // in several work packages.
    for (int r = project::layout::FirstDataRow; r < grid->rowCount(); ++r) {
        if (grid->cell(project::layout::ColCode, r) != code)
            continue;
        const QString key = grid->cell(project::layout::ColAddressKey, r);
        // A row without a usable address key gives noteNameChange nothing to look up, so it is
        // skipped.
        if (key.isEmpty() || key == project::layout::Unknown)
            continue;
        const int row =
            project::subcontractor_names::noteNameChange(open.idgrid, key, code, before, after);
        services_.naamwijzigingen_aanpassen(row);
    }
}

void Tf_archief::showMessage(bool withAttachments, const QString& text) {
    if (withAttachments)
        services_.info(text);
    else
        services_.informatie(text);
}

// Enters the subcontractor of the current grid row into the project's current work package.
// Headers and subcontractors already present are refused with a message before the database is
// read, and the overview is changed only after the entry has succeeded.
void Tf_archief::toevoegen(bool withAttachments) {
    const int row = datagrid.currentRow();
    const int i = row - HeaderRows;
    // Also catches the hidden spare row: with an empty overview i is 0 and the size is 0, so
    // nothing is looked up.
    if (row < HeaderRows || i >= static_cast<int>(overview_.rows().size()))
        return;
    const ArchiveRow& archiveRow = overview_.rows()[static_cast<size_t>(i)];
    if (archiveRow.header) {
        showMessage(withAttachments, QStringLiteral("dit is geen onderaannemersregel"));
        return;
    }
    if (archiveRow.present) {
        showMessage(withAttachments, datagrid.cell(ColName, row) +
                                         QStringLiteral(" is al opgenomen in deze activiteit"));
        return;
    }
    const QString id = overview_.subcontractorIdOf(i);
    std::optional<EntrySubcontractor> subcontractor;
    try {
        // Read from the database at this moment instead of taken from the archive's copy. An empty
        // result means the record is gone, which is reported separately from a failed read.
        subcontractor = WorkPackageEntry::readSubcontractor(services_.database(), id);
    } catch (const platform::DatabaseError& e) {
        showMessage(withAttachments, QStringLiteral("de onderaannemer kon niet gelezen worden: ") +
                                         QString::fromUtf8(e.what()));
        return;
    }
    if (!subcontractor) {
        showMessage(withAttachments,
                    QStringLiteral("deze onderaannemer staat niet meer in het adressenbestand"));
        return;
    }
    ChosenContact contact = overview_.chosenContact(id);
    // The name comes from the cell, while the other contact fields stay as the overview supplied
    // them.
    contact.name = datagrid.cell(ColContact, row);
    const QString templateName =
        withAttachments ? ComboBox21->currentText() : ComboBox22->currentText();
    const WorkPackageEntry::Outcome outcome = WorkPackageEntry::enter(
        services_.project().tabgrids, workPackageRow(), *subcontractor, contact,
        withAttachments ? WorkPackageEntry::Attachments::With
                        : WorkPackageEntry::Attachments::Without,
        templateName);
    // Shown whatever the result, so a successful entry can carry a message too; only the result
    // decides whether the method goes on.
    if (!outcome.message.isEmpty())
        showMessage(withAttachments, outcome.message);
    if (outcome.result != WorkPackageEntry::Result::Entered)
        return;
    // Marked by id and not by row. The light refresh is enough, because the set of rows is
    // unchanged and the contact lists can stay.
    overview_.setPresent(id);
    showRowStates();
    services_.refreshGrids();
}

} // namespace addressbook
