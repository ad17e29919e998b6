/*
 * Checks how a cell should look, without a window: each answer is worked out from the contents of
 * a grid, a column and a row, or from column and row alone. Colours come from an object that is
 * given its palette; fonts, alignment, hints, the hand cursor and pictures come from static
 * functions. The tests change cells and ask again, so they also fix which state goes first when
 * several hold at once. An empty optional means that the look has nothing to say and the view
 * keeps its own setting.
 */
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/ProjectGridLook.h"

#include <gtest/gtest.h>
#include <map>

using namespace project;
using namespace requests;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;
using P = GridPicture;

namespace {

// The two greys get different values, E3 and F0, so that an attachment cell cannot pass for one in
// the button face colour. The other colours stay at the defaults of GridColors.
GridColors testColors() {
    GridColors colors;
    colors.attachmentCell = QColor(0xE3, 0xE3, 0xE3);
    colors.buttonFace = QColor(0xF0, 0xF0, 0xF0);
    return colors;
}

// One tab with an attachment in use (19), a lapsed one (20), and a work
// package with every kind of row; the current cell is on the spare row.
class ProjectGridLookTest : public testing::Test {
protected:
    ProjectGrids grids{FullHd};
    ProjectGridLook look{testColors()};
    // Made by the same function as the palette given to "look", so the expected colours equal the
    // ones in use.
    const GridColors c = testColors();
    std::map<std::string, int> rows;

    void SetUp() override {
        grids.grid_aanmaken(S("tekeningen"));
        StringGrid& g = grid();
        describeAttachment(g, 19, S("plattegrond"));
        describeAttachment(g, 20, S("gevels"));
        g.setCell(20, RowLapsed, S("vervallen"));
        // The spaces around the name are there for the hint test, which expects them to be gone.
        const int wp = addWorkPackage(grids, S("21.11.00"), S("  metselwerk  "));
        const int e12 = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
        const int mail = addEmail(grids, e12, S("abo"), S(",1-10,"));
        const int i7 = addSubcontractor(grids, wp, S("i7"), S("Portaal - Ede"));
        const int i8 = addSubcontractor(grids, wp, S("i8"), S("Bekend - Ede"));
        // This key makes i7 an unknown subcontractor, while i8 stays a known one. The pair shows
        // the difference in the portal picture, the details picture and the hand.
        grids.setCell(ColAddressKey, i7, S("onbekend"));
        rows = {{"wp", wp}, {"e12", e12}, {"mail", mail},
                {"i7", i7}, {"i8", i8},   {"spare", ProjectGridRules::usedRowsEnd(g)}};
        // One row below "spare", so that none of the rows with a key is current and the tests see
        // their ordinary colours first.
        g.setCurrentCell(19, rows["spare"] + 1);
    }
    StringGrid& grid() { return grids.first(); }
    int row(const char* key) { return rows.at(key); }
};

TEST_F(ProjectGridLookTest, ColoursOfEachRowKindAndState) {
    // An empty optional: the expected answer in cells that get no colour from the look.
    const std::optional<QColor> unchanged;
    struct Case {
        const char* row;
        int col;
        std::optional<QColor> colour;
    } cases[] = {
        {"wp", 2, c.workPackage},
        {"wp", 5, c.workPackage},
        {"wp", 6, c.workPackage},
        {"wp", 17, c.workPackage},
        {"e12", 2, c.buttonFace},
        {"e12", 5, c.buttonFace},
        {"e12", 6, c.subcontractor},
        {"e12", 13, c.subcontractor},
        {"e12", 14, c.subcontractor},
        {"e12", 17, c.subcontractor},
        {"i7", 6, c.subcontractor},
        {"mail", 2, c.buttonFace},
        {"mail", 6, c.buttonFace},
        {"mail", 17, c.buttonFace},
        {"wp", 3, unchanged},
        {"e12", 10, unchanged},
        {"spare", 2, c.buttonFace},
        {"spare", 17, c.buttonFace},
        {"spare", 0, c.buttonFace},
        // Attachment cells: 3D light on work packages, light blue where lapsed.
        {"wp", 19, c.attachmentCell},
        {"wp", 20, c.attachmentCell},
        {"e12", 19, unchanged},
        {"e12", 20, c.lapsed},
        {"spare", 20, c.lapsed},
    };
    // The table covers two orders of precedence. In column 20 the lapsed colour applies to e12 and
    // the spare row, but the work package keeps its attachment colour. In column 19, which is not
    // lapsed, e12 gets no colour at all.
    for (const Case& k : cases)
        EXPECT_EQ(look.cellColor(grid(), k.col, row(k.row)), k.colour)
            << k.row << " column " << k.col;
}

TEST_F(ProjectGridLookTest, TheCurrentRowIsYellowAndASelectedRowAqua) {
    // The current cell is still below the spare row, so both rows show the selected colour instead
    // of their own. Once e12 becomes current it turns yellow although it is still selected.
    grids.toggleSelection(row("e12"));
    grids.toggleSelection(row("wp"));
    for (int col : {2, 5, 6, 13, 14, 17}) {
        EXPECT_EQ(look.cellColor(grid(), col, row("e12")), c.selected) << col;
        EXPECT_EQ(look.cellColor(grid(), col, row("wp")), c.selected) << col;
    }
    grid().setCurrentCell(19, row("e12"));
    for (int col : {2, 5, 6, 13, 14, 17})
        EXPECT_EQ(look.cellColor(grid(), col, row("e12")), c.current) << col;
    // Column 3 gets no colour in ordinary rows, and being in the current row does not change that.
    EXPECT_EQ(look.cellColor(grid(), 3, row("e12")), std::nullopt);
    // The current spare row too.
    grid().setCurrentCell(19, row("spare"));
    EXPECT_EQ(look.cellColor(grid(), 17, row("spare")), c.current);
}

TEST_F(ProjectGridLookTest, AttachmentHeadersShowTheCurrentColumnAndLapsedOnes) {
    // The header follows the current column, whatever the current row is: here the cell is in a
    // data row while header row 6 is asked for.
    grid().setCurrentCell(19, row("wp"));
    EXPECT_EQ(look.cellColor(grid(), 19, 6), c.current);
    EXPECT_EQ(look.cellColor(grid(), 20, 6), c.lapsed);
    EXPECT_EQ(look.cellColor(grid(), 21, 6), c.buttonFace);
    EXPECT_EQ(look.cellColor(grid(), 6, 6), std::nullopt); // the view's fixed colour
    // A column without an attachment can be current too. Column 19 then falls back to the button
    // face, and row 8 follows the same rule as row 6.
    grid().setCurrentCell(21, row("wp"));
    EXPECT_EQ(look.cellColor(grid(), 19, 8), c.buttonFace);
    EXPECT_EQ(look.cellColor(grid(), 21, 8), c.current);
}

TEST_F(ProjectGridLookTest, FontsByRowKind) {
    const auto font = [&](int col, const char* key) {
        return ProjectGridLook::cellFont(grid(), col, row(key));
    };
    EXPECT_EQ(font(6, "wp"), (platform::CellFont{true, false, 0}));
    EXPECT_EQ(font(5, "wp"), (platform::CellFont{true, false, 0}));
    // A default CellFont is an answer, namely to set the plain font. It is not the same as the
    // empty optional further down, where no font is set.
    EXPECT_EQ(font(6, "e12"), platform::CellFont{});
    EXPECT_EQ(font(6, "mail"), (platform::CellFont{false, true, 0}));
    EXPECT_EQ(font(5, "e12"), std::nullopt); // no quote date yet: nothing to set
    EXPECT_EQ(font(7, "wp"), std::nullopt);
}

TEST_F(ProjectGridLookTest, AlignmentOfDataRows) {
    EXPECT_EQ(ProjectGridLook::alignment(9, 12), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(ProjectGridLook::alignment(25, 12), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(ProjectGridLook::alignment(7, 12), Qt::AlignRight | Qt::AlignVCenter);
    // Column 6 keeps the view's alignment even in a data row. Column 25 is centred in row 12 but
    // not in row 6, because header rows are left alone.
    EXPECT_EQ(ProjectGridLook::alignment(6, 12), std::nullopt);
    EXPECT_EQ(ProjectGridLook::alignment(25, 6), std::nullopt);
}

TEST_F(ProjectGridLookTest, Hints) {
    grid().setCell(19, RowPath, S("/home/calc/plattegrond.pdf"));
    EXPECT_EQ(ProjectGridLook::hint(grid(), 6, row("wp")), S("metselwerk"));
    // Column 6 gives a hint for a work package but not for a subcontractor.
    EXPECT_EQ(ProjectGridLook::hint(grid(), 6, row("e12")), QString());
    EXPECT_EQ(ProjectGridLook::hint(grid(), 19, 6), S("plattegrond"));
    EXPECT_EQ(ProjectGridLook::hint(grid(), 19, 8), S("/home/calc/plattegrond.pdf"));
    // Row 6 gives the description and row 8 the path; row 7 between them has no hint.
    EXPECT_EQ(ProjectGridLook::hint(grid(), 19, 7), QString());
    // Headers merged over rows 5 and 6 show the description from their base.
    grid().mergeCells(19, 5, 1, 2);
    EXPECT_EQ(ProjectGridLook::hint(grid(), 19, 5), S("plattegrond"));
    // The tab's file, only for a tab sent as one file.
    grid().setCell(3, 5, S("/home/calc/bestek.pdf"));
    EXPECT_EQ(ProjectGridLook::hint(grid(), 5, 5), QString());
    // The path was already there for the check above. Only the "e" in the tab's send method makes
    // it appear as a hint.
    grid().setCell(4, 5, S("e"));
    EXPECT_EQ(ProjectGridLook::hint(grid(), 5, 5), S("/home/calc/bestek.pdf"));
}

TEST_F(ProjectGridLookTest, TheHandShowsWhereADoubleClickDoesSomething) {
    // The memo is what lets column 14 of e12 react in the table below; i7 and the mail row have
    // none and give no hand there.
    grids.setCell(ColMemo, row("e12"), S("f1`memo"));
    struct Case {
        const char* row;
        int col;
        bool hand;
    } cases[] = {
        {"wp", 2, true},    {"spare", 2, true},  {"e12", 2, false},   {"wp", 6, true},
        {"e12", 6, true},   {"spare", 6, false}, {"e12", 13, true},   {"i8", 13, false},
        {"e12", 14, true},  {"i7", 14, false},   {"mail", 14, false}, {"e12", 17, true},
        {"i7", 17, false},  {"i8", 17, true},    {"wp", 17, false},   {"i7", 15, true},
        {"e12", 15, false}, {"wp", 16, true},    {"e12", 16, false},  {"wp", 19, false},
    };
    // In column 17 the hand goes with a known subcontractor: e12 and i8 have it, i7 with its
    // unknown key does not.
    for (const Case& k : cases)
        EXPECT_EQ(ProjectGridLook::handCursor(grid(), k.col, row(k.row)), k.hand)
            << k.row << " column " << k.col;
    EXPECT_FALSE(ProjectGridLook::handCursor(grid(), 6, 7)) << "header rows";
    // A mail row has no memo, but a filled state is enough to make its column 14 react as well.
    grids.setCell(ColState, row("mail"), S("1~1~x"));
    EXPECT_TRUE(ProjectGridLook::handCursor(grid(), 14, row("mail")));
}

TEST_F(ProjectGridLookTest, StatusPicturesOfEachRowKindAndState) {
    const QRect cell(100, 200, 90, 22); // L 100, T 200, R 190
    using Pics = std::vector<ProjectGridLook::Picture>;
    // Asks for the pictures of a cell at a fixed rectangle. Their positions are absolute, so {101,
    // 202} means L+1, T+2.
    const auto pics = [&](int col, int r) {
        return ProjectGridLook::pictures(grid(), col, r, cell);
    };
    const int e12 = row("e12");

    // Quote states in column 5, assessed before received before declined.
    EXPECT_EQ(pics(5, e12), Pics{});
    // The spaces around the word must not matter: " niet " still counts as declined.
    grids.setCell(ColQuote, e12, S(" niet "));
    EXPECT_EQ(pics(5, e12), (Pics{{P::Declined, {101, 202}}}));
    grids.setCell(ColQuote, e12, S("wel"));
    EXPECT_EQ(pics(5, e12), (Pics{{P::Received, {101, 202}}}));
    // The quote cell still says "wel", so this shows that the assessment goes before a received
    // quote.
    grids.setCell(ColAssessed, e12, S("beoordeeld"));
    EXPECT_EQ(pics(5, e12), (Pics{{P::Assessed, {101, 202}}}));
    // A work package on the portal: the globe at the right.
    grids.setCell(ColAddressee, row("wp"), S("internet"));
    // Placed from the right edge: 190 - 16 = 174, and T+4 = 204.
    EXPECT_EQ(pics(5, row("wp")), (Pics{{P::Portal, {174, 204}}}));

    // Column 6 by the kind of row.
    EXPECT_EQ(pics(6, e12), (Pics{{P::AddressBook, {102, 204}}}));
    EXPECT_EQ(pics(6, row("i7")), (Pics{{P::PortalUnknown, {101, 204}}}));
    EXPECT_EQ(pics(6, row("i8")), (Pics{{P::Portal, {101, 204}}}));
    EXPECT_EQ(pics(6, row("wp")), Pics{});
    // The second letter of the code decides on the clip: "b" gives it, "l" does not. The third
    // gives the state: "o" not sent, "v" sent, "g" downloaded, "a" a rejection letter. The order
    // within a list counts in the comparison. For a downloaded mail two pictures share {130, 202},
    // so the "Under" one must come first to end up beneath the other.
    const struct {
        const char* code;
        Pics pictures;
    } mails[] = {
        {"aboe12", {{P::MailWithAttachments, {122, 206}}, {P::MailNotSent, {130, 202}}}},
        {"aloe12", {{P::MailNotSent, {130, 202}}}},
        {"abve12", {{P::MailWithAttachments, {122, 206}}, {P::MailSent, {130, 202}}}},
        {"alve12", {{P::MailSent, {130, 202}}}},
        {"abge12",
         {{P::MailWithAttachments, {122, 206}},
          {P::MailDownloadedUnder, {130, 202}},
          {P::MailDownloaded, {130, 202}}}},
        {"alge12", {{P::MailDownloadedUnder, {130, 202}}, {P::MailDownloaded, {130, 202}}}},
        {"alae12", {{P::RejectionLetter, {130, 202}}}},
    };
    for (const auto& m : mails) {
        grids.setCell(ColCode, row("mail"), S(m.code));
        EXPECT_EQ(pics(6, row("mail")), m.pictures) << m.code;
    }

    // Column 14: the tick of a price request or rejection before the memo.
    EXPECT_EQ(pics(14, e12), Pics{});
    grids.setCell(ColMemo, e12, S("f1`memo"));
    EXPECT_EQ(pics(14, e12), (Pics{{P::Memo, {103, 204}}}));
    // The memo is still in place, and tick and memo share the same spot, so only the tick may be
    // returned.
    grids.setCell(ColState, e12, S("afgeschreven"));
    EXPECT_EQ(pics(14, e12), (Pics{{P::Tick, {103, 204}}}));

    // Column 17: details of a known subcontractor; the all-attachments marks.
    EXPECT_EQ(pics(17, e12), (Pics{{P::Details, {102, 204}}}));
    EXPECT_EQ(pics(17, row("i7")), Pics{});
    EXPECT_EQ(pics(17, row("wp")), Pics{});
    grids.setCell(ColAttachments, row("wp"), S("z"));
    EXPECT_EQ(pics(17, row("wp")), (Pics{{P::AllOfAllTabs, {103, 204}}}));
    // Replaces the "z" set above in the same cell, so the mark changes from all tabs to this tab
    // only.
    grid().setCell(ColAttachments, row("wp"), S("b"));
    EXPECT_EQ(pics(17, row("wp")), (Pics{{P::AllOfTab, {103, 204}}}));

    // Column 2: the tree of a work package.
    EXPECT_EQ(pics(2, row("wp")), (Pics{{P::WorkPackage, {102, 202}}}));
    EXPECT_EQ(pics(2, e12), Pics{});
    EXPECT_EQ(pics(2, row("spare")), Pics{});
}

TEST_F(ProjectGridLookTest, HeaderPicturesOfAttachmentsAndTheTab) {
    using Pics = std::vector<ProjectGridLook::Picture>;
    const QRect cell(300, 40, 100, 22);
    EXPECT_EQ(ProjectGridLook::pictures(grid(), 19, 8, cell), Pics{});
    // An upload id in the attachment's own column puts the picture in header row 8, at L+1 and
    // T+2.
    grid().setCell(19, RowUploadId, S("8812"));
    EXPECT_EQ(ProjectGridLook::pictures(grid(), 19, 8, cell), (Pics{{P::Uploaded, {301, 42}}}));
    grid().setCell(19, RowAllMarked, S("b"));
    EXPECT_EQ(ProjectGridLook::pictures(grid(), 19, 9, QRect(300, 62, 100, 12)),
              (Pics{{P::MarkedEverywhere, {343, 65}}})); // centred: 300 + ceil(50 - 7)
    EXPECT_EQ(ProjectGridLook::pictures(grid(), 19, 9, QRect(300, 62, 101, 12)),
              (Pics{{P::MarkedEverywhere, {344, 65}}})); // ceil(43.5)
    EXPECT_EQ(ProjectGridLook::pictures(grid(), 5, 5, cell), Pics{});
    // For the tab itself the id is kept in cell (2, 5), while the picture appears in cell (5, 5).
    grid().setCell(2, 5, S("9001"));
    EXPECT_EQ(ProjectGridLook::pictures(grid(), 5, 5, cell), (Pics{{P::Uploaded, {301, 42}}}));
}

TEST_F(ProjectGridLookTest, TheGridLineUnderColumns13To17IsCoveredInTheCellsColour) {
    EXPECT_EQ(look.leftEdgeCover(grid(), 14, row("e12")), c.subcontractor);
    EXPECT_EQ(look.leftEdgeCover(grid(), 17, row("spare")), c.buttonFace);
    // The cover follows the cell: once the row is current it turns yellow too, or a strip of the
    // old colour would remain at the left edge.
    grid().setCurrentCell(19, row("spare"));
    EXPECT_EQ(look.leftEdgeCover(grid(), 17, row("spare")), c.current);
    EXPECT_EQ(look.leftEdgeCover(grid(), 6, row("e12")), std::nullopt);
    // A hidden row has no height, so there is no line to cover and no colour is returned.
    grids.setRowShown(row("mail"), false);
    EXPECT_EQ(look.leftEdgeCover(grid(), 14, row("mail")), std::nullopt);
}

TEST_F(ProjectGridLookTest, TabPicturesFollowTheSendMethod) {
    // Without a send method there is no picture, which -1 stands for. The other results are
    // indexes into the image list that the tab bar is given.
    EXPECT_EQ(ProjectGridLook::tabImageIndex(grid()), -1);
    grid().setCell(4, 5, S("e"));
    EXPECT_EQ(ProjectGridLook::tabImageIndex(grid()), 17);
    grid().setCell(4, 5, S("t"));
    EXPECT_EQ(ProjectGridLook::tabImageIndex(grid()), 18);
}

} // namespace
