/*
 * Builds a dialog that mails an exported question list as an attachment, with a message text that
 * can be loaded from and saved as a template. The constructor fills the fields from the project
 * and preselects an export that exists; the file buttons can replace it, and Edit4 carries the
 * choice as a file name in its text and the full path in its tooltip. Sending checks the fields
 * and mail settings, fills the placeholders in the editor, runs the mail and puts the template
 * text back when that fails. While sending_ is set, the ways of closing do nothing; otherwise
 * closing passes through done(), which asks about an edited text and can save it as a template.
 */
#include "tender/questions/u_vragen_versturen.h"

#include "core/Configuration.h"
#include "core/MailBatch.h"
#include "core/SettingsFile.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Placeholders.h"
#include "project/ProjectInfoStore.h"
#include "requests/RequestTemplates.h"
#include "requests/RequestText.h"
#include "tender/questions/QuestionExport.h"
#include "widgets/MenuCaption.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tender {

namespace {

// The one list of placeholder names: it fills the editor's bookmark picker and decides in
// fillBookmarks which names are replaced. A name added here also needs an entry in bookmarkValues,
// or it is replaced by empty text.
const QStringList& bookmarkList() {
    static const QStringList names = {QStringLiteral("calculator"), QStringLiteral("datum"),
                                      QStringLiteral("datum_aanbesteding"),
                                      QStringLiteral("project_naam"), QStringLiteral("werkno")};
    return names;
}

QString missingExportHint(const QString& kind) {
    return QStringLiteral("vragenlijst als %1 bestand is niet aanwezig\n\rU kunt dit aanmaken in "
                          "het scherm \"Vragenverzamelaar\"")
        .arg(kind);
}

} // namespace

// Builds the window from top to bottom. The order matters in places: the project data fills the
// fields before the exports are looked up, and the template menu exists before
// emailonderleggers_invoeren fills it.
Tf_vragen_versturen::Tf_vragen_versturen(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_vragen_versturen"));
    setWindowTitle(QStringLiteral("vragenlijst versturen"));
    resize(567, 648);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);
    QMenu* opties = MainMenu1->addMenu(QStringLiteral("Opties"));
    connect(opties->addAction(QStringLiteral("Vragenlijst verzenden")), &QAction::triggered, this,
            [this] { email_verzenden_menubuttonClick(); });
    connect(opties->addAction(QStringLiteral("Scherm sluiten")), &QAction::triggered, this,
            [this] { scherm_sluiten_menubuttonClick(); });
    QMenu* onderlegger = MainMenu1->addMenu(QStringLiteral("E-mail onderlegger"));
    Onderleggeropenen1 = onderlegger->addMenu(QStringLiteral("Onderlegger openen"));
    connect(onderlegger->addAction(QStringLiteral("Onderlegger opslaan")), &QAction::triggered,
            this, [this] { Emailopslaan1Click(); });
    connect(onderlegger->addAction(QStringLiteral("Onderlegger opslaan Als")), &QAction::triggered,
            this, [this] { Opslaanals1Click(); });
    onderlegger->addSeparator();
    // The lambda reads editor when the command is chosen, so it may be connected here although the
    // editor is only made further down.
    connect(onderlegger->addAction(QStringLiteral("Bladwijzerscherm openen")), &QAction::triggered,
            this, [this] { editor->ToolButton2Click(); });
    connect(MainMenu1->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help")),
            &QAction::triggered, this, [this] { main_.showHelp(700); });

    auto* toolbar = new QToolBar(this);
    const auto toolButton = [&](const char* name, const QString& hint, int image) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(main_.image(image));
        b->setAutoRaise(true);
        toolbar->addWidget(b);
        return b;
    };
    email_verzenden_menubutton =
        toolButton("email_verzenden_menubutton", QStringLiteral("vragenlijst verzenden"), 66);
    scherm_sluiten_menubutton =
        toolButton("scherm_sluiten_menubutton", QStringLiteral("scherm sluiten"), 16);
    connect(email_verzenden_menubutton, &QToolButton::clicked, this,
            [this] { email_verzenden_menubuttonClick(); });
    connect(scherm_sluiten_menubutton, &QToolButton::clicked, this,
            [this] { scherm_sluiten_menubuttonClick(); });
    layout->addWidget(toolbar);

    auto* form = new QFormLayout;
    form->setContentsMargins(8, 8, 8, 8);
    const project::ProjectInfo info = main_.projectInfo();
    Edit1 = new QLineEdit(info.architect, this);
    Edit2 = new QLineEdit(this);
    Edit3 =
        new QLineEdit(QStringLiteral("vragenlijst project \"%1\"").arg(info.project_name), this);
    Edit4 = new QLineEdit(this);
    // Read-only, so that the shown name changes only together with the path in the tooltip, which
    // is what gets sent.
    Edit4->setReadOnly(true);
    form->addRow(QStringLiteral("verzenden naar"), Edit1);
    form->addRow(QStringLiteral("e-mail adres"), Edit2);
    form->addRow(QStringLiteral("onderwerp"), Edit3);
    auto* attachment = new QHBoxLayout;
    attachment->addWidget(Edit4, 1);
    const auto fileButton = [&](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        attachment->addWidget(b);
        return b;
    };
    pdf_button = fileButton("pdf_button", QStringLiteral("pdf"));
    word_button = fileButton("word_button", QStringLiteral("word"));
    excel_button = fileButton("excel_button", QStringLiteral("excel"));
    zoek_button = fileButton("zoek_button", QStringLiteral("zoek"));
    connect(pdf_button, &QToolButton::clicked, this, [this] { pdf_buttonClick(); });
    connect(word_button, &QToolButton::clicked, this, [this] { word_buttonClick(); });
    connect(excel_button, &QToolButton::clicked, this, [this] { excel_buttonClick(); });
    connect(zoek_button, &QToolButton::clicked, this, [this] { zoek_buttonClick(); });
    form->addRow(QStringLiteral("vragenlijst"), attachment);
    layout->addLayout(form);
    // From here on events of these fields reach eventFilter, before the editor exists; that is why
    // the filter tests for it first.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->installEventFilter(this);

    // The export buttons say whether their file is there; the first present
    // of PDF, Word and Excel is the attachment.
    const struct {
        QToolButton* button;
        const char* extension;
        const char* kind;
    } exports[] = {{pdf_button, ".pdf", "pfd"},
                   {word_button, ".docx", "word"},
                   {excel_button, ".xlsx", "excel"}};
    for (const auto& e : exports) {
        const QString path = exportPath(e.extension);
        const bool present = !path.isEmpty() && QFileInfo(path).isFile();
        e.button->setToolTip(present ? QStringLiteral("vragenlijst als %1 bestand versturen")
                                           .arg(QString::fromLatin1(e.kind))
                                     : missingExportHint(QString::fromLatin1(e.kind)));
        // The test for empty text lets the first file found win: with a .docx and an .xlsx but no
        // .pdf, the .docx is chosen and the .xlsx only gets its tooltip.
        if (present && Edit4->text().isEmpty()) {
            Edit4->setText(QFileInfo(path).fileName());
            Edit4->setToolTip(path);
        }
    }
    zoek_button->setToolTip(QStringLiteral("vragenlijst zoeken en versturen"));

    editor = new widgets::TfrmRTFEditor(this);
    editor->bladwijzers->clear();
    editor->bladwijzers->addItems(bookmarkList());
    // These editor buttons are not offered in this window; they are disabled as well as hidden, so
    // they do not react to a click.
    for (QToolButton* hidden : {editor->ToolButton1, editor->ToolButton3, editor->ToolButton5}) {
        editor->setToolButtonVisible(hidden, false);
        hidden->setEnabled(false);
    }
    editor->ToolButton4->setToolTip(QStringLiteral("e-mail opslaan als e-mail onderlegger"));
    // Drops every connection of this button's signals, including those the editor made itself;
    // without it a click would run the old handlers besides the save below. It has to come before
    // the new connect, which it would otherwise remove too.
    disconnect(editor->ToolButton4, nullptr, nullptr, nullptr);
    connect(editor->ToolButton4, &QToolButton::clicked, this, [this] { Emailopslaan1Click(); });
    layout->addWidget(editor, 1);
    emailonderleggers_invoeren();
    // Runs after the template items are added, so the menu is handed over with its first full
    // contents.
    main_.ProcessMenu(MainMenu1);
}

Tf_vragen_versturen::~Tf_vragen_versturen() = default;

void Tf_vragen_versturen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The focus is set only for a show event that opens the window, so another show event leaves
    // the cursor where the user had it.
    if (!widgets::opensWindow(*event))
        return;
    Edit1->setFocus();
    // Clears any selection, so that typing does not replace the preset name, and puts the cursor
    // at the start, so a long name shows from its beginning.
    Edit1->deselect();
    Edit1->setCursorPosition(0);
}

// Gives the path where the project's export belongs, without looking whether the file is there;
// callers test that. The result is empty when the export files cannot be determined, and any
// extension other than .pdf and .docx yields the Excel path.
QString Tf_vragen_versturen::exportPath(const char* extension) const {
    const QuestionExportFiles files =
        questionExportFiles(main_.configuration(), main_.projectInfo().project_name);
    if (!files.ok())
        return {};
    const QString ext = QString::fromLatin1(extension);
    return ext == u".pdf" ? files.pdf : ext == u".docx" ? files.docx : files.xlsx;
}

// Makes an export the attachment if its file exists at this moment, so one created after the
// window opened is found too. When it is missing the user is told and the earlier attachment
// stays.
void Tf_vragen_versturen::chooseExport(const QString& path, const QString& kind) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        main_.informatie(QStringLiteral("de vragenlijst is niet aanwezig als %1 bestand\n\rU kunt "
                                        "dit bestand aanmaken in het scherm \"Vragenverzamelaar\"")
                             .arg(kind));
        return;
    }
    Edit4->setText(QFileInfo(path).fileName());
    Edit4->setToolTip(path);
}

void Tf_vragen_versturen::pdf_buttonClick() {
    chooseExport(exportPath(".pdf"), QStringLiteral("pfd"));
}

void Tf_vragen_versturen::word_buttonClick() {
    chooseExport(exportPath(".docx"), QStringLiteral("word"));
}

void Tf_vragen_versturen::excel_buttonClick() {
    chooseExport(exportPath(".xlsx"), QStringLiteral("excel"));
}

void Tf_vragen_versturen::zoek_buttonClick() {
    // chooseFile, when set, takes the place of the file dialog. Either way an empty path means
    // nothing was chosen, and the present attachment is kept.
    const QString path = chooseFile ? chooseFile() : QFileDialog::getOpenFileName(this);
    if (path.isEmpty())
        return;
    Edit4->setText(QFileInfo(path).fileName());
    Edit4->setToolTip(path);
}

// Rebuilds the submenu from nothing, so it can be called again after each save without doubling
// items; clear() also deletes the actions the menu owns.
void Tf_vragen_versturen::emailonderleggers_invoeren() {
    Onderleggeropenen1->clear();
    const QStringList templates = main_.templatesWithoutAttachments();
    // Starts at 1: the first entry of the list gets no menu item, and a list of one entry leaves
    // the menu empty.
    for (int i = 1; i < templates.size(); ++i) {
        QAction* item = Onderleggeropenen1->addAction(widgets::captionOf(templates[i]));
        item->setToolTip(templates[i]);
        connect(item, &QAction::triggered, this,
                [this, name = templates[i]] { email_openenClick(name); });
    }
}

// Loads a template into the editor and remembers its path, so that the next save writes to the
// same file. Reading comes first: if it throws, both the text and the remembered path are
// unchanged.
void Tf_vragen_versturen::email_openenClick(const QString& name) {
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    try {
        const QString text = templates.read(name);
        templatePath_ = templates.resolve(name);
        editor->setText(text);
    } catch (const requests::TemplateError& error) {
        main_.informatie(error.message());
    }
}

// Returns true only when the template was written; done() relies on that result when it offers to
// save. An empty text, a cancelled name dialog and a template error all give false.
bool Tf_vragen_versturen::Emailopslaan1Click() {
    if (editor->plainText().trimmed().isEmpty()) {
        main_.informatie(QStringLiteral("U heeft nog geen tekst ingevoerd"));
        return false;
    }
    const requests::RequestTemplates templates(
        main_.configuration().subfolder(QStringLiteral("onderleggers")));
    try {
        // A template that was opened or saved before is overwritten without a question. If its
        // file has disappeared since, the name is asked for as with a new text.
        if (!templatePath_.isEmpty() && QFileInfo(templatePath_).isFile()) {
            templates.writeFile(QFileInfo(templatePath_).fileName(), editor->rtf());
        } else {
            widgets::Tf_naam naam(templates.folder(), main_.windowServices(), this);
            naam.Tag = 0;
            if (platform::Dialogs::execModal(naam) != platform::Dialogs::ResultOk)
                return false;
            const QString file = templates.write(naam.Edit1->text(), editor->rtf());
            // Remembers the file name that write() returned rather than the typed one, so the next
            // save goes to the file really written.
            templatePath_ = QDir(templates.folder()).filePath(file);
        }
    } catch (const requests::TemplateError& error) {
        main_.informatie(error.message());
        return false;
    }
    // The text now matches its file, so closing has nothing to ask about.
    editor->setModified(false);
    // The main window rereads the templates before the menu is rebuilt from its list, so that a
    // newly named template can appear there.
    main_.lees_onderleggers_in();
    emailonderleggers_invoeren();
    return true;
}

bool Tf_vragen_versturen::Opslaanals1Click() {
    // Without a remembered path the save takes its branch that asks for a name.
    templatePath_.clear();
    return Emailopslaan1Click();
}

// The values are collected anew at each sending, so "datum" is the day of sending and not the day
// the text was written. The keys have to match bookmarkList exactly.
QHash<QString, QString> Tf_vragen_versturen::bookmarkValues() const {
    const project::ProjectInfo info = main_.projectInfo();
    return {{QStringLiteral("calculator"), info.contact_name},
            {QStringLiteral("datum"), platform::formatShortDate(QDate::currentDate())},
            {QStringLiteral("datum_aanbesteding"), platform::formatShortDate(info.tender_date)},
            {QStringLiteral("project_naam"), info.project_name},
            {QStringLiteral("werkno"), info.projectno}};
}

// Replaces the known placeholders in the RTF source. Names outside bookmarkList return nullopt,
// meaning there is no value for them.
QString Tf_vragen_versturen::fillBookmarks(const QString& rtf,
                                           const QHash<QString, QString>& values) {
    return platform::fillPlaceholders(rtf, [&](const QString& name) -> std::optional<QString> {
        if (!bookmarkList().contains(name))
            return std::nullopt;
        // The values go into RTF source, where backslashes and braces are control characters;
        // escaping keeps a project name that contains them from damaging the text.
        return requests::RequestText::rtfEscape(values.value(name));
    });
}

// Sends the mail and returns true only when it went out. Nothing in the window is altered until
// the fields and mail settings have passed their checks.
bool Tf_vragen_versturen::email_verzenden_menubuttonClick() {
    if (sending_)
        return false;
    bool complete = true;
    // Each check runs even after an earlier one failed, so the user gets a message for every
    // missing field and the focus ends in the last of them. With the address and the subject both
    // empty, two messages appear and the cursor lands in Edit3.
    const auto check = [&](bool ok, const QString& message, QWidget* field) {
        if (ok)
            return;
        main_.informatie(message);
        field->setFocus();
        complete = false;
    };
    check(!Edit1->text().trimmed().isEmpty(),
          QStringLiteral("het veld \"verzenden naar\" is niet ingevuld"), Edit1);
    check(!Edit2->text().trimmed().isEmpty(), QStringLiteral("het e-mail adres ontbreekt"), Edit2);
    check(!Edit3->text().trimmed().isEmpty(),
          QStringLiteral("het veld \"onderwerp\" is niet ingevuld"), Edit3);
    check(!Edit4->text().isEmpty(), QStringLiteral("de vragenlijst ontbreekt"), Edit4);
    check(!editor->plainText().trimmed().isEmpty(), QStringLiteral("de e-mail tekst ontbreekt"),
          editor->RTFControl);
    if (!complete)
        return false;

    core::TRTFMail mail = core::TRTFMail::FromSettings(main_.configuration());
    // Missing settings are gathered into one message, one line each: without a password and with
    // port 0 it names those two. A port of 0 counts as not filled in.
    QString missing;
    if (mail.UserName.trimmed().isEmpty())
        missing += QStringLiteral("\r\nde gebruikersnaam ontbreekt!");
    if (mail.Password.trimmed().isEmpty())
        missing += QStringLiteral("\r\nhet paswoord ontbreekt!");
    if (mail.SMTPServer.trimmed().isEmpty())
        missing += QStringLiteral("\r\nde SMTP Server ontbreekt!");
    if (mail.SMTPServerPort == 0)
        missing += QStringLiteral("\r\nde SMTP Port ontbreekt!");
    if (!missing.isEmpty()) {
        main_.informatie(missing);
        return false;
    }

    // The unfilled text and its changed state are kept before the placeholders are replaced,
    // because a failed sending has to restore both.
    const QString templateRtf = editor->rtf();
    const bool textChanged = editor->isModified();
    // The filled text passes through the editor because the HTML body is taken from there with
    // GetHtml.
    editor->setText(fillBookmarks(templateRtf, bookmarkValues()));
    // In demo mode the mail goes to the address in the local settings and not to the one typed,
    // though the address field must still be filled in.
    mail.Recipient =
        main_.demoMode()
            ? core::SettingsFile(main_.configuration().settingsFile()).local().emailadres
            : Edit2->text().trimmed();
    mail.RecipientName = Edit1->text();
    mail.Subject = Edit3->text();
    mail.HtmlBody = editor->GetHtml();
    // The full path is in the tooltip; the field's text is only the file name.
    mail.Attachments = {Edit4->toolTip()};

    // Set before the run, so that a second send command or an attempt to close that arrives
    // meanwhile is turned away.
    sending_ = true;
    email_verzenden_menubutton->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    core::MailBatch batch;
    batch.add(mail);
    const bool sent = batch.run();
    QGuiApplication::restoreOverrideCursor();
    email_verzenden_menubutton->setEnabled(true);
    // Must be cleared before done() below, which returns at once while a mail is being sent and
    // would leave the window open.
    sending_ = false;
    if (sent) {
        main_.informatie(QStringLiteral("de e-mail is verzonden"));
        // Success closes with the cancel result as well, so the dialog's result does not tell
        // whether a mail was sent; this method's return value does.
        done(platform::Dialogs::ResultCancel);
        return true;
    }
    // The text goes back to its template, ready for another try, and is as
    // changed as it was.
    editor->setText(templateRtf);
    editor->setModified(textChanged);
    main_.informatie(QStringLiteral("de e-mail is niet verzonden:\n") + batch.failureText());
    return false;
}

void Tf_vragen_versturen::scherm_sluiten_menubuttonClick() {
    if (!sending_)
        done(platform::Dialogs::ResultCancel);
}

// Escape and the close box arrive here. QDialog::reject goes on to done(), so the question about
// an edited text is asked on this path too.
void Tf_vragen_versturen::reject() {
    // The window waits for its mail's outcome.
    if (!sending_)
        QDialog::reject();
}

// The last gate before closing: the window stays when the helper says no. It gets the save as a
// callback, so the user can store the text as a template on the way out.
void Tf_vragen_versturen::done(int result) {
    if (sending_)
        return;
    if (!widgets::mayCloseAfterAsking(editor->isModified(),
                                      [this] { return Emailopslaan1Click(); }))
        return;
    QDialog::done(result);
}

// Highlights the field that has the focus and lets Enter and the arrow keys move between the
// fields like a form.
bool Tf_vragen_versturen::eventFilter(QObject* watched, QEvent* event) {
    if (!editor) // still being made
        return QDialog::eventFilter(watched, event);
    // The order of movement. The editor's text control comes last and is only a target: it is no
    // QLineEdit, so its own keys are not treated here.
    const QList<QWidget*> order = {Edit1, Edit2, Edit3, Edit4, editor->RTFControl};
    auto* field = qobject_cast<QLineEdit*>(watched);
    const int index = field ? static_cast<int>(order.indexOf(field)) : -1;
    if (index >= 0) {
        if (event->type() == QEvent::FocusIn)
            field->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
        else if (event->type() == QEvent::FocusOut)
            field->setStyleSheet(QString());
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                // index + 1 stays within the list, since the last line edit, Edit4, has index 3
                // and the text control follows at 4. Returning true stops the key here, so neither
                // the field nor the dialog handles it again.
                order[index + 1]->setFocus();
                return true;
            }
            if (key == Qt::Key_Up) {
                // Adding the size before the modulo avoids a negative index: from Edit1, (0 + 5 -
                // 1) % 5 = 4 goes round to the text control, and from Edit3, (2 + 5 - 1) % 5 = 1
                // goes to Edit2.
                order[(index + order.size() - 1) % order.size()]->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tender
