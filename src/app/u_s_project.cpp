// The main window's project commands: save, open, new, save as, close,
// delete and the project information. The work itself is done by the plain
// classes they call: the stored formats (ProjectFormats), the database
// (ProjectStore), the archive and the comparisons (QuoteArchive), the
// changed names (SubcontractorNames) and the templates (ProjectTemplate).

#include "app/Application.h"
#include "app/PaintHolds.h"
#include "app/ProjectCloseGuard.h"
#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "core/AccountFile.h"
#include "core/Configuration.h"
#include "core/NameRules.h"
#include "core/SettingsFile.h"
#include "platform/Dialogs.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridsLoad.h"
#include "project/ProjectStore.h"
#include "project/ProjectTemplate.h"
#include "project/QuoteArchive.h"
#include "project/SubcontractorNames.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "widgets/ShBrowseU.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QToolBar>
#include <stdexcept>

using platform::Dialogs;

namespace app {

namespace {

// A file that cannot be opened gives empty bytes, just as an empty file does. No error is raised:
// lees_project ends such a case as "not found" when no key comes out of it.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Writes the pointer file whole or not at all.
void writePointerFile(const QString& path, const QString& key) {
    // mkpath also makes missing parent folders and succeeds when the folder is already there, so a
    // first save under a name and a repeated one take the same path.
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw std::runtime_error(QStringLiteral("De map %1 kan niet worden aangemaakt")
                                     .arg(QFileInfo(path).path())
                                     .toStdString());
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit. When
    // open, write or commit fails, the chain stops there, the object is destroyed without a commit
    // and the previous pointer file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(project::pointerFileText(key)) < 0 ||
        !file.commit())
        throw std::runtime_error(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
}

// Whether the pointer file names this project; a missing file does not.
bool pointsTo(const QString& pointerFile, const QString& key) {
    // The empty key is refused first, as a pointer file that yields no key would otherwise match a
    // session without a project. Callers delete files on a true answer, so doubt has to give
    // false.
    return !key.isEmpty() && QFileInfo(pointerFile).isFile() &&
           project::projectKeyFromPointer(readFile(pointerFile)) == key;
}

// The database holds the saved project, but its pointer file could not be
// written: the user must not be told that nothing was saved.
class PointerFileNotWritten : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends in a line break because the cause is appended to it. Use it only where it is certain that
// the database did not take the save; the unknown outcome and the missing pointer file have texts
// of their own.
const QString kNotSaved =
    QStringLiteral("Het project is niet opgeslagen; de vorige opgeslagen versie is ongewijzigd.\n");

const QString kNotFound =
    QStringLiteral("Dit project is niet gevonden bij uw account en kan niet geopend worden");

} // namespace

// --- saving ------------------------------------------------------------------------

bool Tf_s::Opslaan1Click() {
    // The order of the handlers matters. PointerFileNotWritten is a runtime_error, so the
    // std::exception handler has to stay last; placed earlier it would tell the user that nothing
    // was saved while the database holds the project.
    try {
        opslaan();
        return true;
    } catch (const project::ProjectSavedMeanwhile& refused) {
        // The other user's work stays as saved and this user's on screen.
        Dialogs::showMessage(QString::fromUtf8(refused.what()));
        return false;
    } catch (const platform::DatabaseError& failure) {
        // Only a failure with a known outcome may claim that the previous version is unchanged.
        // When the connection broke during the commit, either version may be the stored one.
        if (!failure.outcomeUnknown()) {
            Dialogs::showMessage(kNotSaved + describeFailure(failure));
            return false;
        }
        // The work stays on screen; under another name it is kept whatever
        // the server did.
        QString message = QStringLiteral(
            "Het is niet bekend of het project is opgeslagen: de verbinding met de database werd "
            "verbroken terwijl het werd vastgelegd, en daarna kon niet worden nagegaan wat er is "
            "opgeslagen. Uw werk staat nog op het scherm. Sla het op met \"Opslaan als\" onder "
            "een andere naam, of kijk later bij het opnieuw openen of uw wijzigingen zijn "
            "opgeslagen.");
        if (!failure.serverText().trimmed().isEmpty())
            message += QStringLiteral("\nMelding van de server: ") + failure.serverText().trimmed();
        Dialogs::showMessage(message);
        return false;
    } catch (const PointerFileNotWritten& failure) {
        // The result is false although the database has the new version. Saving again works from
        // there, because opslaan had already put the new version in the session before it tried
        // the file.
        Dialogs::showMessage(
            QStringLiteral("Het project is opgeslagen, maar het projectbestand kon niet worden "
                           "geschreven; probeer opnieuw op te slaan.\n") +
            QString::fromUtf8(failure.what()));
        return false;
    } catch (const std::exception& failure) {
        Dialogs::showMessage(kNotSaved + describeFailure(failure));
        return false;
    }
}

void Tf_s::opslaan() {
    // Without an open project this returns without throwing, so Opslaan1Click reports true: there
    // was nothing to save.
    if (!session_.projectOpen())
        return;
    const WaitCursor wait;
    Tf_projectinfo& info = f_projectinfo();
    const QString name = info.Edit1->text();
    // The name becomes part of a path, so it is checked before anything is collected or sent; a
    // refused name leaves database and disk untouched.
    if (const std::optional<QString> refusal = core::fileNameRefusal(name))
        throw std::runtime_error(refusal->toStdString());
    const QString pointerFile = pointerFilePath(name);

    // Everything that is written is made first, except the grids' text,
    // which the save writes from the grids while it sends it inside its
    // transaction; if that fails, the statement is never run and the
    // transaction rolls back. Nothing is written unless all of it can be.
    const platform::StringGrid* current = get_tempgrid();
    // With no current tab the first grid stands in for it. When there are no grids at all, current
    // stays null and both the pruning and the quote archive are skipped.
    if (!current && !tabgrids.isEmpty())
        current = &tabgrids.first();
    // Has to come before serialiseMirror and collectQuoteArchive below, since both read mirror and
    // would otherwise store the comparisons that are dropped here.
    if (current)
        project::pruneComparisons(mirror, *current);
    project::ProjectSave save;
    save.projectKeyno = session_.open_project_keyno;
    save.info = info.gegevens();
    save.gridsToWrite = project::gridsForSaving(tabgrids);
    save.mirror = project::serialiseMirror(mirror);
    save.begrotingsfile = session_.open_begrotingsfile;
    save.emailonderlegger = emailonderlegger();
    // The planning text is first renewed in the window's own field, then copied from there.
    // Building save.planning before this line would store the text of an earlier moment.
    info.planningsdata = info.maak_planningsdata();
    save.planning = {info.DateTimePicker14->date(), info.DateTimePicker15->date(),
                     info.DateTimePicker16->date(), info.planningsdata};
    // The archive belongs to a company, so without a login id save.archive keeps its default
    // value.
    if (current && !session_.login_contractor_id.isEmpty())
        save.archive = project::collectQuoteArchive(mirror, *current);
    // The version that this window last read or wrote, together with the version of an earlier
    // save whose outcome never became known. Both go along so that the store can tell this user's
    // own work from another user's.
    save.version = session_.open_project_version;
    save.unconfirmedVersion = session_.open_project_unconfirmed_version;
    project::ProjectStore projects = store();
    try {
        // The session takes the new version only when save returns. If it throws, the session
        // still names the version it started from. The contents of save have been moved out and
        // must not be used after this.
        session_.open_project_version = projects.save(std::move(save));
    } catch (const project::ProjectSaveUnconfirmed& unconfirmed) {
        // Example: the project was opened at version A and saving B loses the reply. The session
        // then holds A as its version and B as unconfirmed, and OpslaanAls1Click accepts either as
        // this user's own.
        session_.open_project_unconfirmed_version = unconfirmed.version();
        throw;
    }
    // A confirmed save settles any earlier doubtful one. A value left here would go along with the
    // next save and count as this user's own version in Save As.
    session_.open_project_unconfirmed_version.reset();

    // The database holds the project; now its pointer file, and the old one
    // goes only when the new one is there.
    try {
        writePointerFile(pointerFile, session_.open_project_keyno);
    } catch (const std::exception& e) {
        // Given a type of its own so that Opslaan1Click can tell it from a failed save. The steps
        // below are skipped, so the old pointer file and the recent list stay as they are.
        throw PointerFileNotWritten(e.what());
    }
    // Example: "Noord" saved as "Zuid" has just written the pointer file of Zuid, and that of
    // Noord goes only if it still holds this project's key. On the first save of a new project
    // projectName_ is empty and there is nothing to clear up.
    if (!projectName_.isEmpty() && projectName_ != name) {
        const QString old = pointerFilePath(projectName_);
        if (pointsTo(old, session_.open_project_keyno))
            QFile::remove(old);
    }
    showProjectName(name);
    info.setWindowTitle(QStringLiteral("Projectinformatie van project: ") + name);
    // The name has to be in the account file before maak_projectenmenu runs, because the menu is
    // built from that file.
    core::AccountFile(config_.accountFile()).rememberProject(name);
    maak_projectenmenu();
    menu_->ToolBar1->update();
    // Reached only when both the database and the pointer file are written; a save that throws on
    // the way leaves the guard with what it had.
    closeGuard_->remember();
    // The answer belongs to this one ProjectStore object, which is why the save and this question
    // share the local variable instead of calling store() twice.
    if (projects.savedAfterLostReply())
        Dialogs::showMessage(QStringLiteral("De verbinding met de database werd verbroken terwijl "
                                            "het project werd vastgelegd; daarna is nagegaan dat "
                                            "het project wel is opgeslagen."));
}

// --- opening -----------------------------------------------------------------------

bool Tf_s::project_inlezen(const QString& pointerFile) {
    // The outcome is only recorded inside the block and shown after it, so that the wait cursor
    // and the paint lock are gone before a message box opens. Three outcomes are kept apart: not
    // found, stored grids that are damaged, and any other failure.
    bool found = false;
    std::optional<QString> failure;
    std::optional<QString> refusal;
    {
        const WaitCursor wait;
        const PaintLock hold(this);
        try {
            found = lees_project(pointerFile);
        } catch (const project::DamagedStoredGrids& damaged) {
            refusal = QString::fromUtf8(damaged.what());
        } catch (const std::exception& e) {
            failure = describeFailure(e);
        }
        // Half a project must not stay open: a save would store it over the
        // whole one.
        if (!found || failure || refusal)
            leeg_project();
        // Tests the pointer instead of calling f_projectinfo(), which would make the window just
        // to hide a part of it.
        if (projectinfo_)
            projectinfo_->plaatsenbox->hide();
    }
    update();
    menu_->Vorplandosluiten1->setIcon(images_.icon(16));
    if (failure)
        Dialogs::showMessage(*failure);
    else if (refusal)
        informatie(*refusal);
    else if (!found)
        informatie(kNotFound);
    // Also runs after a failed opening. By then leeg_project has emptied everything, so the guard
    // starts from that empty state and not from the project that was open before.
    closeGuard_->remember();
    return session_.projectOpen();
}

bool Tf_s::lees_project(const QString& pointerFile) {
    // The previous project goes before the pointer file is even read, so values of two projects
    // never mix. It also means that a pointer file without a usable key leaves no project open.
    leeg_project();
    const QString key = project::projectKeyFromPointer(readFile(pointerFile));
    project::ProjectStore projects = store();
    // An empty key never reaches the database; it gives the same empty result as a key the store
    // does not find.
    std::optional<project::StoredProject> stored =
        key.isEmpty() ? std::nullopt : projects.load(key, project::ProjectStore::Grids::Parsed);
    if (!stored)
        return false;
    Tf_projectinfo& info = f_projectinfo();
    // Key and version are set together from the same load, as a later save is judged by that pair.
    // If a step below throws, project_inlezen clears both again.
    session_.open_project_keyno = key;
    session_.open_project_version = stored->version;
    info.zet_gegevens(stored->info);
    // The parsed grids are moved into the tabs, so stored->parsedGrids holds nothing usable
    // afterwards; the other fields of stored stay valid.
    project::openStoredGrids(tabgrids, std::move(stored->parsedGrids));
    project::parseMirror(stored->mirror, mirror);
    session_.open_begrotingsfile = stored->begrotingsfile;
    kies_emailonderlegger(stored->emailonderlegger);

    if (const std::optional<project::StoredPlanning> planning = projects.loadPlanning(key)) {
        info.lees_planningsdata(planning->data);
        const std::pair<QDateEdit*, QDate> dates[] = {
            {info.DateTimePicker14, planning->datum_binnen},
            {info.DateTimePicker15, planning->offertedatum},
            {info.DateTimePicker16, planning->datum_aanbesteding}};
        // An invalid date means that none was stored. Its picker is skipped and keeps the date it
        // shows.
        for (const auto& [picker, date] : dates)
            if (date.isValid())
                picker->setDate(date);
    } else {
        // A project without stored planning gets an empty set of rows, so that none of an earlier
        // project's rows are taken for its own.
        info.zet_planningsrijen({});
    }
    menu_->setEnabled(menu_->Aanvragen1, projects.hasPortalDescription(key));

    // Taken once after the grids are opened. The steps that need rows to work on are skipped for a
    // project without tabs. Each hook is tested as well, since calling an empty std::function
    // throws.
    const bool hasGrids = !tabgrids.isEmpty();
    if (hasGrids && projectHooks.get_website_offerteaanvragen)
        projectHooks.get_website_offerteaanvragen();
    // The shown name comes from the file, not from the database. completeBaseName drops only the
    // last suffix: "Gebouw 2.1.dat" gives "Gebouw 2.1", where baseName would give "Gebouw 2".
    const QString name = QFileInfo(pointerFile).completeBaseName();
    showProjectName(name);
    info.setWindowTitle(QStringLiteral("projectinformatie van project: ") + name);
    if (hasGrids && projectHooks.check_server_op_downloads)
        projectHooks.check_server_op_downloads();
    if (hasGrids)
        naamwijzigingen();
    info.FormActivate();
    // While a project is open its name is not edited in this window; a new name comes in through
    // OpslaanAls1Click. leeg_project enables the field again.
    info.Edit1->setEnabled(false);
    if (projectHooks.Downloadsaktualiseren1Click)
        projectHooks.Downloadsaktualiseren1Click();
    return true;
}

// Collects the subcontractors of the current grid in idgrid, fetches their present names in one
// call, keeps the rows whose name differs and applies those one by one. idgrid still holds the
// changes afterwards.
void Tf_s::naamwijzigingen() {
    const platform::StringGrid* current = get_tempgrid();
    if (!current)
        return;
    project::subcontractor_names::clear(idgrid);
    project::subcontractor_names::collect(idgrid, *current);
    const QStringList ids = project::subcontractor_names::ids(idgrid);
    if (ids.isEmpty())
        return;
    project::subcontractor_names::keepChanged(idgrid, store().currentNames(ids));
    // The row count cannot show that nothing changed, because an empty list still has one empty
    // row. An empty reference in row 0 does.
    if (idgrid.cell(project::subcontractor_names::kReference, 0).isEmpty())
        return;
    for (int row = 0; row < idgrid.rowCount(); ++row)
        naamwijzigingen_aanpassen(row);
}

void Tf_s::naamwijzigingen_aanpassen(int row) {
    const platform::StringGrid* current = get_tempgrid();
    if (!current)
        return;
    project::subcontractor_names::applyNameChange(tabgrids, *current, idgrid, row);
    // The first eight characters of the reference hold the work package's code, padded with spaces
    // when shorter: "AB12    xyz" gives "AB12    " and, trimmed, "AB12". Column 0 of mirror is
    // trimmed too before the two are compared.
    const QString code =
        idgrid.cell(project::subcontractor_names::kReference, row).left(8).trimmed();
    for (int m = 0; m < mirror.rowCount(); ++m) {
        // An empty code must match nothing, as the one empty row of a mirror without comparisons
        // would otherwise count as a hit.
        if (code.isEmpty() || mirror.cell(0, m).trimmed() != code)
            continue;
        // The comparison takes the new name when it is loaded and stored
        // again.
        if (projectHooks.spiegel_verversen)
            projectHooks.spiegel_verversen(m);
        // A work package has at most one row in mirror, so the search ends at the first match,
        // also when no hook is set.
        break;
    }
}

void Tf_s::Zoeken1Click() {
    const QString projecten = config_.subfolder(QStringLiteral("projecten"));
    // Goes in as the starting folder and comes back as the chosen one.
    QString folder = projecten;
    if (!widgets::SelectDirectory(QStringLiteral("Select a directory"), projecten, folder, this))
        return;
    // A project folder is recognised by a pointer file that bears the folder's own name: choosing
    // "projecten/Noord" looks for "projecten/Noord/Noord.dat".
    const QString pointerFile =
        QDir(folder).filePath(QFileInfo(folder).fileName() + QStringLiteral(".dat"));
    if (!QFileInfo(pointerFile).isFile()) {
        info(QStringLiteral("dit is geen Vorplando project"));
        return;
    }
    if (project_inlezen(pointerFile))
        menus_instellen(true);
}

void Tf_s::projectmenuitemClick(const QString& pointerFile) {
    // Only the project name is taken from the given path; the folder comes from the configuration.
    // A path that ends in "Noord.dat" therefore opens Noord of the current projects folder,
    // wherever the path itself points.
    const QString pointer = pointerFilePath(QFileInfo(pointerFile).completeBaseName());
    if (pointer.isEmpty() || !QFileInfo(pointer).isFile()) {
        info(QStringLiteral("dit is geen Vorplando project"));
        return;
    }
    if (project_inlezen(pointer))
        menus_instellen(true);
}

// --- new, save as ------------------------------------------------------------------

void Tf_s::Nieuw1Click() {
    FormClick();
    Projectsluiten1Click();
    Tf_projectinfo& info = f_projectinfo();
    setWindowTitle(QStringLiteral("Vorplando: nieuw project"));
    info.setWindowTitle(QStringLiteral("projectinformatie: nieuw project"));
    // The empty key is what makes the information window's save create a new row instead of
    // changing an existing one.
    session_.open_project_keyno.clear();
    info.Edit1->setEnabled(true);
    const core::LocalSettings local = core::SettingsFile(config_.settingsFile()).local();
    info.Edit3->setText(local.gebruiker);
    info.Edit4->setText(local.paraaf);
    info.Edit5->setText(local.telefoonnummer);
    info.Edit6->setText(local.emailadres);

    const int result = Dialogs::execModal(info);
    // OK alone is not enough: the window must also have made the project, which shows in the
    // session's key.
    if (result == Dialogs::ResultOk && session_.projectOpen()) {
        const QString templateName = info.gekozen_onderlegger;
        // Without a chosen template the build is not called and the project starts without tabs.
        // bouw_uit_onderlegger also gives true when no template is stored under the name.
        if (templateName.isEmpty() || bouw_uit_onderlegger(templateName)) {
            menus_instellen(true);
            update();
            // The row was made by the dialog before the template filled the grids, so this second
            // save stores those. Its result is not used: a failure has already been shown and the
            // project stays open for another try.
            Opslaan1Click();
            return;
        }
        // The template could not be applied: the new project is not made.
        const QString key = session_.open_project_keyno;
        // Key and name are copied while they still exist; the Projectsluiten1Click at the end
        // clears both.
        const QString name = info.Edit1->text();
        try {
            store().remove(key);
        } catch (const std::exception& failure) {
            // A failure to remove the row is shown but does not stop the removal of the local
            // files below.
            reportFailure(failure);
        }
        // A project that never came to be leaves nothing behind.
        verwijder_projectbestanden(name, key, ProjectFolder::Remove);
    }
    // Reached after a cancelled dialog as well as after a template that could not be applied; both
    // end with no project open.
    Projectsluiten1Click();
}

bool Tf_s::bouw_uit_onderlegger(const QString& naam) {
    const PaintLock hold(this);
    project::ProjectStore projects = store();
    const std::optional<project::StoredTemplate> stored = projects.loadTemplate(naam);
    if (!stored)
        return true;
    // Asked before build, so that a refused template leaves the grids as they are.
    if (const QString refusal = project::project_template::refusal(tabgrids, *stored);
        !refusal.isEmpty()) {
        informatie(refusal);
        return false;
    }
    project::project_template::Services services;
    // Both callbacks borrow: this one the window, the next one the local store. They are valid
    // only during the build call below and must not be kept longer.
    services.chooseTabFile = [this](const QString& tab) {
        return kies_tabbestand(tab);
    };
    services.subcontractor = [&projects](const QString& id) {
        return projects.templateSubcontractor(id);
    };
    if (!project::project_template::build(tabgrids, *stored, services))
        return false;
    // Comes after a successful build, so a template that was given up does not change the chosen
    // e-mail template.
    kies_emailonderlegger(stored->email);
    return true;
}

std::optional<QString> Tf_s::kies_tabbestand(const QString& tabName) {
    informatie(QStringLiteral("U dient het bestand op te geven dat alle bijlagen op tab ") +
               tabName + QStringLiteral(" bevat"));
    QFileDialog OpenDialog3(this);
    OpenDialog3.setObjectName(QStringLiteral("OpenDialog3"));
    OpenDialog3.setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog3.setFileMode(QFileDialog::ExistingFile);
    OpenDialog3.setNameFilters(
        {QStringLiteral("alle toegestane bestanden (*.jpg *.bmp *.tiff *.pdf *.txt *.doc *.xdoc "
                        "*.zip *.xls *.jpeg *.tif *.dwg *.dxf *.eps *.igis *.step *.exe *.zdl)"),
         QStringLiteral("exe bestanden (*.exe)"), QStringLiteral("zdl bestanden (*.zdl)")});
    // Cancelling and an empty selection both give nullopt, so a returned path always stems from a
    // file the user picked.
    if (Dialogs::execModal(OpenDialog3) != Dialogs::ResultOk ||
        OpenDialog3.selectedFiles().isEmpty())
        return std::nullopt;
    return OpenDialog3.selectedFiles().first();
}

void Tf_s::OpslaanAls1Click() {
    if (!session_.projectOpen())
        return;
    Tf_projectinfo& info = f_projectinfo();
    const widgets::WindowServices services = windowServices();
    QString newName;
    {
        widgets::Tf_naam f_naam(config_.subfolder(QStringLiteral("onderleggers")), services, this);
        f_naam.namenlijst = store().projectNames();
        f_naam.Tag = 1;
        f_naam.Label1->setText(QStringLiteral("nieuwe projectnaam"));
        if (Dialogs::execModal(f_naam) == Dialogs::ResultOk)
            newName = f_naam.Edit1->text();
    }
    // An empty name stands for a cancelled dialog and for an OK without a name alike.
    if (newName.isEmpty())
        return;

    // A project that another user saved meanwhile is not renamed over their
    // work: it becomes a new project under the new name, and theirs stays
    // as they saved it, under its own name.
    const std::optional<QString> stored = store().version(session_.open_project_keyno);
    // Example: the session has version A and an unconfirmed B. If the database shows A or B, the
    // work there is this user's and the project is renamed; if it shows C, someone else saved and
    // a new project is made. Without an unconfirmed version the last comparison is always unequal
    // and only A counts.
    if (stored && *stored != session_.open_project_version &&
        stored != session_.open_project_unconfirmed_version) {
        opslaanAlsNieuwProject(newName);
        return;
    }

    // The project's folder goes with it, with what was exported into it.
    const QString oldName = info.Edit1->text();
    const QDir projecten(config_.subfolder(QStringLiteral("projecten")));
    bool moved = false;
    // The folder moves only when the old name is a legal file name, its folder exists and the new
    // name is free, so no other folder is touched. Otherwise moved stays false and the save itself
    // makes the folder it needs.
    if (!core::fileNameRefusal(oldName) && projecten.exists(oldName) &&
        !projecten.exists(newName)) {
        // The copy is needed because QDir::rename is not const. After the move the pointer file
        // inside still has the old name, so "Zuid/Noord.dat" becomes "Zuid/Zuid.dat" in a second
        // step.
        moved = QDir(projecten).rename(oldName, newName);
        if (moved)
            QFile::rename(projecten.filePath(newName + u'/' + oldName + QStringLiteral(".dat")),
                          projecten.filePath(newName + u'/' + newName + QStringLiteral(".dat")));
    }
    // Back as it was when the new name is not stored: the stored project
    // still has its old name.
    const auto undo = [&] {
        info.Edit1->setText(oldName);
        if (moved) {
            // The reverse order of the move: first the file, whose path still runs through the new
            // folder name, then the folder.
            QFile::rename(projecten.filePath(newName + u'/' + newName + QStringLiteral(".dat")),
                          projecten.filePath(newName + u'/' + oldName + QStringLiteral(".dat")));
            QDir(projecten).rename(newName, oldName);
        }
    };
    info.Edit1->setText(newName);
    saveUnderNewName(info, undo);
}

void Tf_s::opslaanAlsNieuwProject(const QString& newName) {
    Tf_projectinfo& info = f_projectinfo();
    const QString oldName = info.Edit1->text();
    // Copies, not references, since the key is cleared below before the save runs. The lambda
    // refers to these locals, which is sound because saveUnderNewName calls it before this
    // function ends.
    const QString oldKey = session_.open_project_keyno;
    const QString oldVersion = session_.open_project_version;
    const std::optional<QString> oldUnconfirmed = session_.open_project_unconfirmed_version;
    const auto undo = [&] {
        info.Edit1->setText(oldName);
        // The three session values go back together: a version means something only with the key
        // it belongs to.
        session_.open_project_keyno = oldKey;
        session_.open_project_version = oldVersion;
        session_.open_project_unconfirmed_version = oldUnconfirmed;
    };
    info.Edit1->setText(newName);
    // Without a key the project information's save makes the new row, with
    // its own checks of the name, and removes it again when the save fails.
    session_.open_project_keyno.clear();
    saveUnderNewName(info, undo);
}

void Tf_s::saveUnderNewName(Tf_projectinfo& info, const std::function<void()>& undo) {
    try {
        // The project information window's own save: its checks hold for a
        // project under a new name as for any other, and it says what is
        // missing.
        if (!info.menubutton_opslaanClick())
            undo();
    } catch (const std::exception& failure) {
        // The old state is back before the message box opens, so what the user sees behind it
        // matches what is stored. When the window's save gives false there is no message here, as
        // that window has shown its own.
        undo();
        Dialogs::showMessage(QStringLiteral("Het project is niet opgeslagen onder de nieuwe "
                                            "naam.\n") +
                             describeFailure(failure));
    }
}

// --- closing and deleting -----------------------------------------------------------

void Tf_s::leeg_project() {
    session_.open_project_keyno.clear();
    session_.open_project_version.clear();
    session_.open_project_unconfirmed_version.reset();
    session_.open_begrotingsfile.clear();
    // Only an existing window is cleared; closing a project does not make one.
    if (projectinfo_) {
        projectinfo_->sluit_project();
        projectinfo_->Edit1->setEnabled(true);
    }
    // Keeps the rule that an empty comparison list is one empty row: the extra rows go first, then
    // the remaining one is wiped.
    mirror.setRowCount(1);
    mirror.clearRows(0, 1);
    project::subcontractor_names::clear(idgrid);
    kies_emailonderlegger({});
    showProjectName({});
    tabgrids.clear();
}

// The menus are set here and not in leeg_project, because lees_project also empties the window on
// its way to opening the next project.
void Tf_s::Projectsluiten1Click() {
    leeg_project();
    menus_instellen(false);
    update();
}

void Tf_s::verwijder_projectbestanden(const QString& name, const QString& key,
                                      ProjectFolder folder) {
    const QString pointerFile = pointerFilePath(name);
    // Only what names this project goes: a folder of the same name of
    // another account stays.
    if (!pointerFile.isEmpty() && pointsTo(pointerFile, key)) {
        // Remove takes the pointer file's whole folder with everything in it; Keep takes only the
        // pointer file.
        if (folder == ProjectFolder::Remove)
            QDir(QFileInfo(pointerFile).path()).removeRecursively();
        else
            QFile::remove(pointerFile);
    }
    // Runs even when the file was left alone, so the recent list drops the name in either case.
    core::AccountFile(config_.accountFile()).forgetProject(name);
}

void Tf_s::Projectverwijderen1Click() {
    if (!session_.projectOpen())
        return;
    // Copied now, because both are still needed after the question and the deletion, and closing
    // the project clears them.
    const QString name = projectName_;
    const QString key = session_.open_project_keyno;
    // Deleting cannot be undone: Enter answers "Nee".
    const QString question = QStringLiteral("Wilt u het project \"") + name +
                             QStringLiteral("\" met al zijn gegevens definitief verwijderen?");
    if (informatie_vraag(question, platform::BoxButton::No) != QLatin1String("yes"))
        return;
    try {
        // The database goes first. When it holds no such project or fails, the function stops here
        // with the pointer file in place and the project still open.
        if (!store().remove(key)) {
            informatie(kNotFound);
            return;
        }
    } catch (const std::exception& failure) {
        reportFailure(failure);
        return;
    }
    // The folder keeps what was exported or returned into it (pricing
    // sheets, PDF files).
    verwijder_projectbestanden(name, key, ProjectFolder::Keep);
    Projectsluiten1Click();
    // Has to follow verwijder_projectbestanden, which takes the name out of the account file that
    // the menu is built from.
    maak_projectenmenu();
}

void Tf_s::Projectinfo2Click() {
    const PaintLock hold(this);
    Tf_projectinfo& info = f_projectinfo();
    // The name can be typed only while no project is open, the same rule that lees_project and
    // leeg_project apply to this field.
    info.Edit1->setEnabled(!session_.projectOpen());
    Dialogs::execModal(info);
}

} // namespace app
