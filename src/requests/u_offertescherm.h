#pragma once

#include "requests/QuoteReceipt.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QRadioButton;

namespace widgets {
class DateField;
class MainWindowServices;
} // namespace widgets

namespace requests {

// "offertescherm": records whether a subcontractor's quote came in, will not
// come, or its mark goes, with the date. `vergelijken` asks the opener to
// open the price comparison afterwards (1).
class Tf_offertescherm : public QDialog {
    Q_OBJECT
public:
    Tf_offertescherm(QuoteReceipt& receipt, QuoteReceipt::Rows rows,
                     widgets::MainWindowServices& main, QWidget* parent = nullptr);

    int vergelijken = 1;

    QLineEdit* Edit1 = nullptr; // activiteit
    QLineEdit* Edit2 = nullptr; // oa/lev.
    widgets::DateField* DateTimePicker1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // offerte binnen
    QRadioButton* RadioButton2 = nullptr; // maakt geen offerte
    QRadioButton* RadioButton3 = nullptr; // offertemarkering verwijderen
    QAction* Invoeren1 = nullptr;
    QAction* Invoerenenvergelijken1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QAction* invoerenButton = nullptr;
    QAction* vergelijkenButton = nullptr;

    void Invoeren1Click();
    void Invoerenenvergelijken1Click();

private:
    void choiceChanged();

    QuoteReceipt& receipt_;
    QuoteReceipt::Rows rows_;
    widgets::MainWindowServices& main_;
};

} // namespace requests
