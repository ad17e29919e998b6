#pragma once

#include "requests/RequestEditorWindow.h"

class QAction;

namespace project {
class ProjectGrids;
}

namespace requests {

// Changes the text of an unsent e-mail with a template: as the row's own
// text ("Gewijzigde tekst invoeren") or over the template file
// ("Gewijzigde onderlegger opslaan"). A row with attachments needs
// "[bijlagen]" in its text, a row without them must not have it.
class Tf_aanvraag_wijzigen : public RequestEditorWindow {
    Q_OBJECT
public:
    Tf_aanvraag_wijzigen(project::ProjectGrids& grids, int row, widgets::MainWindowServices& main,
                         QWidget* parent = nullptr);

    const int rij;
    QAction* Gewijzigdetekstinvoeren1 = nullptr;
    QAction* Gewijzigdeonderleggeropslaan1 = nullptr;

    // Shows the row's text (first activation).
    void FormActivate();
    void Gewijzigdetekstinvoeren1Click();
    void Gewijzigdeonderleggeropslaan1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool checked();

    project::ProjectGrids& grids_;
    bool activated_ = false;
};

} // namespace requests
