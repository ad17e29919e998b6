/*
 * Enters or changes one attachment, which is one column of a tab's grid. Tag 0 adds to the first
 * free column and keeps the window open for the next attachment; Tag 1 changes the current column
 * and closes. The input fields are gathered into one record, which DocumentTabs checks and then
 * stores, so nothing is written to the grid before the check has passed. The linked file is spread
 * over three places: the name shown in Edit4, the full path in its tooltip and the name to store
 * in Edit4copy. On a tab with one file for all attachments, the file belongs to the tab and only
 * the description and the marking can be entered.
 */
#include "requests/u_bijlage.h"

#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "project/ProjectGridLayout.h"
#include "requests/AttachmentFileRules.h"
#include "requests/FileChoice.h"
#include "widgets/MainWindowServices.h"
#include "widgets/u_calendar.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace requests {

using namespace project::layout;

namespace {

// Puts widgets side by side as one form field. Adding them to the layout makes the box their new
// parent, although they were created on the dialog.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return box;
}

} // namespace

Tf_bijlage::Tf_bijlage(widgets::MainWindowServices& main, DocumentTabs& tabs,
                       platform::StringGrid& grid, int tag, QWidget* parent)
    : QDialog(parent), Tag(tag), main_(main), tabs_(tabs), grid_(grid) {
    setObjectName(QStringLiteral("f_bijlage"));
    auto* menu = new QMenuBar(this);
    QMenu* opties = menu->addMenu(QStringLiteral("Opties"));
    Invoeren1 = opties->addAction(QStringLiteral("Invoeren"));
    Invoeren1->setToolTip(QStringLiteral("bijlage invoeren"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    main_.ProcessMenu(menu);

    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    // The user cannot type here, because the name must stay in step with the path in the tooltip;
    // linking and unlinking change it.
    Edit4->setReadOnly(true);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->setObjectName(e == Edit1   ? QStringLiteral("Edit1")
                         : e == Edit2 ? QStringLiteral("Edit2")
                         : e == Edit3 ? QStringLiteral("Edit3")
                                      : QStringLiteral("Edit4"));
    CheckBox1 = new QCheckBox(QStringLiteral("kolom markering"), this);
    opvolgend_tekeningnummer = new QPushButton(QStringLiteral("opvolgend tekeningnummer"), this);
    omschrijving_leegmaken = new QPushButton(QStringLiteral("omschrijving leegmaken"), this);
    revisiedatum = new QPushButton(QStringLiteral("revisiedatum"), this);
    vorige_revisiedatum = new QPushButton(QStringLiteral("vorige revisiedatum"), this);
    bestand_koppelen = new QPushButton(QStringLiteral("bestand koppelen"), this);
    koppeling_verwijderen = new QPushButton(QStringLiteral("koppeling verwijderen"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("tekening nummer"), row(this, {Edit1, opvolgend_tekeningnummer}));
    form->addRow(QStringLiteral("omschrijving"), row(this, {Edit2, omschrijving_leegmaken}));
    form->addRow(QStringLiteral("revisie"), row(this, {Edit3, revisiedatum, vorige_revisiedatum}));
    form->addRow(QStringLiteral("bestand"),
                 row(this, {Edit4, bestand_koppelen, koppeling_verwijderen}));
    form->addRow(QString(), CheckBox1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(form);

    connect(Invoeren1, &QAction::triggered, this, [this] { Invoeren1Click(); });
    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(opvolgend_tekeningnummer, &QPushButton::clicked, this, &Tf_bijlage::opvolgendClick);
    connect(omschrijving_leegmaken, &QPushButton::clicked, Edit2, &QLineEdit::clear);
    connect(revisiedatum, &QPushButton::clicked, this, &Tf_bijlage::revisiedatumClick);
    connect(vorige_revisiedatum, &QPushButton::clicked, this, &Tf_bijlage::vorigeRevisiedatumClick);
    connect(bestand_koppelen, &QPushButton::clicked, this, &Tf_bijlage::bestandKoppelenClick);
    connect(koppeling_verwijderen, &QPushButton::clicked, this,
            &Tf_bijlage::koppelingVerwijderenClick);
    // "|" and "~" separate the stored fields.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The textEdited signal comes only from the user's typing, so putting back the cleaned
        // text does not call this handler again.
        if (const QString refusal = DocumentTabs::forbiddenCharacterMessage(text);
            !refusal.isEmpty()) {
            Edit2->setText(DocumentTabs::withoutForbiddenCharacters(text));
            main_.info(refusal);
        }
    });
    // Comes last, since it fills and disables widgets that must already exist.
    fill();
}

// Asked anew from the grid each time, so the answer always follows the cell and no copy of it has
// to be kept up to date.
bool Tf_bijlage::oneFileTab() const {
    return grid_.cell(SendMethodCol, SendMethodRow) == OneFileTab;
}

void Tf_bijlage::fill() {
    if (Tag == 0) {
        // In add mode the other fields start empty; only the target column is looked up.
        col_ = DocumentTabs::firstFreeColumn(grid_);
        setWindowTitle(QStringLiteral("bijlagen toevoegen aan ") + grid_.cell(1, RowShownName));
    } else {
        // The column is fixed when the window opens, and the entry is stored there later.
        col_ = grid_.currentCol();
        setWindowTitle(QStringLiteral("bijlage ") + grid_.cell(col_, RowDescription) +
                       QStringLiteral(" wijzigen"));
        Edit1->setText(grid_.cell(col_, RowDrawing));
        Edit2->setText(grid_.cell(col_, RowDescription).trimmed());
        Edit3->setText(grid_.cell(col_, RowRevision));
        CheckBox1->setChecked(grid_.cell(col_, RowAllMarked) == AllOfTab);
        if (!oneFileTab()) {
            Edit4->setText(grid_.cell(col_, RowFileName).trimmed());
            Edit4->setToolTip(grid_.cell(col_, RowPath));
            // Keeps the stored name, so a change that leaves the file alone hands back the same
            // name.
            Edit4copy = Edit4->text();
        }
    }
    // Applies to adding and changing alike. Name and path come from the tab's own file cells, not
    // from the attachment's column. Edit4copy stays empty, so the record later takes the name
    // shown in Edit4.
    if (oneFileTab()) {
        Edit4->setText(grid_.cell(6, TabFileRow).trimmed());
        Edit4->setToolTip(grid_.cell(TabFileCol, TabFileRow));
        for (QWidget* w :
             {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit3),
              static_cast<QWidget*>(Edit4), static_cast<QWidget*>(opvolgend_tekeningnummer),
              static_cast<QWidget*>(revisiedatum), static_cast<QWidget*>(vorige_revisiedatum),
              static_cast<QWidget*>(bestand_koppelen),
              static_cast<QWidget*>(koppeling_verwijderen)})
            w->setEnabled(false);
    }
    // Has to know the column, so it runs after that is set. It also tests for a one-file tab and
    // therefore does not switch the two buttons disabled above on again.
    setPreviousButtons();
    (Edit1->isEnabled() ? Edit1 : Edit2)->setFocus();
}

// These buttons work from the column to the left. They are off in the first attachment column,
// which has no such neighbour, and each one is also off when the neighbour's cell it would use is
// empty.
void Tf_bijlage::setPreviousButtons() {
    const bool previous = col_ > FirstAttachmentCol && !oneFileTab();
    opvolgend_tekeningnummer->setEnabled(previous && !grid_.cell(col_ - 1, RowDrawing).isEmpty());
    vorige_revisiedatum->setEnabled(previous && !grid_.cell(col_ - 1, RowRevision).isEmpty());
}

void Tf_bijlage::opvolgendClick() {
    // Keeps the column to the left from being one that lies before the attachments.
    if (col_ <= FirstAttachmentCol)
        return;
    const auto next = AttachmentFileRules::nextDrawingNumber(grid_.cell(col_ - 1, RowDrawing));
    // Without a number to count on from, the field is emptied, so no old value is left that could
    // pass for the next number.
    if (!next) {
        main_.info(AttachmentFileRules::noNumericMarkMessage());
        Edit1->clear();
        return;
    }
    Edit1->setText(*next);
}

void Tf_bijlage::vorigeRevisiedatumClick() {
    if (col_ > FirstAttachmentCol)
        Edit3->setText(grid_.cell(col_ - 1, RowRevision));
}

void Tf_bijlage::revisiedatumClick() {
    widgets::Tf_calendar calendar(main_.windowServices(), this);
    calendar.MonthCalendar1->setSelectedDate(QDate::currentDate());
    // Leaving the calendar without OK keeps the revision as it was. Today's date is selected
    // beforehand, so OK alone enters today.
    if (platform::Dialogs::execModal(calendar) == platform::Dialogs::ResultOk)
        Edit3->setText(platform::formatShortDate(calendar.MonthCalendar1->selectedDate()));
}

void Tf_bijlage::bestandKoppelenClick() {
    // A filled upload id means the file has already been uploaded, and its link is then fixed.
    // Adding skips this test, because the new column has no upload of its own yet.
    if (Tag == 1 && !grid_.cell(grid_.currentCol(), RowUploadId).isEmpty()) {
        main_.info(QStringLiteral("U kunt een reeds geuploade file niet wijzigen"));
        return;
    }
    QFileDialog OpenDialog1(this);
    OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1.setFileMode(QFileDialog::ExistingFile);
    OpenDialog1.setNameFilters(
        {QStringLiteral("alle toegestane bestanden (*.jpg *.bmp *.tiff *.pdf *.txt *.doc *.xdoc "
                        "*.zip *.xls *.jpeg *.tif *.dwg *.dxf *.eps *.igis *.step *.exe *.zdl)"),
         QStringLiteral("exe bestanden (*.exe)"), QStringLiteral("zdl bestanden (*.zdl)"),
         QStringLiteral("alle bestanden (*)")});
    if (platform::Dialogs::execModal(OpenDialog1) != platform::Dialogs::ResultOk ||
        OpenDialog1.selectedFiles().isEmpty())
        return;
    koppel(OpenDialog1.selectedFiles().first());
}

// Offers the path to the file rules, which may ask or inform the user through the two prompts.
// When they give no file, the earlier link stays whole, because the fields are changed only
// afterwards.
void Tf_bijlage::koppel(const QString& path) {
    const FileChoice::Prompts prompts{
        [this](const QString& q) { return main_.info_vraag(q) == QLatin1String("yes"); },
        [this](const QString& text) {
            main_.info(text);
        }};
    const auto file =
        FileChoice::take(FileChoice::Dialog::Attachment, path, tabs_, &grid_, prompts);
    if (!file)
        return;
    // The field shows the name taken from the path, while Edit4copy gets the name the rules gave,
    // which need not be the same.
    Edit4->setText(QFileInfo(file->path).fileName());
    Edit4->setToolTip(file->path);
    Edit4copy = file->name;
    // Tells the change step that a file was picked in this window, as opposed to one that was only
    // loaded from the grid.
    fileChosen_ = true;
}

void Tf_bijlage::koppelingVerwijderenClick() {
    if (Tag == 1 && !grid_.cell(col_, RowUploadId).isEmpty()) {
        main_.info(QStringLiteral("U kunt een reeds geuploade file niet wijzigen"));
        return;
    }
    // Emptying the shown name is enough to drop the link: the record takes no file when this field
    // is blank, even though the tooltip and Edit4copy keep their old values.
    Edit4->clear();
}

DocumentTabs::Attachment Tf_bijlage::fields() const {
    DocumentTabs::Attachment a;
    a.drawing = Edit1->text();
    a.description = Edit2->text();
    a.revision = Edit3->text();
    // The path comes from the tooltip. The name is Edit4copy when filled and otherwise the shown
    // text: with "plan.pdf" shown and "plan-2.pdf" in Edit4copy, the stored name is "plan-2.pdf".
    if (!Edit4->text().trimmed().isEmpty())
        a.file = {Edit4->toolTip(), Edit4copy.isEmpty() ? Edit4->text() : Edit4copy};
    a.markAll = CheckBox1->isChecked();
    return a;
}

// Returns false with the fields untouched when the entry is refused, so the user can correct it
// and try again.
bool Tf_bijlage::Invoeren1Click() {
    const DocumentTabs::Attachment a = fields();
    const auto mode = Tag == 0 ? DocumentTabs::Mode::Add : DocumentTabs::Mode::Change;
    if (const QString refusal = tabs_.checkAttachment(grid_, col_, mode, a); !refusal.isEmpty()) {
        main_.info(refusal);
        // This compares the whole message, so its wording must stay equal to what the check
        // returns; otherwise the focus no longer moves to the file field.
        if (refusal == QLatin1String("Er is geen bestand gekoppeld"))
            Edit4->setFocus();
        return false;
    }
    // Not reset here: after one stored attachment it stays true, even if the user later leaves the
    // window with "Scherm sluiten".
    stored_ = true;
    if (Tag == 1) {
        // Passes on whether a new file was picked, so the step can tell it from an unchanged link.
        tabs_.changeAttachment(grid_, col_, a, fileChosen_);
        accept();
        return true;
    }
    // The column given back becomes the target of the next entry, which is why the buttons for the
    // previous column are set again below.
    col_ = tabs_.addAttachment(grid_, col_, a);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    // On a one-file tab the file stays filled in, because the next attachment uses the same one.
    if (!oneFileTab()) {
        Edit4->clear();
        Edit4->setToolTip(QString());
        Edit4copy.clear();
    }
    CheckBox1->setChecked(false);
    // A file picked for the stored attachment must not count as picked for the next.
    fileChosen_ = false;
    setPreviousButtons();
    return true;
}

} // namespace requests
