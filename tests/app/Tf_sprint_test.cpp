/*
 * Prints a sheet to a PDF in a temporary folder and reads its text back with the external
 * pdftotext program, which must be on the path; a second case covers a failed print.
 */
#include "app/u_sprint.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TfSprint, TheSheetHoldsRowsOneToFourHundredAsText) {
    QTemporaryDir dir;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    const app::Tf_sprint sheet(90, 298, QIcon(picture));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("test.pdf"));
    QString error;
    ASSERT_TRUE(sheet.print(pdf, &error)) << error.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Also false when pdftotext could not be started, so a missing tool fails here.
    ASSERT_TRUE(text.waitForFinished(60000));
    ASSERT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
    QSet<int> numbers;
    // Line and page breaks become single spaces before the split; a word that is no number turns
    // into 0, which no check below looks for.
    for (const QByteArray& word : text.readAllStandardOutput().simplified().split(' '))
        numbers.insert(word.toInt());
    for (int row = 1; row <= app::Tf_sprint::Rows; ++row)
        EXPECT_TRUE(numbers.contains(row)) << row;
    EXPECT_FALSE(numbers.contains(app::Tf_sprint::Rows + 1));
}

TEST(TfSprint, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    // The subfolder is never created, so the PDF has no parent folder to go in.
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("ontbreekt/test.pdf"));
    QString error;
    EXPECT_FALSE(app::Tf_sprint(90, 298, QIcon()).print(pdf, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}
