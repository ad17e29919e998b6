#pragma once

#include "requests/AutoHeadings.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QTableWidget;

namespace widgets {
class MainWindowServices;
}

namespace requests {

// The editor of the automatic headings (`Tf_autokoppen`,
// "koppeninvoerscherm"): one row per heading, its tick box marks it on every
// work package; saved whole into `autokoppenbestand.dat`.
class Tf_autokoppen : public QDialog {
    Q_OBJECT
public:
    Tf_autokoppen(widgets::MainWindowServices& main, QString path, QWidget* parent = nullptr);

    QTableWidget* grid = nullptr;
    QAction* onderlegger_opslaan = nullptr;
    QAction* kop_toevoegen = nullptr;
    QAction* kop_tussenvoegen = nullptr;
    QAction* kop_verwijderen = nullptr;
    QAction* scherm_sluiten = nullptr;

    QList<AutoHeading> rows() const;
    void Koptoevoegen1Click();
    void Koptussenvoegen1Click();
    void Geselecteerdekopverwijderen1Click();
    // Moves the heading of row `from` as a drop on row `to` does; a drop
    // past the last row moves it to the end.
    void moveRow(int from, int to);
    bool opslaanClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(int at, const AutoHeading& heading);

    widgets::MainWindowServices& main_;
    QString path_;
    int dragFrom_ = -1;
};

} // namespace requests
