#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// Asks for the name of a quote column ("offertekolom toevoegen"): refuses an
// empty name, a name the sheet has already and "begroting".
class Tf_nieuw_offerteformulier : public QDialog {
    Q_OBJECT
public:
    // names: the names of the sheet's quote columns.
    Tf_nieuw_offerteformulier(widgets::MainWindowServices& services, QStringList names,
                              QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    // The names in lower case, for the check.
    QListWidget* ListBox1 = nullptr;

    void invoerenClick();
    void schermsluitenClick() { done(2); }

private:
    widgets::MainWindowServices& services_;
    QStringList names_;
};

} // namespace comparison
