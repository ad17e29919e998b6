#pragma once

#include <QDialog>

class QLineEdit;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

class ComparisonSheet;

// An estimated unit price or total price for one line of a quote column
// ("prijsinschatting"); only one of the two can be filled.
class Tf_prijsinschatting : public QDialog {
    Q_OBJECT
public:
    // k: the quote group, row: the line; mode 1 from a unit-price column,
    // 2 from a line-total column, 0 from the remarks.
    Tf_prijsinschatting(widgets::MainWindowServices& services, ComparisonSheet& sheet, int k,
                        int row, int mode, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // unit price
    QLineEdit* Edit2 = nullptr; // total price
    int mode = 0;

    void invoeren_menubuttonClick();
    void scherm_sluiten_menubuttonClick() { done(2); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    ComparisonSheet& sheet_;
    int k_;
    int row_;
};

} // namespace comparison
