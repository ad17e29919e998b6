/*
 * Replaces attachments by newer files and follows the consequences through the project grids: the
 * old column lapses, a successor is inserted after it, marks and unsent e-mails move to the
 * successor, and the upload plan picks up the new file. Checks on file size, reuse and missing
 * input come before that and answer with a message, or an empty result when nothing is wrong. Tabs
 * with separate files and tabs sent as one file take different routes, because the latter keep
 * their path and upload id on the tab. The consistency check on the grids guards the links between
 * them after each revision.
 */
#include "DocumentTabsFixture.h"
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabs.h"
#include "requests/PortalUpload.h"
#include "requests/Revisions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using requests::DocumentTabs;
using requests::LinkedFile;
using requests::Revisions;
using namespace project::layout;
using namespace testsupport::projectgrid;

namespace {

class RevisionsTest : public requeststest::DocumentTabsFixture {
protected:
    // Built from the grids and marking of the base class, which C++ constructs before this member,
    // so revisions, marks and tabs all work on the same data.
    Revisions revisions{grids, marking};
    QTemporaryDir dir;

    // A file of this size that takes no room on disk.
    QString sparse(const QString& name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // The function returns a value, so ASSERT_TRUE is not possible here.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
};

TEST_F(RevisionsTest, SizeLimitIsThirtyFiveMegabytesAsTheDialogRoundsIt) {
    struct Case {
        qint64 bytes;
        bool accepted;
        const char* shown;
    };
    // The limit is applied to the size in MiB rounded to three decimals, not to the bytes. Half a
    // thousandth of a MiB is 524.288 bytes, so a file may be 524 bytes over 36700160 and still
    // pass, while 525 bytes over is refused. The text uses a decimal comma.
    const Case cases[] = {
        {0, true, "0,0"},
        {524288, true, "0,5"},
        {36700160, true, "35"},      // exactly 35 MiB
        {36700684, true, "35"},      // 35.0004997 MiB rounds to 35.000
        {36700685, false, "35,001"}, // 35.0005007 MiB rounds to 35.001
        {37748736, false, "36"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Revisions::sizeAccepted(c.bytes), c.accepted) << c.bytes;
        EXPECT_EQ(Revisions::bestandsgrootte_mb(c.bytes), QString::fromLatin1(c.shown)) << c.bytes;
    }

    // The same rule on files chosen in the dialog.
    tabs.addTab({QStringLiteral("tekeningen"), false, {}, {}, {}});
    platform::StringGrid& tek = *grids.get_tempgrid();
    // The path is linked before a file of that name exists on disk; the last file case below
    // creates it and must be refused as already in use.
    tabs.addAttachment(tek, 19,
                       {{},
                        QStringLiteral("gevel"),
                        {},
                        {dir.filePath(QStringLiteral("gevel.pdf")), QStringLiteral("gevel.pdf")},
                        false});
    const QString old = dir.filePath(QStringLiteral("oud.pdf"));
    const QString tooLarge = QStringLiteral("bestanden groter dan 35MB kunnen niet door Plivtor "
                                            "verwerkt worden");
    struct FileCase {
        QString path;
        QString refusal;
    };
    // The sparse files are created while this array is being built, so they exist before the first
    // check runs. The old file is never created: it is recognised by its path, without needing to
    // be on disk.
    const FileCase files[] = {
        {sparse(QStringLiteral("past.pdf"), 36700684), QString()},
        {sparse(QStringLiteral("te groot.pdf"), 36700685), tooLarge},
        {old, QStringLiteral("dit bestand is het oude bestand en geen revisie")},
        {dir.filePath(QStringLiteral("bestaat niet.pdf")), QString()}, // counts as size 0
        {sparse(QStringLiteral("gevel.pdf"), 10),
         QStringLiteral("Dit bestand is al gebruikt in dit project (tab tekeningen)")},
    };
    for (const FileCase& f : files)
        EXPECT_EQ(revisions.checkNewFile(f.path, old), f.refusal) << f.path.toStdString();
    EXPECT_EQ(Revisions::apostropheQuestion(QStringLiteral("/a/b.pdf")), QString());
    EXPECT_TRUE(Revisions::apostropheQuestion(QStringLiteral("/a/b'c.pdf"))
                    .endsWith(QStringLiteral("Moet Plivtor de naam aanpassen?")));
}

TEST_F(RevisionsTest, CommandAndStoreRefusals) {
    const QString onlyOneFile =
        QStringLiteral("er zijn alleen tabs aanwezig met de markering \"alle bijlagen als één "
                       "bestand versturen\"\n\rdeze tabs kunnen niet met deze optie gebruikt "
                       "worden");
    const QString noAttachments = QStringLiteral("de tab(s) bevat(ten) nog geen bijlagen");
    // Without any tabs both refusals are reported together, in this order.
    EXPECT_EQ(Revisions::checkCommand(grids), (QStringList{onlyOneFile, noAttachments}));
    tabs.addTab({QStringLiteral("bestek"),
                 true,
                 {QStringLiteral("/b/b.pdf"), QStringLiteral("b.pdf")},
                 {},
                 {}});
    // A tab sent as one file does not help against either refusal. An ordinary tab removes the
    // first, and only an attachment in it removes the second.
    EXPECT_EQ(Revisions::checkCommand(grids), (QStringList{onlyOneFile, noAttachments}));
    platform::StringGrid& tek = tabs.addTab({QStringLiteral("tekeningen"), false, {}, {}, {}});
    EXPECT_EQ(Revisions::checkCommand(grids), QStringList{noAttachments});
    tabs.addAttachment(tek, 19,
                       {{},
                        QStringLiteral("gevel"),
                        {},
                        {QStringLiteral("/b/g.pdf"), QStringLiteral("g.pdf")},
                        false});
    EXPECT_EQ(Revisions::checkCommand(grids), QStringList());
    // The tab bestek, sent as one file and without headings, is not offered.
    EXPECT_EQ(revisions.revisableTabs(), QStringList{QStringLiteral("tekeningen")});

    const LinkedFile file{QStringLiteral("/b/n.pdf"), QStringLiteral("n.pdf")};
    struct Case {
        bool list;
        int checked;
        QString revision;
        LinkedFile file;
        QString templ;
        QString refusal;
    };
    // Each of the first five rows has one thing wrong and the rest filled in. The number of
    // checked attachments counts only in list mode, so 0 is accepted in the last row, and a
    // missing file is worded differently there because the list has to be closed first. A revision
    // of only spaces counts as missing.
    const Case cases[] = {
        {true, 0, QStringLiteral("B"), file, QStringLiteral("t"),
         QStringLiteral("U dient minimaal 1 bijlage te selecteren")},
        {true,
         1,
         QStringLiteral("B"),
         {},
         QStringLiteral("t"),
         QStringLiteral("U heeft nog geen bestand ingevoerd, sluit hiervoor de bijlagenlijst met "
                        "de \"bijlagen sluiten\" knop")},
        {false, 0, QStringLiteral(" "), file, QStringLiteral("t"),
         QStringLiteral("U heeft nog geen revisie ingevoerd")},
        {false,
         0,
         QStringLiteral("B"),
         {},
         QStringLiteral("t"),
         QStringLiteral("U heeft nog geen bestand ingevoerd")},
        {false, 0, QStringLiteral("B"), file, QString(),
         QStringLiteral("U heeft nog geen e-mail geselecteerd")},
        {false, 0, QStringLiteral("B"), file, QStringLiteral("t"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Revisions::checkStore(c.list, c.checked, c.revision, c.file, c.templ), c.refusal)
            << c.refusal.toStdString();
}

TEST_F(RevisionsTest, ARevisedAttachmentLapsesAndItsSuccessorTakesItsMarks) {
    platform::StringGrid& tek = tabs.addTab({QStringLiteral("tekeningen"), false, {}, {}, {}});
    const int first =
        addWorkPackage(grids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    addSubcontractor(grids, first, QStringLiteral("e12"), QStringLiteral("Stenen BV"));
    const int second =
        addWorkPackage(grids, QStringLiteral("24.10.00"), QStringLiteral("timmerwerk"));
    addSubcontractor(grids, second, QStringLiteral("e34"), QStringLiteral("Hout BV"));
    // The return value is the column for the next attachment: the first goes into 19 and the
    // second into 20.
    int next = tabs.addAttachment(tek, 19,
                                  {QStringLiteral("A-1"),
                                   QStringLiteral("plattegrond"),
                                   QStringLiteral("A"),
                                   {QStringLiteral("/b/p.pdf"), QStringLiteral("p.pdf")},
                                   false});
    next = tabs.addAttachment(tek, next,
                              {QStringLiteral("A-2"),
                               QStringLiteral("gevel"),
                               {},
                               {QStringLiteral("/b/g.pdf"), QStringLiteral("g.pdf")},
                               false});
    marking.x_procedure(tek, 19, rowOf(QStringLiteral("metselwerk")));
    tek.setCell(19, RowUploadId, QStringLiteral("41"));
    ASSERT_TRUE(testsupport::gridsAreConsistent(grids));
    // Kept from before the revision, which raises the counter in the grid.
    const QString counter = tek.cell(1, RowColumnCounter);

    // The result is the column of the successor. It is inserted directly after the old one, so
    // gevel moves from column 20 to 21, and column numbers held from before are no longer valid to
    // its right.
    const int fresh = revisions.reviseAttachment(
        tek, 19, QStringLiteral("B"), {QStringLiteral("/b/p2.pdf"), QStringLiteral("p2.pdf")});
    EXPECT_EQ(fresh, 20);
    // Rows are looked up by their text instead of reusing the numbers returned earlier, so rows
    // inserted in the meantime do not matter.
    const int wp1 = rowOf(QStringLiteral("metselwerk"));
    const int wp2 = rowOf(QStringLiteral("timmerwerk"));
    const int mail1 = rowOf(QStringLiteral("Stenen BV")) + 1;
    // The old column lapsed with its id; the new one follows it, numbered anew.
    EXPECT_EQ(tek.cell(19, RowLapsed), Lapsed);
    EXPECT_EQ(tek.cell(19, RowUploadId), QStringLiteral("41"));
    EXPECT_EQ(tek.cell(1, RowColumnCounter), QString::number(counter.toInt() + 1));
    EXPECT_EQ(tek.cell(20, RowAttachmentNumber), tek.cell(1, RowColumnCounter));
    EXPECT_EQ(tek.cell(20, RowPath), QStringLiteral("/b/p2.pdf"));
    EXPECT_EQ(tek.cell(20, RowFileName), QStringLiteral("p2.pdf"));
    EXPECT_EQ(tek.cell(20, RowDrawing), QStringLiteral("A-1"));
    EXPECT_EQ(tek.cell(20, RowDescription), QStringLiteral("plattegrond"));
    EXPECT_EQ(tek.cell(20, RowRevision), QStringLiteral("B"));
    // Without an upload id the new file still counts as waiting for upload; copying "41" along
    // would keep it out of the plan checked below.
    EXPECT_EQ(tek.cell(20, RowUploadId), QString());
    EXPECT_EQ(tek.cell(21, RowDescription), QStringLiteral("gevel"));
    // Marked where the old one was, "V" left behind; others untouched.
    EXPECT_EQ(tek.cell(19, wp1), MarkedWhenLapsed);
    EXPECT_EQ(tek.cell(20, wp1), Marked);
    EXPECT_EQ(tek.cell(19, wp2), QString());
    EXPECT_EQ(tek.cell(20, wp2), QString());
    // The unsent e-mail lists the new attachment instead of the old.
    const QString g = tek.cell(1, RowGridNumber);
    // The whole cell is compared, so an entry for the old attachment left beside the new one would
    // fail. The commas at both ends belong to the format and keep entries from matching part of
    // another.
    EXPECT_EQ(tek.cell(ColAttachments, mail1),
              QStringLiteral(",") + g + u'-' + tek.cell(20, 0) + u',');
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
    // Only the newest is offered again.
    const auto offered = Revisions::candidates(tek);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].col, 20);
    // The next upload sends the new file only.
    const auto plan = requests::UploadPlan::uploads_tellen(grids);
    // The second item is gevel, which never received an upload id. The lapsed p.pdf is absent.
    ASSERT_EQ(plan.items.size(), 2);
    EXPECT_EQ(plan.items[0].path, QStringLiteral("/b/p2.pdf"));
}

TEST_F(RevisionsTest, ARevisedOneFileTabTakesTheNewFileToTheNextUpload) {
    // The file and revision belong to the tab as a whole, and the two headings share them. The
    // flag on hoofdstuk 2 gives it the column marking that its successor is expected to keep.
    platform::StringGrid& bestek = tabs.addTab(
        {QStringLiteral("bestek"),
         true,
         {QStringLiteral("/b/bestek.pdf"), QStringLiteral("bestek.pdf")},
         QStringLiteral("A"),
         {{QStringLiteral("hoofdstuk 1"), false}, {QStringLiteral("hoofdstuk 2"), true}}});
    const int wp = addWorkPackage(grids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    // Made before the work package, the headings are marked by hand.
    marking.x_procedure(bestek, 19, wp);
    marking.x_procedure(bestek, 20, wp);
    bestek.setCell(TabUploadCol, TabUploadRow, QStringLiteral("12"));
    // The label is rebuilt from the tab name, file name and revision, so the leading spaces are
    // gone afterwards.
    bestek.setCell(5, 5, QStringLiteral("     bestek (bestek.pdf) rev. A"));
    // Headings to revise are passed by attachment number, which stays with a heading when inserted
    // columns shift it.
    const QString second = bestek.cell(20, RowAttachmentNumber);

    revisions.reviseOneFileTab(bestek, {second}, QStringLiteral("B"),
                               {QStringLiteral("/b/bestek2.pdf"), QStringLiteral("bestek2.pdf")});
    EXPECT_EQ(bestek.cell(TabFileCol, TabFileRow), QStringLiteral("/b/bestek2.pdf"));
    EXPECT_EQ(bestek.cell(6, TabFileRow), QStringLiteral("bestek2.pdf"));
    // The old id has to go, or the tab would count as uploaded and the new file would not be sent.
    EXPECT_EQ(bestek.cell(TabUploadCol, TabUploadRow), QString());
    EXPECT_EQ(bestek.cell(5, 5), QStringLiteral("bestek (bestek2.pdf) rev. B"));
    EXPECT_EQ(bestek.cell(3, 6), QStringLiteral("B"));
    // Heading 1 untouched; heading 2 lapsed and followed by its successor,
    // which keeps its column marking and marks.
    EXPECT_EQ(bestek.cell(19, RowLapsed), QString());
    EXPECT_EQ(bestek.cell(20, RowLapsed), Lapsed);
    EXPECT_EQ(bestek.cell(21, RowDescription), QStringLiteral("hoofdstuk 2"));
    EXPECT_EQ(bestek.cell(21, RowAllMarked), AllOfTab);
    EXPECT_EQ(bestek.cell(21, RowPath), QStringLiteral("/b/bestek2.pdf"));
    const int row = rowOf(QStringLiteral("metselwerk"));
    EXPECT_EQ(bestek.cell(19, row), Marked);
    EXPECT_EQ(bestek.cell(20, row), MarkedWhenLapsed);
    EXPECT_EQ(bestek.cell(21, row), Marked);
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));

    const auto plan = requests::UploadPlan::uploads_tellen(grids);
    // Two headings are still current, but the tab has one file and so gives a single upload.
    ASSERT_EQ(plan.items.size(), 1);
    EXPECT_EQ(plan.items[0].path, QStringLiteral("/b/bestek2.pdf"));
    EXPECT_EQ(plan.items[0].fileName, QStringLiteral("bestek2.pdf"));
}

} // namespace
