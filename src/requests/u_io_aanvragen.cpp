/*
 * Shows the work packages of the open project in a grid and lets the user place, withdraw or open
 * their requests on the portal. The constructor builds the widgets and writes the row texts and
 * hidden keys; FormActivate adds the marks, templates and contact data at the first showing. After
 * that portaalstatus_verversen gives a row either the portal picture or a tick box, and the
 * commands take that as the truth about what can be placed or withdrawn. The hidden columns lead
 * from a grid row back to the project grids and to the portal's ids. Placing and opening first
 * pass through uploadedOrAsked.
 */
#include "requests/u_io_aanvragen.h"

#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/LostReply.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectInfoStore.h"
#include "requests/PortalPlacing.h"
#include "requests/RequestSender.h"
#include "requests/u_io_aanvraag.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace requests {

namespace {

// Serves as cell text, as painted caption and as the measure for the column width. A row counts as
// having a button when its ColButton cell is not empty.
const QString ButtonText = QStringLiteral("offerteaanvraag openen");

} // namespace

// Needs the project's grids loaded, as the rows are taken from them here. The portal itself is not
// read yet, so until FormActivate has run no row has a picture or a tick box.
Tf_io_aanvragen::Tf_io_aanvragen(widgets::MainWindowServices& main, Hooks hooks, QWidget* parent)
    : QDialog(parent), main_(main), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("f_io_aanvragen"));
    setWindowTitle(QStringLiteral("internet offerteaanvragen"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    ToolBar1 = new QToolBar(this);
    layout->addWidget(ToolBar1);
    QMenu* opties = bar->addMenu(QStringLiteral("Opties"));
    // Makes one action for both the menu and the tool bar, so enabling or renaming it later
    // changes both at once.
    const auto command = [&](const QString& caption, const QString& hint, auto run) {
        QAction* action = opties->addAction(caption, this, run);
        action->setToolTip(hint);
        ToolBar1->addAction(action);
        return action;
    };
    Geselecteerdeaktiviteitenplaatsen1 =
        command(QStringLiteral("Geselecteerde aktiviteiten op de website plaatsen"),
                QStringLiteral("geselecteerde aktiviteiten op website plaatsen"),
                [this] { Geselecteerdeaktiviteitenplaatsen1Click(); });
    Geselecteerdeaktiviteitverwijderen1 =
        command(QStringLiteral("Geselecteerde aktiviteit verwijderen van de website"),
                QStringLiteral("aktiviteit verwijderen van website"),
                [this] { Geselecteerdeaktiviteitverwijderen1Click(); });
    // Closes with 2, so a caller can tell it from the 1 that follows a placing.
    Schermsluiten1 = command(QStringLiteral("Scherm sluiten"), QStringLiteral("scherm sluiten"),
                             [this] { done(2); });
    bar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(404);
    });

    // The work packages of the first tab, one row each from row 1.
    const std::vector<PortalPlacing::Activity> activities =
        PortalPlacing::activities(main_.project().tabgrids);
    // Keeps at least one row under the fixed header: no work packages give 1 + 1 = 2 rows, three
    // give 4. The blank row of an empty project has no ColRow, ColAktId or ColButton text, and the
    // methods below pass it over on that ground.
    grid.setRowCount(1 + std::max<int>(1, int(activities.size())));
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    // The row button's column fits its caption in the font at hand.
    const int buttonWidth = std::max(136, fontMetrics().horizontalAdvance(ButtonText) + 16);
    // The description gets 516 - 20 - 20 - 136 - 4 = 336. The last four columns have width 0: they
    // hold keys and flags for the commands and are not meant for the user. The order must follow
    // the Col enum.
    const int widths[ColCount] = {20, 20, 516 - 20 - 20 - 136 - 4, buttonWidth, 0, 0, 0, 0};
    for (int col = 0; col < ColCount; ++col)
        grid.setColWidth(col, widths[col]);
    grid.setCell(ColDescription, 0, QStringLiteral("activiteit"));
    if (activities.empty())
        grid.setRowHeight(1, 20);
    for (size_t i = 0; i < activities.size(); ++i) {
        const int row = int(i) + 1;
        const PortalPlacing::Activity& a = activities[i];
        grid.setCell(ColDescription, row, a.description);
        grid.setCell(ColButton, row, ButtonText);
        // The row number in the project grids, which is what PortalPlacing and the request window
        // work with; it need not equal the row in this grid.
        grid.setCell(ColRow, row, QString::number(a.row));
        grid.setCell(ColAktId, row, a.aktId);
        grid.setCell(ColCode, row, a.code);
    }

    CheckBox1 = new QCheckBox(QStringLiteral("alle"), this);
    layout->addWidget(CheckBox1);
    // Uses clicked and not toggled, so only the user's action changes the rows; setting the box
    // from code would leave them alone.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    gridView = new platform::StringGridView(&grid, this);
    gridView->setObjectName(QStringLiteral("grid"));
    gridView->setColumnSizing(false);
    gridView->setMinimumWidth(516);
    // The picture number is an index into this list. Empty icons fill 0 to 56, so that the portal
    // picture lands on index 57.
    QList<QIcon> images;
    for (int i = 0; i <= PortalPicture; ++i)
        images << (i == PortalPicture ? main_.image(i) : QIcon());
    gridView->setImages(images);
    layout->addWidget(gridView, 1);
    auto& h = gridView->hooks();
    // The boxes tick and the buttons press; no text is typed here.
    h.click = [this](int col, int row, Qt::KeyboardModifiers) {
        if (col == ColButton && row >= 1 && !grid.cell(ColButton, row).isEmpty())
            offerteaanvraagOpenen(row);
    };
    h.checkBoxClick = [this](int col, int row, bool checked) {
        // A work package on the portal has nothing to place.
        if (col == ColTick && checked && isPlaced(row))
            grid.setChecked(col, row, false);
    };
    // Only paints the button, one pixel inside the cell; the press is handled by the click hook
    // above. Both use the same test on row and cell text, so change them together, or a button
    // would show that does nothing.
    h.drawCell = [this](QPainter& painter, const QRect& rect, int col, int row) {
        if (col != ColButton || row < 1 || grid.cell(ColButton, row).isEmpty())
            return;
        QStyleOptionButton button;
        button.rect = rect.adjusted(1, 1, -1, -1);
        button.text = ButtonText;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        gridView->style()->drawControl(QStyle::CE_PushButton, &button, &painter, gridView);
    };

    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    auto* onderleggers = new QGroupBox(QStringLiteral("onderleggers"), this);
    auto* templatesForm = new QFormLayout(onderleggers);
    ComboBox1 = new QComboBox(onderleggers);
    ComboBox2 = new QComboBox(onderleggers);
    templatesForm->addRow(QStringLiteral("met bladwijzer [bijlagen]"), ComboBox1);
    templatesForm->addRow(QStringLiteral("zonder bladwijzer [bijlagen]"), ComboBox2);
    groups->addWidget(onderleggers);
    auto* contactgegevens = new QGroupBox(QStringLiteral("contactgegevens"), this);
    auto* contactForm = new QFormLayout(contactgegevens);
    Edit1 = new QLineEdit(contactgegevens);
    Edit2 = new QLineEdit(contactgegevens);
    Edit3 = new QLineEdit(contactgegevens);
    contactForm->addRow(QStringLiteral("contactpersoon"), Edit1);
    contactForm->addRow(QStringLiteral("telefoon"), Edit2);
    contactForm->addRow(QStringLiteral("e-mail adres"), Edit3);
    groups->addWidget(contactgegevens);
    // Shown only: each request has contact fields of its own.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        edit->setReadOnly(true);
    new widgets::FieldNavigation({Edit1, Edit2, Edit3}, this);
    main_.ProcessMenu(bar);
}

Tf_io_aanvragen::~Tf_io_aanvragen() = default;

// Runs at each showing; FormActivate itself sees to it that the filling happens once.
void Tf_io_aanvragen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void Tf_io_aanvragen::FormActivate() {
    if (activated_)
        return;
    // Set before the work starts, so another show event arriving during the filling, for instance
    // around a message, does not begin it again.
    activated_ = true;
    const project::ProjectGrids& grids = main_.project().tabgrids;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(ColRow, row).isEmpty())
            continue;
        // The mark decides which of the two template choices belongs to the row. It is taken once,
        // here; placing and opening later read the cell and not the project grids.
        grid.setCell(ColMarked, row,
                     PortalPlacing::hasMarks(grids, grid.cell(ColRow, row).toInt())
                         ? QStringLiteral("1")
                         : QStringLiteral("0"));
    }
    // Leaves nothing chosen, so currentIndex() is -1 until the user picks a template. Placing and
    // opening test for that.
    fillTemplateChoice(ComboBox1, main_.templatesWithAttachments());
    fillTemplateChoice(ComboBox2, main_.templatesWithoutAttachments());
    const project::ProjectInfo info = main_.projectInfo();
    Edit1->setText(info.contact_name);
    Edit2->setText(info.contact_telephone);
    Edit3->setText(info.contact_email);
    portaalstatus_verversen();
    Edit1->setFocus();
}

// The picture is the only record of the portal state, so the answer is as old as the last
// portaalstatus_verversen or withdrawal.
bool Tf_io_aanvragen::isPlaced(int row) const {
    return grid.image(ColPicture, row) == PortalPicture;
}

// Wipes the pictures and tick boxes first and then reads the portal. When the read fails the rows
// stay bare, and nothing can be ticked or withdrawn. Ticks the user had set are lost with each
// call, as new boxes start unticked.
void Tf_io_aanvragen::portaalstatus_verversen() {
    for (int row = 1; row < grid.rowCount(); ++row) {
        grid.removeImage(ColPicture, row);
        grid.removeCheckBox(ColTick, row);
        grid.setCell(ColTick, row, QString());
    }
    QSet<QString> placed;
    try {
        placed = PortalPlacing::placedIds(main_.database(), main_.session().open_project_keyno,
                                          main_.session().login_contractor_keyno);
    } catch (const platform::DatabaseError& e) {
        // Without the portal's state nothing can be offered for placing.
        main_.informatie(QStringLiteral("de website kon niet gelezen worden: ") +
                         QString::fromUtf8(e.what()));
        return;
    }
    // With "12" among the placed ids, the row with id "12" gets the picture and a row with id "13"
    // gets an unticked box. The blank row of an empty project gets neither.
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(ColAktId, row).isEmpty())
            continue;
        if (placed.contains(grid.cell(ColAktId, row)))
            grid.setImage(ColPicture, row, PortalPicture, Qt::AlignCenter);
        else
            grid.addCheckBox(ColTick, row, false);
    }
}

// Sets or clears the tick of each row that has a box; placed rows have none and are passed over.
void Tf_io_aanvragen::CheckBox1Click() {
    const bool all = CheckBox1->isChecked();
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.hasCheckBox(ColTick, row))
            grid.setChecked(ColTick, row, all && !isPlaced(row));
}

// Gives false only when attachments are still to be uploaded and the user does not answer yes; the
// calling command then stops. After a yes the upload hook, if set, runs before Opslaan1Click.
bool Tf_io_aanvragen::uploadedOrAsked() {
    if (RequestSender::allUploaded(main_.project().tabgrids))
        return true;
    if (main_.informatie_vraag(QStringLiteral("Niet alle bijlagen zijn geupload,\n\r"
                                              "wilt U dit nu doen?")) != QStringLiteral("yes"))
        return false;
    if (hooks_.upload)
        hooks_.upload();
    main_.Opslaan1Click();
    return true;
}

// Checks the connection, the attachments and the templates before anything is placed; each of
// these refusals returns with the window open and the ticks kept. A missing connected hook counts
// as being connected.
void Tf_io_aanvragen::Geselecteerdeaktiviteitenplaatsen1Click() {
    if (hooks_.connected && !hooks_.connected()) {
        main_.informatie(QStringLiteral("Er is geen internetverbinding"));
        return;
    }
    if (!uploadedOrAsked())
        return;
    // Collects the ticked rows and notes which kinds are among them, since each kind takes its own
    // template.
    std::vector<PortalPlacing::Activity> ticked;
    bool withMarks = false;
    bool withoutMarks = false;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (isPlaced(row) || !grid.hasCheckBox(ColTick, row) || !grid.isChecked(ColTick, row))
            continue;
        const bool marked = grid.cell(ColMarked, row) != QStringLiteral("0");
        (marked ? withMarks : withoutMarks) = true;
        // Passes on the project grids' row from ColRow, not the loop's row.
        ticked.push_back({grid.cell(ColRow, row).toInt(), grid.cell(ColAktId, row),
                          grid.cell(ColDescription, row), grid.cell(ColCode, row), marked});
    }
    const QString bijlagen = QStringLiteral("\"bijlagen\"");
    // A template is demanded only for a kind that was ticked: with two marked rows and no unmarked
    // one, ComboBox2 may stay without a choice.
    if (withMarks && ComboBox1->currentIndex() < 0) {
        main_.informatie(QStringLiteral("U heeft nog geen onderlegger met een bladwijzer ") +
                         bijlagen + QStringLiteral(" geselecteerd"));
        return;
    }
    if (withoutMarks && ComboBox2->currentIndex() < 0) {
        main_.informatie(QStringLiteral("U heeft nog geen onderlegger zonder een bladwijzer ") +
                         bijlagen + QStringLiteral(" geselecteerd"));
        return;
    }
    const project::ProjectInfo info = main_.projectInfo();
    PortalPlacing::Batch batch;
    batch.projectKey = main_.session().open_project_keyno;
    batch.companyKey = main_.session().login_contractor_keyno;
    // The batch keeps only a pointer, so info must live until placeAll has returned.
    batch.info = &info;
    batch.templateWith = ComboBox1->currentText();
    batch.templateWithout = ComboBox2->currentText();
    // Two outcomes are kept apart: activities refused one by one come back in this list with a
    // reason, while a database error ends the whole run with an exception.
    std::vector<PortalPlacing::Refused> refused;
    try {
        refused = PortalPlacing::placeAll(
            main_.database(), main_.project().tabgrids,
            RequestTemplates(main_.configuration().subfolder(QStringLiteral("onderleggers"))),
            batch, ticked);
    } catch (const platform::DatabaseError& e) {
        // Reads the portal again, so that the rows show what it holds after the broken run. The
        // window stays open for another try.
        portaalstatus_verversen();
        main_.informatie(QStringLiteral("de aktiviteiten konden niet op de website geplaatst "
                                        "worden: ") +
                         QString::fromUtf8(e.what()));
        return;
    }
    // Refusals are reported together in one message and do not keep the window open; it still
    // closes with 1.
    if (!refused.empty()) {
        QString text =
            QStringLiteral("de volgende aktiviteiten zijn niet op de website geplaatst:");
        for (const PortalPlacing::Refused& r : refused)
            text += QStringLiteral("\n\r\"") + r.description + QStringLiteral("\": ") + r.reason;
        main_.informatie(text);
    }
    // FormActivate does not fill a second time, so the rows are brought up to date here in case
    // this window is shown again.
    portaalstatus_verversen();
    done(1);
}

// Works on the current row and ignores the ticks. The header and a row without an id are passed
// over silently.
void Tf_io_aanvragen::Geselecteerdeaktiviteitverwijderen1Click() {
    const int row = grid.currentRow();
    if (row < 1 || grid.cell(ColAktId, row).isEmpty())
        return;
    if (!isPlaced(row)) {
        main_.informatie(QStringLiteral("de aktiviteit \"") + grid.cell(ColDescription, row) +
                         QStringLiteral("\" is nog niet op de website geplaatst en kan dus ook "
                                        "niet verwijdert worden"));
        return;
    }
    try {
        PortalPlacing::withdraw(main_.database(), main_.session().open_project_keyno,
                                main_.session().login_contractor_keyno, grid.cell(ColAktId, row));
    } catch (const platform::DatabaseError& e) {
        main_.informatie(platform::failureMessage(
            QStringLiteral("de aktiviteit kon niet van de website verwijderd worden: "), e));
        return;
    }
    // Reached only after the withdrawal succeeded; on an error the picture stays. The tick box
    // comes back with the next portaalstatus_verversen.
    grid.removeImage(ColPicture, row);
}

// Opens the request window for one row, placed or not. Unlike placing, a missing connection only
// gives a warning here and the window still opens.
void Tf_io_aanvragen::offerteaanvraagOpenen(int row) {
    if (row < 1 || grid.cell(ColAktId, row).isEmpty())
        return;
    // Makes the pressed row the current one, so the withdraw command afterwards works on the same
    // row.
    grid.setCurrentCell(ColDescription, row);
    if (hooks_.connected && !hooks_.connected())
        main_.informatie(QStringLiteral("Er is geen internetverbinding\n\r"
                                        "U kunt daarom geen emails versturen"));
    if (!uploadedOrAsked())
        return;
    Tf_io_aanvraag f_io_aanvraag(main_, grid.cell(ColRow, row).toInt(), this);
    // Only the list that fits the row's mark is handed over; the other choice gets an empty one.
    // The lists must be set before a template can be chosen from them.
    const bool marked = grid.cell(ColMarked, row) != QStringLiteral("0");
    QComboBox* own = marked ? ComboBox1 : ComboBox2;
    if (marked)
        f_io_aanvraag.setTemplateLists(main_.templatesWithAttachments(), {});
    else
        f_io_aanvraag.setTemplateLists({}, main_.templatesWithoutAttachments());
    // A template already chosen here is loaded in the request window at once, and the other choice
    // is switched off with its label in grey. Without a choice here both stay enabled.
    if (own->currentIndex() >= 0) {
        if (marked)
            f_io_aanvraag.chooseTemplateWith(own->currentText());
        else
            f_io_aanvraag.chooseTemplateWithout(own->currentText());
        QComboBox* other = marked ? f_io_aanvraag.ComboBox2 : f_io_aanvraag.ComboBox1;
        QLabel* label = marked ? f_io_aanvraag.Label2 : f_io_aanvraag.Label1;
        other->setEnabled(false);
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
        label->setPalette(grey);
    }
    // Result 1 means the request was placed or changed. With other results the portal is not read
    // again, which also keeps the ticks in the grid.
    if (platform::Dialogs::execModal(f_io_aanvraag) == 1)
        portaalstatus_verversen();
}

} // namespace requests
