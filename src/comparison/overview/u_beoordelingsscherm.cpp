/*
 * Shows the project's subcontractors in an editable grid and stores the trusted marks, ratings and
 * memos given there. An AssessmentList holds the grid and the judgements, and the view's hooks
 * pass edits to it, so a judgement waits in the list until it is saved. The first show fills the
 * list from the project's current grid and only then reads the stored judgements for the logged-in
 * contractor. Closing and saving first end an open rating edit, because the list learns of the
 * typed text only then. Adding a portal subcontractor is different: it changes the project row and
 * runs the main window's save at once.
 */
#include "comparison/overview/u_beoordelingsscherm.h"

#include "addressbook/PortalAddForm.h"
#include "addressbook/PortalLink.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_oa_e.h"
#include "addressbook/u_oa_i.h"
#include "comparison/overview/QuoteOverview.h"
#include "comparison/overview/u_oamemo.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/LostReply.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace comparison {

using namespace overview;
namespace pg = project::layout;

Tf_beoordelingsscherm::Tf_beoordelingsscherm(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_beoordelingsscherm"));
    setWindowTitle(QStringLiteral("beoordelingsscherm"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Gegevens opslaan"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("gegevens invoeren"), look.imageAt(2, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              closeAsking(2);
          }}});
    // The bar gives its buttons back in the order of the commands above, so a command put in
    // between would shift these indexes.
    menubutton_opslaan = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];
    connect(bar.menuBar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help")),
            &QAction::triggered, this, [this] { services_.showHelp(406); });

    gridView = new platform::StringGridView(&list.grid, this);
    gridView->setObjectName(QStringLiteral("grid"));
    QList<QIcon> images;
    // Loading 0 to 90 in order keeps an icon's place in the list equal to its number in the
    // services; leaving one out would shift all that follow.
    for (int i = 0; i <= 90; ++i)
        images << services.image(i);
    gridView->setImages(images);
    gridView->setSelectionColor(Qt::yellow);
    platform::StringGridHooks& hooks = gridView->hooks();
    // An unknown row is tested before the column, so its first four columns turn Midlight too
    // instead of lavender. Returning nullopt sets no colour, as for header row 0.
    hooks.cellColor = [this](int c, int r) -> std::optional<QColor> {
        if (r < 1)
            return std::nullopt;
        if (list.grid.cell(assess::Id, r) == kUnknown)
            return palette().color(QPalette::Midlight);
        if (c <= 3)
            return QColor(0xE6, 0xE6, 0xFA);
        return std::nullopt;
    };
    hooks.hint = [](int c, int r) -> QString {
        if (r < 1)
            return {};
        switch (c) {
        case assess::Trusted:
            return QStringLiteral("vertrouwde onderaannemer");
        case assess::Rating:
            return QStringLiteral("beoordelingscijfer onderaannemer");
        case assess::MemoImage:
            return QStringLiteral("memo behorende bij onderaannemer");
        default:
            return {};
        }
    };
    hooks.canEdit = [this](int c, int r) {
        const bool editable = c == assess::Rating && list.isAddressBookRow(r);
        // What the rating was before the editor changed the cell: a refused
        // entry brings it back.
        if (editable)
            ratingBeforeEdit_ = list.grid.cell(assess::Rating, r);
        return editable;
    };
    // setRating answers false for text it does not take, and the second call then puts back the
    // value canEdit kept. With 7 in the cell and a refused entry typed over it, the cell shows 7
    // again.
    hooks.edited = [this](int c, int r, const QString& text) {
        if (c == assess::Rating && !list.setRating(r, text))
            list.setRating(r, ratingBeforeEdit_);
    };
    hooks.checkBoxClick = [this](int c, int r, bool checked) {
        if (c == assess::Trusted)
            list.setTrusted(r, checked);
    };
    hooks.doubleClick = [this](int c, int r, Qt::KeyboardModifiers) {
        gridDblClick(c, r);
    };
    hooks.mouseMove = [this](int c, int r) -> std::optional<Qt::CursorShape> {
        if (r >= 1 && (c == assess::Name || (c == assess::MemoImage && list.isAddressBookRow(r))))
            return Qt::PointingHandCursor;
        return std::nullopt;
    };
    layout->addWidget(gridView);
    look.drawMenu(*bar.menuBar);
    resize(375, 334);
}

void Tf_beoordelingsscherm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window becomes visible again. Filling on the first one
    // only keeps unsaved judgements from being replaced by the stored ones.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_beoordelingsscherm::FormActivate() {
    const platform::StringGrid* current = services_.project().get_tempgrid();
    if (current)
        list.fill(*current);
    gridView->setGrid(&list.grid);
    try {
        // The judgements belong to rows that fill has made, so this call comes second. On a
        // DatabaseError the window stays open with the list as far as it was filled.
        list.readJudgements(services_.database(), services_.session().login_contractor_id);
    } catch (const platform::DatabaseError& e) {
        services_.info(QString::fromUtf8(e.what()));
    }
    // The method column takes no editor, so the window does not open in the middle of an edit.
    list.grid.setCurrentCell(assess::Method, 1);
    gridView->refreshCells();
}

void Tf_beoordelingsscherm::endEdit() {
    // The row is kept where possible, but never on the header: from row 4 the cell stays on row 4,
    // from row 0 it goes to row 1.
    list.grid.setCurrentCell(assess::Method, std::max(1, list.grid.currentRow()));
}

void Tf_beoordelingsscherm::closeAsking(int result) {
    // This has to come before hasUnsavedWork is asked, otherwise a rating still being typed would
    // not count as a change.
    endEdit();
    widgets::closeAskingFirst(*this, result, list.hasUnsavedWork(),
                              [this] { menubutton_opslaanClick(); });
}

void Tf_beoordelingsscherm::reject() {
    // Qt sends Escape and the close box here, so the override puts them through the same question
    // as the close command. The result is then 0, where the command gives 2.
    closeAsking(QDialog::Rejected);
}

// Also the save step that closeAsking hands over, so it has to close the window itself on success
// and leave it open on failure.
void Tf_beoordelingsscherm::menubutton_opslaanClick() {
    endEdit();
    try {
        list.save(services_.database(), services_.session().login_contractor_id);
    } catch (const platform::DatabaseError& e) {
        services_.info(platform::failureMessage(
            QStringLiteral("de beoordelingen konden niet opgeslagen worden: "), e));
        // Leaving before done keeps the window and its judgements on screen, so the user can try
        // again.
        return;
    }
    done(1);
}

// The column decides what opens, and clicks on the header or past the last row are dropped. A
// DatabaseError from anything opened here ends in the one catch below, so the helpers need none of
// their own.
void Tf_beoordelingsscherm::gridDblClick(int c, int row) {
    if (row < 1 || row >= list.grid.rowCount())
        return;
    const platform::StringGrid* grid = services_.project().get_tempgrid();
    try {
        if (c == assess::MemoImage && list.isAddressBookRow(row)) {
            Tf_oamemo memo(services_, this);
            memo.Tag = 0;
            memo.memo_rij = row;
            memo.setWindowTitle(QStringLiteral("memo behorende bij: ") +
                                list.grid.cell(assess::Name, row));
            memo.Memo1->setPlainText(list.grid.cell(assess::Memo, row));
            // The text goes into the list only; it reaches the database when the window is saved.
            if (platform::Dialogs::execModal(memo) == platform::Dialogs::ResultOk)
                list.setMemo(row, memo.Memo1->toPlainText());
        } else if (c == assess::Name && grid) {
            const QString ref = list.grid.cell(assess::Reference, row);
            // An address-book row is found in the project by its address key, another row by its
            // code. The loop stops at the first match, and an empty reference matches nothing, so
            // blank project cells are not taken for a hit.
            const int column = list.isAddressBookRow(row) ? pg::ColAddressKey : pg::ColCode;
            int a = -1;
            for (int r = pg::FirstDataRow; r < grid->rowCount() && a < 0; ++r)
                if (!ref.isEmpty() && grid->cell(column, r) == ref)
                    a = r;
            if (a < 0)
                return;
            const QString code = grid->cell(pg::ColCode, a);
            // The first letter of the code chooses the window and the rest is the key it gets: i25
            // opens Tf_oa_i with 25, e25 opens Tf_oa_e with 25. Any other first letter opens
            // nothing.
            if (code.startsWith(u'i')) {
                addressbook::Tf_oa_i view(services_, this);
                view.gekozen_keyveld = code.mid(1);
                view.gekozen_act_id = grid->cell(pg::ColGroup, a);
                platform::Dialogs::execModal(view);
            } else if (code.startsWith(u'e')) {
                addressbook::Tf_oa_e view(services_, this);
                view.gekozen_oa_id = code.mid(1);
                view.contacttekst = grid->cell(pg::ColAddressee, a);
                platform::Dialogs::execModal(view);
            }
        } else if (c == assess::Method && list.grid.cell(assess::Id, row) == kUnknown) {
            Murvelin_menubuttonClick(row);
        }
    } catch (const platform::DatabaseError& e) {
        services_.info(QString::fromUtf8(e.what()));
    }
    gridView->refreshCells();
}

// Project and list are only read until the form returns OK with a new id, so cancelling leaves
// both as they were.
void Tf_beoordelingsscherm::Murvelin_menubuttonClick(int row) {
    project::OpenProject& project = services_.project();
    const platform::StringGrid* grid = project.get_tempgrid();
    if (!grid)
        return;
    const QString key = list.grid.cell(assess::Reference, row);
    int n = -1;
    for (int r = pg::FirstDataRow; r < grid->rowCount() && n < 0; ++r)
        if (grid->cell(pg::ColCode, r) == key)
            n = r;
    if (n < 0)
        return;
    addressbook::Tf_murvelin_oa_toevoegen add(services_, this);
    addressbook::prefillFromPortal(add, services_, *grid, n);
    // The portal's contact as the form was filled: the row's addressee, which
    // pricing sheets and rejection letters address.
    QString addressee;
    // Each part ends with a #, so name A, telephone 1 and e-mail x give A#1#x#. Without a contact
    // the addressee stays empty and the project's own cell is left alone below.
    if (!add.contactList().contacts().empty()) {
        const addressbook::Contact& c = add.contactList().contacts().front();
        addressee = c.name + u'#' + c.telephone + u'#' + c.email + u'#';
    }
    if (platform::Dialogs::execModal(add) != platform::Dialogs::ResultOk ||
        add.new_subcontractor_id.isEmpty())
        return;
    const QString id = add.new_subcontractor_id;
    // Linking goes first because takeOverAdded is given the address key read from this same
    // project row afterwards.
    addressbook::portal_link::link(project.tabgrids, *grid, n, id);
    if (!addressee.isEmpty())
        project.tabgrids.setCell(pg::ColAddressee, n, addressee);
    // What the form stored is the state at opening: saving adds no second row.
    list.takeOverAdded(row, id, grid->cell(pg::ColAddressKey, n),
                       addressbook::SubcontractorJudgements(services_.database(),
                                                            services_.session().login_contractor_id)
                           .read(id));
    services_.refreshGrids();
    services_.Opslaan1Click();
}

} // namespace comparison
