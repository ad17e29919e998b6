/*
 * Runs the recording of a subcontractor's quote against real project grids, with a small separate
 * grid as the comparison and hooks that only log. The tests put the current cell on a row, let
 * refusal() judge it, turn a row into its work package and subcontractor rows with rowsFor(), and
 * hand those to apply() with a choice and a date. Results are read in two places: the cells of
 * each project tab and the logged hook calls.
 */
#include "GridInvariants.h"
#include "QtPrinters.h"
#include "RequestFixture.h"
#include "platform/Dates.h"
#include "requests/QuoteReceipt.h"

#include <gtest/gtest.h>

using requests::QuoteReceipt;
using Choice = requests::QuoteReceipt::Choice;
using namespace requeststest;

namespace {

struct Calls {
    QStringList received;
    std::vector<int> refreshed;
};

// The hooks hold a reference to calls, so the log has to outlive the QuoteReceipt that gets them.
QuoteReceipt::Hooks record(Calls& calls) {
    QuoteReceipt::Hooks hooks;
    hooks.received = [&calls](const QString& code, const QString& description, const QString& key,
                              const QString& name) {
        calls.received << code + u'|' + description + u'|' + key + u'|' + name;
    };
    hooks.refresh = [&calls](int row) {
        calls.refreshed.push_back(row);
    };
    return hooks;
}

TEST(QuoteReceipt, RefusalsAndTheRowsOfTheCurrentRow) {
    project::ProjectGrids empty{testsupport::projectgrid::FullHd};
    platform::StringGrid mirror(10, 1);
    Calls calls;
    EXPECT_EQ(QuoteReceipt(empty, mirror, record(calls)).refusal(),
              QStringLiteral("er zijn nog geen bijlagentabs aangemaakt"));

    RequestProject p({QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")});
    QuoteReceipt receipt(p.grids, mirror, record(calls));
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // A work package row has no subcontractor to record on, so it is refused although the project
    // has tabs.
    g.setCurrentCell(3, p.wp);
    EXPECT_EQ(receipt.refusal(), QStringLiteral("dit is geen onderaannemersregel"));
    g.setCurrentCell(3, p.mails[1]);
    EXPECT_EQ(receipt.refusal(), QString());
    // An e-mail row records on its subcontractor.
    const QuoteReceipt::Rows rows = receipt.rowsFor(p.mails[1]);
    EXPECT_EQ(rows.activity, p.wp);
    EXPECT_EQ(rows.subcontractor, p.subs[1]);
    EXPECT_EQ(receipt.rowsFor(p.subs[0]).subcontractor, p.subs[0]);

    EXPECT_EQ(QuoteReceipt::preselected(QStringLiteral("niet")), Choice::NoQuote);
    // Only "niet" preselects NoQuote; an empty mark and even "vervallen" fall back to Received.
    for (const char* mark : {"", "wel", "vervallen"})
        EXPECT_EQ(QuoteReceipt::preselected(QString::fromLatin1(mark)), Choice::Received);
}

TEST(QuoteReceipt, TheDateMayLieOneDayAheadAtMost) {
    const QDateTime now(QDate(2026, 5, 10), QTime(14, 0));
    // The limit counts time as well as days: with now at 14:00 on 10 May, 14:00 on 11 May passes
    // and 14:01 is refused.
    const struct {
        QDateTime chosen;
        bool refused;
    } cases[] = {{now.addDays(-30), false},
                 {now, false},
                 {now.addDays(1), false},
                 {now.addDays(1).addSecs(60), true},
                 {now.addDays(2), true}};
    for (const auto& c : cases)
        EXPECT_EQ(!QuoteReceipt::dateRefusal(c.chosen, now).isEmpty(), c.refused)
            << c.chosen.toString().toStdString();
    EXPECT_EQ(QuoteReceipt::dateRefusal(now.addDays(2), now),
              QStringLiteral("De ingevoerde datum is in de toekomst\n\rdit is niet toegestaan"));
}

TEST(QuoteReceipt, EachChoiceWritesEveryGridAndTellsTheComparison) {
    RequestProject p({QStringLiteral("a@x.nl")});
    platform::StringGrid mirror(10, 1);
    Calls calls;
    QuoteReceipt receipt(p.grids, mirror, record(calls));
    const QuoteReceipt::Rows rows = receipt.rowsFor(p.mails[0]);
    const QDate date(2026, 5, 9);
    const QString dated = QStringLiteral("     ") + platform::formatShortDate(date);
    // Filled beforehand to show that Received leaves an assessment alone, while the later choices
    // end with it empty.
    p.grids.setCell(ColAssessed, rows.subcontractor, QStringLiteral("beoordeeld"));

    receipt.apply(rows, Choice::Received, date);
    // One call with four parts: work package code, its description, the subcontractor's key and
    // the name with its six leading spaces.
    EXPECT_EQ(calls.received, QStringList{QStringLiteral("21.11.00|metselwerk|e1|      Bouwer 1")});
    for (const platform::StringGrid* g : p.grids.grids()) {
        EXPECT_EQ(g->cell(ColQuote, rows.subcontractor), QStringLiteral("wel"));
        EXPECT_EQ(g->cell(ColWpCode, rows.subcontractor), dated);
        EXPECT_EQ(g->cell(ColAssessed, rows.subcontractor), QStringLiteral("beoordeeld"));
    }

    // Without a comparison row "niet" asks for no refresh.
    receipt.apply(rows, Choice::NoQuote, date);
    EXPECT_TRUE(calls.refreshed.empty());
    mirror.setRowCount(2);
    mirror.setCell(0, 1, QStringLiteral("21.11.00"));
    // Row 0 gets another code, so the expected index 1 can only come from matching the work
    // package code.
    mirror.setCell(0, 0, QStringLiteral("10.00.00"));
    receipt.apply(rows, Choice::NoQuote, date);
    receipt.apply(rows, Choice::Removed, date);
    EXPECT_EQ(calls.refreshed, (std::vector<int>{1, 1}));
    for (const platform::StringGrid* g : p.grids.grids()) {
        EXPECT_EQ(g->cell(ColQuote, rows.subcontractor), QStringLiteral("vervallen"));
        EXPECT_EQ(g->cell(ColWpCode, rows.subcontractor), QString());
        EXPECT_EQ(g->cell(ColAssessed, rows.subcontractor), QString());
    }
    // NoQuote and Removed add nothing here; the single entry is from the first apply().
    EXPECT_EQ(calls.received.size(), 1);
    EXPECT_TRUE(testsupport::gridsAreConsistent(p.grids));
}

} // namespace
