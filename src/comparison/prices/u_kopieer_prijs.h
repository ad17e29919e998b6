#pragma once

#include "platform/StringGrid.h"

#include <QDialog>

class QLabel;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

class ComparisonSheet;

// Copies the line total another quote gave for the same line ("prijs
// kopieeren").
class Tf_kopieer_prijs : public QDialog {
    Q_OBJECT
public:
    Tf_kopieer_prijs(widgets::MainWindowServices& services, ComparisonSheet& sheet, int k, int row,
                     QWidget* parent = nullptr);
    ~Tf_kopieer_prijs() override;

    QLabel* Label1 = nullptr;
    platform::StringGrid list;
    platform::StringGridView* grid = nullptr;

    // Fills the list; false when no quote can be copied from.
    bool vul_grid();
    // Selects the row of `name`, else the first.
    void selectSource(const QString& name);
    void invoeren_menubuttonClick();
    void scherm_sluiten_menubuttonClick() { done(2); }

private:
    widgets::MainWindowServices& services_;
    ComparisonSheet& sheet_;
    int k_;
    int row_;
};

} // namespace comparison
