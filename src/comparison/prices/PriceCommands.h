#pragma once

#include "comparison/prices/PriceOrigins.h"

#include <QString>

class QMenu;
class QMenuBar;
class QToolBar;

namespace comparison {

class Tf_spiegel;

// The comparison sheet's commands that put prices into its lines from
// elsewhere than the subcontractor's quote: estimates, the subcontractor's
// own quantity, copied prices, own labour, the price table and the two
// calculators. Each checks the sheet's current cell, opens its dialog and
// lets it write the line.
class PriceCommands {
public:
    explicit PriceCommands(Tf_spiegel& sheetWindow) : w_(sheetWindow) {}

    // The menu items under "Offertekolommen", the calculators under
    // "Hulpmiddelen", and their toolbar buttons.
    void addMenus(QMenu* kolommen, QMenuBar* menuBar, QToolBar* toolBar);
    // A double-click on a priced cell of a data line reopens its entry;
    // false when the cell shows none.
    bool reopenByDoubleClick(int col, int row);

    void prijsinschatting_invoerenClick();
    void Openen1Click();
    void Prijsinschattingverwijderen1Click();
    void Prijs_kopierenClick();
    void Prijsopenen1Click();
    void Prijsinvoerverwijderen2Click();
    void eigen_loonkostenClick();
    void Loonkostenopenen1Click();
    void Loonkostenverwijderen1Click();
    void oa_hoeveelheidClick();
    void Oahoeveelheidaanpassen1Click();
    void Oahoeveelheidverwijderen1Click();
    void Prijzeninlezen1Click();
    void Prijsinvoeropenen1Click();
    void Prijsinvoerverwijderen1Click();
    void prijs_opslaanclickClick();
    void Calculator1Click();
    void Meetkundigefigurenberekening1Click();

private:
    origins::Cursor cursor() const;
    bool refused(const QString& refusal);
    void remove(origins::Origin origin);
    void openEstimate(int k, int row, int mode, const QString& unitPrice, const QString& total);
    void openLabour(int k, int row, bool reopen);
    void openCopy(int k, int row, bool reopen);
    void openQuantity(int k, int row);

    Tf_spiegel& w_;
};

} // namespace comparison
