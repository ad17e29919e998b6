#pragma once

#include "platform/StringGrid.h"
#include "requests/DocumentTabs.h"

#include <QDialog>
#include <QString>

class QAction;
class QLineEdit;
class QPushButton;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// Changing a tab that is sent as one file (`Tf_bijlagentab_een`,
// "bijlagentab aanpassen"): its name, file and revision. Once attachments of
// the tab went out, only the name can change; the tab cannot be left
// without a file.
class Tf_bijlagentab_een : public QDialog {
    Q_OBJECT
public:
    Tf_bijlagentab_een(widgets::MainWindowServices& main, DocumentTabs& tabs,
                       platform::StringGrid& grid, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // name
    QLineEdit* Edit2 = nullptr; // file name; the path in its hint
    QString Edit2name;
    QPushButton* bestand_koppelen = nullptr;
    QPushButton* koppeling_verwijderen = nullptr;
    QLineEdit* Edit4 = nullptr; // revision
    QPushButton* revisiedatum = nullptr;
    QAction* Tabaanpassen1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    void koppel(const QString& path);
    bool Tabaanpassen1Click();

private:
    widgets::MainWindowServices& main_;
    DocumentTabs& tabs_;
    platform::StringGrid& grid_;
};

} // namespace requests
