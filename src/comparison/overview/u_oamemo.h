#pragma once

#include <QDialog>

class QAction;
class QPlainTextEdit;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The company's plain-text memo on a subcontractor, edited for the
// assessment screen (Tag 0) or the quote overview (Tag 1). "Invoeren" closes
// with 1 and the caller takes Memo1's text into row `memo_rij` of its grid;
// "Scherm sluiten" closes with 2. The caller sets the caption. Every way out
// but "Invoeren" asks first when the text was changed.
class Tf_oamemo : public QDialog {
    Q_OBJECT
public:
    explicit Tf_oamemo(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    int Tag = 0;
    int memo_rij = -1;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_leegmaken = nullptr;
    QAction* menubutton_sluiten = nullptr;

    void Opslaan1Click() { done(1); }
    void menubutton_leegmakenClick();
    void menubutton_sluitenClick() { done(2); }

protected:
    void done(int result) override;
};

} // namespace comparison
