/*
 * Runs a dialog that adds work packages or edits one, depending on the Tag and rij that the caller
 * sets before showing it. The first show runs FormActivate(), which fills the fields from the row
 * for Tag 1 and otherwise loads the profession codes into a grid. Typing in the search field
 * filters that grid into a suggestion list; taking an entry splits it into code and description
 * and frees the marks. Saving collects the fields through entry(), lets the rules refuse them, and
 * then adds the package or closes with a result for the caller.
 */
#include "requests/u_zelmaktiviteitenscherm.h"

#include "platform/Database.h"
#include "project/ActivityEntry.h"
#include "project/ProjectGrids.h"
#include "widgets/MainWindowServices.h"
#include "widgets/SuggestionListKeys.h"
#include "widgets/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace requests {

Tf_zelmaktiviteitenscherm::Tf_zelmaktiviteitenscherm(WorkPackageRules& rules,
                                                     project::ProjectGrids& grids,
                                                     platform::Database& db,
                                                     widgets::MainWindowServices& main,
                                                     QWidget* parent)
    : QDialog(parent), rules_(rules), grids_(grids), db_(db), main_(main) {
    setObjectName(QStringLiteral("f_zelmaktiviteitenscherm"));
    setWindowTitle(QStringLiteral("activiteitenscherm"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Invoeren"), QStringLiteral("menubutton_opslaan"),
          QStringLiteral("activiteit invoeren"), look.imageAt(45, QStringLiteral("save")),
          [this] {
              menubutton_opslaanClick();
          }},
         {QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_scherm_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(2);
          }}});
    menubutton_opslaan = bar.buttons[0];
    menubutton_scherm_sluiten = bar.buttons[1];

    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* search = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    veld_leegmaken_button = new QToolButton(this);
    veld_leegmaken_button->setObjectName(QStringLiteral("veld_leegmaken_button"));
    veld_leegmaken_button->setToolTip(QStringLiteral("invoer verwijderen"));
    veld_leegmaken_button->setIcon(look.imageAt(37, QStringLiteral("new")));
    search->addWidget(Edit1);
    search->addWidget(veld_leegmaken_button);
    Label1 = new QLabel(QStringLiteral("zoek omschrijving/stabucode"), this);
    form->addRow(Label1, search);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    form->addRow(ListBox1);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    form->addRow(QStringLiteral("code"), Edit2);
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("omschrijving"), Edit3);
    CheckBox1 = new QCheckBox(QStringLiteral("hele tab markering"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ComboBox5 = new QComboBox(this);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    form->addRow(CheckBox1, ComboBox5);
    CheckBox2 = new QCheckBox(QStringLiteral("alle tabs markering"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    form->addRow(CheckBox2);
    look.drawMenu(*bar.menuBar);

    // textEdited comes only from the user's typing, so the setText() in takeEntry() and the
    // clear() calls do not start a new search.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    connect(veld_leegmaken_button, &QToolButton::clicked, this,
            [this] { veld_leegmaken_buttonClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { takeEntry(); });
    // The two marks exclude each other, and the tab choice belongs to this one. Switching it off
    // drops the chosen tab, so that entry() does not carry a leftover.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            CheckBox2->setChecked(false);
            ComboBox5->setEnabled(true);
        } else {
            ComboBox5->setCurrentIndex(-1);
            ComboBox5->setEnabled(false);
        }
    });
    // Unchecking CheckBox1 runs the handler above, but unchecking CheckBox2 does nothing here, so
    // the two handlers do not keep calling each other.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            ComboBox5->setCurrentIndex(-1);
            CheckBox1->setChecked(false);
            ComboBox5->setEnabled(false);
        }
    });
    new widgets::SuggestionListKeys(Edit1, ListBox1, [this] { takeEntry(); });
    // No entry has been taken yet; takeEntry() or an edit with Tag 1 switches the marks on.
    enableMarks(false);
}

void Tf_zelmaktiviteitenscherm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes again after each hide, so the flag keeps a second show from overwriting
    // the user's input.
    if (!activated_)
        FormActivate();
}

void Tf_zelmaktiviteitenscherm::enableMarks(bool on) {
    CheckBox1->setEnabled(on);
    CheckBox2->setEnabled(on);
    ComboBox5->setEnabled(on && CheckBox1->isChecked());
}

void Tf_zelmaktiviteitenscherm::FormActivate() {
    activated_ = true;
    ComboBox5->clear();
    ComboBox5->addItems(grids_.tabs());
    ComboBox5->setCurrentIndex(-1);
    if (Tag == 1) {
        setWindowTitle(QStringLiteral("aktiviteit aanpassen"));
        opened_ = rules_.entryOf(rij);
        Edit2->setText(opened_.code);
        Edit3->setText(opened_.description);
        // The order matters: were both marks set in the entry, checking CheckBox1 last would
        // uncheck CheckBox2. The tab is chosen after both, because checking CheckBox2 clears it. A
        // tab that is not in the list gives -1, no choice.
        CheckBox2->setChecked(opened_.allTabs);
        CheckBox1->setChecked(opened_.wholeTab);
        ComboBox5->setCurrentIndex(opened_.wholeTab ? ComboBox5->findText(opened_.tab) : -1);
        Edit1->hide();
        veld_leegmaken_button->hide();
        Label1->hide();
        enableMarks(true);
        // Read back from the controls, so that saving compares two values made in the same way. A
        // stored description " dak " becomes "dak" on both sides and does not count as a change.
        opened_ = entry();
        Edit3->setFocus();
        return;
    }
    platform::Query q(db_);
    q << QStringLiteral("select murvelin_profession_code, murvelin_profession from "
                        "`murvelin_profession_codes` order by murvelin_profession_code");
    q.open();
    // With no codes at all one row remains; Edit1Change() passes over rows whose joined cell is
    // empty.
    grid.setRowCount(std::max(1, q.recordCount()));
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        const QString code = q.field(QStringLiteral("murvelin_profession_code"));
        const QString name = q.field(QStringLiteral("murvelin_profession"));
        grid.setCell(0, row, code);
        grid.setCell(1, row, name);
        // This joined text is what is searched and shown, and takeEntry() has it split again, so
        // its form must suit splitActivityEntry(). Code "12" and name "dak" give "12 - dak".
        grid.setCell(2, row, code + QStringLiteral(" - ") + name);
    }
    Edit1->setFocus();
}

void Tf_zelmaktiviteitenscherm::Edit1Change() {
    const QString typed = Edit1->text();
    ListBox1->clear();
    if (typed.trimmed().isEmpty()) {
        ListBox1->hide();
        return;
    }
    // The match is case-sensitive and uses the text untrimmed; it may lie in the code, in the
    // description or across both.
    for (int row = 0; row < grid.rowCount(); ++row)
        if (!grid.cell(2, row).isEmpty() && grid.cell(2, row).contains(typed))
            ListBox1->addItem(grid.cell(2, row));
    if (ListBox1->count() == 0) {
        ListBox1->hide();
        // The typed text was copied above, so the message can still quote it after the field is
        // cleared.
        Edit1->clear();
        main_.informatie(QStringLiteral("\" %1\" is geen (gedeeltelijke) toegestane code of "
                                        "omschrijving")
                             .arg(typed));
        return;
    }
    // With the first match selected, takeEntry() has an entry to take without a further choice.
    ListBox1->setCurrentRow(0);
    ListBox1->show();
    ListBox1->raise();
}

void Tf_zelmaktiviteitenscherm::takeEntry() {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    Edit1->setText(text);
    ListBox1->hide();
    const project::ActivityEntry picked = project::splitActivityEntry(text);
    Edit2->setText(picked.code);
    Edit3->setText(picked.description);
    enableMarks(true);
}

void Tf_zelmaktiviteitenscherm::veld_leegmaken_buttonClick() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ListBox1->clear();
    ListBox1->hide();
    // Unchecking CheckBox1 also drops its tab through the toggled handler.
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    enableMarks(false);
    Edit1->setFocus();
}

WorkPackageRules::Entry Tf_zelmaktiviteitenscherm::entry() const {
    WorkPackageRules::Entry e;
    e.code = Edit2->text().trimmed();
    e.description = Edit3->text().trimmed();
    e.wholeTab = CheckBox1->isChecked();
    e.tab = ComboBox5->currentIndex() >= 0 ? ComboBox5->currentText() : QString();
    e.allTabs = CheckBox2->isChecked();
    return e;
}

void Tf_zelmaktiviteitenscherm::menubutton_opslaanClick() {
    const WorkPackageRules::Entry e = entry();
    // The row being changed goes along to the rules; -1 stands for a new package, which has no row
    // yet.
    if (const QString refusal = rules_.entryRefusal(e, Tag == 1 ? rij : -1); !refusal.isEmpty()) {
        main_.informatie(refusal);
        // The focus depends on how the refusal begins, so this prefix must stay equal to the
        // wording used in WorkPackageRules.
        if (refusal.startsWith(QLatin1String("u dient een tab")))
            ComboBox5->setFocus();
        else
            (Tag == 1 ? Edit3 : Edit1)->setFocus();
        return;
    }
    if (Tag == 1) {
        // Nothing is written here. An unchanged entry closes with 2, just like the close action,
        // so the caller has only one result to act on.
        done(e == opened_ ? 2 : 1);
        return;
    }
    // The package is added before the refresh so that the grids can show it; then the fields are
    // emptied for the next one.
    rules_.add(e);
    main_.refreshGrids();
    veld_leegmaken_buttonClick();
    ComboBox5->setCurrentIndex(-1);
}

} // namespace requests
