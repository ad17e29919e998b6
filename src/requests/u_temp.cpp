/*
 * Builds a dialog that stores a hand-made portal download for one work package of the open
 * project. The constructor fills the activity combo from the first grid and keeps two lists in
 * step with it, so that choosing an activity sets the code and number fields. An activity has to
 * be chosen before the subcontractor search opens, and the search's callback fills the address
 * fields. The last step checks uploads, activity and subcontractor in that order and stores what
 * the fields hold at that moment. The dialog ends with 1 after an insert and with 2 from its close
 * action.
 */
#include "requests/u_temp.h"

#include "core/Session.h"
#include "platform/Database.h"
#include "platform/LostReply.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "requests/PortalQuotes.h"
#include "requests/RequestSender.h"
#include "widgets/MainWindowServices.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;

Tf_temp::Tf_temp(widgets::MainWindowServices& main, std::function<bool()> upload, Search search,
                 QWidget* parent)
    : QDialog(parent), main_(main), upload_(std::move(upload)), search_(std::move(search)) {
    setObjectName(QStringLiteral("f_temp"));
    setWindowTitle(QStringLiteral("internet download simuleren"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* opties = bar->addMenu(QStringLiteral("Opties"));
    simulatie_invoeren_menubutton = opties->addAction(QStringLiteral("Download simuleren"), this,
                                                      [this] { simulatie_invoerenClick(); });
    simulatie_invoeren_menubutton->setToolTip(QStringLiteral("download simuleren"));
    menubutton_scherm_sluiten =
        opties->addAction(QStringLiteral("Scherm sluiten"), this, [this] { done(2); });
    bar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(404);
    });

    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto field = [&](const QString& label) {
        auto* edit = new QLineEdit(this);
        form->addRow(label, edit);
        return edit;
    };
    Edit1 = field(QStringLiteral("project_keyno"));
    Edit1->setReadOnly(true);
    ComboBox2 = new QComboBox(this);
    form->addRow(QStringLiteral("activiteit"), ComboBox2);
    Edit2 = field(QStringLiteral("act_id"));
    Edit3 = field(QStringLiteral("stabukode"));
    Edit4 = field(QStringLiteral("naam onderaannemer"));
    Edit5 = field(QStringLiteral("straat"));
    Edit6 = field(QStringLiteral("postcode"));
    Edit7 = field(QStringLiteral("plaats"));
    Edit8 = field(QStringLiteral("naam contactpersoon"));
    Edit9 = field(QStringLiteral("telefoon contactpersoon"));
    Edit10 = field(QStringLiteral("email contactpersoon"));
    Edit11 = field(QStringLiteral("onderaannemer"));
    zoek_onderaannemer_button = new QToolButton(this);
    zoek_onderaannemer_button->setToolTip(QStringLiteral("zoek onderaannemer"));
    zoek_onderaannemer_button->setText(QStringLiteral("..."));
    connect(zoek_onderaannemer_button, &QToolButton::clicked, this,
            [this] { zoek_onderaannemer_buttonClick(); });
    form->addRow(QString(), zoek_onderaannemer_button);

    const project::ProjectGrids& grids = main_.project().tabgrids;
    Edit1->setText(main_.session().open_project_keyno);
    // The current row of the temp grid only gives a first filling; choosing an activity overwrites
    // both fields. Without a temp grid they start empty.
    if (const platform::StringGrid* grid = main_.project().get_tempgrid()) {
        Edit2->setText(grid->cell(ColGroup, grid->currentRow()));
        Edit3->setText(grid->cell(ColWpCode, grid->currentRow()));
    }
    if (!grids.isEmpty()) {
        const platform::StringGrid& first = grids.first();
        const int end = Rules::usedRowsEnd(first);
        // Only work-package rows whose addressee cell equals OnPortal are offered. The three
        // appends belong together: position n in the combo, in ListBox1 and in ListBox2 must mean
        // the same row, because the index is their only link.
        for (int row = FirstDataRow; row < end; ++row)
            if (Rules::isWorkPackageRow(first, row) && first.cell(ColAddressee, row) == OnPortal) {
                ComboBox2->addItem(first.cell(ColName, row).trimmed());
                ListBox1 << first.cell(ColWpCode, row);
                ListBox2 << first.cell(ColGroup, row);
            }
    }
    // A combo box selects its first item by itself when it is filled, so the selection is taken
    // away again. The later tests for an index below 0 then really mean that the user chose
    // nothing.
    ComboBox2->setCurrentIndex(-1);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A cleared selection arrives as -1 and leaves both fields as they were.
        if (index < 0 || index >= ListBox1.size())
            return;
        Edit3->setText(ListBox1[index]);
        Edit2->setText(ListBox2[index]);
    });
}

void Tf_temp::zoek_onderaannemer_buttonClick() {
    // The search is handed the activity's name, so one must be chosen first.
    if (ComboBox2->currentIndex() < 0) {
        main_.informatie(QStringLiteral("u dient eerst een aktiviteit te selecteren"));
        return;
    }
    if (!search_)
        return;
    addressbook::SearchCallers callers;
    callers.simulationActivity = ComboBox2->currentText();
    // The callback writes into this dialog, so it must not be called after the dialog is gone. It
    // replaces whatever was typed in these fields.
    callers.simulation = [this](const addressbook::SimulationSubcontractor& s) {
        Edit4->setText(s.name);
        Edit5->setText(s.street);
        Edit6->setText(s.postcode);
        Edit7->setText(s.city);
        Edit8->setText(s.contactName);
        Edit9->setText(s.contactPhone);
        Edit10->setText(s.contactEmail);
        Edit11->setText(s.display);
    };
    search_(std::move(callers));
}

void Tf_temp::simulatie_invoerenClick() {
    // Any answer but "yes" ends the action with nothing inserted. After "yes" the upload runs
    // before the project is saved, and the checks below still follow.
    if (!RequestSender::allUploaded(main_.project().tabgrids)) {
        if (main_.informatie_vraag(QStringLiteral("Niet alle bijlagen zijn geupload,\n\r"
                                                  "wilt U dit nu doen?")) != QStringLiteral("yes"))
            return;
        if (upload_)
            upload_();
        main_.Opslaan1Click();
    }
    if (ComboBox2->currentIndex() < 0) {
        main_.informatie(QStringLiteral("U dient een activiteit te selecteren"));
        return;
    }
    // Edit11 serves only as the sign that a subcontractor was chosen; its text does not go into
    // the download.
    if (Edit11->text().isEmpty()) {
        main_.informatie(QStringLiteral("U dient een onderaannemer te selecteren"));
        return;
    }
    // The members are filled by position and are all texts, so two swapped fields would still
    // compile.
    PortalQuotes::Download d{Edit4->text(), Edit5->text(), Edit6->text(), Edit7->text(),
                             Edit8->text(), Edit9->text(), Edit10->text()};
    try {
        // Number and code are read from the fields, not from the lists, so anything typed over
        // them after choosing an activity is what gets stored.
        PortalQuotes::simulateDownload(main_.database(), main_.session().open_project_keyno,
                                       Edit2->text(), Edit3->text(), d, QDate::currentDate());
    } catch (const platform::DatabaseError& e) {
        // After a database error the dialog stays open with its fields intact, so the user can try
        // again.
        main_.informatie(platform::failureMessage(
            QStringLiteral("de download kon niet opgeslagen worden: "), e));
        return;
    }
    done(1);
}

} // namespace requests
