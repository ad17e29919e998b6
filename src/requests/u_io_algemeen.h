#pragma once

#include "requests/RequestEditorWindow.h"

class QAction;
class QGroupBox;
class QLineEdit;

namespace requests {

// "algemene projectgegevens op internet plaatsen/wijzigen": the project's
// data as stored and its description for the portal, written in the editor
// with bookmarks that are filled with project data at once.
class Tf_io_algemeen : public RequestEditorWindow {
    Q_OBJECT
public:
    // Reads the open project's row; a failed read is shown and leaves the
    // window refusing to store (it would overwrite what it could not show).
    explicit Tf_io_algemeen(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    QGroupBox* projectgegevens = nullptr;
    QLineEdit* projectnaam = nullptr;
    QLineEdit* adres = nullptr;
    QLineEdit* plaats = nullptr;
    QLineEdit* aanbestedingstype = nullptr;
    QLineEdit* bouwtype = nullptr;
    QLineEdit* opdrachtgever = nullptr;
    QLineEdit* architect = nullptr;
    QLineEdit* constructeur = nullptr;
    QLineEdit* uiterste_offertedatum = nullptr;
    QAction* Projectopdewebsiteplaatsen1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // Double-click in the bookmark list: inserts the bookmark at the caret
    // and fills every bookmark of the text.
    void bladwijzerInvoegen();
    // "project op de website plaatsen/aanpassen": stores and closes with 1;
    // a refusal or a failed store is shown and the window stays open.
    void Projectopdewebsiteplaatsen1Click();

private:
    void vervang_bladwijzers();

    bool loaded_ = false;
};

} // namespace requests
