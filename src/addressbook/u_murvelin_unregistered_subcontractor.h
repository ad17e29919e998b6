#pragma once

#include "addressbook/SubcontractorRecord.h"
#include "platform/StringGrid.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class ContactsGroup;

class CompanyDataPanel;

// The window in which a company keeps a subcontractor's record up to date
// when the subcontractor does not maintain it itself: the shared company
// data and activities, and the company's trust mark, rating, memo, contact
// persons and their memos.
//
// The caller sets Tag (1: the company has claimed the record, the panel
// "ZELF" shows), subcontractor_id_keuze and the caption "bedrijfsgegevens
// van " + name, may hide the plain save (menubutton_opslaan, Opslaan1), and
// shows it modally. Result 1: a save went through (read the stored values
// back from the database); 2: closed without saving. Every way out but a save
// asks first when the user changed the record.
class Tf_murvelin_unregistered_subcontractor : public QDialog {
    Q_OBJECT
public:
    explicit Tf_murvelin_unregistered_subcontractor(widgets::MainWindowServices& services,
                                                    QWidget* parent = nullptr);
    ~Tf_murvelin_unregistered_subcontractor() override;

    int Tag = 0;
    QString subcontractor_id_keuze;
    QString keyveld_keuze; // kept for callers that have it; not read

    CompanyDataPanel* panel = nullptr;
    QLabel* Panel1 = nullptr; // "ZELF"
    QAction* menubutton_opslaan = nullptr;
    QAction* opslaan_met_vergrendeling_menubutton = nullptr;
    QAction* prestaties_menubutton = nullptr;
    QAction* memubutton_sluiten = nullptr;
    QAction* Opslaan1 = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QLineEdit* Edit3 = nullptr; // shown: no rating
    QPushButton* beoordeling_leegmaken_button = nullptr;
    ContactsGroup* contacts = nullptr; // grid8 with its buttons
    // The day a new rating is dated; today unless a test sets it.
    QDate today = QDate::currentDate();

    // Loads the record once (also on the first show). A failed load is
    // shown, and the window then refuses to save.
    void FormActivate();
    void menubutton_opslaanClick();
    void opslaan_met_vergrendeling_menubuttonClick();
    void prestaties_menubuttonClick();
    void memubutton_sluitenClick();
    void beoordeling_leegmaken_buttonClick();

    // The record as loaded; its contact list is the one the window edits.
    const SubcontractorRecord& record() const { return edited_; }

    // Whether the company data, activities, judgements or contact persons
    // differ from what the window showed when it opened.
    bool hasUnsavedWork() const;
    // Every way out but a save asks first (see above).
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The judgements as the fields now hold them.
    Judgements shownJudgements() const;
    void save(bool claim);
    bool checksPass();
    void applyTag();

    widgets::MainWindowServices& services_;
    SubcontractorRecord opened_;
    SubcontractorRecord edited_;
    // The company data as the window showed it when the record was loaded,
    // and its activities and judgements likewise.
    CompanyData shown_;
    QStringList shownCodes_;
    Judgements shownNotes_;
    bool activated_ = false;
    bool loaded_ = false;
};

} // namespace addressbook
