/*
 * Shows the window in which a pricing sheet is adjusted, its receivers are chosen and its letter
 * is written, and starts the sending. On first showing, the lines of the comparison and the
 * subcontractors of the work package are copied into two grids; the editor holds the letter, which
 * can be loaded from and stored as a template. Sending checks the input, gathers the settings and
 * hands the grids' contents to a PricingRun on the stack. While that runs, run_ points to it and
 * keeps the window from closing or sending again.
 */
#include "comparison/pricing/u_afprijsstaat.h"

#include "comparison/pricing/PricingRun.h"
#include "comparison/pricing/PricingSheet.h"
#include "comparison/sheet/u_spiegel.h"
#include "core/Configuration.h"
#include "core/SettingsFile.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"
#include "project/ProjectFolder.h"
#include "requests/RequestTemplates.h"
#include "widgets/MainWindowServices.h"
#include "widgets/MenuCaption.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace comparison {

namespace {

// The fields of a PricingLine in their order: id, code, description, quantity, unit. FormActivate
// fills the columns and the sending reads them back by these positions.
constexpr int kCols = 5;

} // namespace

// Builds the menus, the three pages and their connections, while the data waits for FormActivate.
// Both windows are kept by reference and must outlive this one.
Tf_afprijsstaat::Tf_afprijsstaat(widgets::MainWindowServices& main, Tf_spiegel& spiegel,
                                 QWidget* parent)
    : QDialog(parent), main_(main), spiegel_(spiegel) {
    setObjectName(QStringLiteral("f_afprijsstaat"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = main.windowServices();
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    Afprijsstaatverzenden1 = opties->addAction(QStringLiteral("Afprijsstaat verzenden"));
    Sluiten1 = opties->addAction(QStringLiteral("Sluiten"));
    QMenu* lines = MainMenu1->addMenu(QStringLiteral("Afprijsstaat"));
    Regeltussenvoegen1 = lines->addAction(QStringLiteral("Regel tussenvoegen"));
    Regelverwijderen1 = lines->addAction(QStringLiteral("Regel verwijderen"));
    Regeltoevoegen1 = lines->addAction(QStringLiteral("Regel toevoegen"));
    QMenu* subs = MainMenu1->addMenu(QStringLiteral("Onderaannemers"));
    QMenu* email = MainMenu1->addMenu(QStringLiteral("E-mail"));
    Emailopenen1 = email->addMenu(QStringLiteral("E-mail openen"));
    Emailopslaan1 = email->addAction(QStringLiteral("E-mail opslaan"));
    Opslaanals1 = email->addAction(QStringLiteral("E-mail opslaan Als"));
    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Help"), this, [this] { main_.showHelp(507); });

    auto* bar = new QToolBar(this);
    email_verzenden_menubutton = bar->addAction(look.imageAt(66, QStringLiteral("save")),
                                                QStringLiteral("afprijsstaat verzenden"));
    email_verzenden_menubutton->setObjectName(QStringLiteral("email_verzenden_menubutton"));
    QAction* close =
        bar->addAction(look.imageAt(16, QStringLiteral("close")), QStringLiteral("scherm sluiten"));
    layout->addWidget(bar);

    PageControl1 = new QTabWidget(this);
    grid.setColCount(kCols);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    const char* headers[] = {"id", "kode", "omschrijving", "hoeveelheid", "eenheid"};
    for (int col = 0; col < kCols; ++col)
        grid.setCell(col, 0, QString::fromLatin1(headers[col]));
    grid.setColWidth(0, 0);
    grid.setColWidth(2, 340);
    // A row 1 of height 0 stands for "no lines"; hasLines tests this height, so code that adds or
    // removes lines has to keep it right.
    grid.setRowHeight(1, 0);
    gridView = new platform::StringGridView(&grid, PageControl1);
    gridView->setObjectName(QStringLiteral("grid"));
    // The heading row and the hidden id column are closed to editing. The id is what the read-back
    // later uses to find the comparison line, so it must stay with its line.
    gridView->hooks().canEdit = [](int col, int row) {
        return row >= 1 && col >= 1;
    };
    gridView->hooks().alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
        if (col == 3 && row >= 1)
            return Qt::AlignRight | Qt::AlignVCenter;
        return std::nullopt;
    };
    PageControl1->addTab(gridView, QStringLiteral("afprijsstaat"));

    auto* subsPage = new QWidget(PageControl1);
    auto* subsLayout = new QVBoxLayout(subsPage);
    auto* subsBar = new QToolBar(subsPage);
    subsLayout->addWidget(subsBar);
    oagridView = new platform::StringGridView(&oagrid, subsPage);
    oagridView->setObjectName(QStringLiteral("oagrid"));
    QList<QIcon> images;
    // Position i holds image i, so the image number that fillList sets for a status can serve as
    // an index into this list.
    for (int i = 0; i <= 86; ++i)
        images << main_.image(i);
    oagridView->setImages(images);
    subsLayout->addWidget(oagridView, 1);
    PageControl1->addTab(subsPage, QStringLiteral("onderaannemers"));
    // tag is what the next press does to the rows of that status: 1 checks them, 0 unchecks them.
    // fillList checks all subcontractors, so the first press on "beoordeeld" takes its rows out.
    const struct {
        const char* hint;
        const char* caption;
        const char* status;
        int image;
        int tag;
    } filters[] = {{"beoordeelde offertes", "Beoordeelde offertes", "beoordeeld", 85, 0},
                   {"ontvangen offertes", "Ontvangen offertes", "wel", 86, 0},
                   {"oa maken geen offerte", "Maken geen offerte", "niet", 31, 1},
                   {"geen offertes ontvangen", "Geen offertes ontvangen", "leeg", 72, 1}};
    for (const auto& f : filters) {
        QAction* button = subsBar->addAction(look.imageAt(f.image, QStringLiteral("edit")),
                                             QString::fromUtf8(f.hint));
        QAction* item = subs->addAction(QString::fromUtf8(f.caption));
        for (QAction* control : {button, item}) {
            // Button and menu item each get an entry, so each keeps a tag of its own.
            filters_.push_back({control, QString::fromUtf8(f.status), f.tag});
            connect(control, &QAction::triggered, this, [this, control] {
                // The entry is searched by control at the time of the press. A reference taken
                // while connecting could dangle, because filters_ still grows and may move its
                // elements.
                for (Filter& filter : filters_) {
                    if (filter.control != control)
                        continue;
                    for (int row = 1; row < oagrid.rowCount(); ++row)
                        if (oagrid.cell(pricingList::Status, row) == filter.status &&
                            oagrid.hasCheckBox(pricingList::Box, row))
                            oagrid.setChecked(pricingList::Box, row, filter.tag == 1);
                    // The tag turns after the rows are set: with 0 this press unchecks and the
                    // next one checks.
                    filter.tag = filter.tag == 0 ? 1 : 0;
                }
            });
        }
    }

    editor = new widgets::TfrmRTFEditor(PageControl1);
    // The editor's own bookmark list gives way to the names that a pricing mail can fill in.
    editor->bladwijzers->clear();
    editor->bladwijzers->addItems(PricingRun::bookmarkNames());
    for (QToolButton* hidden : {editor->ToolButton1, editor->ToolButton3, editor->ToolButton5}) {
        editor->setToolButtonVisible(hidden, false);
        hidden->setEnabled(false);
    }
    editor->ToolButton4->setToolTip(QStringLiteral("e-mail opslaan als e-mail onderlegger"));
    connect(editor->ToolButton4, &QToolButton::clicked, this, [this] { Emailopslaan1Click(); });
    PageControl1->addTab(editor, QStringLiteral("e-mail tekst"));
    layout->addWidget(PageControl1, 1);

    wachtpanel = new QLabel(this);
    wachtpanel->setObjectName(QStringLiteral("wachtpanel"));
    wachtpanel->setAlignment(Qt::AlignCenter);
    wachtpanel->hide();
    layout->addWidget(wachtpanel);

    for (QAction* a : {email_verzenden_menubutton, Afprijsstaatverzenden1})
        connect(a, &QAction::triggered, this, [this] { email_verzenden_menubuttonClick(); });
    // Closing by hand passes 2, so that done asks about a changed letter first.
    for (QAction* a : {close, Sluiten1})
        connect(a, &QAction::triggered, this, [this] { done(2); });
    connect(Regeltussenvoegen1, &QAction::triggered, this, [this] { regel_tussen_buttonClick(); });
    connect(Regelverwijderen1, &QAction::triggered, this, [this] { regel_weg_buttonClick(); });
    connect(Regeltoevoegen1, &QAction::triggered, this,
            [this] { regel_toevoegen_menubuttonClick(); });
    connect(Emailopslaan1, &QAction::triggered, this, [this] { Emailopslaan1Click(); });
    // With the path cleared, saving asks for a name. If the user cancels there, the path stays
    // empty and the next plain save asks as well.
    connect(Opslaanals1, &QAction::triggered, this, [this] {
        templatePath_.clear();
        Emailopslaan1Click();
    });
    emailonderleggers_invoeren();
    main_.ProcessMenu(MainMenu1);
    resize(700, 500);
}

Tf_afprijsstaat::~Tf_afprijsstaat() = default;

// A window can be shown more than once. The flag limits the filling to the first time, since a
// second one would overwrite edited lines and restore the check boxes.
void Tf_afprijsstaat::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Stays open while mails are being sent, because the run works on this window's list and editor.
// QDialog::reject comes through here too, so Escape meets the same tests.
void Tf_afprijsstaat::done(int result) {
    if (run_ && run_->running())
        return;
    // Sending closes with 1 once the text went out in the mails.
    if (result != platform::Dialogs::ResultOk &&
        !widgets::mayCloseAfterAsking(editor->isModified(),
                                      [this] { return Emailopslaan1Click(); }))
        return;
    QDialog::done(result);
}

// Copies the comparison's lines, so edits made here stay in this window's grid and reach the
// workbook but not the comparison. Without a project grid the list of subcontractors is not
// filled, and sending then stops for want of a choice.
void Tf_afprijsstaat::FormActivate() {
    PageControl1->setCurrentIndex(0);
    if (const platform::StringGrid* g = main_.project().get_tempgrid())
        PricingRun::fillList(oagrid, *g, spiegel_.kodeveld->text());
    const std::vector<PricingLine> lines = PricingSheet::lines(spiegel_.sheet);
    // One row more than there are lines, for the heading: 3 lines give 4 rows. With 0 lines the
    // count stays 2 and row 1 keeps its height of 0, which hasLines reads as empty.
    grid.setRowCount(std::max<int>(2, static_cast<int>(lines.size()) + 1));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const PricingLine& l = lines[i];
        const QString cells[] = {l.id, l.code, l.description, l.quantity, l.unit};
        for (int col = 0; col < kCols; ++col)
            grid.setCell(col, row, cells[col]);
        grid.setRowHeight(row, grid.defaultRowHeight());
    }
    setWindowTitle(QStringLiteral("Afprijsstaat voor ") + spiegel_.aktiviteitsveld->text());
}

bool Tf_afprijsstaat::hasLines() const {
    return grid.rowHeight(1) != 0;
}

// With no lines yet, the hidden row 1 is shown and serves as the new line. A line added here has
// an empty id, as it does not come from the comparison.
void Tf_afprijsstaat::regel_tussen_buttonClick() {
    if (!hasLines()) {
        grid.setRowHeight(1, grid.defaultRowHeight());
        return;
    }
    // With the heading or no cell current, the line goes in at row 1, so that the heading stays on
    // top.
    const int row = std::max(1, grid.currentRow());
    grid.insertRows(row, 1);
    grid.setRowHeight(row, grid.defaultRowHeight());
}

void Tf_afprijsstaat::regel_weg_buttonClick() {
    const int row = grid.currentRow();
    if (row < 1)
        return;
    // The last line is emptied and hidden instead of removed, because row 1 must exist as the mark
    // for "no lines". Emptying it keeps its old text and id from returning when a line is added
    // later.
    if (grid.rowCount() == 2) {
        grid.clearRows(1, 1);
        grid.setRowHeight(1, 0);
        return;
    }
    grid.removeRows(row, 1);
}

void Tf_afprijsstaat::regel_toevoegen_menubuttonClick() {
    if (!hasLines()) {
        grid.setRowHeight(1, grid.defaultRowHeight());
        grid.setCurrentCell(1, 1);
        return;
    }
    // The old row count is the index of the new last row: a heading and 2 lines make 3 rows, so
    // the new line is row 3. It becomes current in the code column, ready for typing.
    const int row = grid.rowCount();
    grid.setRowCount(row + 1);
    grid.setRowHeight(row, grid.defaultRowHeight());
    grid.setCurrentCell(1, row);
}

// Also called after each successful save, so that a template stored under a new name appears in
// the menu.
void Tf_afprijsstaat::emailonderleggers_invoeren() {
    Emailopenen1->clear();
    const QStringList names = main_.templatesWithoutAttachments();
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString caption = names[i];
        QAction* item = Emailopenen1->addAction(widgets::captionOf(caption));
        item->setToolTip(caption);
        // The full name is captured by value, as the menu text has gone through captionOf and need
        // not equal it.
        connect(item, &QAction::triggered, this, [this, caption] { email_openenClick(caption); });
    }
}

void Tf_afprijsstaat::email_openenClick(const QString& caption) {
    // Another template takes the place of the text: a changed text is stored
    // or dropped first, as the user answers.
    if (!widgets::mayCloseAfterAsking(editor->isModified(),
                                      [this] { return Emailopslaan1Click(); }))
        return;
    QString name = caption;
    // Takes out the first "&" before the name is used for reading: "A&B" is read as "AB".
    if (const qsizetype amp = name.indexOf(u'&'); amp >= 0)
        name.remove(amp, 1);
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    try {
        // If reading throws, the editor and templatePath_ both keep what they had. The path is set
        // after the text is in place, so that a later save goes to the template being shown.
        editor->setText(templates.read(name));
        templatePath_ = name;
    } catch (const requests::TemplateError& error) {
        main_.info(error.message());
    }
}

// Gives true once the letter is stored, and false for a blank letter, a cancelled name or a failed
// write. The questions before closing and before opening another template use this as their way to
// save.
bool Tf_afprijsstaat::Emailopslaan1Click() {
    if (editor->plainText().trimmed().isEmpty()) {
        main_.info(QStringLiteral("U heeft nog geen tekst ingevoerd"));
        return false;
    }
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    try {
        if (templatePath_.isEmpty()) {
            widgets::Tf_naam naam(templates.folder(), main_.windowServices(), this);
            if (platform::Dialogs::execModal(naam) != platform::Dialogs::ResultOk)
                return false;
            // The path that write returns is kept, so the next save goes to the same file without
            // asking for a name.
            templatePath_ = templates.write(naam.Edit1->text(), editor->rtf());
        } else {
            templates.writeFile(templatePath_, editor->rtf());
        }
    } catch (const requests::TemplateError& error) {
        main_.info(error.message());
        return false;
    }
    // Once stored, the letter counts as unchanged and closing raises no question. The main window
    // is refreshed before the menu, which is built from its template names.
    editor->setModified(false);
    main_.lees_onderleggers_in();
    emailonderleggers_invoeren();
    return true;
}

// Checks come first and change nothing, so a refusal leaves the window as it was. From the start
// of the run onwards, the window closes at the end even when some mails failed; the run has named
// those by then.
void Tf_afprijsstaat::email_verzenden_menubuttonClick() {
    if (run_ && run_->running())
        return;
    // A row counts when it has a checked box and is visible; one such row is enough, and the loop
    // stops there.
    bool chosen = false;
    for (int row = 1; row < oagrid.rowCount() && !chosen; ++row)
        chosen = oagrid.hasCheckBox(pricingList::Box, row) &&
                 oagrid.isChecked(pricingList::Box, row) && oagrid.rowHeight(row) != 0;
    if (!hasLines()) {
        main_.info(QStringLiteral("er is geen afprijsstaat aanwezig"));
        return;
    }
    if (!chosen) {
        main_.info(QStringLiteral("er is geen onderaannemer geselecteerd of aanwezig"));
        return;
    }
    if (editor->plainText().isEmpty()) {
        main_.info(QStringLiteral("de e-mail heeft geen tekst"));
        return;
    }
    const core::Configuration& config = main_.configuration();
    PricingRun::Settings settings;
    settings.account = core::TRTFMail::FromSettings(config);
    QString missing;
    // Gathers the missing settings into one message, a line for each, so that the user sees them
    // together: no user name and no port give two lines.
    const auto add = [&](bool when, const char* text) {
        if (when)
            missing += QStringLiteral("\r\n") + QString::fromUtf8(text);
    };
    add(settings.account.UserName.trimmed().isEmpty(), "de gebruikersnaam ontbreekt!");
    add(settings.account.Password.trimmed().isEmpty(), "het paswoord ontbreekt!");
    add(settings.account.SMTPServer.trimmed().isEmpty(), "de SMTP Server ontbreekt!");
    add(settings.account.SMTPServerPort == 0, "de SMTP Port ontbreekt!");
    add(editor->plainText().trimmed().isEmpty(), "de e-mail tekst ontbreekt!");
    if (!missing.isEmpty()) {
        main_.info(missing);
        return;
    }
    settings.info = main_.projectInfo();
    settings.folder = project::projectFolder(config, settings.info.project_name).path;
    if (settings.folder.isEmpty()) {
        main_.info(QStringLiteral("de projectmap kon niet aangemaakt worden"));
        return;
    }
    settings.demoMode = main_.demoMode();
    settings.ownAddress = core::SettingsFile(config.settingsFile()).local().emailadres;
    // Key and work package code end up in cells A3 and A4 of the workbook, by which a returned
    // sheet is matched to its comparison.
    settings.projectKey = main_.project().keyno();
    settings.workPackageCode = spiegel_.kodeveld->text();
    settings.workPackageDescription = spiegel_.aktiviteitsveld->text();
    // The time is taken once, so A1 of the workbook and the memo of the e-mail rows hold the same
    // "t" text.
    const QDateTime now = QDateTime::currentDateTime();
    settings.timestamp = platform::formatShortDate(now.date()) + u' ' +
                         now.time().toString(QStringLiteral("HH:mm:ss"));

    // The lines come from this window's grid with the user's changes, including rows left blank.
    // The hidden row 1 cannot slip in, as hasLines was tested above.
    std::vector<PricingLine> lines;
    for (int row = 1; row < grid.rowCount(); ++row)
        lines.push_back({grid.cell(0, row), grid.cell(1, row), grid.cell(2, row), grid.cell(3, row),
                         grid.cell(4, row)});
    QStringList headings = PricingSheet::headings(spiegel_.sheet);

    // Kept aside because making the HTML of each letter puts that letter into the editor; the
    // guard below puts this text back.
    const QString templateRtf = editor->rtf();
    PricingRun run(oagrid, main_.project().tabgrids, std::move(settings));
    // run_ points to a local object and must be null again before that object goes. The guard sees
    // to it, also when an exception ends the run.
    run_ = &run;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    email_verzenden_menubutton->setEnabled(false);
    Afprijsstaatverzenden1->setEnabled(false);
    wachtpanel->setText(QStringLiteral("U dient te wachten tot alle e-mails\nverzonden zijn en "
                                       "Vorplando niet te\nverlaten"));
    wachtpanel->show();
    int sent = 0;
    {
        // Undoes the waiting state at the end of this block and not of the method: the saving and
        // closing below need run_ cleared and the editor's text restored.
        const auto restore = qScopeGuard([&] {
            run_ = nullptr;
            QApplication::restoreOverrideCursor();
            email_verzenden_menubutton->setEnabled(true);
            Afprijsstaatverzenden1->setEnabled(true);
            editor->setText(templateRtf);
            wachtpanel->hide();
            main_.refreshGrids();
        });
        PricingRun::Ui ui;
        ui.info = [this](const QString& text) {
            main_.info(text);
        };
        ui.progress = [this](const QString& text) {
            wachtpanel->setText(text);
        };
        // The editor serves as the converter from rich text to HTML, so each letter replaces its
        // content for a moment.
        ui.html = [this](const QString& rtf) {
            editor->setText(rtf);
            return editor->GetHtml();
        };
        sent = run.run(lines, headings, templateRtf, ui);
    }
    // The e-mail rows belong to the project: it is saved when any went out.
    if (sent > 0)
        main_.Opslaan1Click();
    // Works only after the block above has ended: with run_ still set to a running run, done would
    // return without closing.
    done(1);
}

} // namespace comparison
