/*
 * Replaces lapsed attachments of a project tab by a new revision. The chosen tab decides how the
 * dialog works: on a tab sent as one file the user checks headings in a list, on other tabs one
 * attachment is picked in a combo box. ComboBox1Change sets up the form for either case and fills
 * candidates_, whose order matches the rows shown, so a row index leads back to the attachment.
 * Revisieinvoeren1Click checks the input, passes it to Revisions and sets up the form again for
 * the next one.
 */
#include "requests/u_revisie.h"

#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/AttachmentFileRules.h"
#include "widgets/MainWindowServices.h"
#include "widgets/u_calendar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace requests {

using namespace project::layout;

// Builds both groups, connects them and ends by selecting a tab. The grids and the Revisions
// object are held by reference and must outlive the dialog.
Tf_revisie::Tf_revisie(widgets::MainWindowServices& main, project::ProjectGrids& grids,
                       Revisions& revisions, QWidget* parent)
    : QDialog(parent), main_(main), grids_(grids), revisions_(revisions) {
    setObjectName(QStringLiteral("f_revisie"));
    setWindowTitle(QStringLiteral("revisie invoeren"));
    auto* menu = new QMenuBar(this);
    QMenu* opties = menu->addMenu(QStringLiteral("Opties"));
    Revisieinvoeren1 = opties->addAction(QStringLiteral("Revisie invoeren"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    main_.ProcessMenu(menu);

    auto* old = new QGroupBox(QStringLiteral("vervallen bijlage"), this);
    ComboBox1 = new QComboBox(old);
    ComboBox2 = new QComboBox(old);
    cbox = new QListWidget(old);
    Edit1 = new QLineEdit(old);
    Edit1->setReadOnly(true);
    lijst_sluiten = new QPushButton(QStringLiteral("lijst met bijlagen sluiten"), old);
    lijst_openen = new QPushButton(QStringLiteral("lijst met bijlagen openen"), old);
    overzicht_leegmaken = new QPushButton(QStringLiteral("overzicht leegmaken"), old);
    Label10 = new QLabel(QStringLiteral("tab als één bestand verstuurd"), old);
    auto* oldForm = new QFormLayout(old);
    oldForm->addRow(QStringLiteral("documententab"), ComboBox1);
    oldForm->addRow(QStringLiteral("bijlage"), ComboBox2);
    oldForm->addRow(QString(), Edit1);
    oldForm->addRow(QString(), cbox);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(lijst_sluiten);
    listButtons->addWidget(lijst_openen);
    listButtons->addWidget(overzicht_leegmaken);
    oldForm->addRow(QString(), listButtons);
    oldForm->addRow(QString(), Label10);

    auto* fresh = new QGroupBox(QStringLiteral("vervangend bestand"), this);
    ComboBox3 = new QComboBox(fresh);
    ComboBox3->setEnabled(false);
    Edit3 = new QLineEdit(fresh);
    revisiedatum = new QPushButton(QStringLiteral("revisiedatum"), fresh);
    Label8 = new QLabel(fresh);
    Edit2 = new QLineEdit(fresh);
    Edit2->setEnabled(false);
    Edit4 = new QLineEdit(fresh);
    Edit4->setReadOnly(true);
    bestand_koppelen = new QPushButton(QStringLiteral("bestand koppelen"), fresh);
    koppeling_verwijderen = new QPushButton(QStringLiteral("koppeling verwijderen"), fresh);
    ComboBox4 = new QComboBox(fresh);
    auto* freshForm = new QFormLayout(fresh);
    freshForm->addRow(QStringLiteral("documententab"), ComboBox3);
    auto* revisionRow = new QHBoxLayout;
    revisionRow->addWidget(Edit3);
    revisionRow->addWidget(revisiedatum);
    freshForm->addRow(QStringLiteral("revisie"), revisionRow);
    freshForm->addRow(QString(), Label8);
    freshForm->addRow(QStringLiteral("oud bestand"), Edit2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit4);
    fileRow->addWidget(bestand_koppelen);
    fileRow->addWidget(koppeling_verwijderen);
    freshForm->addRow(QStringLiteral("nieuw bestand"), fileRow);
    freshForm->addRow(QStringLiteral("te gebruiken  e-mail"), ComboBox4);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(old);
    layout->addWidget(fresh);

    connect(Revisieinvoeren1, &QAction::triggered, this, [this] { Revisieinvoeren1Click(); });
    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    // `activated` fires only on a choice by the user, not when code sets the index. That is why
    // the constructor calls ComboBox1Change itself at the end.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(cbox, &QListWidget::itemChanged, this, [this] { headingsChanged(); });
    // Closing the list only hides it; the checks stay and still count in checkedNumbers.
    connect(lijst_sluiten, &QPushButton::clicked, this, [this] {
        cbox->hide();
        lijst_sluiten->hide();
        lijst_openen->show();
    });
    connect(lijst_openen, &QPushButton::clicked, this, [this] {
        cbox->show();
        lijst_sluiten->show();
        lijst_openen->hide();
    });
    connect(overzicht_leegmaken, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < cbox->count(); ++i)
            cbox->item(i)->setCheckState(Qt::Unchecked);
        Edit1->clear();
    });
    connect(revisiedatum, &QPushButton::clicked, this, &Tf_revisie::revisiedatumClick);
    connect(koppeling_verwijderen, &QPushButton::clicked, Edit4, &QLineEdit::clear);
    connect(bestand_koppelen, &QPushButton::clicked, this, [this] {
        QFileDialog OpenDialog1(this);
        OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1.setFileMode(QFileDialog::ExistingFile);
        if (platform::Dialogs::execModal(OpenDialog1) == platform::Dialogs::ResultOk &&
            !OpenDialog1.selectedFiles().isEmpty())
            koppel(OpenDialog1.selectedFiles().first());
    });

    const QStringList tabs = revisions_.revisableTabs();
    ComboBox1->addItems(tabs);
    const int current = int(tabs.indexOf(grids_.currentTabCaption()));
    // Starts on the tab the user is working in, or on the first one when that tab cannot be
    // revised.
    ComboBox1->setCurrentIndex(current >= 0 ? current : 0);
    ComboBox1Change();
}

platform::StringGrid* Tf_revisie::chosenGrid() const {
    return grids_.findByTabName(ComboBox1->currentText());
}

// Tells whether the tab's attachments are sent together as one file, from the send method cell in
// its grid. Without a grid the answer is false, so a true answer also means that chosenGrid is not
// null.
bool Tf_revisie::oneFileTab() const {
    const platform::StringGrid* grid = chosenGrid();
    return grid && grid->cell(SendMethodCol, SendMethodRow) == OneFileTab;
}

// Sets up the form for the chosen tab, dropping everything that belonged to the previous one. The
// revision and the new file are left alone; Revisieinvoeren1Click clears those after a store.
void Tf_revisie::ComboBox1Change() {
    ComboBox2->clear();
    ComboBox4->clear();
    const QStringList templates = main_.templatesWithAttachments();
    // The first entry of the list is left out, and no template is preselected.
    ComboBox4->addItems(templates.mid(1));
    ComboBox4->setCurrentIndex(-1);
    cbox->clear();
    Edit1->clear();
    Edit2->clear();
    const platform::StringGrid* grid = chosenGrid();
    // Candidates hold grid columns, so they are read again on each tab change and after each
    // store.
    candidates_ = grid ? Revisions::candidates(*grid) : QList<Revisions::Candidate>();
    ComboBox3->clear();
    if (!oneFileTab()) {
        cbox->hide();
        Edit1->hide();
        for (QWidget* w : {lijst_sluiten, lijst_openen, overzicht_leegmaken})
            w->hide();
        Label10->hide();
        ComboBox2->setEnabled(true);
        Label8->clear();
        for (const auto& c : candidates_)
            ComboBox2->addItem(c.description);
        // Nothing is preselected, so the user has to point out the attachment that lapses. Until
        // then Edit2 and Label8 stay empty.
        ComboBox2->setCurrentIndex(-1);
        // Only tabs whose attachments go apart are listed, with the chosen tab as the current one.
        for (int i = 0; i < grids_.tabs().size(); ++i)
            if (const auto* g = grids_.gridOfTab(i);
                g && g->cell(SendMethodCol, SendMethodRow) != OneFileTab)
                ComboBox3->addItem(grids_.tabs().at(i));
        ComboBox3->setCurrentText(ComboBox1->currentText());
        return;
    }
    ComboBox3->addItem(ComboBox1->currentText());
    // The grid needs no null check here, because oneFileTab was true for the same tab.
    Edit2->setText(grid->cell(TabFileCol, TabFileRow));
    cbox->show();
    Edit1->show();
    lijst_sluiten->show();
    overzicht_leegmaken->show();
    lijst_openen->hide();
    ComboBox2->setEnabled(false);
    Label10->show();
    // Setting the flags and check state of an item already in the list emits itemChanged. Without
    // the blocker headingsChanged would run again and again while the list is being filled.
    const QSignalBlocker quiet(cbox);
    for (const auto& c : candidates_) {
        auto* item = new QListWidgetItem(c.description, cbox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const QString revision = grid->cell(3, 6);
    // lapsingRevision takes the revision back out of this label, so the words before it must be
    // the same in both places.
    Label8->setText(revision.isEmpty()
                        ? QStringLiteral("vervallen revisie: onbekend")
                        : QStringLiteral("vervallen revisie: ") + revision + QStringLiteral("   "));
}

// Shows the revision and the file of the attachment that is about to lapse. The index is checked
// first, as it is -1 when nothing is chosen.
void Tf_revisie::ComboBox2Change() {
    const int index = ComboBox2->currentIndex();
    const platform::StringGrid* grid = chosenGrid();
    if (!grid || index < 0 || index >= candidates_.size())
        return;
    const int col = candidates_.at(index).col;
    Label8->setText(Revisions::lapsingRevisionLabel(grid->cell(col, RowRevision)) +
                    QStringLiteral("  "));
    // koppel compares the new file with this path, so it has to be the old file of the chosen
    // attachment.
    Edit2->setText(grid->cell(col, RowPath));
}

// Rebuilds the whole line from the checks on every change, so it follows the order of the list and
// not that of clicking. With the first and third of the headings A, B and C checked it reads
// "A;C".
void Tf_revisie::headingsChanged() {
    QStringList descriptions;
    for (int i = 0; i < cbox->count(); ++i)
        if (cbox->item(i)->checkState() == Qt::Checked)
            descriptions << cbox->item(i)->text();
    Edit1->setText(descriptions.join(u';'));
}

// Gives the numbers of the attachments that lapse: any number of them on a one-file tab, at most
// one elsewhere. An empty result means that nothing was chosen.
QStringList Tf_revisie::checkedNumbers() const {
    QStringList numbers;
    if (oneFileTab()) {
        for (int i = 0; i < cbox->count() && i < candidates_.size(); ++i)
            if (cbox->item(i)->checkState() == Qt::Checked)
                numbers << candidates_.at(i).number;
    } else if (ComboBox2->currentIndex() >= 0 && ComboBox2->currentIndex() < candidates_.size()) {
        numbers << candidates_.at(ComboBox2->currentIndex()).number;
    }
    return numbers;
}

// Reads the revision back from the label by cutting off as many characters as the fixed words
// have, without comparing them. "vervallen revisie: B   " gives "B", and an empty label gives an
// empty text.
QString Tf_revisie::lapsingRevision() const {
    QString text = Label8->text();
    text.remove(0, QStringLiteral("vervallen revisie: ").size());
    return text.trimmed();
}

void Tf_revisie::revisiedatumClick() {
    widgets::Tf_calendar calendar(main_.windowServices(), this);
    calendar.MonthCalendar1->setSelectedDate(QDate::currentDate());
    if (platform::Dialogs::execModal(calendar) != platform::Dialogs::ResultOk)
        return;
    const QString date = platform::formatShortDate(calendar.MonthCalendar1->selectedDate());
    // Compares texts, so a lapsing revision matches only when it is written in the same short date
    // format.
    if (date == lapsingRevision()) {
        main_.informatie(QStringLiteral("Deze revisie is al aanwezig"));
        return;
    }
    Edit3->setText(date);
}

// Links the replacing file. The path is kept in the tooltip and the name apart from it, since the
// two can differ once an apostrophe has been taken care of.
void Tf_revisie::koppel(const QString& path) {
    if (const QString refusal = revisions_.checkNewFile(path, Edit2->text()); !refusal.isEmpty()) {
        main_.informatie(refusal);
        return;
    }
    QString name = QFileInfo(path).fileName();
    if (const QString question = Revisions::apostropheQuestion(path); !question.isEmpty()) {
        // Any answer but "yes" leaves the earlier link as it was. After "yes" only the name
        // changes here; the path still points to the file as it is on disk.
        if (main_.informatie_vraag(question) != QLatin1String("yes"))
            return;
        name = AttachmentFileRules::adaptedName(path, AttachmentFileRules::NameRule::Apostrophe);
    }
    Edit4->setText(name);
    Edit4->setToolTip(path);
    Edit4name = name;
}

// Stores the revision; false means that it was refused and the input is still in place. The checks
// run in a fixed order and the first refusal is the one shown.
bool Tf_revisie::Revisieinvoeren1Click() {
    platform::StringGrid* grid = chosenGrid();
    // Removing the link clears only the text of Edit4, while the tooltip still holds the path. The
    // text therefore decides whether a path is passed on.
    const LinkedFile file{Edit4->text().trimmed().isEmpty() ? QString() : Edit4->toolTip(),
                          Edit4name};
    const QStringList numbers = checkedNumbers();
    // isHidden looks at the list itself, so it tells whether the user closed it, whatever the
    // state of the dialog around it.
    const bool listShown = oneFileTab() && !cbox->isHidden();
    QString refusal = Revisions::checkStore(listShown, int(numbers.size()), Edit3->text(), file,
                                            ComboBox4->currentText());
    // Nothing chosen to lapse on a tab whose attachments go apart.
    if (refusal.isEmpty() && numbers.isEmpty())
        refusal = QStringLiteral("U dient minimaal 1 bijlage te selecteren");
    // From here on an empty refusal guarantees a grid and at least one number, which the code
    // below relies on.
    if (refusal.isEmpty() && !grid)
        refusal = QStringLiteral("de tab(s) bevat(ten) nog geen bijlagen");
    if (!refusal.isEmpty()) {
        main_.informatie(refusal);
        // The refusal is recognised by its text, so this must stay equal to the message that
        // checkStore gives; otherwise the focus no longer moves to the revision field.
        if (refusal == QLatin1String("U heeft nog geen revisie ingevoerd"))
            Edit3->setFocus();
        return false;
    }
    if (oneFileTab()) {
        // On a one-file tab the new file replaces the file of the whole tab, so all checked
        // headings go along in one call.
        revisions_.reviseOneFileTab(*grid, numbers, Edit3->text(), file);
    } else {
        // Finds the column that goes with the chosen number and stops there, as only one
        // attachment is revised at a time.
        for (const auto& c : candidates_)
            if (c.number == numbers.first()) {
                revisions_.reviseAttachment(*grid, c.col, Edit3->text(), file);
                break;
            }
    }
    main_.refreshGrids();
    // The fields are emptied so that the next revision does not start with this one's file.
    // ComboBox1Change comes last and reads the candidates from the grid as it is after the store.
    Edit3->clear();
    Edit4->clear();
    Edit4->setToolTip(QString());
    Edit4name.clear();
    ComboBox1Change();
    return true;
}

} // namespace requests
