#pragma once

#include <QDialog>

class QAction;
class QLineEdit;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// One assessment rule typed or changed ("nieuwe vraag invoeren" or "vraag
// aanpassen"): code, description, quantity and unit. Accepts only with a
// description.
class Tf_mirrorvragen_invoerscherm : public QDialog {
    Q_OBJECT
public:
    explicit Tf_mirrorvragen_invoerscherm(widgets::MainWindowServices& services,
                                          QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // kode
    QLineEdit* Edit2 = nullptr; // omschrijving
    QLineEdit* Edit3 = nullptr; // hoeveelheid
    QLineEdit* Edit4 = nullptr; // eenheid
    QAction* vraag_invoeren_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;

    void vraag_invoeren_menubuttonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
};

} // namespace comparison
