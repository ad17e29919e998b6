#pragma once

#include "platform/StringGrid.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;

namespace platform {
class StringGridView;
}

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

// The statistics of a subcontractor's past quotes: for this year and the four
// before, how often it came first, second ... fifth, lower, or under one of
// the special codes -1 to -4.
//
// Callers set the caption and either gekozen_oa_id (the window reads the
// company's `oa_data` rows of that subcontractor) or leave it empty and fill
// datagrid themselves: column 0 `volgno`, column 1 `datum` in the short-date
// form, from row 0. Shown modally; "scherm sluiten" gives 1.
class Tf_oa_statistieken : public QDialog {
    Q_OBJECT
public:
    explicit Tf_oa_statistieken(widgets::MainWindowServices& services, QWidget* parent = nullptr);

    QString gekozen_oa_id;
    platform::StringGrid datagrid;
    // 11 columns, rows 0-4 the years (oldest first), row 5 the headings.
    platform::StringGrid tabel;
    platform::StringGridView* tabelView = nullptr;
    QAction* menubutton_sluiten = nullptr;
    // The day the years count back from; today unless a test sets it.
    QDate today = QDate::currentDate();

    // Reads the quotes (when gekozen_oa_id is set) and counts them.
    // Throws platform::DatabaseError.
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    widgets::MainWindowServices& services_;
    bool activated_ = false;
};

} // namespace addressbook
