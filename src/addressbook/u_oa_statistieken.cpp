/*
 * Counts a subcontractor's quotes per year and position and shows the counts in a grid. On first
 * showing, rows from `oa_data` are added to datagrid, or the caller's rows are taken as they are;
 * the rows with a `volgno` become Quotes, PositionCount does the counting, and the result is
 * written to tabel, which tabelView displays. The caller therefore sets gekozen_oa_id or datagrid,
 * and today if it differs, before showing.
 */
#include "addressbook/u_oa_statistieken.h"

#include "addressbook/PositionCount.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"

#include <QMenuBar>
#include <QVBoxLayout>

namespace addressbook {

Tf_oa_statistieken::Tf_oa_statistieken(widgets::MainWindowServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("f_oa_statistieken"));
    auto* layout = new QVBoxLayout(this);
    const widgets::WindowServices look = services.windowServices();
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(
        this, layout,
        {{QStringLiteral("Scherm sluiten"), QStringLiteral("menubutton_sluiten"),
          QStringLiteral("scherm sluiten"), look.imageAt(16, QStringLiteral("close")), [this] {
              done(1);
          }}});
    menubutton_sluiten = bar.buttons[0];
    // One empty row stands for an empty datagrid; FormActivate relies on that when it adds its
    // first record.
    datagrid.setColCount(2);
    datagrid.setRowCount(1);
    tabel.setColCount(PositionCount::columns);
    tabel.setRowCount(PositionCount::years + 1);
    tabelView = new platform::StringGridView(&tabel, this);
    tabelView->setObjectName(QStringLiteral("tabel"));
    tabelView->setImages(services.images());
    layout->addWidget(tabelView);
    look.drawMenu(*bar.menuBar);
    resize(560, 240);
}

void Tf_oa_statistieken::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        // FormActivate appends to datagrid, so a second run would count the queried quotes twice.
        activated_ = true;
        FormActivate();
    }
}

void Tf_oa_statistieken::FormActivate() {
    if (!gekozen_oa_id.isEmpty()) {
        platform::Query query(services_.database());
        query << QStringLiteral("select `oa_id`,`volgno`,`datum` from `oa_data` where `aan_id`=") +
                     platform::Database::quote(services_.session().login_contractor_id) +
                     QStringLiteral(" and `oa_id`=") + platform::Database::quote(gekozen_oa_id);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            // The first record fills the empty starting row, later ones add a row: with one filled
            // row, the row count goes to 2 and the record lands in row 1.
            int row = datagrid.rowCount();
            if (row == 1 && datagrid.cell(0, 0).isEmpty())
                row = 0;
            else
                datagrid.setRowCount(row + 1);
            datagrid.setCell(0, row, query.field(QStringLiteral("volgno")));
            datagrid.setCell(1, row,
                             platform::formatShortDate(query.dateField(QStringLiteral("datum"))));
        }
    }

    std::vector<PositionCount::Quote> quotes;
    for (int row = 0; row < datagrid.rowCount(); ++row) {
        // Skips the empty starting row, which would otherwise be passed on as a quote when there
        // are none.
        if (datagrid.cell(0, row).isEmpty())
            continue;
        quotes.push_back({datagrid.cell(0, row), platform::parseShortDate(datagrid.cell(1, row))});
    }
    const PositionCount count = PositionCount::of(quotes, today);

    tabel.clear();
    // The years start in row 0 and the headings come last, so no top row is fixed.
    tabel.setFixedRows(0);
    for (int col = 1; col < PositionCount::columns; ++col)
        tabel.setColWidth(col, 40);
    for (int i = 0; i < PositionCount::years; ++i) {
        const int year = count.firstYear + i;
        tabel.setCell(0, i, QString::number(year));
        for (int col = 1; col < PositionCount::columns; ++col) {
            const int n = count.count(year, col);
            tabel.setCell(col, i, n == 0 ? QString() : QString::number(n));
            tabel.setAlignment(col, i, Qt::AlignCenter);
        }
    }
    // The row after the last year: with 5 years in rows 0 to 4, this is row 5.
    const int footer = PositionCount::years;
    const QStringList headings{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral(">5")};
    for (int col = 1; col <= 6; ++col) {
        tabel.setCell(col, footer, headings.at(col - 1));
        tabel.setAlignment(col, footer, Qt::AlignCenter);
    }
    const int pictures[] = {36, 6, 31, 72};
    // Columns 7 to 10 have a picture as heading: number 36 goes to column 7, number 72 to column
    // 10.
    for (int i = 0; i < 4; ++i)
        tabel.setImage(7 + i, footer, pictures[i]);
}

} // namespace addressbook
