/*
 * Checks the editing rules of a question sheet by running commands on a list and comparing the
 * whole sheet before and after. Sheets are written as compact text rows, which one helper turns
 * into grid cells with merges and numbers, and a second helper turns the grid back into text of
 * the same shape with the derived columns added. A table of commands runs on one sample sheet,
 * each from its own current cell, and compares the message, the rows and the cursor. The remaining
 * tests build small sheets for single rules: ids, reference names, check boxes, tab order and
 * import from project grids.
 */
#include "tender/questions/QuestionList.h"

#include "platform/Rtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::StringGrid;
using tender::QuestionList;
using namespace tender; // the column names

namespace {

// Question cells hold RTF and not plain text, so test text goes through a document first. The
// temporary cursor writes into the document it was given, which is why the text is there when the
// document is written out.
QString rtfOf(const QString& text) {
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    return platform::writeRtf(document);
}

// A sheet as the user left it: per row "id|reference|question|questioner|checked".
void fill(StringGrid& grid, const QStringList& rows) {
    // Row 0 is the header, so the grid has one row more than the list, and grid row r comes from
    // list entry r - 1.
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 1; r <= rows.size(); ++r) {
        // The split keeps empty parts, so a row needs all four separators even when its fields are
        // empty: "2|bestek 3.1|||" gives five fields. With fewer separators f[4] would read past
        // the end of the list.
        const QStringList f = rows[r - 1].split(u'|');
        grid.setCell(colId, r, f[0]);
        grid.setCell(colReference, r, f[1]);
        // A question without text is stored as an empty cell and not as the RTF of an empty
        // document, so a sheet can start with cells that hold nothing at all.
        grid.setCell(colQuestion, r, f[2].isEmpty() ? QString() : rtfOf(f[2]));
        grid.setCell(colQuestioner, r, f[3]);
        grid.addCheckBox(colCheck, r, f[4] == u"x");
    }
    // Merges, question numbers and row numbers are worked out from the cells, so these calls come
    // after the last row is in. Without them a dump taken before a command would differ from one
    // taken after it in the derived columns alone.
    QuestionList::add_merging(grid);
    QuestionList::nummeren(grid);
    QuestionList::rownummeren(grid);
}

// The counterpart of rtfOf: it reads the RTF back and keeps only the text, so the expected rows
// need no markup and do not depend on how the RTF is written. An empty cell gives an empty string
// without being parsed.
QString plain(const QString& rtf) {
    if (rtf.isEmpty())
        return {};
    QTextDocument document;
    platform::readRtf(rtf, document);
    return document.toPlainText();
}

// The sheet as the same compact rows, plus the question number, the row
// number and the merge of the reference cell ("m<count>" at its base).
QStringList dump(const StringGrid& grid) {
    QStringList rows;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // The merge is asked for at every row, also at rows below its base. For a reference with
        // two questions in rows 1 and 2, row 1 gives "m2" and row 2 gives "^". A reference of one
        // row has no merge of more than one row and leaves the mark empty.
        const platform::CellRect merge = grid.mergeAt(colReference, r);
        QString mark;
        if (merge.rows > 1)
            mark = merge.row == r ? QStringLiteral("m%1").arg(merge.rows) : QStringLiteral("^");
        // Eight fields, the first five in the order fill reads them. The first sample row comes
        // out as "1|tekening A|maat?|jan|x|1|1|m2": question number 1, row number 1, base of a
        // merge of two rows.
        rows << QStringList{grid.cell(colId, r),
                            grid.cell(colReference, r),
                            plain(grid.cell(colQuestion, r)),
                            grid.cell(colQuestioner, r),
                            grid.isChecked(colCheck, r) ? QStringLiteral("x") : QString(),
                            grid.cell(colNumber, r),
                            grid.cell(colRowNo, r),
                            mark}
                    .join(u'|');
    }
    return rows;
}

// Rows with the same id form one reference. The sample has one with two questions, one without any
// question and one with a single question, so question numbers and row numbers run apart: rows 1
// to 4 carry the numbers 1, 2, none and 3.
const QStringList sample = {
    "1|tekening A|maat?|jan|x",
    "1|tekening A|kleur?|piet|x",
    "2|bestek 3.1|||",
    "3|bestek 4|dikte?|jan|x",
};

} // namespace

// A new list has no current grid until the first sheet is made. The tests below rely on what is
// checked here: a sheet starts with one row, with id 1 and an unchecked box.
TEST(QuestionListTest, NewSheetHasTheHeaderAndOneRow) {
    QuestionList list;
    EXPECT_EQ(list.get_tempgrid(), nullptr);
    list.newSheet(QStringLiteral("Tekeningen"));
    StringGrid* grid = list.get_tempgrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->colCount(), 10);
    // The header in row 0 plus one empty row to type in.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(0, 0), QStringLiteral("Tekeningen"));
    EXPECT_EQ(grid->cell(colReference, 0), QStringLiteral("referentie"));
    EXPECT_EQ(grid->cell(colId, 1), QStringLiteral("1"));
    EXPECT_TRUE(grid->hasCheckBox(colCheck, 1));
    EXPECT_FALSE(grid->isChecked(colCheck, 1));
    EXPECT_EQ(grid->colWidth(colQuestion), 491);
    // The id column has width 0: the user does not see it, yet its cells still hold the ids that
    // tell which rows belong to one reference.
    EXPECT_EQ(grid->colWidth(colId), 0);
    EXPECT_EQ(grid->fixedCols(), 4);
    // Typing starts at the reference: a question is refused until it has a name.
    EXPECT_EQ(grid->currentCol(), colReference);
    EXPECT_EQ(grid->currentRow(), 1);
    // The sheet was made as "Tekeningen" and is found as "TEKENINGEN", so names that differ only
    // in case count as the same name.
    EXPECT_TRUE(list.hasName(QStringLiteral("TEKENINGEN")));
}

// Ids that are not whole numbers are passed over: "x", "2" and "" give 3. When no cell holds a
// number the answer is 0 and not 1. The highest id counts wherever it stands, so "1", "7", "3"
// gives 8 and not 4.
TEST(QuestionListTest, NewIdIsOneAboveTheHighestWholeNumber) {
    QuestionList list;
    StringGrid& grid = list.maak_grid(QStringLiteral("a"));
    // The header and three rows, one for each id of a case.
    grid.setRowCount(4);
    const struct {
        const char* ids[3];
        const char* next;
    } cases[] = {{{"1", "7", "3"}, "8"}, {{"x", "", "-"}, "0"}, {{"x", "2", ""}, "3"}};
    for (const auto& c : cases) {
        for (int r = 1; r <= 3; ++r)
            grid.setCell(colId, r, QString::fromUtf8(c.ids[r - 1]));
        EXPECT_EQ(QuestionList::nieuw_volgno(grid), QString::fromUtf8(c.next));
    }
}

// Each command on the sample sheet, at a current cell: the sheet after it and
// the message it gave.
TEST(QuestionListTest, EditsAsBeforeAndAfter) {
    // Column 7 is the reference, 8 the question and 9 the questioner. The current column decides
    // what a command works on: moveUp in column 7 moves a reference with all its rows, in column 8
    // one question within its reference, and in column 9 it only gives a message. An empty "after"
    // means the sheet must stay as it was, and an empty message means the command gave none.
    // Question numbers skip rows without a question, so deleting the first reference leaves
    // "bestek 3.1" unnumbered and gives "dikte?" number 1.
    const struct {
        const char* name;
        int col, row;
        QuestionList::Message (QuestionList::*command)();
        QStringList after;
        const char* message;
        int currentCol, currentRow;
    } cases[] = {
        {"append reference",
         8,
         1,
         &QuestionList::appendReference,
         {"1|tekening A|maat?|jan|x|1|1|m2", "1|tekening A|kleur?|piet|x|2|2|^",
          "2|bestek 3.1|||||3|", "3|bestek 4|dikte?|jan|x|3|4|", "4|||gebruiker|||5|"},
         "",
         7,
         5},
        {"insert reference",
         8,
         3,
         &QuestionList::insertReference,
         {"1|tekening A|maat?|jan|x|1|1|m2", "1|tekening A|kleur?|piet|x|2|2|^", "4||||||3|",
          "2|bestek 3.1|||||4|", "3|bestek 4|dikte?|jan|x|3|5|"},
         "",
         7,
         3},
        {"delete reference",
         7,
         2,
         &QuestionList::deleteReference,
         {"2|bestek 3.1|||||1|", "3|bestek 4|dikte?|jan|x|1|2|"},
         "",
         7,
         1},
        {"move reference up",
         7,
         4,
         &QuestionList::moveUp,
         {"1|tekening A|maat?|jan|x|1|1|m2", "1|tekening A|kleur?|piet|x|2|2|^",
          "3|bestek 4|dikte?|jan|x|3|3|", "2|bestek 3.1|||||4|"},
         "",
         7,
         3},
        {"move first reference up",
         7,
         2,
         &QuestionList::moveUp,
         {},
         "dit is al de eerste referentie",
         7,
         2},
        {"move reference down",
         7,
         1,
         &QuestionList::moveDown,
         {"2|bestek 3.1|||||1|", "1|tekening A|maat?|jan|x|1|2|m2",
          "1|tekening A|kleur?|piet|x|2|3|^", "3|bestek 4|dikte?|jan|x|3|4|"},
         "",
         7,
         2},
        {"move last reference down",
         7,
         4,
         &QuestionList::moveDown,
         {},
         "dit is al de laatste referentie",
         7,
         4},
        {"move question up",
         8,
         2,
         &QuestionList::moveUp,
         {"1|tekening A|kleur?|piet|x|1|1|m2", "1|tekening A|maat?|jan|x|2|2|^",
          "2|bestek 3.1|||||3|", "3|bestek 4|dikte?|jan|x|3|4|"},
         "",
         8,
         1},
        {"move first question up",
         8,
         1,
         &QuestionList::moveUp,
         {},
         "U hebt de eerste vraag van de referentie bereikt",
         8,
         1},
        {"move last question down",
         8,
         2,
         &QuestionList::moveDown,
         {},
         "U hebt de laatste vraag van de referentie bereikt",
         8,
         2},
        {"move from another column",
         9,
         2,
         &QuestionList::moveDown,
         {},
         "U dient een referentie of vraag te selecteren",
         9,
         2},
        {"append question",
         8,
         1,
         &QuestionList::appendQuestion,
         {"1|tekening A|maat?|jan|x|1|1|m3", "1|tekening A|kleur?|piet|x|2|2|^",
          "1|tekening A|||||3|^", "2|bestek 3.1|||||4|", "3|bestek 4|dikte?|jan|x|3|5|"},
         "",
         8,
         3},
        {"insert question",
         8,
         2,
         &QuestionList::insertQuestion,
         {"1|tekening A|maat?|jan|x|1|1|m3", "1|tekening A|||||2|^",
          "1|tekening A|kleur?|piet|x|2|3|^", "2|bestek 3.1|||||4|",
          "3|bestek 4|dikte?|jan|x|3|5|"},
         "",
         8,
         2},
        {"insert question outside the question column",
         7,
         2,
         &QuestionList::insertQuestion,
         {},
         "U dient eerst een vraag te selecteren",
         7,
         2},
        {"delete question",
         8,
         1,
         &QuestionList::deleteQuestion,
         {"1|tekening A|kleur?|piet|x|1|1|", "2|bestek 3.1|||||2|", "3|bestek 4|dikte?|jan|x|2|3|"},
         "",
         8,
         1},
        {"delete the only question of a reference",
         8,
         4,
         &QuestionList::deleteQuestion,
         {"1|tekening A|maat?|jan|x|1|1|m2", "1|tekening A|kleur?|piet|x|2|2|^",
          "2|bestek 3.1|||||3|", "3|bestek 4|||||4|"},
         "",
         8,
         4},
        {"delete outside the question column",
         9,
         1,
         &QuestionList::deleteQuestion,
         {},
         "U dient eerst een vraag te selecteren.",
         9,
         1},
        {"next reference", 7, 1, &QuestionList::next, {}, "", 7, 3},
        {"next from the last reference",
         7,
         4,
         &QuestionList::next,
         {},
         "U heedt de laatste referentie al geselecteerd",
         7,
         4},
        {"next question at the last row",
         8,
         4,
         &QuestionList::next,
         {"1|tekening A|maat?|jan|x|1|1|m2", "1|tekening A|kleur?|piet|x|2|2|^",
          "2|bestek 3.1|||||3|", "3|bestek 4|dikte?|jan|x|3|4|m2", "3|bestek 4||gebruiker|||5|^"},
         "",
         8,
         5},
        {"previous reference", 7, 4, &QuestionList::previous, {}, "", 7, 3},
        {"previous from the first reference",
         7,
         2,
         &QuestionList::previous,
         {},
         "U heedt de eerste referentie al geselecteerd",
         7,
         2},
        {"previous from row 1",
         8,
         1,
         &QuestionList::previous,
         {},
         "U heeft de eerste vraag al geselecteerd",
         8,
         1},
        {"column right stops at the questioner", 9, 1, &QuestionList::columnRight, {}, "", 9, 1},
        {"column left", 8, 1, &QuestionList::columnLeft, {}, "", 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own list, so what one command changes cannot reach the next case.
        QuestionList list;
        // The name shows up as questioner in the row that appendReference adds and in the one that
        // next adds below the last question. The rows from insertReference, appendQuestion and
        // insertQuestion are expected with an empty questioner.
        list.userName = QStringLiteral("gebruiker");
        list.newSheet(QStringLiteral("blad"));
        StringGrid& grid = *list.get_tempgrid();
        fill(grid, sample);
        const QStringList before = dump(grid);
        // The cursor is set after the filling and after the first dump, so the command starts from
        // exactly the cell named in the case.
        grid.setCurrentCell(c.col, c.row);
        const QuestionList::Message message = (list.*c.command)();
        // A command that succeeds returns no message at all. Turning that into an empty string
        // lets one comparison serve both outcomes.
        EXPECT_EQ(message.value_or(QString()), QString::fromUtf8(c.message));
        // The rows are joined into one text with a line for each row, so a failure prints both
        // sheets in readable form and shows which row differs.
        EXPECT_EQ(dump(grid).join(u'\n').toStdString(),
                  (c.after.isEmpty() ? before : c.after).join(u'\n').toStdString());
        // The cursor is part of the result. After a reference is moved up it stands on the row
        // where the reference now begins, and after a refused move it has not left its cell.
        EXPECT_EQ(grid.currentCol(), c.currentCol);
        EXPECT_EQ(grid.currentRow(), c.currentRow);
    }
}

// Commands on a list without a sheet must answer with a message, as there is no grid to work on.
TEST(QuestionListTest, EveryCommandWithoutASheetSaysSo) {
    QuestionList list;
    using Command = QuestionList::Message (QuestionList::*)();
    for (Command command :
         {&QuestionList::appendReference, &QuestionList::insertReference,
          &QuestionList::deleteReference, &QuestionList::moveUp, &QuestionList::moveDown,
          &QuestionList::appendQuestion, &QuestionList::insertQuestion, &QuestionList::next,
          &QuestionList::previous, &QuestionList::columnRight, &QuestionList::columnLeft})
        EXPECT_EQ((list.*command)(), QStringLiteral("U heeft nog geen vragenblad aangemaakt"));
    // This command is checked apart from the others because its message ends in a full stop and
    // theirs does not.
    EXPECT_EQ(list.deleteQuestion(), QStringLiteral("U heeft nog geen vragenblad aangemaakt."));
}

// A sheet keeps at least one row below the header. When its only reference is deleted, the first
// row stays and is emptied.
TEST(QuestionListTest, DeletingTheOnlyReferenceKeepsAnEmptyRowOne) {
    QuestionList list;
    list.newSheet(QStringLiteral("blad"));
    StringGrid& grid = *list.get_tempgrid();
    fill(grid, {"5|tekening|maat?|jan|x", "5|tekening|kleur?|jan|x"});
    // The cursor stands in the question column of the second row, and still the whole reference
    // goes, both rows of it.
    grid.setCurrentCell(colQuestion, 2);
    EXPECT_FALSE(list.deleteReference());
    // Only the id 5 and the row number 1 are left. Reference, question, questioner, check mark,
    // question number and merge mark are all empty.
    EXPECT_EQ(dump(grid).join(u'\n').toStdString(), "5||||||1|");
    EXPECT_EQ(grid.currentRow(), 1);
}

// Rows 2 and 3 share id 2, so they are one reference without a name. The refusal comes from row 3
// but sends the cursor to row 2, where the merged reference cell begins and the name can be typed.
TEST(QuestionListTest, AQuestionWithoutAReferenceNameIsRefusedAndTheCursorGoesThere) {
    QuestionList list;
    list.newSheet(QStringLiteral("blad"));
    StringGrid& grid = *list.get_tempgrid();
    fill(grid, {"1|tekening|maat?|jan|x", "2||a|jan|x", "2||b|jan|x"});
    grid.setCurrentCell(colQuestion, 3);
    EXPECT_EQ(list.appendQuestion(),
              QStringLiteral("u dient eerst een naam voor de referentie op te geven"));
    EXPECT_EQ(grid.currentCol(), colReference);
    EXPECT_EQ(grid.currentRow(), 2);
    // The header and the three filled rows: the refused command added nothing.
    EXPECT_EQ(grid.rowCount(), 4);
}

// A reference of blanks only names nothing: every way a question is taken
// refuses it as it refuses an empty one, and the sheet starts at it.
TEST(QuestionListTest, AReferenceOfBlanksOnlyIsNoReference) {
    const QString refusal = QStringLiteral("u dient eerst een naam voor de referentie op te geven");
    // Besides the empty string and plain spaces, a tab and a no-break space count as blank too. A
    // test for the space character alone would let these two pass as names.
    for (const char* blank : {"", " ", "   ", "\t", " \u00a0 "}) {
        SCOPED_TRACE(testing::Message() << '"' << blank << '"');
        QuestionList list;
        list.newSheet(QStringLiteral("blad"));
        StringGrid& grid = *list.get_tempgrid();
        fill(grid, {"1|tekening|maat?|jan|x", QStringLiteral("2|%1|||").arg(QString::fromUtf8(blank))});
        EXPECT_TRUE(isEmptyReference(grid.cell(colReference, 2)));
        const QStringList before = dump(grid);

        // Each refusal moves the cursor to the reference, so it is put back in the question column
        // before the next command. Otherwise that command would start from the reference column,
        // and insertQuestion would answer with its message about selecting a question.
        grid.setCurrentCell(colQuestion, 2);
        EXPECT_FALSE(list.takesQuestion(2));
        EXPECT_EQ(list.refuseWithoutReference(2), refusal);
        EXPECT_EQ(grid.currentCol(), colReference);
        EXPECT_EQ(grid.currentRow(), 2);
        grid.setCurrentCell(colQuestion, 2);
        EXPECT_EQ(list.appendQuestion(), refusal);
        grid.setCurrentCell(colQuestion, 2);
        EXPECT_EQ(list.insertQuestion(), refusal);
        EXPECT_EQ(dump(grid), before) << "nothing is taken";

        fill(grid, {QStringLiteral("1|%1|||").arg(QString::fromUtf8(blank))});
        QuestionList::toStart(grid);
        EXPECT_EQ(grid.currentCol(), colReference) << "typing starts at the reference";
    }
    // The other side of the rule: one letter is enough, and blanks around or inside a name do no
    // harm.
    for (const char* name : {"a", " blad 3 "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isEmptyReference(QString::fromUtf8(name)));
        QuestionList list;
        list.newSheet(QStringLiteral("blad"));
        StringGrid& grid = *list.get_tempgrid();
        fill(grid, {QStringLiteral("1|%1|||").arg(QString::fromUtf8(name))});
        EXPECT_TRUE(list.takesQuestion(1));
        EXPECT_EQ(list.refuseWithoutReference(1), std::nullopt);
        grid.setCurrentCell(colQuestion, 1);
        // With a named reference the same command goes through, which leaves the header, the first
        // question and the added one.
        EXPECT_EQ(list.appendQuestion(), std::nullopt);
        EXPECT_EQ(grid.rowCount(), 3);
    }
}

// Typing text checks the box of a question and emptying it clears the box. The numbers follow at
// once, as a row without text or without a check mark is not counted.
TEST(QuestionListTest, TheCheckBoxFollowsTheQuestionText) {
    QuestionList list;
    list.newSheet(QStringLiteral("blad"));
    StringGrid& grid = *list.get_tempgrid();
    fill(grid, {"1|a|een|jan|x", "1|a||jan|", "1|a|drie|jan|x"});
    // Three spaces are RTF with content, yet they count as no question. Row 2 is therefore left
    // out, and row 3 is the second numbered question.
    list.questionEdited(2, rtfOf(QStringLiteral("   ")));
    EXPECT_FALSE(grid.isChecked(colCheck, 2));
    EXPECT_EQ(grid.cell(colNumber, 3), QStringLiteral("2"));
    // The test does not set the box of row 2 itself. The edit alone brings the row back into the
    // count, so it becomes 2 and row 3 moves on to 3.
    list.questionEdited(2, rtfOf(QStringLiteral("twee")));
    EXPECT_EQ(grid.cell(colNumber, 2), QStringLiteral("2"));
    EXPECT_EQ(grid.cell(colNumber, 3), QStringLiteral("3"));
    // An empty question cannot stay checked; a question with text can be left out.
    list.questionEdited(2, tender::emptyQuestionRtf());
    // The box is set first and reported afterwards, so checkBoxClicked finds the new state in the
    // grid and has to take it back for a question without text.
    grid.setChecked(colCheck, 2, true);
    list.checkBoxClicked(2);
    EXPECT_FALSE(grid.isChecked(colCheck, 2));
    grid.setChecked(colCheck, 1, false);
    list.checkBoxClicked(1);
    EXPECT_FALSE(grid.isChecked(colCheck, 1));
    EXPECT_EQ(grid.cell(colNumber, 1), QString());
    // Row 1 is unchecked and row 2 is empty, so numbering starts at row 3.
    EXPECT_EQ(grid.cell(colNumber, 3), QStringLiteral("1"));
}

// The order of the tabs and the order of the sheets are kept apart. Moving a tab leaves the sheet
// indexes alone, so a tab position must not be used as a sheet index.
TEST(QuestionListTest, SheetsTabsRenameAndDelete) {
    QuestionList list;
    list.newSheet(QStringLiteral("A"));
    list.newSheet(QStringLiteral("B"));
    list.newSheet(QStringLiteral("C"));
    list.moveTab(2, 0); // C A B
    EXPECT_EQ(list.tabs(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(list.sheetName(list.currentSheetIndex()), QStringLiteral("C"));
    // The tab at position 1 is now A, the sheet made first. The rename therefore shows at sheet
    // index 0 and at tab position 1.
    list.selectTab(1);
    list.renameCurrentSheet(QStringLiteral("Bestek"));
    EXPECT_EQ(list.sheetName(0), QStringLiteral("Bestek"));
    EXPECT_EQ(list.tabs(), (QStringList{"C", "Bestek", "B"}));
    list.selectTab(2);
    list.removeCurrentSheet();
    EXPECT_EQ(list.tabs(), (QStringList{"C", "Bestek"}));
    EXPECT_EQ(list.selectedTab(), 1); // the last one when the removed one was last
    EXPECT_EQ(list.sheetCount(), 2);
    // Two more removals without selecting a tab: each one leaves a remaining sheet selected, until
    // the list is empty and there is no current grid again.
    list.removeCurrentSheet();
    list.removeCurrentSheet();
    EXPECT_EQ(list.sheetCount(), 0);
    EXPECT_EQ(list.get_tempgrid(), nullptr);
}

TEST(QuestionListTest, ImportsMakeASheetPerDocumentTab) {
    StringGrid tekeningen(25, 10);
    // The sheet name is read from column 1, row 3 of a project grid, and the descriptions from row
    // 6. They stand here in columns 19 and 21, with nothing in column 20, and no empty row appears
    // between them.
    tekeningen.setCell(1, 3, QStringLiteral("Tekeningen"));
    tekeningen.setCell(19, 6, QStringLiteral("plattegrond"));
    tekeningen.setCell(21, 6, QStringLiteral("gevels"));
    StringGrid bestek(25, 10);
    bestek.setCell(1, 3, QStringLiteral("Bestek"));

    QuestionList list;
    list.importFromProjectGrids({&tekeningen, &bestek}, true);
    ASSERT_EQ(list.sheetCount(), 2);
    EXPECT_EQ(list.tabs(), (QStringList{"Tekeningen", "Bestek"}));
    const StringGrid& first = list.sheet(0);
    // The header and one row for each description. The check stops the test here if rows are
    // missing, before cells of row 2 are read.
    ASSERT_EQ(first.rowCount(), 3);
    EXPECT_EQ(first.cell(colReference, 1), QStringLiteral("plattegrond"));
    EXPECT_EQ(first.cell(colReference, 2), QStringLiteral("gevels"));
    EXPECT_EQ(first.cell(colId, 1), QStringLiteral("1"));
    EXPECT_EQ(first.cell(colId, 2), QStringLiteral("2"));
    EXPECT_TRUE(first.hasCheckBox(colCheck, 2));
    EXPECT_FALSE(list.sheet(1).hasCheckBox(colCheck, 1)); // no descriptions, no box
    // Each starts where typing is taken: the first question of a named
    // reference, else the reference.
    EXPECT_EQ(first.currentCol(), colQuestion);
    EXPECT_EQ(list.sheet(1).currentCol(), colReference);

    // A second import replaces the sheets of the first and does not add to them, so one sheet is
    // left. The same grid without descriptions now does get a check box, because the last argument
    // is false.
    list.importFromProjectGrids({&bestek}, false);
    ASSERT_EQ(list.sheetCount(), 1);
    EXPECT_TRUE(list.sheet(0).hasCheckBox(colCheck, 1));
    EXPECT_EQ(list.sheet(0).currentCol(), colReference);
}
