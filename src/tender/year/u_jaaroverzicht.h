#pragma once

#include "tender/year/YearOverview.h"

#include <QDialog>
#include <QList>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace tender {

// The year overview of the company's tenders: the projects grouped by year,
// building type and tender type with the own bid against the lowest (PR), the
// places of the last five years (ST), and for the chosen project its details
// (PG) and its tender result (AU). Read-only; every way out gives 2.
class Tf_jaaroverzicht : public QDialog {
    Q_OBJECT
public:
    explicit Tf_jaaroverzicht(widgets::MainWindowServices& services, QWidget* parent = nullptr);
    ~Tf_jaaroverzicht() override;

    year::YearOverview overview;
    // The result of the chosen project, in the tender result's layout.
    platform::StringGrid tendergrid;

    platform::StringGridView* gridView = nullptr;
    platform::StringGridView* tabelView = nullptr;
    platform::StringGridView* tendergridView = nullptr;
    QStackedWidget* views = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QList<QLineEdit*> fields; // the seven details
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QAction* Toolbutton1 = nullptr;
    QAction* ToolButton2 = nullptr;
    QAction* ToolButton4 = nullptr;
    QAction* ToolButton3 = nullptr;
    QAction* scherm_sluiten_menubutton = nullptr;

    void FormActivate();
    void Toolbutton1Click();
    void ToolButton2Click();
    void ToolButton4Click();
    void ToolButton3Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showView(int index);
    // The current row when the cursor is on a project's name, else -1 after
    // the message.
    int chosenProject();

    widgets::MainWindowServices& services_;
    bool activated_ = false;
};

} // namespace tender
