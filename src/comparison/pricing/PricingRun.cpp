/*
 * Lists the subcontractors of a work package and mails the chosen ones a copy of its pricing
 * workbook. fillList prepares the list that run later reads: run writes the base workbook, makes a
 * letter and a copy per checked row, sends them as one batch and records the mails that went out.
 * List rows and project rows are tied by the sequence number in the RowKey column. The workbooks
 * last no longer than the call of run, and running_ is true for that same stretch.
 */
#include "comparison/pricing/PricingRun.h"

#include "core/MailBatch.h"
#include "platform/XlsxReader.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/QuoteStatus.h"
#include "project/RowCodes.h"
#include "requests/RequestText.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace comparison {

namespace grid = project::layout;
using platform::StringGrid;

// Row 1 starts at height 0 without a check box and waits for the first subcontractor. An unknown
// work package, or one without subcontractors, therefore leaves a list that run passes over.
void PricingRun::fillList(StringGrid& list, const StringGrid& g, const QString& workPackageCode) {
    const StringGrid::UpdateBlock block(list);
    list.clear();
    list.setColCount(pricingList::Columns);
    list.setRowCount(2);
    list.setFixedRows(1);
    const char* headers[] = {"",
                             "",
                             "naam + vestigingsplaats",
                             "3 oa_id",
                             "4 status",
                             "5 naam contact",
                             "6 email contact",
                             "7 row_id"};
    // The columns from Code to RowKey have width 0: they carry data for run and for the window's
    // status filters, out of the user's sight.
    const int widths[] = {24, 27, 499, 0, 0, 0, 0, 0};
    for (int col = 0; col < pricingList::Columns; ++col) {
        list.setCell(col, 0, QString::fromLatin1(headers[col]));
        list.setColWidth(col, widths[col]);
    }
    list.mergeCells(0, 0, 2, 1);
    list.setRowHeight(1, 0);
    int start = -1;
    // The heading row of a work package has its code in ColWpCode and an empty ColCode. Its
    // subcontractors stand directly below it, up to the first row without a name or a code.
    for (int row = grid::FirstDataRow; row < g.rowCount(); ++row)
        if (g.cell(grid::ColCode, row).isEmpty() &&
            g.cell(grid::ColWpCode, row).compare(workPackageCode, Qt::CaseInsensitive) == 0) {
            start = row;
            break;
        }
    if (start < 0)
        return;
    bool first = true;
    for (int row = start + 1; row < g.rowCount(); ++row) {
        const QString code = g.cell(grid::ColCode, row);
        if (g.cell(grid::ColName, row).isEmpty() || code.isEmpty())
            break;
        // An e-mail row between subcontractors is stepped over; it does not end the list as an
        // empty code does.
        if (project::RowCodes::isEmail(code))
            continue;
        // The first subcontractor takes the waiting row 1, later ones are appended: with a row
        // count of 2 the next one goes to row 2 and the count becomes 3.
        int at = 1;
        if (!first) {
            at = list.rowCount();
            list.setRowCount(at + 1);
        }
        first = false;
        list.setRowHeight(at, list.defaultRowHeight());
        const QString status = project::quoteStatus::of(g, row);
        const QString addressee = g.cell(grid::ColAddressee, row);
        list.addCheckBox(pricingList::Box, at, true);
        list.setImage(pricingList::Image, at, project::quoteStatus::image(status), Qt::AlignCenter);
        list.setCell(pricingList::Name, at, g.cell(grid::ColName, row).trimmed());
        list.setCell(pricingList::Code, at, code);
        list.setCell(pricingList::Status, at, status);
        // The addressee is text parted by "#": "a#b#c" gives contact "a" and e-mail "c". With
        // fewer than three parts the e-mail stays empty, and run skips that subcontractor with a
        // message unless it is in demo mode.
        list.setCell(pricingList::Contact, at, addressee.section(u'#', 0, 0));
        list.setCell(pricingList::Email, at, addressee.section(u'#', 2, 2));
        list.setCell(pricingList::RowKey, at, g.cell(grid::ColSequence, row));
    }
}

const QStringList& PricingRun::bookmarkNames() {
    // A request's bookmarks, but for the attachment list: a pricing sheet
    // carries no attachments of its own.
    static const QStringList names = [] {
        QStringList all = requests::RequestText::placeholderNames();
        all.removeAll(QStringLiteral("bijlagen"));
        return all;
    }();
    return names;
}

// Positions count from 0, so "project: X" in B1 becomes "1~0~project: X". A workbook that cannot
// be opened or read gives an empty text, the same as one without values.
QString PricingRun::workbookText(const QString& path) {
    platform::XlsxReader reader;
    if (!reader.open(path))
        return {};
    const auto values = reader.readSheet(reader.activeSheet());
    if (!values)
        return {};
    QString text;
    for (int col = 0; col < values->colCount(); ++col)
        for (int row = 0; row < values->rowCount(); ++row) {
            const QString cell = values->text(row, col);
            if (!cell.isEmpty())
                text += QStringLiteral("%1~%2~").arg(col).arg(row) + cell + QStringLiteral("\r\n");
        }
    return text;
}

PricingRun::PricingRun(StringGrid& list, project::ProjectGrids& grids, Settings settings)
    : list_(list), grids_(grids), settings_(std::move(settings)) {}

// ui.info must be set, since it is called without a test; progress and html may be left empty. A
// failure with the base workbook ends the run with 0, while a problem with one subcontractor skips
// that one and the others go on.
int PricingRun::run(const std::vector<PricingLine>& lines, const QStringList& headings,
                    const QString& templateRtf, const Ui& ui) {
    running_ = true;
    std::vector<QString> files;
    // The guard holds files by reference, so copies added later are removed too, whichever return
    // is taken.
    const auto cleanUp = qScopeGuard([&] {
        for (const QString& file : files)
            QFile::remove(file);
        running_ = false;
    });
    const QDir folder(settings_.folder);
    const QString base =
        folder.filePath(PricingSheet::baseFileName(settings_.workPackageDescription));
    if (QFile::exists(base) && !QFile::remove(base)) {
        ui.info(QStringLiteral("het bestand ") + QDir::toNativeSeparators(base) +
                QStringLiteral(" kan niet verwijdert worden"));
        return 0;
    }
    // The base joins the clean-up list once the old file is gone and before writing starts, so
    // that a half-written workbook is removed as well.
    files.push_back(base);
    const PricingHeader header{settings_.timestamp,
                               settings_.projectKey,
                               settings_.workPackageCode,
                               settings_.info.project_name,
                               settings_.workPackageDescription,
                               headings};
    QString error;
    if (!PricingSheet::write(base, header, lines, &error) || !QFile::exists(base)) {
        ui.info(QStringLiteral("het bestand ") + QDir::toNativeSeparators(base) +
                QStringLiteral(" kon niet aangemaakt worden"));
        return 0;
    }
    // Read once, as the copies have the same cells: the e-mail rows of this run all store this
    // text.
    const QString baseText = workbookText(base);

    struct Mail {
        int listRow;
        QString code;
        QString name;
        QString letter;
    };
    std::vector<Mail> mails;
    core::MailBatch batch;
    const StringGrid& g = grids_.first();
    for (int row = 1; row < list_.rowCount(); ++row) {
        if (!list_.hasCheckBox(pricingList::Box, row) || !list_.isChecked(pricingList::Box, row))
            continue;
        const QString name = list_.cell(pricingList::Name, row);
        if (ui.progress)
            ui.progress(QStringLiteral("afprijsstaat naar ") + name + QStringLiteral(" verzenden"));
        // The project row is found by sequence number and not by list position, because the list
        // leaves out e-mail rows.
        int own = -1;
        for (int r = grid::FirstDataRow; r < g.rowCount(); ++r)
            if (g.cell(grid::ColSequence, r) == list_.cell(pricingList::RowKey, row)) {
                own = r;
                break;
            }
        core::TRTFMail mail = settings_.account;
        // In demo mode the mail goes to the user's own address under the subcontractor's name, so
        // no subcontractor receives it.
        if (settings_.demoMode) {
            mail.Recipient = settings_.ownAddress;
            mail.RecipientName = name;
        } else {
            mail.Recipient = list_.cell(pricingList::Email, row).trimmed();
            mail.RecipientName = list_.cell(pricingList::Contact, row);
        }
        if (mail.Recipient.isEmpty() || own < 0) {
            ui.info(QStringLiteral("het e-mail adres van ") + name + QStringLiteral(" ontbreekt"));
            continue;
        }
        // The work package's name and code come from its row, as in a request.
        const QHash<QString, QString> values =
            requests::RequestText::values(g, own, settings_.info, settings_.today);
        const QString letter = requests::RequestText::fillRtf(templateRtf, values, QString());
        const QString copy =
            folder.filePath(PricingSheet::copyFileName(name, list_.cell(pricingList::RowKey, row)));
        // QFile::copy does not overwrite, so a copy left from before has to go first.
        QFile::remove(copy);
        if (!QFile::copy(base, copy)) {
            ui.info(QStringLiteral("het bestand ") + QDir::toNativeSeparators(copy) +
                    QStringLiteral(" kon niet aangemaakt worden"));
            continue;
        }
        files.push_back(copy);
        mail.Subject = QStringLiteral("prijsaanvraag voor het project: \"") +
                       settings_.info.project_name + u'"';
        mail.HtmlBody = ui.html ? ui.html(letter) : letter;
        mail.Attachments = {copy};
        // batch and mails grow together, after the last continue: index i must mean the same mail
        // in both, as the outcomes are matched by it below.
        batch.add(mail);
        mails.push_back({row, g.cell(grid::ColCode, own), name, letter});
    }
    batch.run();

    int sent = 0;
    {
        const project::ProjectGrids::UpdateBlock block(grids_);
        for (int i = 0; i < batch.count(); ++i) {
            if (!batch.outcome(i).Result.Sent)
                continue;
            const Mail& m = mails[static_cast<size_t>(i)];
            // The row is looked up again by its code, because an e-mail row inserted for an
            // earlier mail can shift the rows after it.
            int own = -1;
            for (int r = grid::FirstDataRow; r < grids_.first().rowCount(); ++r)
                if (grids_.first().cell(grid::ColCode, r) == m.code) {
                    own = r;
                    break;
                }
            if (own >= 0)
                grids_.insertEmailRow(
                    own, {{grid::ColCode, QStringLiteral("alv") + m.code},
                          {grid::ColName, QString(15, u' ') + QStringLiteral("afprijsstaat")},
                          {grid::ColMailText, m.letter},
                          {grid::ColMemo, QStringLiteral("t") + settings_.timestamp},
                          {grid::ColState, baseText}});
            // Without its box the row is skipped by a later run, so a subcontractor whose mail
            // went out is not mailed twice from this list. A failed one keeps its box and can be
            // tried again.
            list_.removeCheckBox(pricingList::Box, m.listRow);
            list_.setCell(pricingList::Box, m.listRow, QString());
            ++sent;
        }
    }
    const std::vector<int> failed = batch.failed();
    if (failed.empty()) {
        if (ui.progress)
            ui.progress(QStringLiteral("afprijsstaten zijn verzonden"));
        return sent;
    }
    QString message = QStringLiteral("de volgende afprijsstaten zijn niet verzonden:");
    for (const int i : failed) {
        const core::TMailResult& result = batch.outcome(i).Result;
        message += QStringLiteral("\r\n") + mails[static_cast<size_t>(i)].name +
                   QStringLiteral(": ") + result.reason(QStringLiteral("\r\n"));
    }
    ui.info(message);
    return sent;
}

} // namespace comparison
