#pragma once

#include <QDialog>

class QAction;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace project {
class TemplateDraft;
}
namespace widgets {
class MainWindowServices;
}

namespace app {

// "invoerscherm tabnaam": adds document tabs to a project template, one
// after another, each with its send method; the dialog stays open until it
// is closed.
class Tf_onderlegger_tabnaam : public QDialog {
    Q_OBJECT
public:
    Tf_onderlegger_tabnaam(project::TemplateDraft& draft, widgets::MainWindowServices& main,
                           QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // tabnaam
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // iedere bijlage apart versturen (0)
    QRadioButton* RadioButton2 = nullptr; // tab als één bestand versturen (1)
    QAction* Invoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    void Invoeren1Click();

private:
    project::TemplateDraft& draft_;
    widgets::MainWindowServices& main_;
};

} // namespace app
