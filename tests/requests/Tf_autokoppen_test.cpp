#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "requests/AutoHeadings.h"
#include "requests/u_autokoppen.h"

#include <QAction>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using requests::AutoHeading;
using requests::AutoHeadings;
using requests::Tf_autokoppen;
using testsupport::DialogScript;

namespace {

class TfAutokoppenTest : public ::testing::Test {
protected:
    QString path() const { return AutoHeadings::filePath(folder.path()); }
    testsupport::ProgramFolder folder;
    testsupport::FakeMainWindow main{folder.path()};
};

TEST_F(TfAutokoppenTest, EditsReordersAndSavesTheHeadingsFile) {
    // A file from an older installation, in Windows-1252.
    folder.write(QStringLiteral("autokoppenbestand.dat"),
                 QByteArray("A\r\nB\"~\"rest\r\nCaf\xe9\r\n"));
    Tf_autokoppen f(main, path());
    EXPECT_EQ(f.rows(), (QList<AutoHeading>{{QStringLiteral("A"), false},
                                            {QStringLiteral("B"), true},
                                            {QStringLiteral("Café"), false}}));

    // Enter on the last row adds one; a heading is typed into it.
    f.grid->setCurrentCell(2, 1);
    QTest::keyClick(f.grid, Qt::Key_Return);
    ASSERT_EQ(f.grid->rowCount(), 4);
    f.grid->item(3, 1)->setText(QStringLiteral("D"));
    f.moveRow(3, 0); // dropped on the first row
    f.moveRow(1, 4); // dropped past the end
    EXPECT_EQ(f.rows(), (QList<AutoHeading>{{QStringLiteral("D"), false},
                                            {QStringLiteral("B"), true},
                                            {QStringLiteral("Café"), false},
                                            {QStringLiteral("A"), false}}));
    f.moveRow(0, 2); // dropped on a row below: just above it
    EXPECT_EQ(f.rows()[1].text, QStringLiteral("D"));
    // The same with the mouse: pressed on row 1 ("D"), let go on row 0.
    f.resize(400, 400);
    QWidget* area = f.grid->viewport();
    const QPoint onD(40, f.grid->rowViewportPosition(1) + 2);
    const QPoint onFirst(40, f.grid->rowViewportPosition(0) + 2);
    QTest::mousePress(area, Qt::LeftButton, {}, onD);
    QTest::mouseRelease(area, Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(f.rows()[0].text, QStringLiteral("D"));

    // A duplicate is refused and its second row chosen.
    f.Koptoevoegen1Click();
    f.grid->item(4, 1)->setText(QStringLiteral(" b "));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("de kop \"b\" is dubbel opgenomen"));
        EXPECT_FALSE(f.opslaanClick());
    }
    EXPECT_EQ(f.grid->currentRow(), 4);
    f.Geselecteerdekopverwijderen1Click();
    f.Koptoevoegen1Click(); // an empty row is dropped on saving
    DialogScript script;
    EXPECT_TRUE(f.opslaanClick());
    EXPECT_EQ(folder.read(QStringLiteral("autokoppenbestand.dat")),
              QByteArray("D\r\nB\"~\"\r\nCafé\r\nA\r\n"));
}

TEST_F(TfAutokoppenTest, WithoutAFileItStartsWithOneEmptyRowThatCannotBeSaved) {
    Tf_autokoppen f(main, path());
    ASSERT_EQ(f.grid->rowCount(), 1);
    f.Geselecteerdekopverwijderen1Click(); // the last row is emptied, not removed
    EXPECT_EQ(f.grid->rowCount(), 1);
    DialogScript script;
    script.expectInfo(QStringLiteral("U heeft nog geen koppen ingevoerd"));
    EXPECT_FALSE(f.opslaanClick());
    EXPECT_FALSE(folder.exists(QStringLiteral("autokoppenbestand.dat")));
}

} // namespace
