#pragma once

#include "comparison/pricing/PricingSheet.h"
#include "core/MailSender.h"
#include "platform/StringGrid.h"
#include "project/ProjectInfoStore.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace project {
class ProjectGrids;
}

namespace comparison {

// The subcontractors of a work package to whom its pricing sheet can go
// (`oagrid` of the pricing-sheet window), each with a check box.
namespace pricingList {
constexpr int Box = 0;
constexpr int Image = 1;
constexpr int Name = 2;
constexpr int Code = 3;
constexpr int Status = 4;
constexpr int Contact = 5;
constexpr int Email = 6;
constexpr int RowKey = 7; // the row's sequence number in the project grid
constexpr int Columns = 8;
} // namespace pricingList

// One sending run of pricing sheets: the base workbook in the project
// folder, a copy per chosen subcontractor carrying its row key in the name,
// one mail each with its copy, sent as one batch; only the mails the server
// took get their e-mail row ("alv" + the subcontractor's code) and lose
// their check box; the failures are named. Both files go at the end.
class PricingRun {
public:
    struct Settings {
        core::TRTFMail account;
        bool demoMode = false;
        QString ownAddress;
        project::ProjectInfo info;
        QString projectKey;
        QString workPackageCode;
        QString workPackageDescription;
        QString folder; // the project folder
        QString timestamp;
        QDate today = QDate::currentDate();
    };
    struct Ui {
        std::function<void(const QString&)> info;
        std::function<void(const QString&)> progress;
        // The letter's HTML body from its rich text.
        std::function<QString(const QString&)> html;
    };

    // The list of a work package: its subcontractor rows in the project
    // grid, e-mail rows left out, each chosen.
    static void fillList(platform::StringGrid& list, const platform::StringGrid& projectGrid,
                         const QString& workPackageCode);
    // The 17 bookmarks of the mail, in the editor's list order.
    static const QStringList& bookmarkNames();
    // The base workbook's cells as stored on the e-mail row: "col~row~text"
    // per cell with a value, column by column, CR LF after each.
    static QString workbookText(const QString& path);

    PricingRun(platform::StringGrid& list, project::ProjectGrids& grids, Settings settings);

    // The whole run; gives the number of mails sent.
    int run(const std::vector<PricingLine>& lines, const QStringList& headings,
            const QString& templateRtf, const Ui& ui);
    bool running() const { return running_; }

private:
    platform::StringGrid& list_;
    project::ProjectGrids& grids_;
    Settings settings_;
    bool running_ = false;
};

} // namespace comparison
