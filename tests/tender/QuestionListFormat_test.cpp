/*
 * These tests fix the text form in which a question list is stored, and the rules for saving it in
 * a project's row. Storing and loading are compared both ways: a sample list must give one exact
 * text, and that text must give back the same list and store as the same text again. Older,
 * malformed, very large and empty texts go through the loader alone. The database tests save the
 * text through QuestionListStore, where a save succeeds only for a project of the store's company
 * and only if the stored text is still the one the caller started from.
 */
#include "tender/questions/QuestionList.h"
#include "tender/questions/QuestionListStore.h"

#include "ReaderCost.h"
#include "TestEnvironment.h"
#include "core/RichTextCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>

using platform::StringGrid;
using tender::QuestionList;
using namespace tender; // the column names

namespace {

// Holds the characters that the stored form changes: a backslash becomes a backquote, a backquote
// !96, an exclamation mark !33, a tilde !126 and a line break !13!10. The literal "!13" must
// become "!3313", or it would be read back as a carriage return.
const QString question = QStringLiteral("{\\rtf1 maat `A` !13 ~ \\par\r\n}");

// Two sheets: "Teke~ningen" (list 0) with one reference of two questions, the
// second unchecked and 40 pixels high; "Bestek" (list 1), whose tab was
// dragged before the first.
void makeSample(QuestionList& list) {
    list.newSheet(QStringLiteral("Teke~ningen"));
    StringGrid& a = *list.get_tempgrid();
    a.setRowCount(3);
    // Row 1 of a new sheet already has id 1. Giving row 2 the same id makes both rows one
    // reference.
    a.setCell(colId, 2, QStringLiteral("1"));
    // The reference is set on row 1 only. add_merging carries it to row 2, where the stored text
    // is expected to repeat it.
    a.setCell(colReference, 1, QStringLiteral("tek 1\r\nrevisie B!"));
    a.setCell(colQuestion, 1, question);
    a.setCell(colQuestioner, 1, QStringLiteral("jan\nde bouwer"));
    // A new sheet brings a check box on row 1. Row 2 was added by setRowCount and gets its box
    // here.
    a.setChecked(colCheck, 1, true);
    a.addCheckBox(colCheck, 2, false);
    a.setRowHeight(2, 40);
    QuestionList::add_merging(a);
    QuestionList::nummeren(a);
    QuestionList::rownummeren(a);
    list.newSheet(QStringLiteral("Bestek"));
    // Moving the tab changes the order on screen but not the list index, so the stored text starts
    // with list 0 at tab 1, followed by list 1 at tab 0.
    list.moveTab(1, 0);
}

// The last line gets its line end too, as in the stored form.
QString lines(const QStringList& list) {
    return list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

TEST(QuestionListFormatTest, StoresTheGoldenTextAndReadsItBackExactly) {
    QuestionList list;
    makeSample(list);
    // The stored form of a question cell that was never filled in: an empty RTF document, not an
    // empty value.
    const QString empty =
        QStringLiteral("{`rtf1`ansi`ansicpg1252`deff0`deflang1043{`fonttbl{`f0`fnil "
                       "Arial;}}!13!10`viewkind4`uc1`pard`f0`fs20 !13!10`par }!13!10");
    // After the version line each line is name, list index, tab position, column, row and value.
    // Column 0 stands for the row height: "0~2~40" is row 2 at 40 pixels. The other numbers are
    // grid columns, such as 5 for the check box and 7 for the reference.
    const QString golden = lines({
        "vragenlijst versie 2",
        "Teke!126ningen~0~1~0~1~22",
        "Teke!126ningen~0~1~1~1~",
        "Teke!126ningen~0~1~2~1~",
        "Teke!126ningen~0~1~3~1~1",
        "Teke!126ningen~0~1~4~1~1",
        "Teke!126ningen~0~1~5~1~true",
        "Teke!126ningen~0~1~6~1~1",
        "Teke!126ningen~0~1~7~1~tek 1!13!10revisie B!33",
        "Teke!126ningen~0~1~8~1~{`rtf1 maat !96A!96 !3313 !126 `par!13!10}",
        "Teke!126ningen~0~1~9~1~jan!10de bouwer",
        "Teke!126ningen~0~1~0~2~40",
        "Teke!126ningen~0~1~1~2~",
        "Teke!126ningen~0~1~2~2~",
        "Teke!126ningen~0~1~3~2~1",
        "Teke!126ningen~0~1~4~2~2",
        "Teke!126ningen~0~1~5~2~false",
        "Teke!126ningen~0~1~6~2~",
        "Teke!126ningen~0~1~7~2~tek 1!13!10revisie B!33",
        "Teke!126ningen~0~1~8~2~" + empty,
        "Teke!126ningen~0~1~9~2~",
        "Bestek~1~0~0~1~22",
        "Bestek~1~0~1~1~",
        "Bestek~1~0~2~1~",
        "Bestek~1~0~3~1~1",
        "Bestek~1~0~4~1~1",
        "Bestek~1~0~5~1~false",
        "Bestek~1~0~6~1~",
        "Bestek~1~0~7~1~",
        "Bestek~1~0~8~1~" + empty,
        "Bestek~1~0~9~1~",
    });
    const QString stored = tender::storeQuestionList(list);
    EXPECT_EQ(stored, golden);

    QuestionList loaded;
    // The loader returns the number of lines it passed over, so 0 means that each line was
    // understood.
    EXPECT_EQ(tender::loadQuestionList(loaded, stored), 0);
    ASSERT_EQ(loaded.sheetCount(), 2);
    EXPECT_EQ(loaded.sheetName(0), QStringLiteral("Teke~ningen"));
    EXPECT_EQ(loaded.tabs(), (QStringList{"Bestek", "Teke~ningen"})); // the dragged order
    EXPECT_EQ(loaded.selectedTab(), 0);
    const StringGrid& a = loaded.sheet(0);
    EXPECT_EQ(a.cell(colReference, 2), QStringLiteral("tek 1\r\nrevisie B!"));
    // The merge is found from its second row as well, and reports both rows.
    EXPECT_EQ(a.mergeAt(colReference, 2).rows, 2);
    EXPECT_EQ(a.cell(colQuestion, 1), question);
    EXPECT_EQ(a.cell(colQuestioner, 1), QStringLiteral("jan\nde bouwer"));
    EXPECT_TRUE(a.isChecked(colCheck, 1));
    EXPECT_FALSE(a.isChecked(colCheck, 2));
    EXPECT_EQ(a.rowHeight(2), 40);
    EXPECT_EQ(tender::storeQuestionList(loaded), golden);
}

TEST(QuestionListFormatTest, OldRowsWithoutAVersionLineStillRead) {
    const QString rtf = QStringLiteral("{\\rtf1 vraag\\par\r\n}");
    // These values may hold a bare tilde. Only the first five tildes separate fields, so "ref ~
    // met tilde" arrives whole.
    const QString old = lines({
        "Tekeningen~0~1~0~1~30",
        "Tekeningen~0~1~3~1~4",
        "Tekeningen~0~1~5~1~",
        "Tekeningen~0~1~7~1~ref ~ met tilde",
        "Tekeningen~0~1~8~1~" + core::fullFormEncode(rtf),
        "Tekeningen~0~1~3~2~4",
        "Tekeningen~0~1~5~2~false",
        "Tekeningen~0~1~7~2~ref ~ met tilde",
        "Tekeningen~0~1~3~3~7",
        "Tekeningen~0~1~3~4~4",
        "Bestek~1~0~3~1~1",
    });
    QuestionList list;
    EXPECT_EQ(tender::loadQuestionList(list, old), 0);
    ASSERT_EQ(list.sheetCount(), 2);
    EXPECT_EQ(list.tabs(), (QStringList{"Bestek", "Tekeningen"}));
    const StringGrid& a = list.sheet(0);
    // The highest row in the text is 4, and the header makes it 5. Rows 3 and 4 come with an id
    // only; their other cells have to be filled in by the loader.
    EXPECT_EQ(a.rowCount(), 5);
    EXPECT_EQ(a.cell(colReference, 1), QStringLiteral("ref ~ met tilde"));
    EXPECT_EQ(a.cell(colQuestion, 1), rtf);
    EXPECT_TRUE(a.isChecked(colCheck, 1)); // anything but "false" is checked
    EXPECT_FALSE(a.isChecked(colCheck, 2));
    EXPECT_EQ(a.rowHeight(1), 30);
    // id 4 on rows 1, 2 and 4: rows 1 and 2 are one reference; row 3 (id 7)
    // between them and row 4 keeps its own empty reference.
    EXPECT_EQ(a.mergeAt(colReference, 1), (platform::CellRect{colReference, 1, 1, 2}));
    EXPECT_EQ(a.cell(colReference, 3), QString());
    EXPECT_FALSE(a.isMerged(colReference, 4));
}

TEST(QuestionListFormatTest, OneIdOnRowsThatAreNotNextToEachOtherComesBackExactly) {
    // Id 2 on rows 3, 4 and 6 with id 3 on row 5 between them, each row with
    // its reference text, written as the stored form says.
    const QString empty =
        QStringLiteral("{`rtf1`ansi`ansicpg1252`deff0`deflang1043{`fonttbl{`f0`fnil "
                       "Arial;}}!13!10`viewkind4`uc1`pard`f0`fs20 !13!10`par }!13!10");
    // Index r - 1 belongs to grid row r, since row 0 is the header.
    const char* const ids[] = {"1", "1", "2", "2", "3", "2"};
    const char* const references[] = {"blad 1", "blad 1", "gevel", "gevel", "dak", "gevel"};
    QStringList rows{QStringLiteral("vragenlijst versie 2")};
    for (int r = 1; r <= 6; ++r) {
        const QString prefix = QStringLiteral("Tekeningen~0~0~");
        const QString row = QString::number(r);
        // One line for each of the columns 0 to 9, in that order, because the text is compared
        // with what storeQuestionList writes. Column 4 repeats the row number.
        rows << prefix + "0~" + row + "~22" << prefix + "1~" + row + "~"
             << prefix + "2~" + row + "~" << prefix + "3~" + row + "~" + ids[r - 1]
             << prefix + "4~" + row + "~" + row << prefix + "5~" + row + "~false"
             << prefix + "6~" + row + "~" << prefix + "7~" + row + "~" + references[r - 1]
             << prefix + "8~" + row + "~" + empty << prefix + "9~" + row + "~piet";
    }
    const QString stored = lines(rows);
    QuestionList list;
    EXPECT_EQ(tender::loadQuestionList(list, stored), 0);
    const StringGrid& grid = list.sheet(0);
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(grid.cell(colReference, r), QString::fromUtf8(references[r - 1])) << r;
    // Only neighbours merge: rows 3 and 4 become one reference, and row 5 stands alone. Row 6 has
    // id 2 again but keeps its own "gevel", which the exact comparison below depends on.
    EXPECT_EQ(grid.mergeAt(colReference, 3).rows, 2);
    EXPECT_FALSE(grid.isMerged(colReference, 5));
    EXPECT_EQ(tender::storeQuestionList(list), stored);
}

// The processor time of loading the text, in a process of its own (which
// adds its start to every figure alike).
double loadSeconds(const QString& text) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vragenlijst.txt"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    // Closing writes out what is still buffered, before the other process reads the file.
    out.close();
    const testsupport::ReaderCost cost =
        testsupport::readerCost(QStringLiteral("vragenlijst"), file);
    EXPECT_TRUE(cost.finished) << cost.outcome.toStdString();
    return cost.cpuSeconds;
}

// A list of n lines: one line per sheet, every sheet of one name or each of
// its own, or (as a real list of that size) n rows of one sheet.
QString handMade(int n, const char* kind) {
    QStringList out;
    for (int i = 0; i < n; ++i) {
        // The comparison goes through string_view, because == on two char pointers would compare
        // addresses. For i = 2 the three forms give "Blad~2~2~3~1~1", "Blad 2~2~2~3~1~1" and
        // "Blad~0~0~3~3~1"; the last uses i + 1 because row 0 is the header.
        if (kind == std::string_view("one name"))
            out << QStringLiteral("Blad~%1~%1~3~1~1").arg(i);
        else if (kind == std::string_view("own names"))
            out << QStringLiteral("Blad %1~%1~%1~3~1~1").arg(i);
        else
            out << QStringLiteral("Blad~0~0~3~%1~1").arg(i + 1);
    }
    return lines(out);
}

TEST(QuestionListFormatTest, ManySheetsCostNoMoreThanManyRows) {
    QuestionList list;
    tender::loadQuestionList(list, handMade(1500, "one name"));
    ASSERT_EQ(list.sheetCount(), 1500);
    // Equal names are made unique with a number: the first sheet stays "Blad", and the one at
    // index 1499 becomes "Blad (1500)".
    EXPECT_EQ(list.sheetName(1499), QStringLiteral("Blad (1500)"));
    for (const auto& [n, kind] : {std::pair{1500, "one name"}, std::pair{8000, "own names"}}) {
        // The yardstick is a text of as many lines that all belong to one sheet, measured on the
        // same machine.
        const double normal = loadSeconds(handMade(n, "rows"));
        // The limit is relative, so a slow machine does not fail the test, and the fixed quarter
        // second absorbs noise in short times. If the rows take 0.05 s, the sheets may take 0.75
        // s. Work that grows with the square of the number of sheets is meant to exceed it.
        EXPECT_LE(loadSeconds(handMade(n, kind)), 10 * normal + 0.25)
            << n << " sheets of " << kind << ", against " << normal << " s for as many rows";
    }
}

TEST(QuestionListFormatTest, MalformedLinesArePassedOverWithoutShiftingTheSheets) {
    const QString text = lines({
        "A~0~0~3~1~1",
        "A~x~0~3~2~1",         // sheet index no number
        "A~0~0~12~1~1",        // no such column
        "A~0~0~3~0~1",         // the header row is never stored
        "A~0~0~3~999999999~1", // beyond any list
        "A~0~0~3",             // too few fields
        "B~1~1~7~1~bestek",
        "A~0~0~7~1~terug in A",  // the first sheet again
        "a~2~2~7~1~zelfde naam", // names are unique without regard to case
    });
    QuestionList list;
    // The five lines with a bad index, column or row, or too few fields, are counted. The other
    // four are used.
    EXPECT_EQ(tender::loadQuestionList(list, text), 5);
    ASSERT_EQ(list.sheetCount(), 3);
    EXPECT_EQ(list.tabs(), (QStringList{"A", "B", "a (2)"}));
    // The header and one row: the line for row 999999999 must not have enlarged the grid.
    EXPECT_EQ(list.sheet(0).rowCount(), 2);
    EXPECT_EQ(list.sheet(0).cell(colReference, 1), QStringLiteral("terug in A"));
    EXPECT_EQ(list.sheet(1).cell(colReference, 1), QStringLiteral("bestek"));
    // Sheets are found by name through their tabs, so each name has to occur exactly once.
    for (int i = 0; i < list.sheetCount(); ++i)
        EXPECT_EQ(list.tabs().count(list.sheetName(i)), 1);
}

TEST(QuestionListFormatTest, AnEmptyTextGivesNoSheet) {
    QuestionList list;
    // A sheet is present beforehand, to show that loading replaces the contents and does not add
    // to them.
    list.newSheet(QStringLiteral("weg"));
    EXPECT_EQ(tender::loadQuestionList(list, QString()), 0);
    EXPECT_EQ(list.sheetCount(), 0);
    EXPECT_TRUE(list.tabs().isEmpty());
    // Without sheets there is no current grid, so callers must be ready for a null pointer.
    EXPECT_EQ(list.get_tempgrid(), nullptr);
}

TEST(QuestionListStoreTest, StoresOnTheOpenProjectsRowOfTheCompanyOnly) {
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    // Project 7 belongs to company 1 and project 8 to company 2.
    db.execute(QStringLiteral("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, "
                              "project_name) VALUES (7, 1, 'eigen'), (8, 2, 'ander')"));
    QuestionList list;
    makeSample(list);
    const QString text = tender::storeQuestionList(list);
    const tender::QuestionListStore store(db, QStringLiteral("1"));
    EXPECT_EQ(store.load(QStringLiteral("7")), QString());
    // The second argument is the text the caller believes is stored. A project without a list
    // loads as empty, so empty is the right expectation for a first save.
    EXPECT_EQ(store.save(QStringLiteral("7"), QString(), text), tender::ProjectText::Saved::Yes);
    EXPECT_EQ(store.load(QStringLiteral("7")), text);
    // Another company's project is neither read nor written.
    EXPECT_EQ(store.save(QStringLiteral("8"), QString(), text),
              tender::ProjectText::Saved::RowGone);
    // Asked by its own company, project 8 is still empty, which shows that the refused save wrote
    // nothing.
    EXPECT_EQ(tender::QuestionListStore(db, QStringLiteral("2")).load(QStringLiteral("8")),
              QString());
    EXPECT_EQ(store.load(QStringLiteral("8")), QString());
}

// Two users of one company, each at a workstation with its own connection.
// The list goes beside its statement: quotes, backslashes and a text of
// megabytes arrive as they were.
TEST(QuestionListStoreTest, AListAnotherUserSavedMeanwhileIsRefusedAndKeptWhole) {
    using Saved = tender::ProjectText::Saved;
    testsupport::TestDatabase database;
    platform::Database& first = database.db();
    platform::Database second(database.settings());
    first.execute(QStringLiteral("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, "
                                 "project_name) VALUES (7, 1, 'eigen')"));
    const tender::QuestionListStore mine(first, QStringLiteral("1"));
    const tender::QuestionListStore theirs(second, QStringLiteral("1"));
    QuestionList list;
    makeSample(list);
    const QString myList = tender::storeQuestionList(list);
    // Over three megabytes, with both kinds of quotes and a backslash in front, to show that size
    // and special characters survive the way to the database and back.
    const QString theirList =
        QStringLiteral("\"hun\" \\ 'lijst' ") + QString(3 * 1024 * 1024, u'v') + u'\n';

    // Both users start from the empty text. The first save goes through; the second still expects
    // empty and is refused, which leaves the other user's list in place.
    EXPECT_EQ(theirs.save(QStringLiteral("7"), QString(), theirList), Saved::Yes);
    EXPECT_EQ(mine.save(QStringLiteral("7"), QString(), myList), Saved::ChangedMeanwhile);
    EXPECT_EQ(mine.load(QStringLiteral("7")), theirList);
    EXPECT_EQ(tender::storeQuestionList(list), myList); // the caller's list is untouched
    // Once the caller passes the text that is really stored, the same list is accepted.
    EXPECT_EQ(mine.save(QStringLiteral("7"), theirList, myList), Saved::Yes);
    EXPECT_EQ(theirs.load(QStringLiteral("7")), myList);
}
