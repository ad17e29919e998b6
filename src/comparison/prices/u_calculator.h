#pragma once

#include <QDialog>

class QLineEdit;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The formula calculator ("formule calculator"): evaluates a small sum and
// hands the result to the comparison sheet's current cell.
class Tf_calculator : public QDialog {
    Q_OBJECT
public:
    explicit Tf_calculator(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // "formule invoer"
    // The value once the formula was correct.
    double resultaat = 0.0;

    void Voerresultaatin1Click();
    void Schermsluiten1Click() { done(2); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
};

} // namespace comparison
