#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLineEdit;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// A subcontractor of a project grid row or a comparison, read-only: its
// company data from the address book and a contact. The caller sets
// gekozen_oa_id and, optionally, contacttekst (name, "#", telephone, "#",
// e-mail, "#" as the project grid keeps the addressee); without it the
// record's own contact is shown. Closing gives 2.
class Tf_oa_e : public QDialog {
    Q_OBJECT
public:
    explicit Tf_oa_e(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    QString gekozen_oa_id;
    QString contacttekst;
    // "bedrijfsgegevens"
    QLineEdit* Edit1 = nullptr; // naam
    QLineEdit* Edit2 = nullptr; // straat
    QLineEdit* Edit3 = nullptr; // postcode
    QLineEdit* Edit4 = nullptr; // plaats
    // "contactgegevens"
    QLineEdit* Edit5 = nullptr; // naam
    QLineEdit* Edit6 = nullptr; // telefoon
    QLineEdit* Edit7 = nullptr; // e-mail
    QAction* menubutton_sluiten = nullptr;

    // Reads the record. Throws platform::DatabaseError.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    bool activated_ = false;
};

} // namespace addressbook
