#pragma once

#include "addressbook/SubcontractorRecord.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class ContactsGroup;

// The window that shows a subcontractor whose company data this company may
// not change: one that keeps its own record on the portal, or one another
// company has claimed. The company data, activities, search words,
// municipalities, certificates, turnover and staff are read-only; the trust
// mark, rating, memo, contact persons and their memos are the company's own
// and are saved.
//
// The caller sets Tag (0 "GEREGISTREERD", 1 "DERDEN", else "BESCHERMD"),
// subcontractor_id_keuze and the caption, and shows it modally. Result 1: the
// company's notes were stored; 2: closed without storing. Every way out but
// "Opslaan" asks first when the notes or contact persons were changed.
class Tf_murvelin_registered_subcontractor : public QDialog {
    Q_OBJECT
public:
    explicit Tf_murvelin_registered_subcontractor(widgets::MainWindowServices& services,
                                                  QWidget* parent = nullptr);
    ~Tf_murvelin_registered_subcontractor() override;

    int Tag = 0;
    QString subcontractor_id_keuze;
    QString keyveld_keuze; // kept for callers that have it; not read

    QLabel* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QListWidget* ListBox11 = nullptr;
    QListWidget* ListBox12 = nullptr;
    QListWidget* ListBox21 = nullptr;
    QListWidget* ListBox22 = nullptr;
    QLineEdit* Edit21 = nullptr;
    QLineEdit* Edit22 = nullptr;
    QLineEdit* Edit31 = nullptr;
    QLineEdit* Edit32 = nullptr;
    QLineEdit* Edit33 = nullptr;
    QLineEdit* Edit34 = nullptr;
    QLineEdit* Edit41 = nullptr;
    QLineEdit* Edit42 = nullptr;
    QLineEdit* Edit43 = nullptr;
    QLineEdit* Edit44 = nullptr;
    QLineEdit* Edit51 = nullptr;
    QLineEdit* Edit52 = nullptr;
    QLineEdit* Edit53 = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QLineEdit* Edit3 = nullptr; // shown: no rating
    QPushButton* beoordeling_leegmaken_button = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QPlainTextEdit* Memo7 = nullptr;
    ContactsGroup* contacts = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* prestaties_menubutton = nullptr;
    QAction* memubutton_sluiten = nullptr;
    // The day a new rating is dated; today unless a test sets it.
    QDate today = QDate::currentDate();

    // Loads the record once (also on the first show). A failed load is
    // shown, and the window then refuses to save.
    void FormActivate();
    void menubutton_opslaanClick();
    void prestaties_menubuttonClick();
    void memubutton_sluitenClick();
    void beoordeling_leegmaken_buttonClick();

    const SubcontractorRecord& record() const { return edited_; }

    // Whether the trust mark, rating, memo or contact persons differ from
    // what the window showed when it opened.
    bool hasUnsavedWork() const;
    // Every way out but "Opslaan" asks first (see above).
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The judgements as the fields now hold them.
    Judgements shownJudgements() const;
    void applyTag();
    void memoChanged();

    widgets::MainWindowServices& services_;
    SubcontractorRecord opened_;
    SubcontractorRecord edited_;
    // The judgements as the window showed them when the record was loaded.
    Judgements shownNotes_;
    bool activated_ = false;
    bool loaded_ = false;
};

} // namespace addressbook
