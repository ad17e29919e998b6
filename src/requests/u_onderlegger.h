#pragma once

#include "requests/RequestEditorWindow.h"

class QAction;

namespace requests {

// "e-mail onderlegger aanmaken of wijzigen": writes e-mail templates. The
// main window's template lists and menus are read again after every write.
class Tf_onderlegger : public RequestEditorWindow {
    Q_OBJECT
public:
    Tf_onderlegger(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    QMenu* Metbijlagen1 = nullptr;
    QMenu* Zonderbijlagen1 = nullptr;
    QAction* Nieuweonderlegger1 = nullptr;
    QAction* Onderleggeropslaan1 = nullptr;
    QAction* OnderleggeropslaanAls1 = nullptr;
    QAction* Bladwijzerschermopenen1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    // The file the editor's text belongs to; empty for a new template.
    QString huidig_bestand;

    void openTemplate(const QString& name);
    void Nieuweonderlegger1Click();
    // Writes the template; false when it is not written (the user was told
    // why, or cancelled the name).
    bool Onderleggeropslaan1Click();
    bool OnderleggeropslaanAls1Click();

private:
    void rebuildMenus();
};

} // namespace requests
