#pragma once

#include "comparison/lines/Combining.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

// What the two combining windows share ("regels combineren"): the rows to
// price on the left (`combi`), the quotes' prices on the right (`opslag`),
// the name of the new column, automatic combining and "Invoeren".
class CombineWindow : public QDialog {
    Q_OBJECT
public:
    Combining combining;
    platform::StringGridView* combi = nullptr;
    platform::StringGridView* opslag = nullptr;
    QLineEdit* naambox = nullptr;
    QPushButton* autocombi_button = nullptr;
    QAction* menubutton_opslaan = nullptr;
    QAction* menubutton_scherm_sluiten = nullptr;

    void FormActivate();
    void autocombi_buttonClick();
    void menubutton_opslaanClick();

protected:
    CombineWindow(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                  Combining::Level level, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    widgets::MainWindowServices& services_;
    QVBoxLayout* layout_ = nullptr;

private:
    bool activated_ = false;
};

// Combining line by line: per line the price of any quote.
class Tf_regels_combineren : public CombineWindow {
    Q_OBJECT
public:
    Tf_regels_combineren(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                         QWidget* parent = nullptr);
};

} // namespace comparison
