#pragma once

#include "comparison/assessment/RulesWindow.h"

namespace comparison {

class ComparisonSheet;

// The assessment rules of the comparison sheet's own work package: edited,
// stored (the window stays open) and inserted into the sheet as lines.
class Tf_standaardvragen : public RulesWindow {
    Q_OBJECT
public:
    Tf_standaardvragen(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                       QString kodeveld, const QString& aktiviteitsveld, QWidget* parent = nullptr);

    QAction* beoordelingsregels_invoeren_menubutton = nullptr;
    QAction* beoordelingsregels_opslaan_menubutton = nullptr;

    void FormActivate();
    void invoerenClick();
    void opslaanClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool storeForClosing() override { return storeRules(code_); }

private:
    ComparisonSheet& sheet_;
    QString code_;
    QString activity_;
    bool activated_ = false;
};

} // namespace comparison
