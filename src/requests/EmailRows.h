#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
}

namespace requests {

// The commands of the e-mail and subcontractor rows under the work packages:
// adding an e-mail row, linking it to another template, marking it sent by
// hand, deleting it, removing a subcontractor with its e-mail rows, the
// selection submenus and the addressee of a subcontractor. Each works on the
// current grid and writes every grid; each gives the refusal to show, or an
// empty text when it did its work.
//
// A row is selected when column 15 holds "S" (an "S" in column 2 counts
// too), whichever command asks.
class EmailRows {
public:
    using Grid = platform::StringGrid;

    explicit EmailRows(project::ProjectGrids& grids) : grids_(grids) {}

    static bool isSelected(const Grid& grid, int row);
    // Whether any row in use of the grid is selected (`Tf_s.selecties`).
    static bool anySelected(const Grid& grid);

    // "E-mail toevoegen (zonder bijlagen)" with template `templateName`.
    QString emailmenuitemClick(const QString& templateName);

    // "E-mail koppelen (zonder bijlagen)" and "(met bijlagen)".
    QString emailkoppelenzonderbijlagenClick(const QString& templateName) {
        return relink(templateName, false);
    }
    QString emailkoppelenmenuitemClick(const QString& templateName) {
        return relink(templateName, true);
    }

    // "E-mail markeren als verzonden": an unsent row first gets its text
    // from `textOf` (the filled template as plain text).
    QString Emailmarkerenalsverzonden1Click(const std::function<QString(int row)>& textOf);

    // "E-mail(s) aanpassen": which row the change window opens on (-1: none)
    // and the messages to show first. Selected rows that are not unsent
    // e-mails lose their selection; selected unsent e-mails of different
    // templates open nothing.
    struct ChangeTarget {
        int row = -1;
        QStringList messages;
    };
    ChangeTarget Emailwijzigen1Click();

    // "E-mail(s) verwijderen".
    QString Emailverwijderen1Click();

    // "Onderaannemer verwijderen" (e-mail menu): the selected subcontractors,
    // or the current one, with their e-mail rows. A portal subcontractor's
    // quotation on the portal goes with it.
    QString Onderaannemerverwijderen(platform::Database& db, const QString& projectKey);
    // "Onderaannemer verwijderen" (internet menu): the portal subcontractor
    // at or above the current row. Gives an empty text when it removed one.
    QString Onderaannemerverwijderen2Click(platform::Database& db, const QString& projectKey);

    // Deletes the portal quotations of these keys of the open project; runs
    // nothing when there are none.
    static void deletePortalQuotes(platform::Database& db, const QString& projectKey,
                                   const QStringList& keys);

    // --- selection submenus ------------------------------------------------------
    // The captions of the activity items: every work package's description.
    static QStringList activityCaptions(const Grid& grid);
    enum class EmailSelection { NotLinked = 1, NotSent = 2, Sent = 3, Downloaded = 4 };
    enum class QuoteSelection { NotReceived = 1, Received = 2, Assessed = 3 };
    // Marks the matching rows of one activity (empty caption: all) with "S"
    // in column 15 of every grid; gives how many were marked.
    int selectEmails(EmailSelection which, const QString& activityCaption);
    int selectSubcontractors(QuoteSelection which, const QString& activityCaption);

    // --- addressee of a subcontractor row ------------------------------------------
    // Name, telephone and address of column 3.
    static QStringList addressee(const Grid& grid, int row);
    void setAddressee(int row, const QString& name, const QString& telephone,
                      const QString& address);

private:
    QString relink(const QString& templateName, bool withAttachments);
    void relinkRow(int row, const QString& templateName);
    void removeBlock(int subcontractorRow, QStringList& portalKeys);
    int select(const QString& activityCaption, const std::function<bool(const Grid&, int)>& match);

    project::ProjectGrids& grids_;
};

} // namespace requests
