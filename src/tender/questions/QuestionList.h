#pragma once

#include "platform/StringGrid.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tender {

// The columns of a question sheet.
enum QuestionColumn {
    colHeight = 0,     // the row height, filled in when the list is stored
    colN2 = 1,         // "22" on some rows, never read
    colN3 = 2,         // "22" on some rows, never read
    colId = 3,         // reference id, equal on every row of one reference
    colRowNo = 4,      // row number
    colCheck = 5,      // check box: the row is a numbered, exported question
    colNumber = 6,     // question number over the checked rows
    colReference = 7,  // reference text, merged over the rows of the reference
    colQuestion = 8,   // the question as RTF
    colQuestioner = 9, // who asks
    questionColumns = 10,
};

// The RTF of a question without text, as the question editor starts.
const QString& emptyQuestionRtf();
// Whether a question cell holds no visible text (empty, or RTF of nothing but
// blanks).
bool isEmptyQuestion(const QString& rtf);
// Whether a reference cell names nothing: empty, or blanks only.
bool isEmptyReference(const QString& text);

// The questions of a project about its tender documents: sheets in the order
// they were made (the list order), each with one tab; tabs can be dragged, so
// the tab order may differ from the list order. A sheet is a StringGrid whose
// cell (0,0) is its name; row 0 is the header, every further row one question.
//
// Every editing command works on the current sheet (the sheet of the selected
// tab) at its current cell and answers a refusal with the message to show,
// leaving the sheet as it was.
class QuestionList {
public:
    using Message = std::optional<QString>;

    QuestionList();
    ~QuestionList();
    QuestionList(const QuestionList&) = delete;
    QuestionList& operator=(const QuestionList&) = delete;

    // --- sheets and tabs --------------------------------------------------
    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    platform::StringGrid& sheet(int index) const { return *sheets_.at(static_cast<size_t>(index)); }
    QString sheetName(int index) const { return sheet(index).cell(0, 0); }
    const QStringList& tabs() const { return tabs_; }
    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    // Moves the tab to another place and selects it; the sheets keep their order.
    void moveTab(int from, int to);
    // The sheet of the selected tab; none without sheets.
    platform::StringGrid* get_tempgrid() const;
    int currentSheetIndex() const;
    // A sheet name is in use, compared without regard to case.
    bool hasName(const QString& name) const;

    // A new sheet with the header and row 1 (id "1", row number "1"), at the end
    // of the list and without a tab.
    platform::StringGrid& maak_grid(const QString& name);
    // A new sheet as the user makes it: row 1 with an unchecked box, a tab at
    // the end, selected.
    void newSheet(const QString& name);
    void addTab(const QString& caption) { tabs_ << caption; }
    void removeCurrentSheet();
    void renameCurrentSheet(const QString& name);
    void clear();

    // Sheets from the document tabs of the project, replacing every sheet: one
    // per project grid, named after its tab (cell (1,3)); with subjects, one
    // reference per attachment description (row 6, columns 19 and on).
    void importFromProjectGrids(const std::vector<const platform::StringGrid*>& grids,
                                bool withSubjects);

    // The default questioner.
    QString userName;

    // Lines of the stored text that could not be read. They are written back
    // as they were at the end of the stored text, so that a store never
    // erases what a load could not show, unless the user agreed to drop them.
    QStringList unreadLines;

    // --- sheet rules ------------------------------------------------------
    static void nummeren(platform::StringGrid& grid);
    static void rownummeren(platform::StringGrid& grid);
    // Merges the reference column over each run of rows with one id; every row
    // of a run carries the run's reference text, so no split loses it.
    static void add_merging(platform::StringGrid& grid);
    // After loading: as add_merging; rows of one id that are not next to each
    // other stay references of their own.
    static void merge_grid(platform::StringGrid& grid);
    static QString nieuw_volgno(const platform::StringGrid& grid);
    // Makes the first row's cell where typing is taken current: its question,
    // or its reference while that has no text (a question is refused then).
    static void toStart(platform::StringGrid& grid);
    // Splits the merges of the sheet, leaving the reference text in every row.
    static void splitKeepingReferences(platform::StringGrid& grid);

    // --- editing (on the current sheet) -----------------------------------
    Message appendReference();
    Message insertReference();
    Message deleteReference();
    Message moveUp();
    Message moveDown();
    Message appendQuestion();
    Message insertQuestion();
    Message deleteQuestion();
    Message next();
    Message previous();
    Message columnRight();
    Message columnLeft();
    // A question is taken only under a reference with a name: whether the
    // row's reference has one.
    bool takesQuestion(int row) const;
    // For a row whose reference names nothing, the reference becomes current
    // and the refusal is the message.
    Message refuseWithoutReference(int row);
    // The question text of the current row changed: checked when it has text.
    void questionEdited(int row, const QString& rtf);
    // The check box of the row was clicked (it toggled already): a question
    // without text cannot stay checked.
    void checkBoxClicked(int row);

private:
    struct Run {
        int first;
        int count;
    };
    static std::vector<Run> runs(const platform::StringGrid& grid);
    static int runIndexOf(const std::vector<Run>& runs, int row);
    void fillNewRow(platform::StringGrid& grid, int row, const QString& id) const;

    std::vector<std::unique_ptr<platform::StringGrid>> sheets_;
    QStringList tabs_;
    int selectedTab_ = -1;
};

// The stored question list (`vragenlijst`): a line per cell, six fields
// joined by "~" (sheet name, sheet index, tab index, column, row, value). The
// current form starts with a version line and escapes "!", "~" and line
// breaks; rows of the first form (no version line, the value the rest of the
// line, questions with "!13", "!10" and "`") still read.
QString storeQuestionList(const QuestionList& list);
// Builds the sheets and tabs from the text, replacing what the list held. A
// line that cannot be read is passed over, kept in the list's unreadLines and
// counted in the result.
int loadQuestionList(QuestionList& list, const QString& text);

// The version line of the current form.
extern const QString questionListVersionLine;

} // namespace tender
