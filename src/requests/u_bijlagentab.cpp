/*
 * Builds the dialog that adds new document tabs, together with two field helpers that the dialogs
 * for changing a tab also use. The linked file is held in two places: its path in the tool tip of
 * Edit2 and its name in Edit2name, and koppel sets both. Unlinking the file or switching to
 * separate sending empties both again. Invoeren1Click gathers the widgets into a NewTab, lets
 * DocumentTabs check it and then add it, and resets the fields so the next tab can be entered in
 * the same window.
 */
#include "requests/u_bijlagentab.h"

#include "core/Configuration.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "requests/AutoHeadings.h"
#include "requests/FileChoice.h"
#include "widgets/MainWindowServices.h"
#include "widgets/u_calendar.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace requests {

// Listens to textEdited, which Qt emits for user edits and not for setText, so the correction made
// inside the handler does not call it again. The field is the context object, so the connection
// ends with it; main is captured by reference and must outlive the field.
void refuseSeparators(QLineEdit* field, widgets::MainWindowServices& main) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field, &main](const QString& text) {
        if (const QString refusal = DocumentTabs::forbiddenCharacterMessage(text);
            !refusal.isEmpty()) {
            // Corrected before the message appears, so the refused characters are already gone
            // while the user reads it. With "a|b" typed, the field shows "ab".
            field->setText(DocumentTabs::withoutForbiddenCharacters(text));
            main.info(refusal);
        }
    });
}

// Text that does not parse as a date, an empty field included, is cleared before the calendar
// opens and stays cleared when the user cancels. A valid date survives a cancel, because the field
// is written on OK alone.
void pickRevisionDate(QLineEdit* field, widgets::MainWindowServices& main, QWidget* parent) {
    QDate start = platform::parseShortDate(field->text().trimmed());
    if (!start.isValid()) {
        field->clear();
        start = QDate::currentDate();
    }
    widgets::Tf_calendar calendar(main.windowServices(), parent);
    calendar.MonthCalendar1->setSelectedDate(start);
    if (platform::Dialogs::execModal(calendar) == platform::Dialogs::ResultOk)
        field->setText(platform::formatShortDate(calendar.MonthCalendar1->selectedDate()));
}

Tf_bijlagentab::Tf_bijlagentab(widgets::MainWindowServices& main, DocumentTabs& tabs,
                               QWidget* parent)
    : QDialog(parent), main_(main), tabs_(tabs) {
    setObjectName(QStringLiteral("f_bijlagentab"));
    setWindowTitle(QStringLiteral("nieuwe bijlagentab aanmaken"));
    auto* menu = new QMenuBar(this);
    QMenu* opties = menu->addMenu(QStringLiteral("Opties"));
    Invoeren1 = opties->addAction(QStringLiteral("Invoeren"));
    Invoeren1->setToolTip(QStringLiteral("tabnaam invoeren"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    main_.ProcessMenu(menu);

    Edit1 = new QLineEdit(this);
    RadioButton1 = new QRadioButton(QStringLiteral("iedere bijlage apart versturen"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("tab als één bestand versturen"), this);
    RadioButton1->setChecked(true);
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    bestand_koppelen = new QPushButton(QStringLiteral("bestand koppelen"), this);
    koppeling_verwijderen = new QPushButton(QStringLiteral("koppeling verwijderen"), this);
    Edit4 = new QLineEdit(this);
    revisiedatum = new QPushButton(QStringLiteral("revisiedatum"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("koppen uit koppenbestand toevoegen"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("tabnaam"), Edit1);
    form->addRow(QString(), RadioButton1);
    form->addRow(QString(), RadioButton2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit2);
    fileRow->addWidget(bestand_koppelen);
    fileRow->addWidget(koppeling_verwijderen);
    form->addRow(QStringLiteral("bestand"), fileRow);
    auto* revisionRow = new QHBoxLayout;
    revisionRow->addWidget(Edit4);
    revisionRow->addWidget(revisiedatum);
    form->addRow(QStringLiteral("revisie"), revisionRow);
    form->addRow(QString(), CheckBox1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(form);

    refuseSeparators(Edit1, main_);
    // Both radio buttons have the dialog as parent and so exclude each other; each switch toggles
    // RadioButton1, which makes one connection enough.
    connect(RadioButton1, &QRadioButton::toggled, this, &Tf_bijlagentab::sendMethodChanged);
    connect(Invoeren1, &QAction::triggered, this, [this] { Invoeren1Click(); });
    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Invoeren1Click(); });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { Invoeren1Click(); });
    // The tool tip has to go along with the visible name: Invoeren1Click looks at the tool tip to
    // decide whether a file is linked.
    connect(koppeling_verwijderen, &QPushButton::clicked, this, [this] {
        Edit2->clear();
        Edit2->setToolTip(QString());
        Edit2name.clear();
    });
    connect(revisiedatum, &QPushButton::clicked, this,
            [this] { pickRevisionDate(Edit4, main_, this); });
    connect(bestand_koppelen, &QPushButton::clicked, this, [this] {
        QFileDialog OpenDialog1(this);
        OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1.setFileMode(QFileDialog::ExistingFile);
        OpenDialog1.setLabelText(QFileDialog::Accept, QStringLiteral("Koppelen"));
        OpenDialog1.setLabelText(QFileDialog::FileType, QStringLiteral("Bestandstype"));
        OpenDialog1.setNameFilters({QStringLiteral(
            "alle toegestane bestanden (*.jpg *.bmp *.tiff *.pdf *.txt *.doc *.xdoc *.zip *.xls "
            "*.jpeg *.tif *.dwg *.dxf *.eps *.igis *.step *.zdl)")});
        // The test for an empty selection guards first(), which may not be called on an empty
        // list.
        if (platform::Dialogs::execModal(OpenDialog1) == platform::Dialogs::ResultOk &&
            !OpenDialog1.selectedFiles().isEmpty())
            koppel(OpenDialog1.selectedFiles().first());
    });
    // RadioButton1 was checked before its signal was connected, so the starting state of the file
    // fields has to be set by hand.
    sendMethodChanged();
    Edit1->setFocus();
}

// Enables the file and revision controls for a one-file tab and drops the file link and the
// headings choice when the tab goes back to separate sending.
void Tf_bijlagentab::sendMethodChanged() {
    const bool oneFile = RadioButton2->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(bestand_koppelen),
                       static_cast<QWidget*>(koppeling_verwijderen), static_cast<QWidget*>(Edit4),
                       static_cast<QWidget*>(revisiedatum)})
        w->setEnabled(oneFile);
    // Looked up again at each switch, so a headings file that appears while the window is open
    // counts from the next switch on. A one-file tab without that file keeps CheckBox1 disabled.
    const bool headings =
        QFile::exists(AutoHeadings::filePath(main_.configuration().programFolder()));
    CheckBox1->setEnabled(oneFile && headings);
    if (!oneFile) {
        Edit2->clear();
        Edit2->setToolTip(QString());
        Edit2name.clear();
        CheckBox1->setChecked(false);
    }
}

// Hands the path to FileChoice::take, with callbacks for its questions and messages. When no file
// comes back the fields are left alone, so an earlier link stays in place.
void Tf_bijlagentab::koppel(const QString& path) {
    const FileChoice::Prompts prompts{
        [this](const QString& q) { return main_.informatie_vraag(q) == QLatin1String("yes"); },
        [this](const QString& text) {
            main_.informatie(text);
        }};
    // The grid argument is null because the tab does not exist yet.
    const auto file = FileChoice::take(FileChoice::Dialog::NewTab, path, tabs_, nullptr, prompts);
    if (!file)
        return;
    Edit2->setText(file->name);
    Edit2->setToolTip(file->path);
    Edit2name = file->name;
}

// Returns true once the tab is added. A refusal leaves the entered values as they are, so the user
// can correct them and try again.
bool Tf_bijlagentab::Invoeren1Click() {
    DocumentTabs::NewTab tab;
    tab.name = Edit1->text();
    tab.oneFile = RadioButton2->isChecked();
    if (tab.oneFile && !Edit2->toolTip().isEmpty())
        tab.file = {Edit2->toolTip(), Edit2name};
    tab.revision = Edit4->text().trimmed();
    // The refusal text also picks the field that gets the focus. It is compared literally, so if
    // the wording in DocumentTabs changes, this line must change with it, or the focus goes to the
    // name instead of the file.
    if (const QString refusal = tabs_.checkNewTab(tab); !refusal.isEmpty()) {
        main_.info(refusal);
        (refusal == QLatin1String("U dient een bestand te koppelen") ? Edit2 : Edit1)->setFocus();
        return false;
    }
    // Read after the check has passed, so a refused entry does not touch the headings file.
    if (tab.oneFile && CheckBox1->isChecked())
        tab.headings =
            AutoHeadings::read(AutoHeadings::filePath(main_.configuration().programFolder()));
    tabs_.addTab(tab);
    ++added_;
    // Calling an empty std::function throws, hence the test. The grids are refreshed after the
    // callback, so they are drawn with whatever it changed.
    if (afterAdd)
        afterAdd();
    main_.refreshGrids();
    // After a one-file tab this fires toggled, and sendMethodChanged then clears the file fields;
    // that is why Edit2 and Edit2name are not reset here.
    RadioButton1->setChecked(true);
    Edit1->clear();
    Edit4->clear();
    CheckBox1->setChecked(false);
    Edit1->setFocus();
    return true;
}

} // namespace requests
