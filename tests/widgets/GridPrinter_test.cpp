#include "PdfWords.h"
#include "QtPrinters.h"

#include "platform/Dates.h"
#include "platform/StringGrid.h"
#include "widgets/GridPrinter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::StringGrid;
using widgets::GridPrintSettings;

namespace {

using testsupport::PdfWord;
using testsupport::pdfWords;

const PdfWord* find(const std::vector<PdfWord>& words, const QString& text) {
    return testsupport::findWord(words, text);
}

class GridPrinterTest : public testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const StringGrid& grid, const GridPrintSettings& settings,
                  const char* name = "grid.pdf") {
        const QString path = dir.filePath(S(name));
        EXPECT_EQ(widgets::writeGridPdf(path, grid, settings), QString());
        return path;
    }
};

// A figure wider than its column is printed whole, whether the page has
// room to widen the column or everything has to shrink to fit: not one
// digit is cut off, and it stays inside its own column, right of the name
// before it.
TEST_F(GridPrinterTest, AnAmountWiderThanItsColumnIsPrintedWhole) {
    const QStringList amounts = {S("1.234.567"), S("-12.345.678,90"), S("987.654.321")};
    const struct {
        const char* what;
        int columns;     // pairs of a name and an amount
        int nameWidth;   // in pixels of the screen
        int amountWidth; // too narrow for the amounts
    } cases[] = {
        {"room to widen", 1, 200, 40},
        {"wider than the page", 4, 180, 60},
    };
    for (const auto& c : cases) {
        StringGrid grid(2 * c.columns, 1 + static_cast<int>(amounts.size()));
        for (int k = 0; k < c.columns; ++k) {
            grid.setColWidth(2 * k, c.nameWidth);
            grid.setColWidth(2 * k + 1, c.amountWidth);
            grid.setCell(2 * k, 0, QStringLiteral("naam%1").arg(k));
            grid.setCell(2 * k + 1, 0, QStringLiteral("bedrag%1").arg(k));
            for (int r = 0; r < amounts.size(); ++r) {
                grid.setCell(2 * k, r + 1, QStringLiteral("Bouwbedrijf%1x%2").arg(k).arg(r));
                grid.setCell(2 * k + 1, r + 1, amounts[r]);
            }
        }
        GridPrintSettings settings;
        settings.title = S("Bedragen");
        // Headers left: each column's header marks where the column begins.
        settings.alignment = [](int col, int row) -> std::optional<Qt::Alignment> {
            return row > 0 && col % 2 ? Qt::AlignRight : Qt::AlignLeft;
        };
        const std::vector<PdfWord> words = pdfWords(write(grid, settings));
        for (int k = 0; k < c.columns; ++k) {
            const PdfWord* column = find(words, QStringLiteral("bedrag%1").arg(k));
            ASSERT_NE(column, nullptr) << c.what;
            const PdfWord* nextColumn = find(words, QStringLiteral("naam%1").arg(k + 1));
            for (int r = 0; r < amounts.size(); ++r) {
                const QString name = QStringLiteral("Bouwbedrijf%1x%2").arg(k).arg(r);
                const PdfWord* n = find(words, name);
                ASSERT_NE(n, nullptr) << c.what << ": " << name;
                // The amount is the next word on the name's line.
                const PdfWord* a = nullptr;
                for (const PdfWord& w : words)
                    if (w.page == n->page && std::abs(w.yMin - n->yMin) < 2 && w.xMin > n->xMax &&
                        (!a || w.xMin < a->xMin))
                        a = &w;
                ASSERT_NE(a, nullptr) << c.what << ": " << name;
                EXPECT_EQ(a->text, amounts[r]) << c.what << ": the amount after " << name;
                EXPECT_GE(a->xMin, column->xMin - 1)
                    << c.what << ": " << amounts[r] << " begins in its own column";
                if (nextColumn) {
                    EXPECT_LE(a->xMax, nextColumn->xMin)
                        << c.what << ": " << amounts[r] << " ends in its own column";
                }
                EXPECT_LE(a->xMax, 595.3) << c.what << ": on the page";
            }
        }
    }
}

// Headers wrap within their cell instead of losing their end; a data row's
// long text wraps as well; the date uses the pattern the program shows.
TEST_F(GridPrinterTest, HeadersWrapAndTheDateIsInTheShownPattern) {
    StringGrid grid(3, 3);
    grid.setColWidth(0, 60);
    grid.setColWidth(1, 300);
    grid.setColWidth(2, 60);
    grid.setCell(0, 0, S("resultaten van de offerteaanvragen"));
    grid.setCell(1, 0, S("naam"));
    grid.setCell(2, 0, S("verschil in procenten"));
    grid.setCell(0, 1, S("1"));
    grid.setCell(1, 1,
                 S("Aannemersbedrijf Van der Heijden-Groenewoud Installatietechniek en "
                   "Dakbedekkingen - 's-Hertogenbosch"));
    grid.setCell(2, 1, S("7,1"));
    GridPrintSettings settings;
    settings.title = S("Koppen");
    settings.date = QDate(2024, 3, 5);
    const QString path = write(grid, settings);
    const std::vector<PdfWord> words = pdfWords(path);
    for (const char* word :
         {"resultaten", "van", "de", "offerteaanvragen", "verschil", "in", "procenten",
          "Installatietechniek", "Dakbedekkingen", "'s-Hertogenbosch"}) {
        const PdfWord* w = find(words, S(word));
        ASSERT_NE(w, nullptr) << word;
        EXPECT_LE(w->xMax, 595.3) << word;
    }
    // The header's words stand under one another in their own column.
    const PdfWord* first = find(words, S("resultaten"));
    const PdfWord* last = find(words, S("offerteaanvragen"));
    EXPECT_GT(last->yMin, first->yMin);
    EXPECT_LT(last->xMax, find(words, S("naam"))->xMin);
    const QString text = testsupport::pdfLayoutText(path);
    EXPECT_TRUE(text.contains(platform::formatShortDate(QDate(2024, 3, 5)))) << text;
    EXPECT_FALSE(text.contains(S("05/03/2024"))) << text;
}

// A row that must not stand alone at the foot of a page (a title over the
// rows below it) goes to the next page with its first row; a chain of such
// rows goes along whole.
TEST_F(GridPrinterTest, ATitleRowStaysWithTheRowBelowIt) {
    // Rows of the bare minimum height: a page holds a known number of them.
    StringGrid probe(1, 200);
    probe.setColWidth(0, 200);
    for (int r = 0; r < probe.rowCount(); ++r)
        probe.setCell(0, r, QStringLiteral("regel%1").arg(r));
    GridPrintSettings plain;
    const std::vector<PdfWord> probeWords = pdfWords(write(probe, plain, "probe.pdf"));
    int lastOnFirstPage = -1;
    for (const PdfWord& w : probeWords)
        if (w.page == 1 && w.text.startsWith(S("regel")))
            lastOnFirstPage = std::max(lastOnFirstPage, w.text.mid(5).toInt());
    ASSERT_GT(lastOnFirstPage, 10);

    for (int titles : {1, 2}) {
        // The titles end the first page when nothing keeps them with their
        // row.
        StringGrid grid = probe;
        const int firstTitle = lastOnFirstPage - titles + 1;
        for (int t = 0; t < titles; ++t)
            grid.setCell(0, firstTitle + t, QStringLiteral("titel%1").arg(t));
        GridPrintSettings settings;
        settings.keepWithNext = [&](int row) {
            return grid.cell(0, row).startsWith(S("titel"));
        };
        const std::vector<PdfWord> words = pdfWords(write(grid, settings));
        for (int t = 0; t < titles; ++t) {
            const PdfWord* title = find(words, QStringLiteral("titel%1").arg(t));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->page, 2) << titles << " titles";
        }
        const PdfWord* next = find(words, QStringLiteral("regel%1").arg(lastOnFirstPage + 1));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->page, 2);
        const PdfWord* before = find(words, QStringLiteral("regel%1").arg(firstTitle - 1));
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->page, 1) << "the page before is not emptied";
    }
}

} // namespace
