/*
 * Sends price requests by e-mail and records in the project grids which ones went out.
 * Emailsverzenden1Click() picks the rows, settles missing uploads with the user and hands the rest
 * to sendRows(), which prepares each mail, feeds it to a batch and marks the delivered ones.
 * Attachments travel as a download link to documents registered in the database, not inside the
 * mail. The report_ member collects the results of one run, and the closing messages are built
 * from it.
 */
#include "requests/RequestSender.h"

#include "core/MailBatch.h"
#include "core/RichTextCodec.h"
#include "platform/Database.h"
#include "platform/RichTextHtml.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"
#include "requests/EmailRows.h"
#include "requests/RequestText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace requests {

using namespace project::layout;
using project::ProjectGridRules;
using project::RowCodes;

namespace {

const QString kNoTabs = QStringLiteral("er zijn nog geen bijlagentabs aangemaakt");

// The font of the mail-text editor, in which a text without a font of its own
// is shown and written.
QFont editorFont() {
    return QFont(QStringLiteral("Arial"), 10);
}

// The entries ",g-n," of an attachment list as (grid number, attachment number).
std::vector<std::pair<QString, QString>> entries(const QString& list) {
    // For example ",1-3,,2-5," gives (1, 3) and (2, 5). Empty parts are skipped, and so is an
    // entry without a dash or with nothing before it. Both numbers stay text, because they are
    // compared with cell texts.
    std::vector<std::pair<QString, QString>> result;
    for (const QString& entry : list.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype dash = entry.indexOf(u'-');
        if (dash > 0)
            result.emplace_back(entry.left(dash), entry.mid(dash + 1));
    }
    return result;
}

const platform::StringGrid* gridNumbered(const project::ProjectGrids& grids,
                                         const QString& number) {
    for (const platform::StringGrid* grid : grids.grids())
        if (grid->cell(1, RowGridNumber) == number)
            return grid;
    return nullptr;
}

int attachmentColumn(const platform::StringGrid& grid, const QString& number) {
    for (int col = FirstAttachmentCol; col < grid.colCount(); ++col)
        if (grid.cell(col, RowAttachmentNumber) == number)
            return col;
    return -1;
}

// The rich text of a stored or plain text, as the editor would hold it.
void loadInto(QTextDocument& document, const QString& text) {
    // When the converted text cannot be read as rich text, it is taken literally, so a plain text
    // still ends up in the document.
    const QString editorText = core::regel_naar_rtf(text);
    if (!platform::readRtf(editorText, document))
        document.setPlainText(editorText);
}

} // namespace

RequestSender::RequestSender(project::ProjectGrids& grids, platform::Database& db,
                             RequestTemplates templates, SendSettings settings)
    : grids_(grids), db_(db), templates_(std::move(templates)), settings_(std::move(settings)) {}

QString RequestSender::subject(const QString& projectName) {
    return QStringLiteral("prijsaanvraag voor het project: \"%1\"").arg(projectName);
}

// Stops at the first row that is not in use, so rows below such a gap are not considered. A row
// has to pass all three tests: e-mail row, not yet sent, and selected.
std::vector<int> RequestSender::rowsToSend(const Grid& grid) {
    std::vector<int> rows;
    for (int row = FirstDataRow; ProjectGridRules::isInUse(grid, row); ++row) {
        const QString code = grid.cell(ColCode, row);
        if (RowCodes::isEmail(code) && RowCodes::mailState(code) == RowCodes::NotSent &&
            EmailRows::isSelected(grid, row))
            rows.push_back(row);
    }
    return rows;
}

// Looks at the tabs as a whole, whether or not a request refers to their files. A one-file tab has
// a single upload id for all its attachments; on another tab each attachment column in use needs
// its own.
bool RequestSender::allUploaded(const project::ProjectGrids& grids) {
    for (const platform::StringGrid* grid : grids.grids()) {
        if (grid->cell(SendMethodCol, SendMethodRow) == OneFileTab) {
            if (grid->cell(TabUploadCol, TabUploadRow).isEmpty())
                return false;
            continue;
        }
        for (int col = FirstAttachmentCol;
             col < grid->colCount() && ProjectGridRules::isAttachmentInUse(*grid, col); ++col)
            if (grid->cell(col, RowUploadId).isEmpty())
                return false;
    }
    return true;
}

// Checks just the files this row refers to. Entries whose grid or attachment no longer exists are
// passed over and do not hold the row back, so a row without attachments counts as uploaded. The
// attachment list is read from the first grid.
bool RequestSender::rowUploaded(const project::ProjectGrids& grids, int row) {
    for (const auto& [gridNumber, attachment] : entries(grids.first().cell(ColAttachments, row))) {
        const platform::StringGrid* grid = gridNumbered(grids, gridNumber);
        if (!grid)
            continue;
        if (grid->cell(SendMethodCol, SendMethodRow) == OneFileTab) {
            if (grid->cell(TabUploadCol, TabUploadRow).isEmpty())
                return false;
            continue;
        }
        const int col = attachmentColumn(*grid, attachment);
        if (col >= 0 && grid->cell(col, RowUploadId).isEmpty())
            return false;
    }
    return true;
}

// Gives the upload ids in the order of the attachment list. With list ",1-1,1-2,2-4,", tab 1 sent
// as one file with id 70 and attachment 4 of tab 2 with id 81, the result is 70, 81: the one-file
// tab counts once. It skips unknown entries as rowUploaded() does, so keep the two in step.
QStringList RequestSender::documentIds(const project::ProjectGrids& grids, int row) {
    QStringList ids;
    QStringList oneFileTabsDone;
    for (const auto& [gridNumber, attachment] : entries(grids.first().cell(ColAttachments, row))) {
        const platform::StringGrid* grid = gridNumbered(grids, gridNumber);
        if (!grid)
            continue;
        if (grid->cell(SendMethodCol, SendMethodRow) == OneFileTab) {
            if (!oneFileTabsDone.contains(gridNumber)) {
                oneFileTabsDone << gridNumber;
                ids << grid->cell(TabUploadCol, TabUploadRow);
            }
            continue;
        }
        if (const int col = attachmentColumn(*grid, attachment); col >= 0)
            ids << grid->cell(col, RowUploadId);
    }
    return ids;
}

// Adds a new record on each call, so sending a row again registers its documents again. The ids
// are stored joined by dashes, as in "70-81". The returned key is the record number, project key
// and company key, also joined by dashes; it is empty when the insert yields no positive number,
// and the mail then gets no link.
QString RequestSender::registerDocuments(int row) {
    const Grid& grid = *grids_.get_tempgrid();
    platform::Query insert(db_);
    insert << QStringLiteral("INSERT INTO `plivtor_documents`(`project_key`, "
                             "`contractor_id`,`documents`,`row_id`) VALUES (") +
                  platform::Database::quote(settings_.projectKey) + u',' +
                  platform::Database::quote(settings_.companyKey) + u',' +
                  platform::Database::quote(documentIds(grids_, row).join(u'-')) + u',' +
                  platform::Database::quote(grid.cell(ColSequence, row)) + u')';
    insert.execute();
    const qint64 key = insert.lastInsertId();
    if (key <= 0)
        return {};
    return QString::number(key) + u'-' + settings_.projectKey + u'-' + settings_.companyKey;
}

bool RequestSender::carriesLink(int row) const {
    return !settings_.linkBase.isEmpty() && !documentIds(grids_, row).isEmpty();
}

QString RequestSender::downloadLink(const QString& key) const {
    return settings_.linkBase + QStringLiteral("/download?link_id=") + key;
}

// Takes the nearest subcontractor row at or above the given one, or -1 when there is none up to
// the first data row.
int RequestSender::subcontractorRowOf(int row) const {
    const Grid& grid = *grids_.get_tempgrid();
    for (int r = row; r >= FirstDataRow; --r)
        if (RowCodes::isSubcontractor(grid.cell(ColCode, r)))
            return r;
    return -1;
}

// Without a subcontractor row the row's own code stands in, so that messages still have something
// to show.
QString RequestSender::nameOf(int row) const {
    const int sub = subcontractorRowOf(row);
    return sub >= 0 ? grids_.get_tempgrid()->cell(ColName, sub).trimmed()
                    : grids_.get_tempgrid()->cell(ColCode, row);
}

// A text stored on the row takes precedence over the template. On an e-mail row ColName holds the
// template's file name. A TemplateError raised while reading it passes through prepare() to the
// catch block in sendRows().
QString RequestSender::rowText(int row) const {
    const Grid& grid = *grids_.get_tempgrid();
    const QString own = grid.cell(ColMailText, row);
    if (!own.isEmpty())
        return own;
    return templates_.readRaw(grid.cell(ColName, row).trimmed());
}

// Turns one row into a complete mail: load the text, fill in the values, add the link, then derive
// the stored text and both mail bodies from the same document. It does not touch the grid, but it
// can write the portal record, and does so before the outcome of the mail is known.
RequestSender::Prepared RequestSender::prepare(int row) {
    const Grid& grid = *grids_.get_tempgrid();
    Prepared p;
    p.row = row;
    p.sequence = grid.cell(ColSequence, row);
    p.name = nameOf(row);

    // The template through the editor's reading and writing, so that every
    // text, stored or plain, is rich-text source before it is filled.
    QTextDocument document;
    // A text that names no font is in the editor's font, as the user saw it.
    document.setDefaultFont(editorFont());
    loadInto(document, rowText(row));
    const QString source = platform::writeRtf(document);
    const QString filled = RequestText::fillRtf(
        source, RequestText::values(grid, row, settings_.info, settings_.today),
        RequestText::attachmentListRtf(grids_, row));
    if (!platform::readRtf(filled, document))
        document.setPlainText(filled);

    // A link leads to the row's documents on the portal: a mail without
    // documents, or a workstation without the portal's address, gets none
    // (and registers nothing).
    if (carriesLink(row))
        p.downloadKey = registerDocuments(row);
    if (!p.downloadKey.isEmpty()) {
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat format = cursor.charFormat();
        // A character format without a size of its own reports 0, so the document's default of 10
        // points is used. The link then becomes 11 points and the note below it 9.
        const double size = format.fontPointSize() > 0 ? format.fontPointSize()
                                                       : document.defaultFont().pointSizeF();
        // The first block ends the last line of the text, the second leaves an empty line before
        // the link.
        cursor.insertBlock();
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("downloadlink voor het downloaden van de bestanden"));
        cursor.insertBlock();
        const QString url = downloadLink(p.downloadKey);
        QTextCharFormat shown = format;
        shown.setForeground(QColor(Qt::blue));
        shown.setFontWeight(QFont::Bold);
        shown.setFontPointSize(size + 1);
        QTextCharFormat link = shown;
        link.setAnchor(true);
        link.setAnchorHref(url);
        cursor.insertText(url, link);
        cursor.insertBlock();
        QTextCharFormat note = shown;
        note.setFontItalic(true);
        note.setFontPointSize(size + 1 - 2);
        cursor.insertText(
            QStringLiteral(
                "als de link niet werkt kunt u hem kopieren en in de adresbalk van uw browser "
                "plaatsen"),
            note);
    }
    // Written after the link was added, so the text kept on the row is the one the addressee
    // received, link included.
    p.sentText = platform::writeRtf(document);

    // Starts from a copy of the account settings; the lines below replace what differs per mail.
    p.mail = settings_.account;
    const int sub = subcontractorRowOf(row);
    // In demo mode the mail goes to the user's own address, while the subcontractor's name stays
    // visible as the recipient.
    if (settings_.demoMode) {
        p.mail.RecipientName = sub >= 0 ? grid.cell(ColName, sub) : QString();
        p.mail.Recipient = settings_.ownAddress;
    } else if (sub >= 0) {
        // Parts 0 and 2 of the '#'-separated cell are the name and the address. value() gives an
        // empty string for a part that is not there, so an incomplete cell leaves the recipient
        // empty, which sendRows() reports as a missing address.
        const QStringList addressee = grid.cell(ColAddressee, sub).split(u'#');
        p.mail.RecipientName = addressee.value(0);
        p.mail.Recipient = addressee.value(2).trimmed();
    }
    p.mail.Subject = subject(settings_.info.project_name);
    p.mail.HtmlBody = platform::richTextToHtml(document);
    p.mail.PlainBody = document.toPlainText();
    // The files are reached through the link, so nothing that came along with the account copy is
    // attached.
    p.mail.Attachments.clear();
    return p;
}

// The row is looked up by sequence number, not by index, so it is still found if it moved after
// prepare(). False means it is gone or is no longer an e-mail row; the mail is then not counted as
// sent. From here on rowText() returns the stored text instead of the template.
bool RequestSender::markSent(const QString& sequence, const QString& sentText) {
    const Grid& grid = *grids_.get_tempgrid();
    const int row = ProjectGridRules::findRowBySequence(grid, sequence);
    if (row < 0 || !RowCodes::isEmail(grid.cell(ColCode, row)))
        return false;
    const project::ProjectGrids::UpdateBlock block(grids_);
    grids_.setCell(ColCode, row, RowCodes::withState(grid.cell(ColCode, row), RowCodes::Sent));
    grids_.setCell(ColMailText, row, sentText);
    grids_.setCell(ColMark, row, QString());
    return true;
}

// Sending overlaps with preparing: the batch is started after each added mail instead of once at
// the end. The result is false when another project was open by the time the batch finished; the
// grids are then left unmarked.
bool RequestSender::sendRows(const std::vector<int>& rows, const Ui& ui) {
    core::MailBatch batch;
    std::vector<Prepared> prepared;
    bool stillOpen = true;
    // Runs on the normal and the failing path alike. It waits for the batch first, because the
    // outcomes are read right after.
    const auto finish = [&] {
        batch.wait();
        // The grids are the open project's: when another one took its place
        // meanwhile, a row of the same number there is not this mail's row.
        stillOpen = !ui.openProjectKey || ui.openProjectKey() == settings_.projectKey;
        // Outcome and prepared mail share an index, since each mail is added to the batch right
        // after its entry in prepared. When prepare() throws, neither list has grown, so they
        // still match.
        for (int index = 0; index < batch.count(); ++index) {
            const Prepared& p = prepared[size_t(index)];
            const core::TMailResult& result = batch.outcome(index).Result;
            if (result.Sent && !stillOpen) {
                report_.sentElsewhere << QStringLiteral("%1 <%2>").arg(p.name, p.mail.Recipient);
                continue;
            }
            if (result.Sent) {
                if (markSent(p.sequence, p.sentText))
                    ++report_.sent;
                continue;
            }
            // A missing address replaces whatever error was reported, as it is the cause the user
            // can act on. A mail that was not sent and has no error text is listed as broken off.
            QString reason = result.Error;
            if (p.mail.Recipient.isEmpty())
                reason = QStringLiteral("geen e-mailadres");
            else if (reason.isEmpty())
                reason = QStringLiteral("afgebroken");
            report_.failed << QStringLiteral("%1 <%2>: %3").arg(p.name, p.mail.Recipient, reason);
            if (!result.Detail.isEmpty())
                report_.details
                    << QStringLiteral("Melding bij %1: %2").arg(p.mail.Recipient, result.Detail);
        }
    };
    try {
        for (const int row : rows) {
            QElapsedTimer clock;
            clock.start();
            prepared.push_back(prepare(row));
            report_.preparationNs.push_back(clock.nsecsElapsed());
            batch.add(prepared.back().mail);
            batch.start();
            // The window keeps painting while the requests are prepared.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (...) {
        // Mails already handed over may have gone out, so they are awaited and marked before the
        // error travels on.
        finish();
        throw;
    }
    finish();
    return stillOpen;
}

// Details are optional extra lines and follow the failed mails after an empty line.
QString RequestSender::failureMessage() const {
    QString text =
        QStringLiteral("Deze e-mails zijn niet verzonden:\n") + report_.failed.join(u'\n');
    if (!report_.details.isEmpty())
        text += QStringLiteral("\n\n") + report_.details.join(u'\n');
    return text;
}

// Works in three stages: choose the candidates, settle the uploads, then send and report. Up to
// sendRows() each refusal or "no" returns without a mail having gone out, though uploaded files
// and the save after them remain.
void RequestSender::Emailsverzenden1Click(const Ui& ui) {
    // Starts from an empty report, so that counts and names of an earlier run do not show up in
    // this run's messages.
    report_ = {};
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid) {
        ui.inform(kNoTabs);
        return;
    }

    // The rows that would go: the selected unsent ones with a template, or
    // else the current row once it passes its checks.
    const std::vector<int> listed = rowsToSend(*grid);
    // Can stay empty although rows were listed, when none of them has a usable template. The run
    // then still reaches the closing message about missing templates.
    std::vector<int> candidates;
    if (!listed.empty()) {
        for (const int row : listed) {
            const QString templateName = grid->cell(ColName, row).trimmed();
            // A row with a text of its own needs no template, so the template name is checked just
            // for rows without one. A "?" means that none has been linked.
            if (grid->cell(ColMailText, row).isEmpty() &&
                (templateName == QLatin1String("?") || !templates_.exists(templateName))) {
                ++report_.withoutTemplate;
                continue;
            }
            candidates.push_back(row);
        }
    } else {
        const int row = grid->currentRow();
        const QString code = grid->cell(ColCode, row);
        // With no listed rows the command falls back on the current row, and here each obstacle
        // gets its own message instead of a count.
        if (row < FirstDataRow || !RowCodes::isEmail(code)) {
            ui.inform(QStringLiteral("dit is geen e-mail regel"));
            return;
        }
        const QChar state = RowCodes::mailState(code);
        if (state == RowCodes::RejectionLetter) {
            ui.inform(QStringLiteral("een afwijzingsbrief wordt niet als prijsaanvraag verzonden"));
            return;
        }
        // A downloaded mail was necessarily sent before, so both states ask first. An unsent row
        // that was merely not selected goes on without a question.
        if ((state == RowCodes::Sent || state == RowCodes::Downloaded) &&
            !ui.ask(QStringLiteral("deze e-mail is al verzonden\n\rwilt u hem opnieuw verzenden?")))
            return;
        if (grid->cell(ColMailText, row).isEmpty()) {
            const QString templateName = grid->cell(ColName, row).trimmed();
            if (templateName == QLatin1String("?")) {
                ui.inform(QStringLiteral(
                    "er is nog geen e-mail onderlegger gekoppeld aan deze aanvraag"));
                return;
            }
            if (!templates_.exists(templateName)) {
                ui.inform(QStringLiteral("het bestand %1 bestaat niet (langer)")
                              .arg(QDir(templates_.folder()).filePath(templateName)));
                return;
            }
        }
        candidates.push_back(row);
    }

    std::vector<int> ready;
    if (settings_.linkBase.isEmpty()) {
        // Without the portal's address neither an upload nor a link can work:
        // the user decides, before anything goes, whether the requests go
        // without one.
        const bool withDocuments = std::any_of(candidates.begin(), candidates.end(), [&](int row) {
            return !documentIds(grids_, row).isEmpty();
        });
        if (withDocuments && !ui.ask(noPortalQuestion()))
            return;
        ready = candidates;
    } else {
        // This covers the files of all tabs, whereas the loop below looks at each request's own
        // files. If one file on tab 3 is missing and a request uses only tab 1, the user is asked
        // to upload, yet that request goes even if the file still fails.
        if (!allUploaded(grids_)) {
            if (!ui.ask(QStringLiteral("Niet alle bijlagen zijn geupload,\n\rwilt u dit nu doen?")))
                return;
            if (ui.upload)
                ui.upload();
            if (ui.save)
                ui.save();
        }
        // Checked again after the upload, because the callback reports no result and may also be
        // unset.
        for (const int row : candidates) {
            if (rowUploaded(grids_, row))
                ready.push_back(row);
            else
                report_.notUploaded << nameOf(row);
        }
        // After an upload that did not place every file: the requests whose
        // files are missing stay behind, and the user hears so before the
        // others go.
        if (!report_.notUploaded.isEmpty()) {
            // With nothing left to send there is no choice to offer, so a message replaces the
            // question.
            if (ready.empty()) {
                ui.inform(QStringLiteral("De bijlagen van deze aanvragen staan niet op de "
                                         "portal; ze zijn niet verzonden:\n") +
                          report_.notUploaded.join(u'\n'));
                return;
            }
            if (!ui.ask(QStringLiteral("De bijlagen van deze aanvragen staan niet op de portal; "
                                       "ze worden niet verzonden:\n") +
                        report_.notUploaded.join(u'\n') +
                        QStringLiteral("\n\rwilt u de overige e-mails wel verzenden?")))
                return;
        }
    }

    // Returns before the save at the end, since the project open by now is a different one. The
    // mails that did go are named here because their rows could not be marked.
    if (!sendRows(ready, ui)) {
        ui.inform(QStringLiteral("Het project is gesloten voordat de e-mails verzonden waren; "
                                 "deze e-mails zijn verzonden, maar dat staat niet in het "
                                 "project:\n") +
                  report_.sentElsewhere.join(u'\n'));
        if (!report_.failed.isEmpty())
            ui.inform(failureMessage());
        return;
    }

    if (report_.withoutTemplate > 0)
        ui.inform(QStringLiteral("niet alle e-mails zijn verzonden omdat er geen onderlegger "
                                 "gekoppeld wa of omdat het onderleggerbestand niet langer "
                                 "bestaat"));
    if (!report_.failed.isEmpty())
        ui.inform(failureMessage());
    // Comes last, after sendRows() has set the marks and sent texts in the grids, so that the save
    // includes them.
    if (ui.save)
        ui.save();
}

QString RequestSender::noPortalQuestion() {
    return QStringLiteral(
        "Er is geen adres van de portal ingesteld ([portal] url in instellingen.dat); de "
        "aanvragen kunnen daarom geen downloadlink naar hun bijlagen krijgen.\n\r"
        "wilt u ze toch, zonder downloadlink, verzenden?");
}

} // namespace requests
