#pragma once

#include <QString>
#include <vector>

namespace testsupport {

// A word of a PDF file as pdftotext reads it, with where it stands on its
// page (points from the top left) and the page's number from 1.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

// Every word of the file, page by page, in pdftotext's reading order.
std::vector<PdfWord> pdfWords(const QString& path);

// The first word that reads exactly `text`, or null.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text);

// The text of the file as `pdftotext -layout` gives it.
QString pdfLayoutText(const QString& path);

} // namespace testsupport
