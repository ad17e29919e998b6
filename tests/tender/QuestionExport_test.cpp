/*
 * These tests build question lists in memory, turn them into a print model with
 * printgrid_initieren and write that model as Word, Excel and PDF files. The results are then
 * checked from outside the program: Python scripts read the structure of the office files,
 * LibreOffice converts them to PDF, and pdftotext gives the text page by page. The short sample
 * list serves the exact comparisons, the list of 120 questions those that need several pages. The
 * order is the same throughout: fill the sheets, build the model, write, and read the file back
 * while its temporary folder still exists.
 */
#include "tender/questions/QuestionExport.h"

#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "core/Configuration.h"
#include "platform/Rtf.h"
#include "tender/questions/QuestionList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tender;
using platform::StringGrid;
using Kind = QuestionPrintRow::Kind;

namespace {

// Question cells hold RTF, not plain text. Going through a QTextDocument keeps characters such as
// & and < literal, so the exports have to escape them themselves.
QString rtfOf(const QString& text) {
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    return platform::writeRtf(document);
}

// Rows "id|reference|question|checked"; the sheet is merged and numbered as
// the editing leaves it.
void addSheet(QuestionList& list, const QString& name, const QStringList& rows) {
    // The new sheet has to come first: get_tempgrid then gives the grid of that sheet, and the
    // rest of the function fills it.
    list.newSheet(name);
    StringGrid& grid = *list.get_tempgrid();
    // Row 0 is the header, so the grid needs one row more than there are questions.
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 1; r <= rows.size(); ++r) {
        // Each text must have exactly the four fields, and no field may contain the separator:
        // "1|blad 3|Welke maat?|x" gives f[0] "1", f[1] "blad 3", f[2] "Welke maat?" and f[3] "x".
        const QStringList f = rows[r - 1].split(u'|');
        grid.setCell(colId, r, f[0]);
        grid.setCell(colReference, r, f[1]);
        grid.setCell(colQuestion, r, rtfOf(f[2]));
        grid.addCheckBox(colCheck, r, f[3] == u"x");
        // Each row gets a height of its own, so that a height in the print model can be traced to
        // its row: row 1 is 23 high and is expected there as 21, row 4 is 26 high and is expected
        // as 24.
        grid.setRowHeight(r, 22 + r);
    }
    // Merging joins neighbouring rows of one id in the reference column. The numbering then counts
    // the checked questions, so in Tekeningen row 4 becomes question 3 because row 3 is unchecked.
    QuestionList::add_merging(grid);
    QuestionList::nummeren(grid);
}

// Tekeningen: a reference of two questions, an unchecked one, a third
// reference; Bestek: nothing checked; Overig: one question.
void sample(QuestionList& list) {
    addSheet(list, S("Tekeningen"),
             {S("1|blad 3|Welke maat?|x"), S("1|blad 3|Welke kleur & <dikte>?|x"),
              S("2|blad 4|nog niets|"), S("3|detail 7|Hoe diep?|x")});
    addSheet(list, S("Bestek"), {S("1|par 2|niet af|")});
    addSheet(list, S("Overig"), {S("1|algemeen|Wanneer start?|x")});
    // The first tab is the selected one when the list is printed, yet the tests expect questions
    // from Overig as well: an export covers the sheets of the list, not just the one in view.
    list.selectTab(0);
}

// The order is company, project, date. The "#" in the project name must survive in the texts,
// while windowsnaam takes it out of file names.
const QuestionHeading heading{S("Bouwbedrijf De Vries"), S("School #3"), S("12-12-2026")};

// Runs a script from the source tree on one file and returns the JSON object it prints. Output
// that is no JSON object gives an empty one, so the comparisons of the caller fail. The exit code
// is checked with EXPECT, because ASSERT cannot be used in a function that returns a value.
QJsonObject runFacts(const QString& script, const QString& path) {
    QProcess python;
    python.start(S("/usr/bin/python3"), {testsupport::sourcePath(script), path});
    python.waitForFinished(60000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The file converted to PDF by LibreOffice, as the people who get it open
// it; the PDF's path, or empty when the conversion failed.
QString libreOfficePdf(const QString& path, const QTemporaryDir& dir) {
    QProcess office;
    // A profile of its own in the temporary folder keeps the conversion apart from a LibreOffice
    // that is already running for the same user. The folder's path starts with a slash, which
    // completes the file URL.
    office.start(S("libreoffice"),
                 {S("-env:UserInstallation=file://") + dir.filePath(S("profiel")), S("--headless"),
                  S("--convert-to"), S("pdf"), S("--outdir"), dir.filePath(S("pdf")), path});
    office.waitForFinished(180000);
    EXPECT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    // LibreOffice names the result after the input with its last suffix replaced: "vragenlijst
    // voor School.docx" becomes "pdf/vragenlijst voor School.pdf".
    const QString pdf = dir.filePath(S("pdf/") + QFileInfo(path).completeBaseName() + S(".pdf"));
    return QFile::exists(pdf) ? pdf : QString();
}

// The pages of a PDF as pdftotext lays them out.
QStringList pdfPages(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    pdftotext.waitForFinished(60000);
    EXPECT_EQ(pdftotext.exitCode(), 0);
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page.
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    // Only blank pieces at the end are dropped. A blank page in the middle stays, so that pages[p]
    // remains page p + 1 for the callers.
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// 120 questions of one sheet, their texts without digits, so that every
// number in the output is a question number.
QuestionList& manyQuestions(QuestionList& list) {
    QStringList rows;
    // The id is i / 3, so rows 0 to 2 share id 0, rows 3 to 5 share id 1, and so on up to id 39:
    // forty merged references of three questions each. All are checked, which numbers them 1 to
    // 120.
    for (int i = 0; i < 120; ++i)
        rows << S("%1|blad|Welke maat heeft de wand aan de noordzijde?|x").arg(i / 3);
    addSheet(list, S("Tekeningen"), rows);
    return list;
}

// A heading without digits, for the same reason as the question texts: it cannot add a number to
// those the tests look for.
const QuestionHeading wordless{S("Bouwbedrijf"), S("School"), S("vandaag")};

// The question numbers that stand whole at the start of a line.
QSet<int> wholeNumbers(const QStringList& pages) {
    QSet<int> numbers;
    // The digits must be followed by white space on the same line. If a narrow column broke 118
    // into "11" and "8", the set would lack 118 and the test would name it.
    static const QRegularExpression leading(S("^\\s*(\\d+)\\s"));
    for (const QString& page : pages)
        for (const QString& line : page.split(u'\n'))
            if (const QRegularExpressionMatch m = leading.match(line); m.hasMatch())
                numbers.insert(m.captured(1).toInt());
    return numbers;
}

} // namespace

// Checks the Word file as Writer lays it out, which the structure of the file alone cannot show:
// whether numbers wrap, and whether the heading row and the page number return on each page.
TEST(QuestionExportTest, TheWordFileOpensInWriterWithWholeNumbersAndItsHeadingOnEveryPage) {
    QuestionList list;
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School.docx"));
    // The writers return an error text, and an empty one means success. ASSERT stops here because
    // the later steps need the file.
    ASSERT_EQ(writeQuestionDocx(printgrid_initieren(manyQuestions(list), wordless), wordless, path),
              QString());
    const QString pdf = libreOfficePdf(path, dir);
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList pages = pdfPages(pdf);
    // With a single page the checks for repetition below would prove nothing.
    ASSERT_GE(pages.size(), 2);
    const QSet<int> numbers = wholeNumbers(pages);
    for (int n = 1; n <= 120; ++n)
        EXPECT_TRUE(numbers.contains(n)) << n << " is not on one line";
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QRegularExpression(S("referentie\\s+vragen"))))
            << "page " << p + 1 << " has no heading row:\n"
            << pages[p].toStdString();
        EXPECT_TRUE(pages[p].contains(S("blz. %1").arg(p + 1))) << p + 1;
    }
}

// The PDF comes straight from the program, so no conversion is needed. The writer takes no
// separate heading, because company, subject and date are already rows of the model.
TEST(QuestionExportTest, ThePdfShowsEveryNumberOnOneLine) {
    QuestionList list;
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School.pdf"));
    ASSERT_EQ(writeQuestionPdf(printgrid_initieren(manyQuestions(list), wordless), path),
              QString());
    const QSet<int> numbers = wholeNumbers(pdfPages(path));
    for (int n = 1; n <= 120; ++n)
        EXPECT_TRUE(numbers.contains(n)) << n << " is not on one line";
}

TEST(QuestionExportTest, TheExcelFileOpensInCalcWithLongQuestionsWhole) {
    // A question of many lines, and a reference longer than its one question.
    QString question;
    // Sixty words, running from "woorda" to "woordz" and starting again at the 27th, make the cell
    // wrap over many lines. The closing word occurs once, on the last of them.
    for (int i = 0; i < 60; ++i)
        question += S("woord%1 ").arg(QChar(u'a' + i % 26));
    question += S("slotwoordvraag");
    QString reference = S("referentie");
    for (int i = 0; i < 6; ++i)
        reference += S(" deel%1").arg(QChar(u'a' + i));
    reference += S(" slotwoordref");
    QuestionList list;
    // Row 1 is high because of its question and row 2 because of its reference, so the row height
    // has to follow whichever cell needs more lines. The third row shows that what follows a high
    // row is still printed.
    addSheet(list, S("Tekeningen"),
             {S("1|kort|") + question + S("|x"), S("2|") + reference + S("|Kort?|x"),
              S("3|laatste|Nog een?|x")});
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School.xlsx"));
    ASSERT_EQ(writeQuestionXlsx(printgrid_initieren(list, wordless), wordless, path), QString());
    const QString pdf = libreOfficePdf(path, dir);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = pdfPages(pdf).join(u'\n');
    // A row that is too low loses its bottom lines first, so finding the last words is enough to
    // show that the cells are whole.
    for (const char* end : {"slotwoordvraag", "slotwoordref", "Nog een?"})
        EXPECT_TRUE(text.contains(S(end))) << end << " is cut off:\n" << text.toStdString();
}

// A question column about 91 characters wide no longer sends the questions to
// pages of their own: landscape A4, one page across, and the heading row on
// every page, as the file states and as Calc prints it.
TEST(QuestionExportTest, TheExcelFilePrintsOnePageWideWithItsHeadingRowOnEveryPage) {
    QuestionList list;
    QuestionPrintModel model = printgrid_initieren(manyQuestions(list), wordless);
    model.widths[1] = 150;
    // At the 7 pixels a character that the Excel export counts with, 640 pixels are 91 characters.
    // The model is a local copy, so widening it leaves the list alone.
    model.widths[2] = 640;
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School.xlsx"));
    ASSERT_EQ(writeQuestionXlsx(model, wordless, path), QString());

    QProcess python;
    // Prints the page setup on one line, separated by spaces. A missing fitToWidth is printed as
    // 1, so a file that relies on the default passes as well.
    python.start(S("/usr/bin/python3"),
                 {S("-c"),
                  S("import sys, openpyxl\n"
                    "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]; u = s.page_setup\n"
                    "wide = 1 if u.fitToWidth is None else u.fitToWidth  # the format's default\n"
                    "print(s.print_title_rows, u.orientation, u.paperSize,\n"
                    "      s.sheet_properties.pageSetUpPr.fitToPage, wide, u.fitToHeight)\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    // Row 5 repeats as the heading row, after three heading lines and a blank row. A width of 1
    // with a height of 0 means one page across and as many pages down as needed.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              S("$5:$5 landscape 9 True 1 0"))
        << python.readAllStandardError().toStdString();

    const QString pdf = libreOfficePdf(path, dir);
    ASSERT_FALSE(pdf.isEmpty());
    QProcess pdfinfo;
    pdfinfo.start(S("pdfinfo"), {pdf});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // A4 is 595 by 842 points, rounded, so the larger number in front shows that the page really
    // is landscape.
    EXPECT_TRUE(QRegularExpression(S("Page size:\\s+841.\\d+ x 595")).match(info).hasMatch())
        << info.toStdString();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    // Every page carries the heading row, and each question its number and
    // its text on one line: no column went to a page of its own.
    static const QRegularExpression line(
        S("^\\s*(\\d+)\\s+(blad\\s+)?Welke maat heeft de wand aan de noordzijde\\?\\s*$"));
    // The reference is optional in the pattern, because three questions share one merged cell and
    // "blad" is printed beside only one of them.
    QSet<int> numbers;
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QRegularExpression(S("no\\s+referentie\\s+vragen"))))
            << "page " << p + 1 << " has no heading row:\n"
            << pages[p].toStdString();
        for (const QString& text : pages[p].split(u'\n'))
            if (const QRegularExpressionMatch m = line.match(text); m.hasMatch())
                numbers.insert(m.captured(1).toInt());
    }
    for (int n = 1; n <= 120; ++n)
        EXPECT_TRUE(numbers.contains(n)) << n << " does not stand beside its question";
    qInfo().noquote() << "pdf:" << pdf;
    // The PDF disappears with the temporary folder when the test ends. With this variable set to a
    // path, a copy is kept there. QFile::copy does not overwrite, so a file already at that path
    // stays as it was.
    if (qEnvironmentVariableIsSet("VORPLANDO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VORPLANDO_KEEP_PDF"));
}

// Checks the model that the three writers share, before any file format plays a part.
TEST(QuestionExportTest, ThePrintModelHoldsTheHeadingAndTheCheckedQuestionsOfEachSheet) {
    QuestionList list;
    sample(list);
    const QuestionPrintModel model = printgrid_initieren(list, heading);
    // The sheet's 20 pixels widen to what three digits need.
    EXPECT_EQ(model.widths[0], 40);
    EXPECT_EQ(model.widths[1], 94);
    EXPECT_EQ(model.widths[2], 491);
    // The number field also carries the text of heading and title rows. Question heights are the
    // grid heights less 2: 23, 24 and 26 become 21, 22 and 24. The sheet Bestek is absent
    // altogether, because nothing on it is checked.
    const struct {
        Kind kind;
        const char* number;
        const char* reference;
        int height;
    } expected[] = {
        {Kind::Company, "Bouwbedrijf De Vries", "", 27},
        {Kind::Subject, "onderwerp: vragenlijst voor het project: School #3", "", 22},
        {Kind::Date, "datum: 12-12-2026", "", 22},
        {Kind::Spacer, "", "", 5},
        {Kind::Title, "Tekeningen", "", 20},
        {Kind::Question, "1", "blad 3", 21},
        {Kind::Question, "2", "blad 3", 22},
        {Kind::Question, "3", "detail 7", 24},
        {Kind::Title, "Overig", "", 20},
        {Kind::Question, "1", "algemeen", 21},
    };
    // This has to be an ASSERT: the loop indexes model.rows by the length of the expected table.
    ASSERT_EQ(model.rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.rows[i].kind, expected[i].kind);
        EXPECT_EQ(model.rows[i].number, S(expected[i].number));
        EXPECT_EQ(model.rows[i].reference, S(expected[i].reference));
        EXPECT_EQ(model.rows[i].height, expected[i].height);
    }
    // Rows 5 and 6 are the two questions of "blad 3" and share one run, which the writers can
    // print as one merged cell. Row 7 has another reference, and row 9 is on another sheet, after
    // the title in row 8.
    EXPECT_EQ(model.rows[5].referenceRun, model.rows[6].referenceRun);
    EXPECT_NE(model.rows[6].referenceRun, model.rows[7].referenceRun);
    EXPECT_NE(model.rows[7].referenceRun, model.rows[9].referenceRun);
    EXPECT_TRUE(hasCheckedQuestions(list));

    QuestionList unchecked;
    addSheet(unchecked, S("leeg"), {S("1|a|b|")});
    EXPECT_FALSE(hasCheckedQuestions(unchecked));
    // Without checked questions only company, subject, date and spacer remain. The title of the
    // sheet falls away with its questions.
    EXPECT_EQ(printgrid_initieren(unchecked, heading).rows.size(), 4u);
}

TEST(QuestionExportTest, FilesGoIntoTheProjectsOwnFolderUnderTheCleanName) {
    // Characters that Windows forbids in file names and the "#" are removed, not replaced, and
    // spaces at the ends are trimmed. Dots, "&" and double spaces inside the name stay.
    const struct {
        const char* project;
        const char* clean;
    } names[] = {
        {" School #3: hal ", "School 3 hal"},
        {"Caf\u00e9 a/b\\c*d?e\"f<g>h|i", "Caf\u00e9 abcdefghi"},
        {"v.d. Berg  & Zn", "v.d. Berg  & Zn"},
    };
    for (const auto& n : names)
        EXPECT_EQ(windowsnaam(S(n.project)), S(n.clean)) << n.project;

    testsupport::ProgramFolder home;
    // The configuration is handed an empty environment and a temporary program folder, so the
    // project folder is made there.
    const core::Configuration config(home.path(), QProcessEnvironment());
    const QuestionExportFiles files = questionExportFiles(config, S("Nieuwbouw #12"));
    ASSERT_TRUE(files.ok()) << files.error;
    // The folder keeps the project name as it is, "Nieuwbouw #12", while the file names use the
    // cleaned "Nieuwbouw 12". The call itself creates the folder, which the writers do not do.
    const QString folder = QDir(home.path()).filePath(S("projecten/Nieuwbouw #12"));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(files.pdf, folder + S("/vragenlijst voor Nieuwbouw 12.pdf"));
    EXPECT_EQ(files.docx, folder + S("/vragenlijst voor Nieuwbouw 12.docx"));
    EXPECT_EQ(files.xlsx, folder + S("/vragenlijst voor Nieuwbouw 12.xlsx"));

    // A name that cannot be a folder gets no files, and says why.
    for (const char* bad : {"a/../b", "", "x:y"})
        EXPECT_FALSE(questionExportFiles(config, S(bad)).ok()) << bad;
}

TEST(QuestionExportTest, TheWordFileHasTheHeadingTheTableAndThePageNumber) {
    QuestionList list;
    sample(list);
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School 3.docx"));
    ASSERT_EQ(writeQuestionDocx(printgrid_initieren(list, heading), heading, path), QString());

    const QJsonObject facts = runFacts(S("tests/platform/docx_facts.py"), path);
    QStringList paragraphs;
    for (const QJsonValue p : facts[S("paragraphs")].toArray())
        paragraphs << p.toObject()[S("text")].toString();
    // The lines above the table come from the heading passed to the writer, not from the Company,
    // Subject and Date rows of the model, so their wording differs from the PDF's.
    EXPECT_EQ(paragraphs,
              (QStringList{QString(), S("project: School #3"),
                           S("vragenlijst van Bouwbedrijf De Vries"), S("datum: 12-12-2026")}));
    // The widths are in twentieths of a point. The model's 40 pixels are 30 points, its 94 pixels
    // are 70.5 and are cut to 70, and 453 - 30 - 70 leaves 353 for the questions.
    const QJsonObject table = facts[S("tables")].toArray()[0].toObject();
    EXPECT_EQ(table[S("style")].toString(), S("Table Grid"));
    // 0.75 pt a pixel; the question column takes the rest of the 453 pt between the margins.
    EXPECT_EQ(table[S("widths")].toArray(), (QJsonArray{30 * 20, 70 * 20, 353 * 20}));
    QStringList grid;
    for (const QJsonValue row : table[S("grid")].toArray()) {
        QStringList cells;
        for (const QJsonValue c : row.toArray())
            cells << c.toString();
        grid << cells.join(u'|');
    }
    // A merged cell is reported at each place it covers, hence the title three times in its row
    // and "blad 3" in two rows. The numbering starts again at 1 for Overig.
    EXPECT_EQ(grid, (QStringList{
                        S("|referentie|vragen"),
                        S("Tekeningen|Tekeningen|Tekeningen"),
                        S("1|blad 3|Welke maat?"),
                        S("2|blad 3|Welke kleur & <dikte>?"),
                        S("3|detail 7|Hoe diep?"),
                        S("Overig|Overig|Overig"),
                        S("1|algemeen|Wanneer start?"),
                    }));
    const QJsonArray rows = table[S("rows")].toArray();
    EXPECT_EQ(rows[0].toArray()[1].toObject()[S("shading")].toString(), S("C0C0C0"));
    EXPECT_TRUE(rows[0]
                    .toArray()[1]
                    .toObject()[S("paragraphs")]
                    .toArray()[0]
                    .toObject()[S("runs")]
                    .toArray()[0]
                    .toObject()[S("bold")]
                    .toBool());
    // A title row is a single cell that spans the three columns, so index 0 is its only cell.
    EXPECT_EQ(rows[1].toArray()[0].toObject()[S("shading")].toString(), S("00FF00"));
    EXPECT_EQ(rows[1].toArray()[0].toObject()[S("span")].toInt(), 3);
    // A reference over several rows starts with "restart" and goes on with "continue". The
    // reference of one question has no vertical merge at all.
    EXPECT_EQ(rows[2].toArray()[1].toObject()[S("vmerge")].toString(), S("restart"));
    EXPECT_EQ(rows[3].toArray()[1].toObject()[S("vmerge")].toString(), S("continue"));
    EXPECT_EQ(rows[4].toArray()[1].toObject()[S("vmerge")].toString(), QString());
    const QJsonObject header = facts[S("header")].toObject();
    EXPECT_TRUE(header[S("paragraphs")].toArray()[0].toObject()[S("text")].toString().startsWith(
        S("blz.")));
    // The page number is a field that the word processor fills in, so the stored text can only be
    // checked for its beginning.
    EXPECT_EQ(header[S("fields")].toArray(), (QJsonArray{S(" PAGE ")}));
}

TEST(QuestionExportTest, TheExcelFileHasTheHeadingRowsAndOneRowPerQuestion) {
    QuestionList list;
    sample(list);
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School 3.xlsx"));
    ASSERT_EQ(writeQuestionXlsx(printgrid_initieren(list, heading), heading, path), QString());

    const QJsonObject facts = runFacts(S("tests/requests/xlsx_facts.py"), path);
    EXPECT_EQ(facts[S("sheets")].toArray(), (QJsonArray{S("vragenlijst")}));
    const QJsonObject cells = facts[S("cells")].toObject();
    // A cell that is absent or empty gives a null variant, which is what the expectation for A6
    // relies on.
    auto value = [&](const char* name) {
        return cells[S(name)].toObject()[S("value")].toVariant();
    };
    // Rows 1 to 3 hold the heading, row 5 the column names and row 7 the first title. B9 is not
    // listed, because it lies inside the merged B8:B9, whose text is in B8.
    const struct {
        const char* cell;
        QVariant value;
    } expected[] = {
        {"A1", S("project: School #3")},
        {"A2", S("vragenlijst van Bouwbedrijf De Vries")},
        {"A3", S("datum: 12-12-2026")},
        {"A5", S("no")},
        {"B5", S("referentie")},
        {"C5", S("vragen")},
        {"A6", QVariant()},
        {"A7", S("Tekeningen")},
        {"A8", 1},
        {"B8", S("blad 3")},
        {"C8", S("Welke maat?")},
        {"A9", 2},
        {"C9", S("Welke kleur & <dikte>?")},
        {"A10", 3},
        {"B10", S("detail 7")},
        {"A11", S("Overig")},
        {"A12", 1},
        {"B12", S("algemeen")},
        {"C12", S("Wanneer start?")},
    };
    // An invalid expected value stands for an empty cell. Numbers are compared as int, because a
    // number read from JSON need not come back as an int variant.
    for (const auto& e : expected) {
        const QVariant v = value(e.cell);
        if (!e.value.isValid())
            EXPECT_TRUE(v.isNull()) << e.cell;
        else if (e.value.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toInt(), e.value.toInt()) << e.cell;
        else
            EXPECT_EQ(v.toString(), e.value.toString()) << e.cell;
    }
    for (const char* head : {"A5", "B5", "C5"}) {
        EXPECT_TRUE(cells[S(head)].toObject()[S("bold")].toBool()) << head;
        // The same grey as in the Word file, here with the opacity in front of the colour.
        EXPECT_EQ(cells[S(head)].toObject()[S("fill")].toString(), S("FFC0C0C0")) << head;
    }
    EXPECT_EQ(cells[S("C8")].toObject()[S("valign")].toString(), S("top"));
    EXPECT_TRUE(cells[S("C8")].toObject()[S("wrap")].toBool());
    // The ranges are compared as a list, so their order counts. It is text order: "A11:C11" comes
    // before "A1:C1" because "1" sorts before ":".
    EXPECT_EQ(facts[S("merged")].toArray(),
              (QJsonArray{S("A11:C11"), S("A1:C1"), S("A2:C2"), S("A3:C3"), S("A4:C4"), S("A7:C7"),
                          S("B8:B9")}));
    const QJsonObject columns = facts[S("columns")].toObject();
    // 491 pixels are 491 / 7 characters, which the file keeps with the
    // spreadsheet's own padding of 5 pixels.
    EXPECT_EQ(columns[S("C")].toObject()[S("pixels")].toInt(), 491 + 5);
}

TEST(QuestionExportTest, ThePdfHoldsTheTextsAndThePageNumber) {
    QuestionList list;
    sample(list);
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragenlijst voor School 3.pdf"));
    ASSERT_EQ(writeQuestionPdf(printgrid_initieren(list, heading), path), QString());
    // No hidden part file may be left beside the finished PDF.
    EXPECT_FALSE(QFile::exists(dir.filePath(S(".vragenlijst voor School 3.pdf.part"))));

    QProcess pdftotext;
    pdftotext.start(S("pdftotext"), {S("-layout"), path, S("-")});
    pdftotext.waitForFinished(60000);
    ASSERT_EQ(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected :
         {"Bouwbedrijf De Vries", "onderwerp: vragenlijst voor het project: School #3",
          "datum: 12-12-2026", "Tekeningen", "blad 3", "Welke maat?", "Welke kleur & <dikte>?",
          "Hoe diep?", "Overig", "Wanneer start?", "blz. 1/1"})
        EXPECT_TRUE(text.contains(S(expected))) << expected << "\n" << text;
    // Bestek has no checked question, so even its title must be missing. "nog niets" is the
    // unchecked question of a sheet that is printed.
    for (const char* absent : {"Bestek", "nog niets"})
        EXPECT_FALSE(text.contains(S(absent))) << absent;

    // Many questions run over pages, each page numbered against the count.
    QuestionList many;
    QStringList rows;
    // arg fills each %1, so the last row is "119|ref 119|vraag nummer 119|x". The ids all differ,
    // so no references merge.
    for (int i = 0; i < 120; ++i)
        rows << S("%1|ref %1|vraag nummer %1|x").arg(i);
    addSheet(many, S("veel"), rows);
    // Writes over the PDF of the first half, so a second export to the same path has to succeed.
    ASSERT_EQ(writeQuestionPdf(printgrid_initieren(many, heading), path), QString());
    pdftotext.start(S("pdftotext"), {path, S("-")});
    pdftotext.waitForFinished(60000);
    const QString pages = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // One form feed per page makes their count the page count. With five pages the texts looked
    // for are "blz. 1/5" and "blz. 5/5".
    const int count = static_cast<int>(pages.count(u'\f'));
    ASSERT_GE(count, 2);
    EXPECT_TRUE(pages.contains(S("blz. 1/%1").arg(count)));
    EXPECT_TRUE(pages.contains(S("blz. %1/%1").arg(count)));
    EXPECT_TRUE(pages.contains(S("vraag nummer 119")));
}

TEST(QuestionExportTest, AWriteIntoAMissingFolderFailsWithATextAndLeavesNothing) {
    QuestionList list;
    sample(list);
    const QuestionPrintModel model = printgrid_initieren(list, heading);
    QTemporaryDir dir;
    const QString folder = dir.filePath(S("weg"));
    // The lambdas give the three writers one signature, since the PDF writer takes no heading.
    // Each has to report the failure with a text of its own accord.
    for (const auto& [ext, write] :
         std::vector<std::pair<const char*, std::function<QString(const QString&)>>>{
             {".docx",
              [&](const QString& p) {
                  return writeQuestionDocx(model, heading, p);
              }},
             {".xlsx",
              [&](const QString& p) {
                  return writeQuestionXlsx(model, heading, p);
              }},
             {".pdf",
              [&](const QString& p) {
                  return writeQuestionPdf(model, p);
              }},
         }) {
        const QString path = folder + S("/vragenlijst") + S(ext);
        EXPECT_FALSE(write(path).isEmpty()) << ext;
        EXPECT_FALSE(QFile::exists(path)) << ext;
    }
    // The writers must not create the missing folder either. Making the project folder is left to
    // questionExportFiles.
    EXPECT_FALSE(QDir(folder).exists());
}
