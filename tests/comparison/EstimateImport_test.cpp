#include "comparison/estimate/EstimateImport.h"

#include "EstimateFixture.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using comparison::EstimateImport;
using platform::StringGrid;
namespace col = comparison::estimate;

namespace {

#define S(x) QStringLiteral(x)

class EstimateImportTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(S("begroting.xtbf"));
    StringGrid grid;

    void SetUp() override { EstimateImport::layOut(grid); }
};

TEST_F(EstimateImportTest, TheLayoutOfTheGrid) {
    EXPECT_EQ(grid.colCount(), 15);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.cell(2, 0), S("omschrijving"));
    EXPECT_EQ(grid.cell(9, 0), S("totaal"));
    EXPECT_EQ(grid.colWidth(2), 310);
    EXPECT_EQ(grid.colWidth(5), grid.defaultColWidth() + 10);
    for (int c = col::ColType; c < col::ColCount; ++c)
        EXPECT_EQ(grid.colWidth(c), 0);
    EXPECT_EQ(grid.rowHeight(1), 0);
}

TEST_F(EstimateImportTest, ReadsLinesLevelsAndAmounts) {
    estimatefixture::make(dir.path(), file);
    ASSERT_EQ(EstimateImport::read(file, grid), QString());
    const int rows = int(std::size(estimatefixture::expected));
    ASSERT_EQ(grid.rowCount(), rows + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 14; ++c)
            EXPECT_EQ(grid.cell(c, r + 1), QString::fromUtf8(estimatefixture::expected[r].cols[c]))
                << "row " << r + 1 << " col " << c;
    EXPECT_EQ(grid.cell(col::ColRowKey, 2), S("KTPK1"));
    EXPECT_EQ(grid.cell(col::ColRowKey, 3), S("KTPk2"));
    EXPECT_EQ(grid.cell(2, 0), S("omschrijving")); // the header stays
    EXPECT_EQ(grid.rowHeight(1), grid.defaultRowHeight());
}

TEST_F(EstimateImportTest, ASecondImportReplacesEveryRowAndKeepsTheHeaderImages) {
    estimatefixture::make(dir.path(), file);
    grid.setImage(col::ColTotal, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    ASSERT_EQ(EstimateImport::read(file, grid), QString());
    grid.setRowCount(40);
    grid.setCell(3, 39, S("oud"));
    ASSERT_EQ(EstimateImport::read(file, grid), QString());
    EXPECT_EQ(grid.rowCount(), int(std::size(estimatefixture::expected)) + 1);
    EXPECT_EQ(grid.image(col::ColTotal, 0), 0);
}

TEST_F(EstimateImportTest, FilesThatCannotBeReadSayWhy) {
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("geen zip");
    plain.close();
    const std::pair<const char*, QString> cases[] = {
        {"not a zip", file},
        {"missing", dir.filePath(S("weg.xtbf"))},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        grid.setRowCount(5);
        grid.setCell(2, 3, S("oud"));
        const QString message = EstimateImport::read(path, grid);
        EXPECT_TRUE(message.startsWith(EstimateImport::kCannotOpen)) << message.toStdString();
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.cell(2, 1), QString());
        EXPECT_EQ(grid.rowHeight(1), 0);
    }
}

TEST_F(EstimateImportTest, AMissingTableKeepsWhatWasReadBefore) {
    QStringList members = estimatefixture::allMembers();
    members.removeAll(S("elt.dbf"));
    estimatefixture::make(dir.path(), file, members);
    const QString message = EstimateImport::read(file, grid);
    EXPECT_TRUE(message.startsWith(EstimateImport::kCannotOpen));
    EXPECT_TRUE(message.contains(S("elt.dbf")));
    EXPECT_EQ(grid.cell(col::ColControl, 2), S("A1-"));                  // cost lines
    EXPECT_EQ(grid.cell(col::ColDescription, 2), S("Metselwerk Gevel")); // resources
    EXPECT_EQ(grid.cell(col::ColControl, 4), S("."));                    // comments
    EXPECT_EQ(grid.cell(col::ColCode, 1), QString());                    // no elements
    EXPECT_EQ(grid.rowHeight(1), 0);
}

TEST_F(EstimateImportTest, AMissingFieldIsNamed) {
    // A structure table without its parent field.
    testsupport::makeDbfFixture(
        {{S("dir"), dir.path()},
         {S("tables"), QJsonArray{testsupport::dbfTable(S("stu"), S("TPE C(3); ID C(10)"),
                                                        QJsonArray{QJsonArray{S("X"), S("0")}})}},
         {S("zip"), QJsonObject{{S("path"), file}, {S("members"), QJsonArray{S("stu.dbf")}}}}});
    const QString message = EstimateImport::read(file, grid);
    EXPECT_TRUE(message.startsWith(EstimateImport::kCannotOpen));
    EXPECT_TRUE(message.contains(S("PRTID"))) << message.toStdString();
}

TEST_F(EstimateImportTest, MembersWithAPathAreNotTaken) {
    // The tables sit only under a path: the archive lacks its structure.
    estimatefixture::make(dir.path(), file, {},
                          {{S("../stu.dbf"), S("x")}, {S("a/stu.dbf"), S("x")}});
    const QString message = EstimateImport::read(file, grid);
    EXPECT_TRUE(message.contains(S("stu.dbf ontbreekt"))) << message.toStdString();
}

TEST_F(EstimateImportTest, TheSharedTemporaryFolderIsLeftAlone) {
    testsupport::ProgramFolder program;
    program.write(S("temp/prijsaanvraag.xlsx"), "in gebruik");
    qputenv("VORPLANDO_HOME", program.path().toUtf8());
    estimatefixture::make(dir.path(), file);
    EXPECT_EQ(EstimateImport::read(file, grid), QString());
    EXPECT_EQ(program.read(S("temp/prijsaanvraag.xlsx")), QByteArray("in gebruik"));
    EXPECT_EQ(QDir(program.file(S("temp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{S("prijsaanvraag.xlsx")});
    qunsetenv("VORPLANDO_HOME");
}

TEST(EstimateImportFormat, AmountsAndSigns) {
    const std::pair<double, const char*> amounts[] = {
        {0, ""}, {0.5, ",50"}, {1234.5, "1.234,50"}, {-3, "-3,00"}, {1e6, "1.000.000,00"}};
    for (const auto& [value, text] : amounts)
        EXPECT_EQ(EstimateImport::formatAmount(value), QString::fromLatin1(text)) << value;
    const std::pair<const char*, const char*> signs[] = {
        {"6", "-"}, {"8", "?"}, {"68", "."}, {"132", ","}, {"0", ""}, {"", ""}, {"06", ""}};
    for (const auto& [stt, sign] : signs)
        EXPECT_EQ(EstimateImport::statusSign(QString::fromLatin1(stt)), QString::fromLatin1(sign));
    EXPECT_EQ(EstimateImport::levelSign(0), S("*"));
    EXPECT_EQ(EstimateImport::levelSign(1), S("#"));
    EXPECT_EQ(EstimateImport::levelSign(2), S("+"));
    EXPECT_EQ(EstimateImport::levelSign(3), S("3"));
    EXPECT_EQ(EstimateImport::levelSign(12), S("12"));
}

} // namespace
