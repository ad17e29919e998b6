/*
 * Adds work packages to a template draft or, after wijzig, changes one of them. The activities are
 * read from the database at the first show; typing in Edit1 filters them into ListBox1, and
 * takeEntry splits the picked line into code and description. The subcontractors live in oagrid,
 * which the search callback fills. On confirmation entry() gathers the fields into one work
 * package, which the draft checks before it is appended or replaced. Adding keeps the dialog open
 * for the next package, while changing closes it with 1.
 */
#include "app/u_offertebeheer_onderlegger.h"

#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "project/ActivityEntry.h"
#include "widgets/FieldNavigation.h"
#include "widgets/MainWindowServices.h"
#include "widgets/SuggestionListKeys.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {

// The id column is given width 0 like column 1, yet it decides whether a row counts: a row without
// an id holds no subcontractor.
constexpr int ColId = 0;
constexpr int ColName = 2;
constexpr int ColPlace = 3;

// A typed "~" or "|" is dropped at once, with the reason.
void guardSeparators(QLineEdit* edit, widgets::MainWindowServices& main) {
    // textEdited fires for input by the user only, so the setText below does not come back here.
    // For the same reason texts set by takeEntry or wijzig do not pass this guard. The main
    // services are captured by reference and must outlive the field.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, &main](const QString& text) {
        if (const QString refusal = project::templateCharacterRefusal(text); !refusal.isEmpty()) {
            QString clean = text;
            clean.remove(u'~');
            clean.remove(u'|');
            edit->setText(clean);
            main.informatie(refusal);
        }
    });
}

} // namespace

Tf_offertebeheer_onderlegger::Tf_offertebeheer_onderlegger(project::TemplateDraft& draft,
                                                           widgets::MainWindowServices& main,
                                                           TemplateSubcontractorSearch search,
                                                           QWidget* parent)
    : QDialog(parent), draft_(draft), main_(main), search_(std::move(search)) {
    setObjectName(QStringLiteral("f_offertebeheer_onderlegger"));
    setWindowTitle(QStringLiteral("activiteit/onderaannemer projectonderlegger"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Aktiviteit invoeren"), QStringLiteral("aktiviteit_invoeren_menubutton"),
          QStringLiteral("aktiviteit invoeren"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              aktiviteit_invoerenClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("scherm_sluiten_menubutton"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    aktiviteit_invoeren_menubutton = bar.buttons[0];
    scherm_sluiten_menubutton = bar.buttons[1];
    bar.menuBar->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"), this, [this] {
        main_.showHelp(801);
    });
    look.drawMenu(*bar.menuBar);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* searchRow = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    invoer_verwijderen_button = new QToolButton(this);
    invoer_verwijderen_button->setObjectName(QStringLiteral("invoer_verwijderen_button"));
    invoer_verwijderen_button->setToolTip(QStringLiteral("invoer verwijderen"));
    invoer_verwijderen_button->setIcon(look.imageAt(37, QStringLiteral("new")));
    searchRow->addWidget(Edit1);
    searchRow->addWidget(invoer_verwijderen_button);
    form->addRow(new QLabel(QStringLiteral("zoek stabu omschrijving/\ncode"), this), searchRow);
    // Directly under the search field.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    form->addRow(ListBox1);
    kode = new QLineEdit(this);
    kode->setObjectName(QStringLiteral("kode"));
    // Disabled, so a code can only come from a picked activity or from the package being changed.
    kode->setEnabled(false);
    form->addRow(QStringLiteral("code"), kode);
    omschrijving = new QLineEdit(this);
    omschrijving->setObjectName(QStringLiteral("omschrijving"));
    form->addRow(QStringLiteral("omschrijving"), omschrijving);
    CheckBox1 = new QCheckBox(QStringLiteral("hele tab markering"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(draft_.tabNames());
    // Adding items to an empty combo box selects the first one; -1 stands for no tab chosen, which
    // the confirmation tests for.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEnabled(false);
    form->addRow(CheckBox1, ComboBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("alle tabs markering"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    form->addRow(CheckBox2);

    auto* group = new QGroupBox(QStringLiteral("onderaannemers"), this);
    auto* groupLayout = new QVBoxLayout(group);
    oagrid.setFixedCols(0);
    oagrid.setFixedRows(1);
    oagrid.setCell(ColId, 0, QStringLiteral("id"));
    oagrid.setCell(ColName, 0, QStringLiteral("naam"));
    oagrid.setCell(ColPlace, 0, QStringLiteral("plaats"));
    oagrid.setColWidth(ColId, 0);
    oagrid.setColWidth(1, 0);
    oagrid.setColWidth(ColName, 220);
    oagrid.setColWidth(ColPlace, 140);
    clearSubcontractors();
    oagridView = new platform::StringGridView(&oagrid, group);
    oagridView->setObjectName(QStringLiteral("oagrid"));
    groupLayout->addWidget(oagridView);
    auto* buttons = new QHBoxLayout;
    oa_toevoegen_button = new QPushButton(QStringLiteral("toevoegen"), group);
    oa_verwijderen_button = new QPushButton(QStringLiteral("verwijderen"), group);
    for (QPushButton* button : {oa_toevoegen_button, oa_verwijderen_button}) {
        // In a dialog push buttons are auto-default, so Enter in a text field could press one of
        // them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    groupLayout->addLayout(buttons);
    layout->addWidget(group, 1);
    resize(520, 560);

    // textEdited instead of textChanged, so that takeEntry can put the picked line into the field
    // without starting a new search.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    connect(invoer_verwijderen_button, &QToolButton::clicked, this,
            [this] { invoer_verwijderen_buttonClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { takeEntry(); });
    guardSeparators(omschrijving, main_);
    // The two marks exclude each other, but both may be off. Ticking CheckBox2 unticks CheckBox1,
    // whose handler then clears and disables the tab choice. It ends there, because setChecked to
    // the state a box already has emits nothing.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBox2->setChecked(false);
        else
            ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEnabled(on);
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBox1->setChecked(false);
    });
    connect(oa_toevoegen_button, &QPushButton::clicked, this,
            [this] { oa_toevoegen_buttonClick(); });
    connect(oa_verwijderen_button, &QPushButton::clicked, this,
            [this] { oa_verwijderen_buttonClick(); });
    new widgets::SuggestionListKeys(Edit1, ListBox1, [this] { takeEntry(); });
    for (QLineEdit* field : {Edit1, omschrijving})
        widgets::FieldNavigation::highlightOnFocus(field);
}

// oagrid is a member and goes right after this body, while the view is a child widget that lives
// until the QDialog base destructor runs.
Tf_offertebeheer_onderlegger::~Tf_offertebeheer_onderlegger() {
    // The view lets go of the grid before the grid goes.
    oagridView->setGrid(nullptr);
}

void Tf_offertebeheer_onderlegger::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_)
        FormActivate();
}

void Tf_offertebeheer_onderlegger::FormActivate() {
    // Set before the query, so a failed read is not repeated at the next show; the dialog then
    // stays open with the activities it has.
    activated_ = true;
    // Loaded once: every activity listed once, however often the dialog
    // comes back from the search.
    try {
        platform::Query q(main_.database());
        q << QStringLiteral("select murvelin_profession_code, murvelin_profession from "
                            "`murvelin_activiteiten` order by murvelin_profession_code");
        q.open();
        // At least one row is kept, also for an empty table. That row stays blank, and Edit1Change
        // skips it because its column 2 is empty.
        activiteiten.setRowCount(std::max(1, q.recordCount()));
        activiteiten.clear();
        int row = 0;
        for (q.first(); !q.eof(); q.next(), ++row) {
            const QString code = q.field(QStringLiteral("murvelin_profession_code"));
            const QString name = q.field(QStringLiteral("murvelin_profession"));
            activiteiten.setCell(0, row, code);
            activiteiten.setCell(1, row, name);
            // Column 2 is the search text, code and name joined without a space, so one search
            // covers both.
            activiteiten.setCell(2, row, code + name);
        }
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de activiteiten konden niet gelezen worden: ") +
                         e.message());
    }
    (Tag == 1 ? omschrijving : Edit1)->setFocus();
}

// Call this before the first show, because FormActivate uses Tag to choose the field that gets the
// focus. It fills the fields from the draft's row and keeps the row number in rij for the later
// replacement.
void Tf_offertebeheer_onderlegger::wijzig(int row) {
    Tag = 1;
    rij = row;
    const project::TemplateDraft::WorkPackage w = draft_.workPackageAt(row);
    kode->setText(w.code);
    omschrijving->setText(w.description);
    // Set before the tab mark on purpose or not, the order decides: for a package carrying both
    // marks, ticking CheckBox1 afterwards unticks this box and the tab wins.
    CheckBox2->setChecked(w.markAll);
    if (!w.markTab.isEmpty()) {
        CheckBox1->setChecked(true);
        // A tab name that is not in the list gives index -1, and the confirmation then asks for a
        // tab before it accepts the package.
        ComboBox1->setCurrentIndex(ComboBox1->findText(w.markTab));
    }
    clearSubcontractors();
    if (!w.subcontractors.empty()) {
        // Row 0 holds the headings: three subcontractors give four rows, filled from 1 to 3. The
        // row height is set again because clearSubcontractors left row 1 at height 0.
        oagrid.setRowCount(1 + static_cast<int>(w.subcontractors.size()));
        for (int i = 0; i < static_cast<int>(w.subcontractors.size()); ++i) {
            const project::TemplateDraft::Subcontractor& s =
                w.subcontractors[static_cast<size_t>(i)];
            oagrid.setCell(ColId, i + 1, s.id);
            oagrid.setCell(ColName, i + 1, s.name);
            oagrid.setCell(ColPlace, i + 1, s.place);
            oagrid.setRowHeight(i + 1, oagrid.defaultRowHeight());
        }
        oagrid.setCurrentCell(ColName, oagrid.rowCount() - 1);
    }
}

// Matches any part of code plus name, case included. Code "21.30" with name "Metselwerk" is
// searched as "21.30Metselwerk" and listed as "21.30 - Metselwerk", so "Metsel" finds it and
// "metsel" does not. Clearing the field hides the list.
void Tf_offertebeheer_onderlegger::Edit1Change() {
    const QString typed = Edit1->text();
    ListBox1->clear();
    if (!typed.isEmpty())
        for (int row = 0; row < activiteiten.rowCount(); ++row)
            if (!activiteiten.cell(2, row).isEmpty() && activiteiten.cell(2, row).contains(typed))
                ListBox1->addItem(activiteiten.cell(0, row) + QStringLiteral(" - ") +
                                  activiteiten.cell(1, row));
    if (ListBox1->count() == 0) {
        ListBox1->hide();
        return;
    }
    // The first hit becomes current, so that takeEntry has an item even when the user selected
    // none.
    ListBox1->setCurrentRow(0);
    ListBox1->show();
    ListBox1->raise();
}

void Tf_offertebeheer_onderlegger::takeEntry() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    Edit1->setText(text);
    ListBox1->hide();
    // Takes apart the "code - name" line that Edit1Change builds, so the two formats must change
    // together. A description edited earlier is overwritten.
    const project::ActivityEntry picked = project::splitActivityEntry(text);
    kode->setText(picked.code);
    omschrijving->setText(picked.description);
}

// Clears the activity only; subcontractors and marks stay. The list is emptied by hand because
// Edit1->clear() does not emit textEdited.
void Tf_offertebeheer_onderlegger::invoer_verwijderen_buttonClick() {
    Edit1->clear();
    kode->clear();
    omschrijving->clear();
    ListBox1->clear();
    ListBox1->hide();
    Edit1->setFocus();
}

// The empty state is the heading row plus one blank row of height 0, not a grid without data rows.
// oa_verwijderen_buttonClick relies on this when it compares the row count with 2.
void Tf_offertebeheer_onderlegger::clearSubcontractors() {
    oagrid.setRowCount(2);
    oagrid.clearRows(1, 1);
    oagrid.setRowHeight(1, 0);
    // The search writes into the current row when it is empty.
    oagrid.setCurrentCell(ColName, 1);
}

void Tf_offertebeheer_onderlegger::oa_toevoegen_buttonClick() {
    // The search is given the code and description of the activity, so an activity must be there
    // first.
    if (kode->text().isEmpty()) {
        main_.informatie(QStringLiteral("u dient eerst een activiteit in te voeren"));
        return;
    }
    // The callback receives the grid itself and works on it directly. Without a callback the
    // button does nothing.
    if (search_)
        search_(oagrid, kode->text(), omschrijving->text());
}

void Tf_offertebeheer_onderlegger::oa_verwijderen_buttonClick() {
    // Nothing has been added when row 1 has no id and no further row follows.
    if (oagrid.cell(ColId, 1).isEmpty() && oagrid.rowCount() <= 2) {
        main_.informatie(QStringLiteral("er zijn nog geen onderaannemers of ?oa/lev aan toe "
                                        "gevoegd"));
        return;
    }
    const int row = oagrid.currentRow();
    // The heading row and a current row outside the grid are left alone.
    if (row < 1 || row >= oagrid.rowCount())
        return;
    // The last subcontractor is blanked instead of removed, so that row 1 remains for the next
    // one.
    if (oagrid.rowCount() <= 2) {
        clearSubcontractors();
        return;
    }
    oagrid.removeRows(row, 1);
    // The selection moves to the row that took the removed one's place, or to the new last row:
    // removing row 3 of four rows leaves three, and min(3, 2) selects row 2.
    oagrid.setCurrentCell(ColName, std::min(row, oagrid.rowCount() - 1));
}

// Only reads the fields, so it can run before the checks. A ticked tab mark without a chosen tab
// leaves markTab empty, and blank grid rows are left out.
project::TemplateDraft::WorkPackage Tf_offertebeheer_onderlegger::entry() const {
    project::TemplateDraft::WorkPackage w;
    w.code = kode->text().trimmed();
    w.description = omschrijving->text().trimmed();
    if (CheckBox1->isChecked() && ComboBox1->currentIndex() >= 0)
        w.markTab = ComboBox1->currentText();
    w.markAll = CheckBox2->isChecked();
    for (int row = 1; row < oagrid.rowCount(); ++row)
        if (!oagrid.cell(ColId, row).isEmpty())
            w.subcontractors.push_back(
                {oagrid.cell(ColId, row), oagrid.cell(ColName, row), oagrid.cell(ColPlace, row)});
    return w;
}

void Tf_offertebeheer_onderlegger::aktiviteit_invoerenClick() {
    const project::TemplateDraft::WorkPackage w = entry();
    if (w.code.isEmpty()) {
        main_.informatie(QStringLiteral("u dient een activiteit te seleceteren"));
        Edit1->setFocus();
        return;
    }
    // Tested on the widgets, because the package itself no longer shows that the box was ticked
    // without a tab.
    if (CheckBox1->isChecked() && ComboBox1->currentIndex() < 0) {
        main_.informatie(QStringLiteral("U dient een tab op te geven wanneer u \"hele tab "
                                        "markering\" hebt geselecteerd"));
        ComboBox1->setFocus();
        return;
    }
    // The draft is told which row is being changed, or -1 for a new package. A refusal leaves all
    // fields as they are.
    if (const QString refusal = draft_.workPackageRefusal(w, Tag == 1 ? rij : -1);
        !refusal.isEmpty()) {
        main_.informatie(refusal);
        omschrijving->setFocus();
        return;
    }
    if (Tag == 1) {
        // replace returns the package's row, which rij and the grid's selection then follow.
        rij = draft_.replace(rij, w);
        draft_.grid.setCurrentCell(0, rij);
        done(1);
        return;
    }
    // The dialog stays open here and is later closed with 2, so that result does not mean that
    // nothing was added.
    draft_.append(w);
    clearEntry();
}

// Empties all fields for the next package and ends with the focus in Edit1, set by
// invoer_verwijderen_buttonClick. The loaded activities are kept, so the next search needs no
// query.
void Tf_offertebeheer_onderlegger::clearEntry() {
    invoer_verwijderen_buttonClick();
    clearSubcontractors();
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    ComboBox1->setCurrentIndex(-1);
}

} // namespace app
