#pragma once

#include "requests/RequestEditorWindow.h"

class QAction;

namespace project {
class ProjectGrids;
}

namespace requests {

// Gives an e-mail row without template its text: typed, or taken from a
// template, entered as the row's own text under a name ("Aanvraag
// invoeren"), or also stored as a new template ("Als onderlegger opslaan en
// invoeren").
class Tf_aanvraag_maken : public RequestEditorWindow {
    Q_OBJECT
public:
    Tf_aanvraag_maken(project::ProjectGrids& grids, int row, widgets::MainWindowServices& main,
                      QWidget* parent = nullptr);

    const int rij;
    QMenu* Bestaandeonderleggeropenen1 = nullptr;
    QAction* Aanvraaginvoeren1 = nullptr;
    QAction* Alsonderleggeropslaaneninvoeren1 = nullptr;

    void Aanvraaginvoeren1Click();
    void Alsonderleggeropslaaneninvoeren1Click();

private:
    void enter(const QString& name);
    void rebuildMenu();

    project::ProjectGrids& grids_;
};

} // namespace requests
