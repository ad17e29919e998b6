#pragma once

#include "comparison/prices/Solids.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

// The solids calculator ("calculator meetkundige figuren"): volume or area
// of a simple solid as the quantity of a line.
class Tf_speciaal : public QDialog {
    Q_OBJECT
public:
    explicit Tf_speciaal(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit[solids::kMaxInputs] = {};
    QLabel* InputLabel[solids::kMaxInputs] = {};
    QLabel* ResultLabel[solids::kMaxResults] = {};
    QPushButton* Invoeren[solids::kMaxResults] = {};
    // The value taken over, without grouping (after OK).
    QString taken;

    void choose(solids::Solid s);
    solids::Solid chosen() const { return solid_; }
    void recompute();
    void take(int result);

private:
    widgets::MainWindowServices& services_;
    solids::Solid solid_ = solids::Solid::Bol;
    QObject* ring_ = nullptr;
};

} // namespace comparison
