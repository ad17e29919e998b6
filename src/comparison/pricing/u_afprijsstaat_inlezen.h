#pragma once

#include "platform/StringGrid.h"

#include <QDialog>
#include <QString>

class QAction;
class QMenuBar;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

class Tf_spiegel;

// The review of a returned pricing sheet before its prices go into the
// subcontractor's quote column of the open comparison: line by line or all
// at once. Lines whose checks failed, or whose code no longer matches the
// comparison, show why and cannot be taken alone.
class Tf_afprijsstaat_inlezen : public QDialog {
    Q_OBJECT
public:
    Tf_afprijsstaat_inlezen(widgets::MainWindowServices& main, Tf_spiegel& spiegel,
                            QString fileName, QString key, QWidget* parent = nullptr);

    platform::StringGrid grid;
    platform::StringGridView* gridView = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* data_naar_mirror_menubutton = nullptr;
    QAction* regel_invoeren_menubutton = nullptr;
    QAction* sluiten_button = nullptr;
    QAction* Gegevensinvoeren1 = nullptr;
    QAction* Regelinvoeren1 = nullptr;

    void FormActivate();
    // Takes the review's current line.
    void Regelinvoerenhetoffertevergelijkingsscherm1Click();
    void data_naar_mirror_menubuttonClick();
    void sluiten_buttonClick();

    // The subcontractor's code and name in the project grid by the key;
    // empty when the key is no row of it.
    static QString codeOfKey(const platform::StringGrid& projectGrid, const QString& key,
                             QString* name = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int group(bool create);
    void recompute();

    widgets::MainWindowServices& main_;
    Tf_spiegel& spiegel_;
    QString fileName_;
    QString key_;
    bool activated_ = false;
};

// The sheet's commands "Afprijsstaat verzenden" and "Afprijsstaat inlezen".
class PricingCommands {
public:
    PricingCommands(Tf_spiegel& spiegel, widgets::MainWindowServices& main)
        : spiegel_(spiegel), main_(main) {}
    // The menu "Afprijsstaten" with its two items.
    void addMenu(QMenuBar* menuBar);
    void Afprijsstaatverzenden1Click();
    void Afprijsstaatinlezen1Click();

    QAction* Afprijsstaatverzenden1 = nullptr;
    QAction* Afprijsstaatinlezen1 = nullptr;

private:
    Tf_spiegel& spiegel_;
    widgets::MainWindowServices& main_;
};

} // namespace comparison
