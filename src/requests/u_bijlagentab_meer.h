#pragma once

#include "platform/StringGrid.h"
#include "requests/DocumentTabs.h"

#include <QDialog>

class QAction;
class QLineEdit;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// Renaming a tab whose attachments go apart (`Tf_bijlagentab_meer`,
// "bijlagentab aanpassen"). The name starts empty.
class Tf_bijlagentab_meer : public QDialog {
    Q_OBJECT
public:
    Tf_bijlagentab_meer(widgets::MainWindowServices& main, DocumentTabs& tabs,
                        platform::StringGrid& grid, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QAction* Tabaanpassen1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    bool Tabaanpassen1Click();

private:
    widgets::MainWindowServices& main_;
    DocumentTabs& tabs_;
    platform::StringGrid& grid_;
};

} // namespace requests
