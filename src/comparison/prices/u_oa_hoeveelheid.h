#pragma once

#include <QDialog>

class QLineEdit;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

class ComparisonSheet;

// The subcontractor priced his own quantity ("oa_hoeveelheid"): quantity,
// unit, and a unit price or a total price.
class Tf_oa_hoeveelheid : public QDialog {
    Q_OBJECT
public:
    Tf_oa_hoeveelheid(widgets::MainWindowServices& services, ComparisonSheet& sheet, int k, int row,
                      QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // quantity
    QLineEdit* Edit2 = nullptr; // unit
    QLineEdit* Edit3 = nullptr; // unit price
    QLineEdit* Edit4 = nullptr; // total price

    void FormActivate();
    void invoeren_menubuttonClick();
    void scherm_sluiten_menubuttonClick() { done(2); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    ComparisonSheet& sheet_;
    int k_;
    int row_;
};

} // namespace comparison
