#pragma once

#include "comparison/prices/PriceTable.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// Stores a quoted price of the comparison sheet in the company's price table
// ("Prijs opslaan").
class Tf_prijs_opslaan : public QDialog {
    Q_OBJECT
public:
    // price: the line's values as the fields start; quoteKey: the key of the
    // quote column, for the subcontractor id.
    Tf_prijs_opslaan(widgets::MainWindowServices& services, const StoredPrice& price,
                     QString quoteKey, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // code
    QLineEdit* Edit2 = nullptr; // activity
    QLineEdit* Edit3 = nullptr; // description
    QLineEdit* Edit4 = nullptr; // quantity
    QLineEdit* Edit5 = nullptr; // unit
    QLineEdit* Edit6 = nullptr; // unit price
    QDateEdit* DateTimePicker1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void opslaan_menubuttonClick();
    void scherm_sluiten_menubuttonClick() { done(2); }

private:
    widgets::MainWindowServices& services_;
    StoredPrice price_;
    QString quoteKey_;
};

} // namespace comparison
