// Small files made to cost or to fault: a cell nested millions deep, a memo
// pointer repeated in every record or far past any file, amounts in memos
// of a megabyte, millions of sheets, tables that declare hundreds of
// megabytes. Each is made by the helper reader_cost and read by the
// program's own reader in a process of its own; each is refused with its
// Dutch message or read, at a cost far below what the file declares.
#include "ReaderCost.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

#define S(x) QStringLiteral(x)

TEST(SmallHostileFilesTest, AreRefusedOrReadAtTheCostOfTheirSize) {
    QTemporaryDir dir;
    struct Case {
        const char* shape;
        const char* reader;
        const char* outcome; // the reader's message, or its start
    } cases[] = {
        {"werkmap-diep-genest", "afprijsstaat", "het werkblad Prijsaanvraag is beschadigd"},
        {"werkmap-miljoenen-bladen", "afprijsstaat", "de werkmap noemt meer dan 1024 werkbladen"},
        // Read as a returned pricing sheet: no more rows than one can hold.
        {"werkmap-miljoenen-cellen", "afprijsstaat", "het werkblad Prijsaanvraag is te groot"},
        {"begroting-memo-herhaald", "begroting",
         "De begroting kon niet geopend worden stu.dbf, record 3, veld ID: de memo's zijn samen "
         "langer dan het memobestand, de verwijzingen zijn beschadigd"},
        // A pointer whose offset overflows any offset: the file is damaged,
        // in each memo form.
        {"begroting-memowijzer-2^57-fpt", "begroting",
         "De begroting kon niet geopend worden stu.dbf, record 2, veld ID: de memo wijst voorbij "
         "het einde van het memobestand"},
        {"begroting-memowijzer-2^57-dbt3", "begroting",
         "De begroting kon niet geopend worden stu.dbf, record 2, veld ID: de memo wijst voorbij "
         "het einde van het memobestand"},
        {"begroting-memowijzer-2^57-dbt4", "begroting",
         "De begroting kon niet geopend worden stu.dbf, record 2, veld ID: de memo wijst voorbij "
         "het einde van het memobestand"},
        // An amount held in a memo of a megabyte is no amount.
        {"begroting-memo-bedragen", "begroting",
         "De begroting kon niet geopend worden ktp.dbf, record 1, veld HVH: de memo is langer dan "
         "de 255 tekens die een getal kan hebben"},
        {"begroting-groot-opgegeven", "begroting",
         "De begroting kon niet geopend worden de tabellen pakken samen uit tot 256000 KiB, meer "
         "dan 100 keer het bestand van "},
        // More tabs than a project may have.
        {"projectgrids-duizenden-tabellen", "projectgrids",
         "De opgeslagen projectgegevens zijn beschadigd: ze hebben meer dan 1.000 bijlagentabs. "
         "Het project is niet geopend."},
        {"vragenlijst-duizenden-bladen", "vragenlijst", "gelezen 9000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const QString file = dir.filePath(QString::fromLatin1(c.shape));
        ASSERT_TRUE(testsupport::makeCostShape(QString::fromLatin1(c.shape), file));
        EXPECT_LT(QFileInfo(file).size(), 250 * 1024);
        const testsupport::ReaderCost cost =
            testsupport::readerCost(QString::fromLatin1(c.reader), file);
        EXPECT_TRUE(cost.finished) << cost.outcome.toStdString();
        EXPECT_TRUE(cost.outcome.startsWith(QString::fromUtf8(c.outcome)))
            << cost.outcome.toStdString();
        EXPECT_LT(cost.cpuSeconds, testsupport::kMostCpuSeconds);
        EXPECT_LT(cost.peakMb - testsupport::helperBaselineMb(), testsupport::kMostGrowthMb);
    }
}

// A pricing sheet as full as one can be, of sound and varied lines: read
// whole, its cost in step with its lines.
TEST(SmallHostileFilesTest, AFullPricingSheetIsRead) {
    QTemporaryDir dir;
    const QString file = dir.filePath(S("afprijsstaat.xlsx"));
    ASSERT_TRUE(testsupport::makeCostShape(S("afprijsstaat-vol"), file));
    const testsupport::ReaderCost cost = testsupport::readerCost(S("afprijsstaat"), file);
    EXPECT_TRUE(cost.finished) << cost.outcome.toStdString();
    EXPECT_EQ(cost.outcome, S("gelezen 40000"));
    EXPECT_LT(cost.cpuSeconds, testsupport::kMostCpuSeconds);
    EXPECT_LT(cost.peakMb - testsupport::helperBaselineMb(), testsupport::kMostGrowthMb);
}

} // namespace
