#pragma once

#include <QDialog>

class QListWidget;

namespace widgets {
class MainWindowServices;
}

namespace comparison {

class ComparisonSheet;

// "geselecteerde onderaannemer markeren": the ranked quotes in their order;
// the chosen one becomes the sheet's marked subcontractor.
class Tf_geselecteerde_oa : public QDialog {
    Q_OBJECT
public:
    Tf_geselecteerde_oa(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                        QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr;

    void invoerenClick();

private:
    widgets::MainWindowServices& services_;
    ComparisonSheet& sheet_;
};

} // namespace comparison
