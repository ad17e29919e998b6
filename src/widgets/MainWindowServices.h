#pragma once

#include "platform/Dialogs.h"
#include "widgets/WindowServices.h"

#include <QCursor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace core {
class Configuration;
struct Session;
} // namespace core

namespace platform {
class Database;
}

namespace project {
class OpenProject;
struct ProjectInfo;
} // namespace project

namespace widgets {

// What a window of the address book, the requests, the comparison or the
// tender administration needs of the main window. The main window is the one
// implementation; the windows are handed this instead of the main window, so
// that they do not depend on it and a test can stand in for it
// (tests/support/FakeMainWindow).
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // --- the company, the database and the open project ----------------------
    virtual core::Session& session() = 0;
    // The one connection of the program (`MyConnection1`).
    virtual platform::Database& database() = 0;
    // The program folder, the settings file, the portal's addresses.
    virtual const core::Configuration& configuration() const = 0;
    virtual project::OpenProject& project() = 0;
    // The project information as the project information window holds it.
    virtual project::ProjectInfo projectInfo() = 0;
    // Whether a project is open (the save command shows).
    virtual bool projectOpen() const = 0;
    // Saves the open project (`Tf_s.Opslaan1Click`); a failure is shown and
    // gives false.
    virtual bool Opslaan1Click() = 0;
    // Shows the changed name of `idgrid` row `row` in every grid and has
    // the work package's comparison take it.
    virtual void naamwijzigingen_aanpassen(int row) = 0;

    // --- message boxes ---------------------------------------------------------
    // "Informatie" with OK; the informatie forms also hold the project grids'
    // painting while the box is up.
    virtual void info(const QString& text) = 0;
    virtual void informatie(const QString& text) = 0;
    // "Vraag" with Yes and No: "yes" or "no".
    virtual QString info_vraag(const QString& text) = 0;
    virtual QString informatie_vraag(const QString& text) = 0;
    // The same with another button for Enter (No, where "yes" cannot be
    // undone).
    virtual QString informatie_vraag(const QString& text, platform::BoxButton enter) = 0;

    // --- painting of the project grids ----------------------------------------
    virtual void bevriezen() = 0;
    virtual void ontdooien() = 0;
    // Repaints the grids after cells were written from outside.
    virtual void refreshGrids() = 0;

    // --- pictures, menus, help, the owner of modal windows --------------------
    // Picture `index` of the main window's image list (`Images`).
    virtual QIcon image(int index) const = 0;
    // Every picture of that list by index: the image list of a window's grid,
    // so that whatever picture a cell names is drawn.
    QList<QIcon> images() const;
    // Gives a window's menus the item height chosen in the settings.
    virtual void ProcessMenu(QWidget* menuRoot) const = 0;
    // The pointer the windows show over their grids (`opgeslagen_cursor`).
    virtual QCursor savedCursor() const = 0;
    // Opens a topic of the program's help.
    virtual void showHelp(int topic) = 0;
    // The parent of the modal windows.
    virtual QWidget* dialogParent() = 0;

    // --- e-mail templates and mail -----------------------------------------------
    // The template lists with and without "[bijlagen]" (`bijlagen_listbox`,
    // `geen_bijlagen_listbox`), each with its "no template" entry first.
    virtual QStringList templatesWithAttachments() const = 0;
    virtual QStringList templatesWithoutAttachments() const = 0;
    // Reads the template lists again, after a window saved a template.
    virtual void lees_onderleggers_in() = 0;
    // The project's e-mail template, as listed with attachments (the item
    // ticked in the main window's template menu); empty when none is.
    virtual QString emailonderlegger() const { return {}; }
    // Demo mode: mails go to the user's own address.
    virtual bool demoMode() const = 0;

    // What the smaller dialogs borrow: the pictures, the menu drawing and the
    // information box, from the members above.
    WindowServices windowServices();
};

} // namespace widgets
