/*
 * Follows a list of headings from file bytes to grid columns. Parsing turns each non-blank line
 * into a heading with a flag, saving writes such a list back or refuses it, and importing puts the
 * headings in the columns of a tab and marks the flagged ones. The file tests use a temporary
 * folder. The import test needs a real set of grids with a work package and a subcontractor,
 * because marking a heading also reaches their rows.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/AutoHeadings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using requests::AutoHeading;
using requests::AutoHeadings;
using namespace project::layout;

namespace {

// A file that cannot be opened gives empty bytes, so a comparison with the expected content fails
// as an ordinary mismatch.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The flag is the marker "~" in its quotes, and the first one on a line ends the heading. CR LF,
// LF alone and CR alone all end a line. Bytes that form valid UTF-8 are read as such; 0xE9
// followed by a plain t does not, so that text is read as Windows-1252, where 0x80 is the euro
// sign.
TEST(AutoHeadings, ParsesFlagsLineEndsAndWindows1252) {
    struct Case {
        QByteArray bytes;
        QList<AutoHeading> headings;
    };
    const Case cases[] = {
        {"A\r\nB\"~\"\r\nC\r\n",
         {{QStringLiteral("A"), false}, {QStringLiteral("B"), true}, {QStringLiteral("C"), false}}},
        // Text after the marker is dropped; the text before is kept as typed.
        {"  sloop \"~\"oud\"~\"\nriolering\r",
         {{QStringLiteral("  sloop "), true}, {QStringLiteral("riolering"), false}}},
        // Empty lines carry no heading.
        {"\r\n   \r\nbestek\r\n\r\n", {{QStringLiteral("bestek"), false}}},
        // Not UTF-8: Windows-1252.
        {"geb\xe9ton \x80\r\n", {{QStringLiteral("gebéton €"), false}}},
        {"gebéton\r\n", {{QStringLiteral("gebéton"), false}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoHeadings::parse(c.bytes), c.headings) << c.bytes.toStdString();
}

// A row of blanks is left out of the file even when it is flagged, so three rows go in and two
// come back. Blanks around a real heading survive the round trip, and the bytes written are UTF-8
// with CR LF after each line.
TEST(AutoHeadings, SavesWholeAndReadsBackTheSame) {
    QTemporaryDir dir;
    const QString path = AutoHeadings::filePath(dir.path());
    EXPECT_TRUE(AutoHeadings::read(path).isEmpty()); // no file: no headings
    const QList<AutoHeading> rows = {{QStringLiteral(" fundering "), true},
                                     {QStringLiteral("   "), true},
                                     {QStringLiteral("kozijnen € é"), false}};
    ASSERT_FALSE(AutoHeadings::save(path, rows).refused());
    EXPECT_EQ(readAll(path), QByteArray(" fundering \"~\"\r\nkozijnen € é\r\n"));
    EXPECT_EQ(AutoHeadings::read(path), (QList<AutoHeading>{rows[0], rows[2]}));
}

TEST(AutoHeadings, RefusesWithoutHeadingsOrWithDuplicatesAndKeepsTheOldFile) {
    struct Case {
        QList<AutoHeading> rows;
        QString message;
        int row;
    };
    // The row is a zero-based index, or -1 when the refusal concerns the list as a whole.
    // Duplicates are compared without regard to case or surrounding blanks: " dAK " at index 2
    // clashes with "Dak" at index 0, and the message quotes the later one, trimmed.
    const Case cases[] = {
        {{{QStringLiteral(" "), true}}, QStringLiteral("U heeft nog geen koppen ingevoerd"), -1},
        {{{}, {QStringLiteral("  "), false}},
         QStringLiteral("U heeft nog geen koppen ingevoerd"),
         -1},
        {{{QStringLiteral("Dak"), false},
          {QStringLiteral("x"), false},
          {QStringLiteral(" dAK "), true}},
         QStringLiteral("de kop \"dAK\" is dubbel opgenomen"),
         2},
    };
    QTemporaryDir dir;
    const QString path = AutoHeadings::filePath(dir.path());
    // A valid file is stored first, so that each refusal below has earlier content it must leave
    // alone.
    ASSERT_FALSE(AutoHeadings::save(path, {{QStringLiteral("oud"), false}}).refused());
    for (const Case& c : cases) {
        const auto refusal = AutoHeadings::save(path, c.rows);
        EXPECT_EQ(refusal.message, c.message);
        EXPECT_EQ(refusal.row, c.row);
        EXPECT_EQ(readAll(path), QByteArray("oud\r\n"));
    }
}

TEST(AutoHeadings, ImportMarksFlaggedHeadingsAndAddsColumnsForMore) {
    using namespace testsupport::projectgrid;
    // 600 pixels wide: seven attachment columns; ten headings need more.
    project::ProjectGrids grids(QSize(600, 400));
    project::AttachmentMarking marking(grids);
    grids.grid_aanmaken(QStringLiteral("bestek"));
    const int wp = addWorkPackage(grids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    const int sub = addSubcontractor(grids, wp, QStringLiteral("e12"), QStringLiteral("Stenen BV"));
    platform::StringGrid& tab = grids.grid_aanmaken(QStringLiteral("koppen"));
    // The send method and the file are set before the import, which copies this path into the path
    // row of the heading columns.
    tab.setCell(SendMethodCol, SendMethodRow, OneFileTab);
    tab.setCell(TabFileCol, TabFileRow, QStringLiteral("/bouw/bestek.pdf"));

    // Only B is flagged. With the seven added below there are ten headings, in columns 19 to 28:
    // A, B and C in 19 to 21, H0 in 22 and H6 in 28.
    QList<AutoHeading> headings = {
        {QStringLiteral("A"), false}, {QStringLiteral("B"), true}, {QStringLiteral("C"), false}};
    for (int i = 0; i < 7; ++i)
        headings.append({QStringLiteral("H%1").arg(i), false});
    AutoHeadings::importInto(tab, marking, headings);

    EXPECT_EQ(tab.cell(19, RowDescription), QStringLiteral("A"));
    EXPECT_EQ(tab.cell(20, RowDescription), QStringLiteral("B"));
    EXPECT_EQ(tab.cell(21, RowDescription), QStringLiteral("C"));
    EXPECT_EQ(tab.cell(28, RowDescription), QStringLiteral("H6"));
    EXPECT_EQ(tab.cell(21, RowPath), QStringLiteral("/bouw/bestek.pdf"));
    EXPECT_EQ(tab.colCount(), 30); // one free column after the last heading
    // The flag on B marks the heading for the whole tab and in the work package's row. Its
    // neighbours A and C, which have no flag, must stay empty there.
    EXPECT_EQ(tab.cell(20, RowAllMarked), AllOfTab);
    EXPECT_EQ(tab.cell(20, wp), Marked);
    EXPECT_TRUE(tab.cell(19, wp).isEmpty());
    EXPECT_TRUE(tab.cell(21, wp).isEmpty());
    // The subcontractor got an unsent e-mail carrying the heading.
    const QString reference = tab.cell(1, RowGridNumber) + QStringLiteral("-") + tab.cell(20, 0);
    // The test itself added no e-mail row, so the row below the subcontractor is filled by the
    // import. Its attachment cell holds the tab's grid number, a hyphen and the top cell of the
    // heading's column, with a comma on both sides.
    EXPECT_EQ(tab.cell(ColAttachments, sub + 1),
              QStringLiteral(",") + reference + QStringLiteral(","));
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
}
