#pragma once

#include "requests/RequestTemplates.h"

#include <QDialog>
#include <QString>
#include <functional>

class QGroupBox;
class QMenu;
class QMenuBar;
class QVBoxLayout;

namespace widgets {
class MainWindowServices;
class TfrmRTFEditor;
} // namespace widgets

namespace requests {

// What the three windows that write request texts share: the rich-text
// editor frame in their group box gbRTF, their menu bar with "Opties", the
// template folder, asking a name, and a template submenu.
class RequestEditorWindow : public QDialog {
    Q_OBJECT
public:
    QGroupBox* gbRTF = nullptr;
    widgets::TfrmRTFEditor* frame = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Opties1 = nullptr;

    // The editor's text as stored (short form).
    QString storedText() const;

protected:
    RequestEditorWindow(widgets::MainWindowServices& main, QWidget* parent);

    // A name typed in the name dialog with that Tag; empty on Cancel.
    QString askName(int tag);
    // Fills `menu` with an item per template of the list after its first
    // (no-template) entry; choosing one shows it in the editor.
    void fillTemplateMenu(QMenu* menu, const QStringList& list);
    // Shows a template or row text in the editor.
    void showText(const QString& text);
    // Shows the refusal; false when there was one.
    bool accepted(const QString& refusal);

    // Every way out but storing (the close box, Escape, "Scherm sluiten" and
    // its icon) asks before a changed text goes; a window that stores closes
    // with result 1.
    void done(int result) override;
    // What "Ja" runs then: true when the text was stored and the window may
    // close (false also when the store closed the window itself). A window
    // without it closes without asking.
    std::function<bool()> storeBeforeLeaving;
    // Whether the window holds typed work not stored yet: the text, and in
    // some windows fields beside it.
    virtual bool hasUnsavedWork() const;

    widgets::MainWindowServices& main_;
    RequestTemplates templates_;
};

} // namespace requests
