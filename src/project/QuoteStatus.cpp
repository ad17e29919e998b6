/*
 * Turns a grid row's assessed and quote cells into one status text, and a status text into its
 * image index.
 */
#include "project/QuoteStatus.h"

#include "project/ProjectGridLayout.h"

namespace project::quoteStatus {

QString of(const platform::StringGrid& projectGrid, int row) {
    if (projectGrid.cell(layout::ColAssessed, row) == Assessed)
        return Assessed;
    const QString quote = projectGrid.cell(layout::ColQuote, row);
    if (quote.isEmpty() || quote == layout::Lapsed)
        return Empty;
    if (quote == Quoted || quote == Declined)
        return quote;
    return QString();
}

int image(const QString& status) {
    if (status == Assessed)
        return 85;
    if (status == Quoted)
        return 6;
    if (status == Declined)
        return 31;
    // Empty ends here, and so does the blank status that of gives for another mark.
    return 72;
}

} // namespace project::quoteStatus
