#pragma once

#include "comparison/prices/NormsTree.h"
#include "platform/StringGrid.h"

#include <QDialog>
#include <memory>

class QAction;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The labour norms as a three-level list ("normenbestand"): chooses a norm
// for a labour calculation, or only shows the norms when opened from the
// main window (`browseOnly`).
class Tf_normen : public QDialog {
    Q_OBJECT
public:
    // unit: the unit of the line being priced; view: the kept view to restore.
    Tf_normen(widgets::MainWindowServices& services, QString unit, QString view,
              bool browseOnly = false, QWidget* parent = nullptr);
    ~Tf_normen() override;

    platform::StringGrid list;
    platform::StringGridView* grid = nullptr;
    QAction* norm_invoeren_menubutton = nullptr;
    QAction* Norminvoeren1 = nullptr;

    // Loads the norms and lays the list out; false (with a message) when
    // the table cannot be read.
    bool FormActivate();
    void gridDblClick(int row);
    void Norminvoeren1Click();
    void Normensluiten1Click() { done(2); }

    // After OK: the chosen norm and the view to keep.
    QString chosenNorm() const;
    QString viewText() const { return tree_ ? tree_->viewText() : QString(); }
    const NormsTree* tree() const { return tree_.get(); }

private:
    void showTree();

    widgets::MainWindowServices& services_;
    QString unit_;
    QString view_;
    bool browseOnly_;
    std::unique_ptr<NormsTree> tree_;
};

} // namespace comparison
