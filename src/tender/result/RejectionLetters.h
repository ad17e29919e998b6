#pragma once

#include "core/MailSender.h"
#include "platform/StringGrid.h"
#include "project/ProjectInfoStore.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace project {
class ProjectGrids;
}

namespace tender {

// The rejection letter ("afschrijving") to the subcontractors whose quotes
// were not used: its bookmarks, the mail, and the e-mail row that records a
// letter that went out.
class RejectionLetters {
public:
    // The eight bookmarks, in the editor's list order.
    static const QStringList& bookmarkNames();
    // "[laagste inschrijver]", which a letter normally holds.
    static QString lowestBidderBookmark() { return QStringLiteral("[laagste inschrijver]"); }

    // Name " uit " place of the lowest bid.
    static QString lowestBidder(const platform::StringGrid& bidGrid);
    // The bookmark values of one letter, as plain text.
    static QHash<QString, QString> values(const project::ProjectInfo& info,
                                          const QString& contactName, const QString& lowestBidder,
                                          const QDate& today);
    // Fills the bookmarks of a rich text: every "[name]" of the list is
    // replaced by its value written as RTF text, in one pass, so that a value
    // is never searched again. An empty value stays empty.
    static QString fill(const QString& rtf, const QHash<QString, QString>& values);

    // Why the mails cannot go: the missing settings and an empty letter, one
    // line each; empty when they can.
    static QString settingsRefusal(const core::TRTFMail& account, const QString& letterPlainText);
    static QString subject(const QString& projectName);

    // Records a letter that went out to the subcontractor of `code`: an e-mail
    // row after its block in every project grid and "afgeschreven" on its
    // first row. Gives the new row, or -1 when the code is in no row.
    static int recordLetter(project::ProjectGrids& grids, const QString& code,
                            const QString& letterRtf);
};

// One sending run of rejection letters: one mail per chosen subcontractor of
// the list, sent as one batch; the list's row and the project grids change
// only for the letters the server took.
class RejectionRun {
public:
    struct Letter {
        int listRow = -1;
        QString code;
        QString name;
        QString letterRtf;
        core::TRTFMail mail;
    };
    struct Ui {
        std::function<void(const QString&)> info;
        // The rich text shown in the editor while a letter is made.
        std::function<void(const QString&)> showLetter;
        // The letter's HTML body from its rich text.
        std::function<QString(const QString&)> html;
    };
    struct Settings {
        core::TRTFMail account;
        bool demoMode = false;
        QString ownAddress;
        project::ProjectInfo info;
        QDate today = QDate::currentDate();
    };

    RejectionRun(platform::StringGrid& list, const platform::StringGrid& bidGrid,
                 project::ProjectGrids& grids, Settings settings);

    // The letters of the chosen rows; a row without address is named and
    // left chosen.
    std::vector<Letter> prepare(const QString& templateRtf, const Ui& ui) const;
    // Sends the letters and waits for every one (the event loop runs);
    // records the ones sent and tells the user the outcome. Gives the number
    // sent.
    int send(std::vector<Letter> letters, const Ui& ui);
    bool running() const { return running_; }

private:
    platform::StringGrid& list_;
    const platform::StringGrid& bidGrid_;
    project::ProjectGrids& grids_;
    Settings settings_;
    bool running_ = false;
};

} // namespace tender
