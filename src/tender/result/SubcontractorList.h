#pragma once

#include "platform/StringGrid.h"
#include "project/QuoteStatus.h"

#include <QString>

namespace tender {

// The project's subcontractors as the tender result lists them (`oagrid`),
// each with a check box that chooses who receives a rejection letter.
namespace oa {
constexpr int Box = 0;
constexpr int Image = 1;
constexpr int Name = 2;
constexpr int Code = 3;
constexpr int Status = 4;
constexpr int Contact = 5;
constexpr int Email = 6;
constexpr int WorkPackage = 7; // "X" on a work package's row
constexpr int Columns = 8;
} // namespace oa

class SubcontractorList {
public:
    static inline const QString& Assessed = project::quoteStatus::Assessed;
    static inline const QString& Quoted = project::quoteStatus::Quoted;
    static inline const QString& Declined = project::quoteStatus::Declined;
    static inline const QString& Empty = project::quoteStatus::Empty;
    static inline const QString Rejected = QStringLiteral("afgeschreven");

    // Headers, widths and the blank hidden row 1.
    static void setUp(platform::StringGrid& list);
    // Whether a subcontractor of that status is chosen at first.
    static bool checkedAtFirst(const QString& status);

    // Fills the list from a project grid: its work packages and their
    // subcontractors, e-mail rows left out; a subcontractor that stands
    // under several work packages stays chosen only at its first row.
    static void fill(platform::StringGrid& list, const platform::StringGrid& projectGrid);

    // A selection button: chooses (check) or leaves out every subcontractor
    // of the status; rows without a box stay as they are. A subcontractor
    // stays chosen at one row only.
    static void setChecked(platform::StringGrid& list, const QString& status, bool check);
    // A subcontractor chosen at several rows stays chosen at its first.
    static void oneRowPerSubcontractor(platform::StringGrid& list);

    // Whether a row is a subcontractor that can be chosen and is.
    static bool isChosen(const platform::StringGrid& list, int row);
    // After a letter went out: the subcontractor's rows can no longer be chosen.
    static void markRejected(platform::StringGrid& list, int row);
};

} // namespace tender
