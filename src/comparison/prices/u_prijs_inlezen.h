#pragma once

#include "comparison/prices/PriceTable.h"
#include "platform/StringGrid.h"

#include <QDialog>
#include <vector>

class QAction;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

class ComparisonSheet;

// The list of prices as the window shows it: a header row and one row per
// price (an empty list has row 1 with height 0).
void fillPriceList(platform::StringGrid& list, const std::vector<StoredPrice>& prices);

// The company's stored prices of one activity code ("prijzen voor ..."): a
// price is taken over into the sheet's current line, or, opened from the main
// window, only read and removed.
class Tf_prijs_inlezen : public QDialog {
    Q_OBJECT
public:
    // sheet: the sheet and line to take a price into; nullptr to browse only.
    Tf_prijs_inlezen(widgets::MainWindowServices& services, const QString& activity,
                     const std::vector<StoredPrice>& prices, ComparisonSheet* sheet = nullptr,
                     int k = 0, int row = 0, QWidget* parent = nullptr);
    ~Tf_prijs_inlezen() override;

    platform::StringGrid list;
    platform::StringGridView* grid = nullptr;
    QAction* invoeren_menubutton = nullptr;
    QAction* Opslaan1 = nullptr;
    QAction* Project1 = nullptr;

    void Opslaan1Click();
    void Prijsverwijderen1Click();
    void Alleprijzenverwijderen1Click();
    void SchermSluiten1Click() { done(2); }
    void Memo1Click();
    void Onderaannemer1Click();
    void Project1Click();

    // Whether the list shows a price (row 1 has a height).
    bool hasPrices() const;

private:
    void emptyList();

    widgets::MainWindowServices& services_;
    ComparisonSheet* sheet_;
    int k_;
    int row_;
};

} // namespace comparison
