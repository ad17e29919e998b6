#pragma once

#include "core/MailSender.h"
#include "platform/StringGrid.h"
#include "project/ProjectInfoStore.h"
#include "requests/RequestTemplates.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
}

namespace requests {

// What a send needs besides the grids: the account the mails leave through,
// the project and the company, and where the download links point.
struct SendSettings {
    core::TRTFMail account; // server, login, sender's name; no recipient yet
    bool demoMode = false;  // every request to the own address
    QString ownAddress;     // [Lokaal] e-mailadres
    QString linkBase;       // the portal's public address, without "/" at the end;
                            // empty: no portal, so no upload and no links
    QString projectKey;     // `open_project_keyno`
    QString companyKey;     // the company's `contractor_keyno`
    project::ProjectInfo info;
    QDate today = QDate::currentDate();
};

// Turns unsent e-mail rows into requests for quotation ("E-mail(s)
// verzenden"): fills each text from its template with the project's data,
// lists its attachments, registers them on the portal for a download link,
// sends the mails as one batch and marks as sent only the rows whose mail the
// server took. Everything but the messages and the upload is here; the
// window supplies those through Ui.
class RequestSender {
public:
    using Grid = platform::StringGrid;

    struct Ui {
        std::function<void(const QString&)> inform;
        std::function<bool(const QString&)> ask; // true for "yes"
        std::function<void()> upload;            // `Uploaden1Click`
        std::function<bool()> save;              // `Opslaan1Click`
        // The key of the project open now; the results of a send are
        // recorded only in the project that started it.
        std::function<QString()> openProjectKey;
    };

    // One request ready to go.
    struct Prepared {
        int row = -1;
        QString sequence; // column 8, to find the row again after the wait
        QString name;     // the subcontractor's, for the messages after the wait
        core::TRTFMail mail;
        QString sentText; // the rich text as sent, for column 7
        QString downloadKey;
    };

    RequestSender(project::ProjectGrids& grids, platform::Database& db, RequestTemplates templates,
                  SendSettings settings);

    // The whole command on the current grid.
    void Emailsverzenden1Click(const Ui& ui);

    // --- the steps, for the command and its tests -----------------------------
    // The selected (column 15, or column 2), unsent e-mail rows in row
    // order; rejection letters never.
    static std::vector<int> rowsToSend(const Grid& grid);
    // Every attachment of every tab has its portal id (`alles_geupload`).
    static bool allUploaded(const project::ProjectGrids& grids);
    // The attachments listed on this e-mail row all have their portal ids.
    static bool rowUploaded(const project::ProjectGrids& grids, int row);
    // The portal ids of the row's attachments, in entry order.
    static QStringList documentIds(const project::ProjectGrids& grids, int row);

    // Builds the mail of one row; registers it on the portal. Throws
    // TemplateError or platform::DatabaseError.
    Prepared prepare(int row);
    // Registers the row's documents and gives the download key of the new
    // registration (its own key from the insert).
    QString registerDocuments(int row);
    QString downloadLink(const QString& key) const;
    // The mail of the row gets a download link: it has documents and the
    // portal's address is known.
    bool carriesLink(int row) const;
    // Asked before requests with attachments go while no portal address is set.
    static QString noPortalQuestion();
    // The sent state, the text as sent and no selection in column 2, in every
    // grid; found by the row's sequence number. False when the row is gone.
    bool markSent(const QString& sequence, const QString& sentText);

    // The rows named to the user after a send, and why.
    struct Report {
        int sent = 0;
        QStringList failed;      // "name <address>: reason"
        QStringList notUploaded; // names whose attachments are not on the portal
        int withoutTemplate = 0;
        // The project was no longer open when the mails had gone: nothing
        // was recorded, these went out all the same.
        QStringList sentElsewhere;
        // "Melding bij address: ..." per failed mail the server said something of.
        QStringList details;
        std::vector<qint64> preparationNs; // per row prepared, for the benchmark
    };
    const Report& report() const { return report_; }

    static QString subject(const QString& projectName);

private:
    // False when the project that started the send is no longer open.
    bool sendRows(const std::vector<int>& rows, const Ui& ui);
    QString rowText(int row) const;
    // The failed mails, each with its Dutch reason; the server's words last.
    QString failureMessage() const;
    int subcontractorRowOf(int row) const;
    QString nameOf(int row) const;

    project::ProjectGrids& grids_;
    platform::Database& db_;
    RequestTemplates templates_;
    SendSettings settings_;
    Report report_;
};

} // namespace requests
