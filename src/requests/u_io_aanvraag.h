#pragma once

#include "requests/RequestEditorWindow.h"
#include "widgets/UnsavedWork.h"

#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace widgets {
class DateField;
}

namespace requests {

// Fills a template choice from one of the main window's template lists,
// leaving out its first entry (no template), with nothing chosen.
void fillTemplateChoice(QComboBox* box, const QStringList& list);

// "aanvraag": the request of one work package as the portal shows it: the
// text (from a template, with its bookmarks filled), the contact data and
// the last date for quotes; placed on the portal, changed, or read back from
// it.
class Tf_io_aanvraag : public RequestEditorWindow {
    Q_OBJECT
public:
    // For the work package on row `row` of the project grids.
    Tf_io_aanvraag(widgets::MainWindowServices& main, int row, QWidget* parent = nullptr);

    // The template choices: the lists with and without "[bijlagen]", each
    // with its no-template entry first.
    void setTemplateLists(const QStringList& withAttachments, const QStringList& without);
    // Chooses a template of a choice (as the user would) and loads it.
    void chooseTemplateWith(const QString& name);
    void chooseTemplateWithout(const QString& name);

    // Fills the window once: contacts and date from the project, whether the
    // work package stands on the portal. Runs at the first showing.
    void FormActivate();

    QLineEdit* Edit1 = nullptr;                    // contactpersoon
    QLineEdit* Edit2 = nullptr;                    // telefoon
    QLineEdit* Edit3 = nullptr;                    // e-mail adres
    widgets::DateField* DateTimePicker1 = nullptr; // offertedatum
    QComboBox* ComboBox1 = nullptr;                // templates with "[bijlagen]"
    QComboBox* ComboBox2 = nullptr;                // templates without
    QLabel* Label1 = nullptr;                      // over ComboBox1
    QLabel* Label2 = nullptr;                      // over ComboBox2
    QToolBar* ToolBar1 = nullptr;
    // Menu item and tool button at once.
    QAction* Offerteaanvraagopwebsiteplaatsen1 = nullptr;
    QAction* Offerteinlezenvanafwebsite1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QAction* Aanvraagleegmaken1 = nullptr;

    // Choosing a template in either choice.
    void ComboBox1Change();
    void ComboBox2Change();
    // Double-click in the bookmark list.
    void bladwijzerInvoegen();
    // "Offerteaanvraag op website plaatsen": places or changes the row and
    // closes with 1; a refusal or a failure is shown and the window stays.
    void Offerteaanvraagopwebsiteplaatsen1Click();
    // "Offerte inlezen vanaf website".
    void Offerteinlezenvanafwebsite1Click();
    // "Aanvraag leegmaken".
    void Aanvraagleegmaken1Click();

protected:
    void showEvent(QShowEvent* event) override;
    // The fields beside the text are work too, however they were changed.
    bool hasUnsavedWork() const override;

private:
    void loadTemplate(const QString& name);
    void vervang_bladwijzers();
    QString aktId() const;

    int row_;
    bool activated_ = false;
    widgets::FieldsAsOpened fieldsAsOpened_;
};

} // namespace requests
