#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <optional>
#include <vector>

namespace project {

// One row of the quote archive `oa_data`: what became of one subcontractor's
// quote for one work package of the project. The company, the project and
// the date are the saving project's.
struct QuoteArchiveRow {
    QString oa_id;    // the subcontractor's id in the address book
    QString act_kode; // the work package's code
    // The rank in its comparison, or a status: "-1" set aside, "-2" without
    // a total, "-3" declined, "-4" asked but not (yet) answered.
    QString volgno;
    QString naam;
    QString bedrag;
    QString verschil; // `verschil€`
    QString verschilp;
    QString oap;
    QString epp;
    QString kpp;
    friend bool operator==(const QuoteArchiveRow&, const QuoteArchiveRow&) = default;
};

// The archive rows of a project, from its comparisons (`mirror`) and one of
// its project grids, in this order: the ranked quotes, the quotes set aside
// and those without a total (comparison by comparison), then the declined
// subcontractors and the unanswered requests (row by row).
//
// None when the project has no comparison: its stored archive is then left
// as it is. Quotes of hand-made comparison columns ("ZZ" keys) and of
// subcontractors that are not in the address book ("onbekend") are not
// archived, nor is a quote whose subcontractor cannot be found; a quote
// without a total only while the grid lists its subcontractor.
//
// A subcontractor is declined when its quote state (column 10) is "niet";
// it is then not counted again as unanswered.
std::optional<std::vector<QuoteArchiveRow>> collectQuoteArchive(const platform::StringGrid& mirror,
                                                                const platform::StringGrid& grid);

// Drops from `mirror` the comparison of every work package of the grid none
// of whose subcontractors quoted ("wel" in column 10) and which holds no
// hand-made quote column; the only comparison left is emptied instead of
// removed. Comparisons of work packages that are no longer in the grid stay.
void pruneComparisons(platform::StringGrid& mirror, const platform::StringGrid& grid);

} // namespace project
