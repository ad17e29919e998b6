#pragma once

#include "comparison/assessment/CodePicker.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QListWidget;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// Finds a work package code by a piece of its code or description
// ("activiteit selecteren"). Accepted, `Edit1` holds "code - description".
class Tf_activiteit : public QDialog {
    Q_OBJECT
public:
    explicit Tf_activiteit(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;
    CodePicker codes;

    void FormActivate();
    void Edit1Change();
    // Enter in the search field or the list.
    void pick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    bool activated_ = false;
};

} // namespace comparison
