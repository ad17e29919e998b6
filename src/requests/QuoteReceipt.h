#pragma once

#include "platform/StringGrid.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace project {
class ProjectGrids;
}

namespace requests {

// "Offerte invoeren/verwijderen": records on a subcontractor row whether its
// quote came in ("wel"), will not come ("niet") or the mark is taken away
// ("vervallen"), with the date, in every grid; a received quote joins the
// work package's price comparison. The comparison lives in a later
// subsystem: it is reached through the hooks, which the program fills.
class QuoteReceipt {
public:
    using Grid = platform::StringGrid;

    enum class Choice { Received, NoQuote, Removed };

    struct Hooks {
        // A received quote: the work package's code and description, the
        // subcontractor's code and its name cell (column 6, as it stands).
        std::function<void(const QString& code, const QString& description, const QString& key,
                           const QString& name)>
            received;
        // A quote that will not come or whose mark went: the comparison of
        // `mirror` row `mirrorRow` is stored again.
        std::function<void(int mirrorRow)> refresh;
    };

    struct Rows {
        int activity = -1;
        int subcontractor = -1;
    };

    QuoteReceipt(project::ProjectGrids& grids, platform::StringGrid& mirror, Hooks hooks)
        : grids_(grids), mirror_(mirror), hooks_(std::move(hooks)) {}

    project::ProjectGrids& grids() const { return grids_; }

    // Why the command cannot start on the current row of the current grid;
    // empty when it can.
    QString refusal() const;
    // The activity row and the subcontractor row of the current row.
    Rows rowsFor(int currentRow) const;

    // The radio button a row's mark preselects.
    static Choice preselected(const QString& mark) {
        return mark == QLatin1String("niet") ? Choice::NoQuote : Choice::Received;
    }
    // A date more than one day after now is refused with this text; empty
    // when it is allowed.
    static QString dateRefusal(const QDateTime& chosen, const QDateTime& now);

    // Writes the choice, then tells the comparison.
    void apply(const Rows& rows, Choice choice, const QDate& date);

    // The `mirror` row of a work-package code; -1 when there is none.
    static int mirrorRowOf(const Grid& mirror, const QString& code);

private:
    project::ProjectGrids& grids_;
    platform::StringGrid& mirror_;
    Hooks hooks_;
};

} // namespace requests
