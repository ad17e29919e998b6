/*
 * Builds the dialog that changes a tab sent as one file. The constructor loads name, file and
 * revision from the tab's grid, and the edits then live in the widgets. As in the dialog for new
 * tabs, the tool tip of Edit2 carries the path and Edit2name the name, and koppel replaces both.
 * Tabaanpassen1Click checks the values, has DocumentTabs write them to the grid and closes the
 * window.
 */
#include "requests/u_bijlagentab_een.h"

#include "platform/Dialogs.h"
#include "project/ProjectGridLayout.h"
#include "requests/FileChoice.h"
#include "requests/u_bijlagentab.h"
#include "widgets/MainWindowServices.h"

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

// Keeps references to the tabs and the grid, so both must outlive the window. The fields show the
// grid as it was when the window was built; later changes to the grid are not picked up.
Tf_bijlagentab_een::Tf_bijlagentab_een(widgets::MainWindowServices& main, DocumentTabs& tabs,
                                       platform::StringGrid& grid, QWidget* parent)
    : QDialog(parent), main_(main), tabs_(tabs), grid_(grid) {
    setObjectName(QStringLiteral("f_bijlagentab_een"));
    setWindowTitle(QStringLiteral("bijlagentab aanpassen"));
    auto* menu = new QMenuBar(this);
    QMenu* opties = menu->addMenu(QStringLiteral("Opties"));
    Tabaanpassen1 = opties->addAction(QStringLiteral("Tab aanpassen"));
    Tabaanpassen1->setToolTip(QStringLiteral("tab aanpassen"));
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"));
    main_.ProcessMenu(menu);

    // A stored name is shown as it stands, because refuseSeparators reacts to typing and pasting,
    // not to text set from code.
    Edit1 = new QLineEdit(grid_.cell(1, RowTabName), this);
    const QString path = grid_.cell(TabFileCol, TabFileRow);
    // A blank name cell falls back on the last part of the path: "C:/werk/plan.pdf" gives
    // "plan.pdf".
    Edit2name = grid_.cell(6, TabFileRow).trimmed();
    if (Edit2name.isEmpty())
        Edit2name = QFileInfo(path).fileName();
    // Without a path there is no link, so the field stays empty whatever the name cell holds.
    Edit2 = new QLineEdit(path.isEmpty() ? QString() : Edit2name, this);
    Edit2->setToolTip(path);
    Edit2->setReadOnly(true);
    bestand_koppelen = new QPushButton(QStringLiteral("bestand koppelen"), this);
    koppeling_verwijderen = new QPushButton(QStringLiteral("koppeling verwijderen"), this);
    Edit4 = new QLineEdit(grid_.cell(3, 6), this);
    revisiedatum = new QPushButton(QStringLiteral("revisiedatum"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("tabnaam"), Edit1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit2);
    fileRow->addWidget(bestand_koppelen);
    fileRow->addWidget(koppeling_verwijderen);
    form->addRow(QStringLiteral("bestand"), fileRow);
    auto* revisionRow = new QHBoxLayout;
    revisionRow->addWidget(Edit4);
    revisionRow->addWidget(revisiedatum);
    form->addRow(QStringLiteral("revisie"), revisionRow);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(form);

    // Once attachments of the tab went out, the file they named stays.
    if (DocumentTabs::tab_heeft_verzonden_bijlagen(grid_))
        for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(bestand_koppelen),
                           static_cast<QWidget*>(koppeling_verwijderen),
                           static_cast<QWidget*>(Edit4), static_cast<QWidget*>(revisiedatum)})
            w->setEnabled(false);

    refuseSeparators(Edit1, main_);
    connect(Tabaanpassen1, &QAction::triggered, this, [this] { Tabaanpassen1Click(); });
    connect(Schermsluiten1, &QAction::triggered, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Tabaanpassen1Click(); });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { Tabaanpassen1Click(); });
    connect(revisiedatum, &QPushButton::clicked, this,
            [this] { pickRevisionDate(Edit4, main_, this); });
    // Empties the link in the window alone; the grid keeps its file until Tabaanpassen1Click
    // succeeds.
    connect(koppeling_verwijderen, &QPushButton::clicked, this, [this] {
        Edit2->clear();
        Edit2->setToolTip(QString());
        Edit2name.clear();
    });
    // No name filter is set here, so the dialog lists files of every type and the decision on the
    // chosen one is left to koppel.
    connect(bestand_koppelen, &QPushButton::clicked, this, [this] {
        QFileDialog OpenDialog1(this);
        OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1.setFileMode(QFileDialog::ExistingFile);
        OpenDialog1.setLabelText(QFileDialog::Accept, QStringLiteral("Koppelen"));
        OpenDialog1.setLabelText(QFileDialog::FileType, QStringLiteral("Bestandstype"));
        if (platform::Dialogs::execModal(OpenDialog1) == platform::Dialogs::ResultOk &&
            !OpenDialog1.selectedFiles().isEmpty())
            koppel(OpenDialog1.selectedFiles().first());
    });
    Edit1->setFocus();
}

// Works as in the dialog for new tabs, but passes the grid of the existing tab along with the
// path. If take returns nothing, the present link stays.
void Tf_bijlagentab_een::koppel(const QString& path) {
    const FileChoice::Prompts prompts{
        [this](const QString& q) { return main_.informatie_vraag(q) == QLatin1String("yes"); },
        [this](const QString& text) {
            main_.informatie(text);
        }};
    const auto file =
        FileChoice::take(FileChoice::Dialog::OneFileTab, path, tabs_, &grid_, prompts);
    if (!file)
        return;
    Edit2->setText(file->name);
    Edit2->setToolTip(file->path);
    Edit2name = file->name;
}

bool Tf_bijlagentab_een::Tabaanpassen1Click() {
    // Built once and given to both the check and the change, so the file that was checked is the
    // file that is stored.
    const LinkedFile file{Edit2->toolTip(), Edit2name};
    // Any refusal keeps the window open with its values and puts the focus on the name, also when
    // the file was the reason.
    if (const QString refusal = tabs_.checkOneFileTabChange(grid_, Edit1->text(), file);
        !refusal.isEmpty()) {
        main_.info(refusal);
        Edit1->setFocus();
        return false;
    }
    // When attachments have already gone out, the file and revision controls are disabled and
    // still hold the values loaded from the grid, so these pass through unchanged.
    tabs_.changeOneFileTab(grid_, Edit1->text(), file, Edit4->text());
    // Comes after the change, so an accepted result tells the caller that the tab was changed.
    accept();
    return true;
}

} // namespace requests
