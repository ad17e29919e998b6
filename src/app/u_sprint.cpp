/*
 * Draws the numbered rows, each with an icon in its wider columns, onto the A4 pages of a PDF. The
 * constructor settles the column widths, and print lays out each row from them, breaking pages by
 * row count. The target file is replaced only when the commit at the end succeeds.
 */
#include "app/u_sprint.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace app {

namespace {
constexpr int RowHeight = 20;
constexpr int Col1Width = 100;
} // namespace

Tf_sprint::Tf_sprint(int nameWidth, int descriptionWidth, QIcon picture)
    : col0_(nameWidth > 0 ? nameWidth : 90), col2_(descriptionWidth > 0 ? descriptionWidth : 298),
      picture_(std::move(picture)) {}

bool Tf_sprint::print(const QString& pdfPath, QString* error) const {
    // Written whole or not at all: a half sheet must not pass for the test.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The inner block ends the painter first and then the writer, both before the commit,
        // because the PDF is complete only once they have finished.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(96);
        writer.setTitle(QFileInfo(pdfPath).fileName());
        QPainter painter(&writer);
        // At least 1, since the row number is divided by it. With 50 rows to a page, row 50 opens
        // the second page at y 0.
        const int perPage = std::max(1, writer.height() / RowHeight);
        const int widths[] = {col0_, Col1Width, col2_};
        for (int row = 0; row < Rows; ++row) {
            if (row > 0 && row % perPage == 0)
                writer.newPage();
            const int y = (row % perPage) * RowHeight;
            int x = 0;
            for (const int width : widths) {
                const QRect cell(x, y, width, RowHeight);
                painter.drawRect(cell);
                // Text starts 50 into the column, so one of 50 or less gets only its frame.
                if (width > 50) {
                    picture_.paint(&painter, QRect(x + 30 - 16, y + 2, 16, 16));
                    painter.drawText(QRect(x + 50, y, width - 50, RowHeight),
                                     Qt::AlignVCenter | Qt::AlignLeft, QString::number(row + 1));
                }
                x += width;
            }
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace app
