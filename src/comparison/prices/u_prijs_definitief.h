#pragma once

#include "comparison/prices/PriceOrigins.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// Takes a price of the price table over into the sheet's current line,
// raised or lowered by a percentage.
class Tf_prijs_definitief : public QDialog {
    Q_OBJECT
public:
    Tf_prijs_definitief(widgets::MainWindowServices& services, ComparisonSheet& sheet, int k,
                        int row, const origins::TakenPrice& price, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // starting price
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit2 = nullptr; // price to enter
    QCheckBox* CheckBox1 = nullptr;

    void SpinEdit1Change();
    void Invoeren1Click();
    void menubutton_sluitenClick() { done(2); }

private:
    widgets::MainWindowServices& services_;
    ComparisonSheet& sheet_;
    int k_;
    int row_;
};

} // namespace comparison
