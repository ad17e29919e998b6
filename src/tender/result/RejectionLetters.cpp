/*
 * Writes rejection letters to the chosen subcontractors, mails them and records the ones that were
 * sent. RejectionRun::prepare fills the template for each subcontractor and returns the letters
 * without changing a grid. RejectionRun::send mails them as one batch, then adds a mail row to the
 * project grids and marks the list row for each sent letter. A letter carries its list row from
 * the first step to the second, so the list must keep its row order in between.
 */
#include "tender/result/RejectionLetters.h"

#include "core/MailBatch.h"
#include "platform/Dates.h"
#include "platform/Placeholders.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"
#include "requests/RequestText.h"
#include "tender/result/SubcontractorList.h"
#include "tender/result/TenderResult.h"

#include <QScopeGuard>
#include <QSet>

namespace tender {

namespace grid = project::layout;
using platform::StringGrid;

// These names must match the keys in values: fill replaces no name that is missing here, and a
// name without a key there becomes an empty text.
const QStringList& RejectionLetters::bookmarkNames() {
    static const QStringList names{
        QStringLiteral("calculator"),     QStringLiteral("contactnaam"),
        QStringLiteral("datum"),          QStringLiteral("laagste inschrijver"),
        QStringLiteral("paraaf"),         QStringLiteral("project_naam"),
        QStringLiteral("project_plaats"), QStringLiteral("werkno")};
    return names;
}

// Takes row 1 as the lowest bid, so the bid grid must be ranked before this is called. The result
// reads like "Alfa uit Breda".
QString RejectionLetters::lowestBidder(const StringGrid& bidGrid) {
    return bidGrid.cell(bids::Name, 1) + QStringLiteral(" uit ") + bidGrid.cell(bids::Place, 1);
}

QHash<QString, QString> RejectionLetters::values(const project::ProjectInfo& info,
                                                 const QString& contactName,
                                                 const QString& lowestBidder, const QDate& today) {
    return {{QStringLiteral("calculator"), info.contact_name},
            {QStringLiteral("contactnaam"), contactName},
            {QStringLiteral("datum"), platform::formatShortDate(today)},
            {QStringLiteral("laagste inschrijver"), lowestBidder},
            {QStringLiteral("paraaf"), info.contact_par},
            {QStringLiteral("project_naam"), info.project_name},
            {QStringLiteral("project_plaats"), info.city},
            {QStringLiteral("werkno"), info.projectno}};
}

QString RejectionLetters::fill(const QString& rtf, const QHash<QString, QString>& values) {
    return platform::fillPlaceholders(rtf, [&](const QString& name) -> std::optional<QString> {
        if (!bookmarkNames().contains(name))
            return std::nullopt;
        // The value lands inside RTF source, where a brace or backslash in a name would otherwise
        // be read as markup.
        return requests::RequestText::rtfEscape(values.value(name));
    });
}

// Gathers every missing setting instead of stopping at the first. An empty result means sending
// may start; otherwise each reason begins with a line break, so the text can follow a heading.
QString RejectionLetters::settingsRefusal(const core::TRTFMail& account,
                                          const QString& letterPlainText) {
    QString message;
    const auto missing = [&](bool when, const char* text) {
        if (when)
            message += QStringLiteral("\r\n") + QString::fromUtf8(text);
    };
    missing(account.UserName.trimmed().isEmpty(), "de gebruikersnaam ontbreekt!");
    missing(account.Password.trimmed().isEmpty(), "het paswoord ontbreekt!");
    missing(account.SMTPServer.trimmed().isEmpty(), "de SMTP Server ontbreekt!");
    missing(account.SMTPServerPort == 0, "de SMTP Port ontbreekt!");
    missing(letterPlainText.trimmed().isEmpty(), "de e-mail tekst ontbreekt!");
    return message;
}

QString RejectionLetters::subject(const QString& projectName) {
    return QStringLiteral("prijsaanvraag voor het project: \"") + projectName + u'"';
}

// Returns the index of the new mail row, or -1 with nothing changed when there are no grids or the
// code is not in the first one.
int RejectionLetters::recordLetter(project::ProjectGrids& grids, const QString& code,
                                   const QString& letterRtf) {
    if (grids.isEmpty())
        return -1;
    const StringGrid& first = grids.first();
    int own = -1;
    // The row is looked up by code for each letter, because the mail rows inserted for earlier
    // letters shift the rows below them.
    for (int row = grid::FirstDataRow; row < first.rowCount(); ++row)
        if (first.cell(grid::ColCode, row) == code) {
            own = row;
            break;
        }
    if (own < 0)
        return -1;
    const int at = grids.insertEmailRow(
        own,
        {{grid::ColCode, project::RowCodes::emailCode(project::RowCodes::WithoutAttachments,
                                                      project::RowCodes::RejectionLetter, code)},
         {grid::ColName, QString(15, u' ') + QStringLiteral("afschrijving")},
         {grid::ColMailText, letterRtf}});
    // own still points at the subcontractor after the insert only because the mail row comes below
    // it.
    grids.setCell(grid::ColState, own, SubcontractorList::Rejected);
    return at;
}

RejectionRun::RejectionRun(StringGrid& list, const StringGrid& bidGrid,
                           project::ProjectGrids& grids, Settings settings)
    : list_(list), bidGrid_(bidGrid), grids_(grids), settings_(std::move(settings)) {}

std::vector<RejectionRun::Letter> RejectionRun::prepare(const QString& templateRtf,
                                                        const Ui& ui) const {
    std::vector<Letter> letters;
    const QString lowest = RejectionLetters::lowestBidder(bidGrid_);
    // One letter per subcontractor, whatever rows of it are chosen.
    QSet<QString> codes;
    for (int row = 1; row < list_.rowCount(); ++row) {
        if (!SubcontractorList::isChosen(list_, row))
            continue;
        if (codes.contains(list_.cell(oa::Code, row)))
            continue;
        // The code is noted before the address is checked, so the first chosen row decides: a
        // subcontractor without an address is reported once, however many of its rows are chosen.
        codes.insert(list_.cell(oa::Code, row));
        Letter letter;
        letter.listRow = row;
        letter.code = list_.cell(oa::Code, row);
        letter.name = list_.cell(oa::Name, row);
        // Each letter starts from a copy of the account, which brings the server and login
        // settings; the recipient, subject and body are set per letter.
        letter.mail = settings_.account;
        // In demo mode the mail goes to the own address, with the subcontractor's name as
        // recipient name, so no subcontractor gets a letter.
        if (settings_.demoMode) {
            letter.mail.Recipient = settings_.ownAddress;
            letter.mail.RecipientName = letter.name;
        } else {
            letter.mail.Recipient = list_.cell(oa::Email, row).trimmed();
            letter.mail.RecipientName = list_.cell(oa::Contact, row);
        }
        // A letter without an address is left out, and the run goes on with the next row.
        if (letter.mail.Recipient.isEmpty()) {
            ui.info(QStringLiteral("het e-mail adres van ") + letter.name +
                    QStringLiteral(" ontbreekt"));
            continue;
        }
        letter.letterRtf = RejectionLetters::fill(
            templateRtf, RejectionLetters::values(settings_.info, list_.cell(oa::Contact, row),
                                                  lowest, settings_.today));
        if (ui.showLetter)
            ui.showLetter(letter.letterRtf);
        letter.mail.Subject = RejectionLetters::subject(settings_.info.project_name);
        // Without a converter the RTF itself becomes the body. letterRtf is kept beside it, since
        // that is the form recordLetter stores.
        letter.mail.HtmlBody = ui.html ? ui.html(letter.letterRtf) : letter.letterRtf;
        letters.push_back(std::move(letter));
    }
    return letters;
}

int RejectionRun::send(std::vector<Letter> letters, const Ui& ui) {
    running_ = true;
    // Clears the flag on every way out, an exception included. It stays set while the closing
    // message is shown.
    const auto end = qScopeGuard([this] { running_ = false; });
    core::MailBatch batch;
    // The letters are added in order, so outcome i belongs to letters[i]; both loops below depend
    // on this.
    for (const Letter& letter : letters)
        batch.add(letter.mail);
    batch.run();
    int sent = 0;
    {
        // The block ends before the message is shown, so the grid updates are complete by the time
        // the user reads it.
        const project::ProjectGrids::UpdateBlock block(grids_);
        for (int i = 0; i < batch.count(); ++i) {
            // An unsent letter leaves no trace in the grids, so its subcontractor is not marked as
            // rejected.
            if (!batch.outcome(i).Result.Sent)
                continue;
            const Letter& letter = letters[static_cast<size_t>(i)];
            RejectionLetters::recordLetter(grids_, letter.code, letter.letterRtf);
            SubcontractorList::markRejected(list_, letter.listRow);
            ++sent;
        }
    }
    const std::vector<int> failed = batch.failed();
    if (failed.empty()) {
        // An empty batch has no failures either; the test on sent keeps it from being reported as
        // a success.
        if (sent > 0)
            ui.info(QStringLiteral("de e-mails zijn verzonden"));
        return sent;
    }
    // Name the subcontractors whose letter did not go, with the reason.
    QString message = QStringLiteral("de volgende e-mails zijn niet verzonden:");
    for (const int i : failed) {
        const core::TMailResult& result = batch.outcome(i).Result;
        const Letter& letter = letters[static_cast<size_t>(i)];
        message += QStringLiteral("\r\n") + letter.name + QStringLiteral(" (") +
                   letter.mail.Recipient + QStringLiteral("): ") +
                   result.reason(QStringLiteral("\r\n"));
    }
    ui.info(message);
    return sent;
}

} // namespace tender
