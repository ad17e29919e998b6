#pragma once

#include "comparison/sheet/ComparisonSheet.h"

#include <QByteArray>
#include <QString>

namespace project {
class OpenProject;
}

namespace comparison {

// Loads a comparison sheet from its row of the project's grid `mirror` and
// stores it back, and marks the assessed quotes in the project grids. The
// window runs it interactively; the project side runs it unseen (a quote to
// add, names to refresh) through the two functions at the end.
class ComparisonStore {
public:
    ComparisonStore(ComparisonSheet& sheet, project::OpenProject& project);

    // What the caller sets before loading.
    int mirror_rij = -1; // the row of `mirror`; -1 when there is none yet
    QString kodeveld;    // the work package's code: the row's key
    QString aktiviteitsveld;
    // What loading fills and storing reads.
    QString calculatorveld;
    QString begroting_veld;

    // The row of `mirror` whose code is `code`; -1 when none.
    static int mirrorRowOf(const platform::StringGrid& mirror, const QString& code);

    // Lays the sheet out with `layoutRows` rows and fills it from the stored
    // row (`FormActivate`): the cells, the quotes still to be added, the
    // subcontractors that dropped out removed, the current names, the memos,
    // the ranking. A new sheet takes `estimator` as its estimator.
    void load(int layoutRows, const QString& estimator = {});
    bool loaded() const { return loaded_; }

    // Writes the sheet into its row of `mirror` (`offerteformulier_invoeren`):
    // a new row when there is none; the row goes (or is emptied when it is
    // the only one) when no quote column is left. The sheet keeps its memos.
    void offerteformulier_invoeren();
    // Writes "beoordeeld" on the subcontractor row of every ranked or blocked
    // quote, after clearing it on the work package's other rows.
    void beoordeeld_markeren();
    // Both, as "Offertespiegel invoeren en scherm sluiten" does.
    void storeAndMark();
    // Whether the sheet or its estimator differs from what was loaded or
    // last stored.
    bool hasUnsavedWork() const;

private:
    // The project grid row of the work package; -1 when none.
    int activityRow() const;
    // The subcontractor rows below the work package.
    std::vector<int> blockRows() const;
    void eerste_offertekolom_invoeren(const QString& key);
    void dropVanishedQuotes();
    void oa_memos_inlezen();
    void memos_inlezen(const QString& cell);

    // A digest of every cell of the sheet and the estimator.
    QByteArray fingerprint() const;

    ComparisonSheet& sheet_;
    project::OpenProject& project_;
    bool loaded_ = false;
    QByteArray clean_;
};

// A received quote: its key joins the pending list of the work package's
// comparison (made when there is none) unless it is listed already, and the
// comparison is loaded and stored unseen, so that the quote gets its column.
void addPendingQuote(project::OpenProject& project, const QString& code, const QString& description,
                     const QString& key, const QString& name, const QString& estimator = {});
// The comparison of `mirror` row `mirrorRow` loaded and stored unseen, so
// that it takes the subcontractors' current names.
void refreshNames(project::OpenProject& project, int mirrorRow);

// Rows of a sheet laid out unseen.
constexpr int kUnseenRows = 60;

} // namespace comparison
