/*
 * Edits the text of an e-mail row that already has a template or a text of its own. On the first
 * showing the row's text, or else its template, goes into the editor. The user can then keep the
 * change in two ways: as the row's own text under a changed name, or by writing over the template
 * file, which leaves the row's cells alone. Both ways first pass the same check of the text
 * against the row's attachments, and both close with result 1.
 */
#include "requests/u_aanvraag_wijzigen.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/u_aanvraag.h"
#include "widgets/MainWindowServices.h"
#include "widgets/uFrameRTFEditor.h"

#include <QMenu>
#include <QToolButton>

namespace requests {

using namespace project::layout;

Tf_aanvraag_wijzigen::Tf_aanvraag_wijzigen(project::ProjectGrids& grids, int row,
                                           widgets::MainWindowServices& main, QWidget* parent)
    : RequestEditorWindow(main, parent), rij(row), grids_(grids) {
    setObjectName(QStringLiteral("f_aanvraag_wijzigen"));
    frame->ToolButton4->setToolTip(QStringLiteral("gewijzigde e-mail e-mail onderlegger opslaan"));
    frame->ToolButton5->setToolTip(QStringLiteral("gewijzigde onderlegger invoeren"));
    connect(frame->ToolButton4, &QToolButton::clicked, this,
            [this] { Gewijzigdeonderleggeropslaan1Click(); });
    connect(frame->ToolButton5, &QToolButton::clicked, this,
            [this] { Gewijzigdetekstinvoeren1Click(); });
    connect(frame->ToolButton3, &QToolButton::clicked, this, [this] { done(2); });
    // Entering the changed text closes the window itself.
    storeBeforeLeaving = [this] {
        Gewijzigdetekstinvoeren1Click();
        // Entering either closes the window through done(1) or is refused by the check; both cases
        // give false here.
        return false;
    };
    Gewijzigdetekstinvoeren1 = Opties1->addAction(QStringLiteral("Gewijzigde tekst invoeren"), this,
                                                  [this] { Gewijzigdetekstinvoeren1Click(); });
    Gewijzigdeonderleggeropslaan1 =
        Opties1->addAction(QStringLiteral("Gewijzigde onderlegger opslaan"), this,
                           [this] { Gewijzigdeonderleggeropslaan1Click(); });
    Opties1->addAction(QStringLiteral("Scherm sluiten"), this, [this] { done(2); });
    main.windowServices().drawMenu(*MainMenu1);
}

void Tf_aanvraag_wijzigen::showEvent(QShowEvent* event) {
    RequestEditorWindow::showEvent(event);
    // The flag keeps a second showing from loading the stored text over changes made in the
    // editor.
    if (!activated_)
        FormActivate();
}

void Tf_aanvraag_wijzigen::FormActivate() {
    activated_ = true;
    const platform::StringGrid& grid = *grids_.get_tempgrid();
    setWindowTitle(
        QStringLiteral("aanvraag \"%1\" naar %2 wijzigen")
            .arg(grid.cell(ColName, rij).trimmed(), subcontractorNameAbove(grids_, rij)));
    QString text = grid.cell(ColMailText, rij);
    try {
        // The template is read only for a row without its own text. If reading fails, the
        // assignment does not take place, so the user sees the message and then an empty editor.
        if (text.isEmpty())
            text = templates_.readRaw(grid.cell(ColName, rij).trimmed());
    } catch (const TemplateError& e) {
        main_.informatie(e.message());
    }
    showText(text);
}

// Whether the row has attachments is read from the grid at the moment of the check. The refusal
// text, empty when there is none, goes to accepted, whose answer decides whether the caller may go
// on.
bool Tf_aanvraag_wijzigen::checked() {
    const bool withAttachments = !grids_.get_tempgrid()->cell(ColAttachments, rij).isEmpty();
    return accepted(RequestTemplates::textRefusal(frame->plainText(), withAttachments));
}

void Tf_aanvraag_wijzigen::Gewijzigdetekstinvoeren1Click() {
    if (!checked())
        return;
    // The old name is read before the cell is overwritten, because the new one is built from it:
    // "offerte" becomes fifteen spaces and "gewijzigde offerte".
    const QString name = grids_.get_tempgrid()->cell(ColName, rij).trimmed();
    const project::ProjectGrids::UpdateBlock block(grids_);
    grids_.setCell(ColName, rij, QString(15, u' ') + QStringLiteral("gewijzigde ") + name);
    // With its own text in this cell the row no longer depends on a template of its name, so the
    // changed name does not have to exist as a file.
    grids_.setCell(ColMailText, rij, storedText());
    main_.refreshGrids();
    done(1);
}

void Tf_aanvraag_wijzigen::Gewijzigdeonderleggeropslaan1Click() {
    if (!checked())
        return;
    try {
        // The template file is found by the row's trimmed name and gets the editor's RTF. On
        // failure the window stays open, so the typed text is not lost.
        templates_.writeFile(grids_.get_tempgrid()->cell(ColName, rij).trimmed(), frame->rtf());
    } catch (const TemplateError& e) {
        main_.informatie(e.message());
        return;
    }
    // Runs only after a successful write, so that the main window's lists follow the changed file.
    main_.lees_onderleggers_in();
    done(1);
}

} // namespace requests
