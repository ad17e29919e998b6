#pragma once

#include <QDialog>

class QAction;
class QPlainTextEdit;

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class ContactList;

// The company's memo on one contact person (memo_rij, a row of the list).
// "Invoeren" stores the trimmed text in the list; "Leegmaken" empties the
// text; "Sluiten" leaves the list as it was. Every way out gives 1; every
// way out but "Invoeren" asks first when the text was changed.
class Tf_murvelin_memo : public QDialog {
    Q_OBJECT
public:
    Tf_murvelin_memo(ContactList& contacts, int memo_rij, widgets::MainWindowServices& services,
                     QWidget* parent = nullptr);

    const int memo_rij;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_leegmaken = nullptr;
    QAction* menubutton_sluiten = nullptr;

    void menubutton_opslaanClick();
    void menubutton_leegmakenClick();
    void menubutton_sluitenClick();

protected:
    void done(int result) override;

private:
    bool storeMemo();

    ContactList& contacts_;
};

} // namespace addressbook
