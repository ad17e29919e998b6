#pragma once

#include "requests/Revisions.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// Bijlagen > Revisie invoeren (`Tf_revisie`, "revisie invoeren"): which
// attachment lapses (or which headings of a one-file tab), the replacing
// file and its revision. It stays open for the next revision.
class Tf_revisie : public QDialog {
    Q_OBJECT
public:
    Tf_revisie(widgets::MainWindowServices& main, project::ProjectGrids& grids,
               Revisions& revisions, QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr; // tab
    QComboBox* ComboBox2 = nullptr; // attachment
    QListWidget* cbox = nullptr;    // headings of a one-file tab
    QLineEdit* Edit1 = nullptr;     // the checked headings
    QPushButton* lijst_sluiten = nullptr;
    QPushButton* lijst_openen = nullptr;
    QPushButton* overzicht_leegmaken = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLineEdit* Edit3 = nullptr; // revision
    QPushButton* revisiedatum = nullptr;
    QLabel* Label8 = nullptr;   // the lapsing revision
    QLineEdit* Edit2 = nullptr; // old file
    QLineEdit* Edit4 = nullptr; // new file; the path in its hint
    QString Edit4name;
    QPushButton* bestand_koppelen = nullptr;
    QPushButton* koppeling_verwijderen = nullptr;
    QComboBox* ComboBox4 = nullptr; // e-mail template
    QAction* Revisieinvoeren1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    void ComboBox1Change();
    void ComboBox2Change();
    void koppel(const QString& path);
    void revisiedatumClick();
    bool Revisieinvoeren1Click();

private:
    platform::StringGrid* chosenGrid() const;
    bool oneFileTab() const;
    void headingsChanged();
    QStringList checkedNumbers() const;
    QString lapsingRevision() const;

    widgets::MainWindowServices& main_;
    project::ProjectGrids& grids_;
    Revisions& revisions_;
    QList<Revisions::Candidate> candidates_;
};

} // namespace requests
