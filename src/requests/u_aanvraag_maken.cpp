/*
 * Lets the user write a request for an e-mail row and enters it as that row's own text. Both
 * commands end in the same step, which writes name and text to the row, refreshes the grids and
 * closes with result 1. The second command first stores the text as a template file and goes on
 * only when that worked. Closing the screen gives result 2 and writes nothing to the row.
 */
#include "requests/u_aanvraag_maken.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/u_aanvraag.h"
#include "widgets/MainWindowServices.h"
#include "widgets/uFrameRTFEditor.h"

#include <QMenu>
#include <QToolButton>

namespace requests {

using namespace project::layout;

Tf_aanvraag_maken::Tf_aanvraag_maken(project::ProjectGrids& grids, int row,
                                     widgets::MainWindowServices& main, QWidget* parent)
    : RequestEditorWindow(main, parent), rij(row), grids_(grids) {
    setObjectName(QStringLiteral("f_aanvraag_maken"));
    setWindowTitle(
        QStringLiteral("aanvraag naar %1 maken").arg(subcontractorNameAbove(grids, row)));
    frame->ToolButton4->setToolTip(QStringLiteral("aanvraag opslaan als onderlegger"));
    frame->ToolButton5->setToolTip(QStringLiteral("tekst aanvraag invoeren"));
    connect(frame->ToolButton4, &QToolButton::clicked, this,
            [this] { Alsonderleggeropslaaneninvoeren1Click(); });
    connect(frame->ToolButton5, &QToolButton::clicked, this, [this] { Aanvraaginvoeren1Click(); });
    connect(frame->ToolButton3, &QToolButton::clicked, this, [this] { done(2); });
    // Entering the text closes the window itself.
    storeBeforeLeaving = [this] {
        Aanvraaginvoeren1Click();
        // The click either ends in done(1) or stops early on an empty name; both cases give false
        // here.
        return false;
    };
    Bestaandeonderleggeropenen1 = Opties1->addMenu(QStringLiteral("Bestaande onderlegger openen"));
    Aanvraaginvoeren1 = Opties1->addAction(QStringLiteral("Aanvraag invoeren"), this,
                                           [this] { Aanvraaginvoeren1Click(); });
    Alsonderleggeropslaaneninvoeren1 =
        Opties1->addAction(QStringLiteral("Als onderlegger opslaan en invoeren"), this,
                           [this] { Alsonderleggeropslaaneninvoeren1Click(); });
    Opties1->addAction(QStringLiteral("Scherm sluiten"), this, [this] { done(2); });
    // The submenu has to exist before it can be filled, and it is filled before the whole menu is
    // drawn.
    rebuildMenu();
    main.windowServices().drawMenu(*MainMenu1);
}

// Offers just the templates that fit the row: a filled attachments cell picks the list with
// attachments, an empty one the list without.
void Tf_aanvraag_maken::rebuildMenu() {
    const bool withAttachments = !grids_.get_tempgrid()->cell(ColAttachments, rij).isEmpty();
    fillTemplateMenu(Bestaandeonderleggeropenen1, withAttachments
                                                      ? main_.templatesWithAttachments()
                                                      : main_.templatesWithoutAttachments());
}

void Tf_aanvraag_maken::enter(const QString& name) {
    const project::ProjectGrids::UpdateBlock block(grids_);
    // The fifteen leading spaces indent the name under its subcontractor. Code that needs the bare
    // name trims the cell: "offerte" is stored as fifteen spaces and "offerte", and reads back as
    // "offerte".
    grids_.setCell(ColName, rij, QString(15, u' ') + name);
    grids_.setCell(ColMailText, rij, storedText());
    main_.refreshGrids();
    done(1);
}

void Tf_aanvraag_maken::Aanvraaginvoeren1Click() {
    const QString name = askName(1);
    // No name means the entry is broken off: the row keeps its cells and the window stays open.
    if (name.isEmpty())
        return;
    enter(name);
}

// Nothing reaches the row until the template file is written, so an empty text, an empty name or a
// failed write leaves both the row and the window as they were.
void Tf_aanvraag_maken::Alsonderleggeropslaaneninvoeren1Click() {
    if (frame->plainText().isEmpty()) {
        main_.informatie(QStringLiteral("U heeft nog geen tekst ingevoerd"));
        return;
    }
    const QString name = askName(0);
    if (name.isEmpty())
        return;
    QString fileName;
    try {
        // The row gets the name that the write gives back, not the typed one, so that it matches
        // the stored template.
        fileName = templates_.write(name, frame->rtf());
    } catch (const TemplateError& e) {
        main_.informatie(e.message());
        return;
    }
    // The main window reads its template lists again first, because the menu is rebuilt from those
    // lists.
    main_.lees_onderleggers_in();
    rebuildMenu();
    enter(fileName);
}

} // namespace requests
