#pragma once

#include "widgets/DateField.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowServices.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace app {

// One planning date of a project: its description, its date and a formatted
// planning text. Tag 0 adds a new date (the description is typed or chosen
// in ComboBox1 and read from Edit3), Tag 1 changes an existing one (its
// description stands in Label1). The caller sets DateTimePicker1 and, for Tag
// 1, Label1 and the planning text, and tells the dialog the project's dates
// and the descriptions in use; on result 1 it reads Edit3, DateTimePicker1
// and planningstekst(). Every way out but "Invoeren" asks first when a
// description or planning text was typed.
class Tf_planningsdatum_invoer : public QDialog {
    Q_OBJECT
public:
    explicit Tf_planningsdatum_invoer(widgets::WindowServices services = {},
                                      QWidget* parent = nullptr);

    // 0: a new date, 1: an existing date.
    int Tag = 0;

    // What the checks compare with: the project's received and tender dates,
    // and every description in use (the three fixed dates' and the user's).
    void setProjectDates(const QDate& receipt, const QDate& tender,
                         const QStringList& descriptions);

    // The planning text as a whole RTF document, or empty when it holds no
    // text; setting empty clears it.
    void setPlanningstekst(const QString& rtf);
    QString planningstekst() const;

    QMenuBar* MainMenu1 = nullptr;
    QLabel* omschrijving = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* datumlabel = nullptr;
    widgets::DateField* DateTimePicker1 = nullptr;
    QTextEdit* RichEdit2 = nullptr;
    QComboBox* font_combobox = nullptr;
    QComboBox* size_combobox = nullptr;
    QToolButton* bold_menubutton = nullptr;
    QToolButton* italic_menubutton = nullptr;
    QToolButton* underline_menubutton = nullptr;
    QToolButton* opsomming_menubutton = nullptr;
    QToolButton* invoeren_menubutton = nullptr;
    QToolButton* scherm_sluiten_menubutton = nullptr;
    QAction* Invoeren1 = nullptr;
    QAction* Sluiten1 = nullptr;
    QAction* Vet1 = nullptr;
    QAction* Cursief1 = nullptr;
    QAction* Onderstrepen1 = nullptr;
    QAction* Opsommingstekens1 = nullptr;
    QAction* Knippen1 = nullptr;
    QAction* Kopieren1 = nullptr;
    QAction* Plakken1 = nullptr;
    QAction* Herstellen1 = nullptr;

    void FormActivate();
    // "Invoeren": result 1 when the checks pass.
    void invoeren_menubuttonClick();
    // "Sluiten": result 2.
    void scherm_sluiten_menubuttonClick();

    void bold_menubuttonClick();
    void italic_menubuttonClick();
    void underline_menubuttonClick();
    void opsomming_menubuttonClick();
    void font_comboboxChange();
    void size_comboboxChange();
    // Shows the format of the selection in the buttons and lists.
    void RichEdit2SelectionChange();
    // Enables the commands by whether there is text.
    void RichEdit2Change();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void mergeFormat(const QTextCharFormat& format);
    // A text typed, or a date changed however it was: typed, picked or
    // stepped.
    bool hasUnsavedWork() const;

    widgets::WindowServices services_;
    QDate receipt_;
    QDate tender_;
    QStringList descriptions_;
    bool fontsFilled_ = false;
    widgets::FieldsAsOpened dateAsOpened_;
};

} // namespace app
