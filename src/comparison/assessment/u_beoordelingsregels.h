#pragma once

#include "comparison/assessment/CodePicker.h"
#include "comparison/assessment/RulesWindow.h"

class QLineEdit;
class QListWidget;
class QToolButton;

namespace comparison {

// The assessment rules of any work package code, from the main menu: the
// user picks a code, edits its rules and stores them (the window closes).
class Tf_beoordelingsregels : public RulesWindow {
    Q_OBJECT
public:
    explicit Tf_beoordelingsregels(widgets::MainWindowServices& services,
                                   QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QToolButton* invoer_verwijderen = nullptr;
    QAction* beoordelingsregels_opslaan_menubutton = nullptr;
    CodePicker codes;

    void FormActivate();
    void Edit1Change();
    // Takes the selected entry of the list: its code's rules are shown.
    void pick();
    void invoer_verwijderenClick();
    void opslaanClick();
    // The code of the picked entry.
    QString code() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool storeForClosing() override;

private:
    bool activated_ = false;
    // The entry and code whose rules the grid shows; empty before a pick.
    QString shownEntry_;
    QString shownCode_;
};

} // namespace comparison
