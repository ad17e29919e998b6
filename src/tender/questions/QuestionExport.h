#pragma once

#include "platform/DocxWriter.h"
#include "platform/PagedTablePrinter.h"

#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace core {
class Configuration;
}

namespace tender {

class QuestionList;

// The lines above every output of the question list.
struct QuestionHeading {
    QString company;     // [Lokaal] bedrijfsnaam
    QString projectName; // as the project information shows it
    QString date;        // today, in the short date form
};

// One row of the print model (`printgrid`) from which the print, the PDF, the
// Word and the Excel files are made.
struct QuestionPrintRow {
    enum class Kind { Company, Subject, Date, Spacer, Title, Question };
    Kind kind = Kind::Question;
    QString number;    // the question number; on a title row the sheet name
    QString reference; // the reference text, on every row of the reference
    QString question;  // RTF
    int height = 0;
    // Rows of one reference of one sheet share this; -1 elsewhere. The
    // outputs show a reference once over its rows.
    int referenceRun = -1;
};

struct QuestionPrintModel {
    // Number, reference, question, in pixels: the current sheet's widths, the
    // number column at least as wide as three digits need.
    int widths[3] = {40, 94, 491};
    std::vector<QuestionPrintRow> rows;
};

// `Tf_vragen.printgrid_initieren`: the heading rows, then per sheet in list
// order that has a checked question a title row and its checked questions.
QuestionPrintModel printgrid_initieren(const QuestionList& list, const QuestionHeading& heading);
// `Tf_vragen.vragen_aanwezig` without its message: some sheet has a checked row.
bool hasCheckedQuestions(const QuestionList& list);

// The three files of the question list in the project's folder, named
// "vragenlijst voor " + the clean project name (`Tf_vragen.windowsnaam`).
struct QuestionExportFiles {
    QString pdf, docx, xlsx;
    QString error; // set when the project has no folder
    bool ok() const { return error.isEmpty(); }
};
// Makes the project folder when it is missing.
QuestionExportFiles questionExportFiles(const core::Configuration& config,
                                        const QString& projectName);
QString windowsnaam(const QString& name);

// The Word layout: four heading paragraphs, a table in the grid style with a
// grey bold heading row, a green title row per sheet and a row per question,
// and "blz." with the page number at the top right of every page.
platform::DocxDocument questionDocx(const QuestionPrintModel& model,
                                    const QuestionHeading& heading);
// The print layout, for the printer and the PDF.
platform::PrintTable questionPrintTable(const QuestionPrintModel& model);

// Each writes the whole file or nothing and gives the error text on failure.
QString writeQuestionDocx(const QuestionPrintModel& model, const QuestionHeading& heading,
                          const QString& path);
QString writeQuestionXlsx(const QuestionPrintModel& model, const QuestionHeading& heading,
                          const QString& path);
QString writeQuestionPdf(const QuestionPrintModel& model, const QString& path);

} // namespace tender
