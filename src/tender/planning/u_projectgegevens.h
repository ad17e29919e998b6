#pragma once

#include "widgets/MainWindowServices.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QMenuBar;
class QAction;
class QToolButton;

namespace platform {
class StringGrid;
}

namespace tender {

// The main data of one project, read only. Tag 0: the project of the
// database whose key is project_sleutel; Tag 1: the row of the archive list
// whose column 0 is project_sleutel, its columns 1 to 12 in the fields.
class Tf_projectgegevens : public QDialog {
    Q_OBJECT
public:
    explicit Tf_projectgegevens(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    int Tag = 0;
    QString project_sleutel;
    // The archive's project list, for Tag 1; not owned.
    const platform::StringGrid* archief = nullptr;

    // Edit1 .. Edit12 as fields[0] .. fields[11].
    std::array<QLineEdit*, 12> fields{};
    QLineEdit* Edit(int number) const { return fields.at(static_cast<size_t>(number - 1)); }
    QMenuBar* MainMenu1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
    QToolButton* sluiten_menubutton = nullptr;

    // Fills the fields from the database or the archive list.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& main_;
};

} // namespace tender
