#pragma once

#include "comparison/prices/PriceOrigins.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

class ComparisonSheet;

// Prices a line with own labour ("afprijsscherm"): quantity x norm x hourly
// wage, plus material and equipment.
class Tf_arbeid : public QDialog {
    Q_OBJECT
public:
    Tf_arbeid(widgets::MainWindowServices& services, const ComparisonSheet& sheet, int row,
              QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // quantity
    QLineEdit* Edit2 = nullptr; // unit
    QLineEdit* Edit3 = nullptr; // norm
    QLineEdit* Edit4 = nullptr; // hourly wage
    QLineEdit* Edit5 = nullptr; // labour
    QLineEdit* Edit6 = nullptr; // material
    QLineEdit* Edit7 = nullptr; // equipment
    QLineEdit* Edit8 = nullptr; // total
    QToolButton* normen_button = nullptr;
    // The kept view of the norms list.
    QString normtotaal;

    // Fills the fields from a line's origin-5 data before the window shows.
    void reopenFill(const QString& data);
    void FormActivate();
    void EditChange();
    void normen_buttonClick();
    void invoeren_menubuttonClick();
    void scherm_sluiten_menubuttonClick() { done(2); }

    // What the window holds, for writing the line.
    origins::Labour labour() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNormsPicture();

    widgets::MainWindowServices& services_;
    const ComparisonSheet& sheet_;
    int row_;
    bool filling_ = false;
};

} // namespace comparison
