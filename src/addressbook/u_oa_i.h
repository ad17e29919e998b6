#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLineEdit;
class QTabWidget;
class QTextEdit;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// A subcontractor that downloaded a request through the portal (an "i" row
// of the project grids): the data it left and the request text, read-only.
// The caller sets gekozen_act_id (the work package's key, column 0 of the
// row) and gekozen_keyveld (the row code without its "i"), with the row
// current in the current tab. While that row is not linked to the address
// book, "onderaannemer in online adressenbestand opnemen" takes the
// subcontractor in through the add window and links the project's rows of
// it. Closing gives 2.
class Tf_oa_i : public QDialog {
    Q_OBJECT
public:
    explicit Tf_oa_i(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    QString gekozen_act_id;
    QString gekozen_keyveld;
    QTabWidget* PageControl1 = nullptr; // "gegevens", "aanvraag"
    QLineEdit* Edit1 = nullptr;         // naam
    QLineEdit* Edit2 = nullptr;         // straat
    QLineEdit* Edit3 = nullptr;         // postcode
    QLineEdit* Edit4 = nullptr;         // plaats
    QLineEdit* Edit5 = nullptr;         // contact: naam
    QLineEdit* Edit6 = nullptr;         // telefoon
    QLineEdit* Edit7 = nullptr;         // e-mailadres
    QLineEdit* Edit8 = nullptr;         // download: datum
    QTextEdit* RichEdit1 = nullptr;     // the request
    QAction* menubutton_opnemen = nullptr;
    QAction* Opnemen1 = nullptr;
    QAction* menubutton_sluiten = nullptr;
    // The request text with every "~" turned back into a backslash.
    QString aanvraag;

    // Reads the portal row. Throws platform::DatabaseError.
    void FormActivate();
    // "onderaannemer in online adressenbestand opnemen".
    void opnemenClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRequest();

    widgets::MainWindowServices& services_;
    bool activated_ = false;
};

} // namespace addressbook
