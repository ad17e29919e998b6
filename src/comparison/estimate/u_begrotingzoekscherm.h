#pragma once

#include <QDialog>
#include <array>

class QAction;
class QLineEdit;

namespace platform {
class StringGrid;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

// Searches the estimate grid of the comparison window by one criterion:
// code, description, quantity or unit ("begrotingzoekscherm"). A hit makes
// that row the grid's current row and closes with OK.
class Tf_begrotingzoekscherm : public QDialog {
    Q_OBJECT
public:
    Tf_begrotingzoekscherm(widgets::MainWindowServices& services, platform::StringGrid& estimate,
                           QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // kode
    QLineEdit* Edit2 = nullptr; // omschrijving
    QLineEdit* Edit3 = nullptr; // hoeveelheid
    QLineEdit* Edit4 = nullptr; // eenheid
    QAction* zoeken_menubutton = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;

    void zoekenClick();
    std::array<QString, 4> criteria() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    platform::StringGrid& estimate_;
};

} // namespace comparison
