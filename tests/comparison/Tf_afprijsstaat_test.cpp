/*
 * Drives the windows that send pricing sheets to subcontractors and read the returned ones back
 * into the comparison sheet. Returned files are made for real: the program writes a workbook, a
 * Python script fills in prices, and the read-back window takes them over. Because the windows are
 * modal, each test first queues the expected dialogs and answers in a DialogScript, then triggers
 * the action and finally checks that the script is used up. The later tests cover what happens to
 * an unsaved mail text when the send window closes or opens a template.
 */
#include "DialogScript.h"
#include "MirrorWindowFixture.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "comparison/overview/QuoteOverview.h"
#include "comparison/pricing/PricingReadBack.h"
#include "comparison/pricing/PricingSheet.h"
#include "comparison/pricing/u_afprijsstaat.h"
#include "comparison/pricing/u_afprijsstaat_inlezen.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/u_spiegel.h"
#include "project/QuoteArchive.h"
#include "widgets/uFrameRTFEditor.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace testsupport::projectgrid;
using platform::BoxButton;
using testsupport::DialogScript;
namespace grid = project::layout;

namespace {

using mirrorwindow::kCode;

class PricingWindowsTest : public mirrorwindow::MirrorWindowTest {
protected:
    // Holds the workbooks and is removed with the fixture, so they do not pile up between runs.
    QTemporaryDir dir;
    int jansen = 0;

    void SetUp() override {
        MirrorWindowTest::SetUp();
        // The key e12 set here is how the read-back later finds the subcontractor's column group.
        jansen = addSubcontractor(project.tabgrids, workPackage, S("e12"), S("Jansen"));
        project.tabgrids.setCell(grid::ColQuote, jansen, S("wel"));
        project.tabgrids.setCell(grid::ColAddressee, jansen, S("Jan#06#jan@jansen.nl#"));
    }

    // The window with three lines, each of quantity 2.
    std::unique_ptr<Tf_spiegel> open() {
        auto w = MirrorWindowTest::open();
        for (int row = 11; row <= 13; ++row) {
            w->sheet.werkgrid.setCell(ColDescription, row, S("regel %1").arg(row));
            w->sheet.werkgrid.setCell(ColQuantity, row, S("2"));
        }
        // Runs after the cells are filled, because they were set directly in the grid and not
        // through the window's own editing.
        w->sheet.repairLineIds();
        return w;
    }

    // A returned copy of the sheet's pricing sheet with prices filled in.
    QString returned(Tf_spiegel& w, const QString& projectKey, const QString& key,
                     const QJsonObject& values) {
        // Written by the program's own writer, so the read-back is tested against the real layout.
        // The project key goes into the file itself, the subcontractor's key into the name of the
        // copy.
        const QString base = dir.filePath(S("base.xlsx"));
        PricingSheet::write(base,
                            {S("1-1-2026 9:00:00"), projectKey, kCode, S("School"), S("Metselwerk"),
                             PricingSheet::headings(w.sheet)},
                            PricingSheet::lines(w.sheet), nullptr);
        const QString copy = dir.filePath(PricingSheet::copyFileName(S("Jansen"), key));
        QProcess python;
        // Stands in for the subcontractor's spreadsheet program. With -c the arguments start at
        // argv[1]: the base, the copy, and the cell values as JSON. openpyxl saves formulas
        // without a computed result, so a total that is not filled in comes back as a bare
        // formula.
        python.start(S("/usr/bin/python3"),
                     {S("-c"),
                      S("import sys, json, openpyxl\n"
                        "b = openpyxl.load_workbook(sys.argv[1]); s = b.worksheets[0]\n"
                        "for k, v in json.loads(sys.argv[3]).items(): s[k] = v\n"
                        "b.save(sys.argv[2])\n"),
                      base, copy, QString::fromUtf8(QJsonDocument(values).toJson())});
        // A missing interpreter or package shows up here or in the exit code, before it can look
        // like a fault in the read-back.
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0);
        return copy;
    }

    static DialogScript::DialogStep choose(const QString& path) {
        // The path is captured by value because the step runs later, when the dialog opens and the
        // argument may be gone. The cast requires that the dialog really is a file dialog.
        return [path](QDialog& d) {
            auto& f = static_cast<QFileDialog&>(d);
            f.selectFile(path);
            d.accept();
        };
    }
};

TEST_F(PricingWindowsTest, AReturnedSheetIsTakenLineByLineAndWhole) {
    auto w = open();
    // The sequence number from the project grid is what the file name must carry for the sheet to
    // be matched to this subcontractor.
    const QString key = project.tabgrids.first().cell(grid::ColSequence, jansen);
    const QString copy = returned(
        *w, S("1"), key,
        QJsonObject{{S("F6"), 5}, {S("G6"), 10}, {S("F7"), 7}, {S("G7"), 14}, {S("H8"), S("nvt")}});
    // Steps are consumed in the order in which the dialogs appear. The question is queued last,
    // though it comes up while the read-back window is still open.
    DialogScript script;
    script.expectDialog(choose(copy));
    script.expectDialog<Tf_afprijsstaat_inlezen>([&](Tf_afprijsstaat_inlezen& r) {
        EXPECT_EQ(r.windowTitle(), S("afprijsstaat van Jansen inlezen"));
        EXPECT_TRUE(r.data_naar_mirror_menubutton->isEnabled());
        // The review grid counts from 0, so workbook row 6 is grid row 5; row 8 is the total line,
        // already beyond the three lines.
        ASSERT_EQ(r.grid.rowCount(), 9);
        r.grid.setCurrentCell(1, 5);
        r.Regelinvoeren1->trigger();
        EXPECT_EQ(r.grid.cell(review::SheetCode, 5), S("X"));
        // The total row cannot be taken.
        r.grid.setCurrentCell(1, 8);
        r.Regelinvoeren1->trigger();
        // Taking all asks first, for the line already taken.
        r.data_naar_mirror_menubutton->trigger();
    });
    script.expectQuestion(S("er is al invoer aanwezig\nwilt u deze vervangen?"),
                          platform::BoxButton::Yes);
    w->pricing->Afprijsstaatinlezen1->trigger();
    EXPECT_TRUE(script.finished());
    const int k = PricingReadBack::findGroup(w->sheet, S("e12"));
    // With no other quotes on the sheet the new group must land in the first quote column.
    ASSERT_EQ(k, FirstQuoteCol);
    EXPECT_EQ(w->sheet.name(k), S("Jansen"));
    // Quantity 2 times price 5.
    EXPECT_EQ(w->sheet.werkgrid.cell(k + LineTotal, 11), S("10"));
    EXPECT_EQ(w->sheet.werkgrid.cell(k + UnitPrice, 12), S("7"));
    EXPECT_EQ(w->sheet.werkgrid.cell(k + Remarks, 13), S("nvt"));
    // The column total follows.
    EXPECT_EQ(w->sheet.werkgrid.cell(k + LineTotal, RowHeader), S("24"));
}

// 14 x 48,75 = 682,50 is one line total whether the price came back in a
// returned pricing sheet (with the total the spreadsheet computed, or with
// its formula alone) or was typed into the sheet: the same figure on the
// sheet, in the quote archive and in the quote overview.
TEST_F(PricingWindowsTest, AReturnedPriceGivesTheLineTotalATypedPriceGives) {
    auto w = open();
    // Replaces the quantity 2 set by open, so that the line total ends on exactly a half.
    for (int row = 11; row <= 13; ++row)
        w->sheet.werkgrid.setCell(ColQuantity, row, S("14"));
    const QString key = project.tabgrids.first().cell(grid::ColSequence, jansen);
    // Two of the three routes: row 11 returns with price and total, row 12 with a price and the
    // formula alone. Row 13 gets nothing here and is typed below.
    const QString copy = returned(
        *w, S("1"), key, QJsonObject{{S("F6"), 48.75}, {S("G6"), 682.5}, {S("F7"), 48.75}});
    DialogScript script;
    script.expectDialog(choose(copy));
    script.expectDialog<Tf_afprijsstaat_inlezen>(
        [](Tf_afprijsstaat_inlezen& r) { r.data_naar_mirror_menubutton->trigger(); });
    w->pricing->Afprijsstaatinlezen1->trigger();
    EXPECT_TRUE(script.finished());
    const int k = PricingReadBack::findGroup(w->sheet, S("e12"));
    ASSERT_EQ(k, FirstQuoteCol);
    // Typed after the read-back, since only then does the column group exist.
    typeInGrid(*w, k + UnitPrice, 13, "48,75");

    const platform::StringGrid& g = w->sheet.werkgrid;
    for (int row = 11; row <= 13; ++row)
        EXPECT_EQ(g.cell(k + LineTotal, row), S("683")) << row;
    // The column adds the rounded lines: 3 x 683 = 2049. Rounding only the sum, 3 x 682,50 =
    // 2047,50, would give another figure.
    EXPECT_EQ(g.cell(k + LineTotal, RowHeader), S("2049"));
    // Closing with saving moves the sheet into the mirror, which the archive and the overview
    // below read.
    w->Offerteschermbewarenenschermsluiten1Click();

    const auto archive =
        project::collectQuoteArchive(project.mirror, *project.tabgrids.get_tempgrid());
    ASSERT_TRUE(archive.has_value());
    // Counted, so that the test fails both when the quote is missing and when it is archived
    // twice.
    int archived = 0;
    for (const project::QuoteArchiveRow& row : *archive)
        if (row.oa_id == S("12") && row.volgno == S("1")) {
            EXPECT_EQ(row.bedrag, S("2.049"));
            ++archived;
        }
    EXPECT_EQ(archived, 1);

    overview::QuoteOverview o;
    o.fill(*project.tabgrids.get_tempgrid(), project.mirror);
    int shown = 0;
    for (int r = overview::kFirstRow; r < o.grid.rowCount(); ++r)
        if (o.grid.cell(overview::col::Key, r) == S("e12") &&
            o.grid.cell(overview::col::Rank, r) == S("1")) {
            EXPECT_EQ(o.grid.cell(overview::col::Amount, r), S("2.049"));
            ++shown;
        }
    EXPECT_EQ(shown, 1);
}

TEST_F(PricingWindowsTest, SheetsOfAnotherProjectOrNoSubcontractorAreRefused) {
    auto w = open();
    const QString key = project.tabgrids.first().cell(grid::ColSequence, jansen);
    // One case per check: a foreign project key with a valid subcontractor, and the right project
    // with a number no subcontractor has.
    struct Case {
        QString projectKey;
        QString key;
        const char* message;
    } cases[] = {
        {S("2"), key, "deze afprijslijst behoort niet tot dit project"},
        {S("1"), S("999"), "deze afprijslijst hoort bij geen onderaannemer van dit project"},
    };
    for (const Case& c : cases) {
        // No values are filled in; the refusal has to come before any price matters.
        const QString copy = returned(*w, c.projectKey, c.key, {});
        DialogScript script;
        script.expectDialog(choose(copy)).expectInfo(S(c.message));
        w->pricing->Afprijsstaatinlezen1->trigger();
        EXPECT_TRUE(script.finished()) << c.message;
    }
    // A cancelled choice does nothing.
    DialogScript script;
    // Result 0 is a rejected dialog. No message is queued after it, as cancelling should pass in
    // silence.
    script.expectDialogResult(0);
    w->pricing->Afprijsstaatinlezen1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(PricingWindowsTest, TheSendWindowListsLinesAndSubcontractorsAndChecksFirst) {
    auto w = open();
    DialogScript script;
    script.expectDialog<Tf_afprijsstaat>([](Tf_afprijsstaat& s) {
        EXPECT_EQ(s.windowTitle(), S("Afprijsstaat voor Metselwerk"));
        // One header row and the three lines; the subcontractor grid below likewise has a header
        // and one entry.
        ASSERT_EQ(s.grid.rowCount(), 4);
        EXPECT_EQ(s.grid.cell(2, 1), S("regel 11"));
        ASSERT_EQ(s.oagrid.rowCount(), 2);
        EXPECT_EQ(s.oagrid.cell(2, 1), S("Jansen"));
        // The two attempts to send meet different checks: first the missing text, then, with a
        // text in place, the missing mail settings. The messages queued further down follow that
        // order.
        s.email_verzenden_menubutton->trigger(); // no text yet
        s.editor->setText(S("Beste [aktiviteit]"));
        s.email_verzenden_menubutton->trigger(); // no mail settings
        s.regel_toevoegen_menubuttonClick();
        // Adding a line by hand gives one extra row on top of the four.
        EXPECT_EQ(s.grid.rowCount(), 5);
        s.Sluiten1->trigger();
    });
    script.expectInfo(S("de e-mail heeft geen tekst"))
        .expectInfo(S("\nde gebruikersnaam ontbreekt!\nhet paswoord ontbreekt!\nde SMTP Server "
                      "ontbreekt!\nde SMTP Port ontbreekt!"));
    w->pricing->Afprijsstaatverzenden1->trigger();
    EXPECT_TRUE(script.finished());

    // A sheet without lines is refused before the window opens.
    for (int row = 11; row <= 13; ++row)
        for (int col = ColCode; col <= ColUnit; ++col)
            w->sheet.werkgrid.setCell(col, row, QString());
    // The same script is used again: its earlier steps are spent, and only the message is
    // expected, no window.
    script.expectInfo(S("er zijn geen omschrijvingsregels aanwezig\nU kunt deze optie daarom "
                        "niet uitvoeren"));
    w->pricing->Afprijsstaatverzenden1->trigger();
    EXPECT_TRUE(script.finished());
}

enum class Way { CloseBox, Escape, Command, Icon };

// Leaves the send window by one way out: the close box, Escape to the
// focused widget, "Sluiten" or the tool button "scherm sluiten".
void leave(Tf_afprijsstaat& s, Way way) {
    switch (way) {
    case Way::CloseBox:
        s.close();
        break;
    case Way::Escape:
        // Sent to the focused widget and not to the window, because the editor sees the key first
        // when a user is typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Way::Command:
        s.Sluiten1->trigger();
        break;
    case Way::Icon:
        // The tool button has no member to reach it by, so it is looked up by its text in the
        // window's toolbars.
        for (QToolBar* bar : s.findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (a->text() == S("scherm sluiten"))
                    a->trigger();
        break;
    }
}

// The mail text typed on its tab, as a user types: keys to the focused
// editor.
void typeText(Tf_afprijsstaat& s) {
    s.show();
    s.PageControl1->setCurrentWidget(s.editor);
    s.activateWindow();
    // Focus only takes effect in an active window. The ASSERT macros need a void function and
    // leave only this helper on failure, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.editor->RTFControl->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), s.editor->RTFControl);
    // Real key presses are used because the question depends on the text having been typed; a
    // template that is merely opened does not raise it.
    QTest::keyClicks(QApplication::focusWidget(), S("Beste [aktiviteit], graag prijs"));
}

// A typed mail text: every way out asks with Annuleren as the default. Ja
// stores it as a template (its name asked), as "E-mail opslaan" does, Nee
// drops it, Annuleren keeps the window with the text.
TEST_F(PricingWindowsTest, EveryWayOutAsksBeforeATypedMailTextGoes) {
    auto w = open();
    const QString file = S("onderleggers/prijs.txt");
    struct Row {
        BoxButton answer;
        bool stored;
        bool stays;
    };
    // Four ways out times three answers give twelve runs, each with a fresh window.
    for (const Way way : {Way::CloseBox, Way::Escape, Way::Command, Way::Icon}) {
        for (const Row& row : {Row{BoxButton::Yes, true, false}, Row{BoxButton::No, false, false},
                               Row{BoxButton::Cancel, false, true}}) {
            // Tens for the way out and the rest for the answer, so a failure names its
            // combination.
            SCOPED_TRACE(static_cast<int>(way) * 10 + static_cast<int>(row.answer));
            // Starts each run without templates, or a file stored by an earlier run would pass for
            // one stored now.
            QDir(folder.file(S("onderleggers"))).removeRecursively();
            Tf_afprijsstaat s(main, *w);
            typeText(s);
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), row.answer);
            // Only Ja leads to the second dialog, which asks for the template's name.
            if (row.answer == BoxButton::Yes)
                script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
                    naam.Edit1->setText(S("prijs"));
                    naam.onderlegger_opslaan_menubuttonClick();
                });
            leave(s, way);
            EXPECT_TRUE(script.finished());
            ASSERT_FALSE(script.boxes().empty());
            EXPECT_EQ(script.boxes().front().defaultButton, BoxButton::Cancel);
            // Looks at the content as well as the file's existence; the file is read only if it is
            // there.
            EXPECT_EQ(folder.exists(file) &&
                          QString::fromUtf8(folder.read(file)).contains(S("graag prijs")),
                      row.stored);
            EXPECT_EQ(s.isVisible(), row.stays);
            // Only after Annuleren is the window still open. It is then closed with Nee, which
            // also proves that the first answer did not use up the question.
            if (s.isVisible()) {
                EXPECT_TRUE(s.editor->plainText().contains(S("graag prijs")));
                DialogScript again;
                again.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"),
                                BoxButton::No);
                leave(s, Way::Command);
                EXPECT_TRUE(again.finished());
            }
        }
    }
}

// Ja with the name cancelled keeps the window and the text; a text once
// stored, or only opened from a template, closes without a question.
TEST_F(PricingWindowsTest, AStoredOrOpenedMailTextClosesWithoutAQuestion) {
    auto w = open();
    {
        Tf_afprijsstaat s(main, *w);
        typeText(s);
        DialogScript script;
        // The name dialog ends with 2 instead of the accepted result 1, so nothing is stored and
        // closing is called off.
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::Yes)
            .expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) { naam.done(2); });
        leave(s, Way::CloseBox);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(s.isVisible());
        script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
            naam.Edit1->setText(S("prijs"));
            naam.onderlegger_opslaan_menubuttonClick();
        });
        // Stores by command this time, after which the text no longer counts as changed.
        s.Emailopslaan1->trigger();
        EXPECT_TRUE(script.finished());
        // Has nothing queued, so any box that does appear is recorded and fails the check below.
        DialogScript quiet;
        leave(s, Way::Escape);
        EXPECT_TRUE(quiet.boxes().empty()) << quiet.texts().join(u'|').toStdString();
        EXPECT_FALSE(s.isVisible());
    }
    // Uses the template stored in the block above, so the two halves must stay in this order.
    Tf_afprijsstaat s(main, *w);
    s.show();
    s.email_openenClick(S("prijs.txt"));
    EXPECT_TRUE(s.editor->plainText().contains(S("graag prijs")));
    DialogScript script;
    leave(s, Way::Command);
    EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
    EXPECT_FALSE(s.isVisible());
}

// Another template opened over a typed text asks first: Annuleren keeps the
// typed text, Nee puts the template in its place, Ja stores the typed text
// first.
TEST_F(PricingWindowsTest, OpeningATemplateOverATypedTextAsksFirst) {
    auto w = open();
    // Written once for all three runs, which is why each run removes only prijs.txt and not the
    // whole folder.
    folder.write(S("onderleggers/brief.txt"), "Geachte heer");
    struct Row {
        BoxButton answer;
        const char* shown; // in the editor afterwards
        bool stored;       // the typed text stored as a template
    };
    for (const Row& row :
         {Row{BoxButton::Cancel, "graag prijs", false}, Row{BoxButton::No, "Geachte heer", false},
          Row{BoxButton::Yes, "Geachte heer", true}}) {
        SCOPED_TRACE(static_cast<int>(row.answer));
        // Clears what an earlier run with Ja may have stored, so that row.stored is judged for
        // this run alone.
        QDir(folder.file(S("onderleggers"))).remove(S("prijs.txt"));
        Tf_afprijsstaat s(main, *w);
        typeText(s);
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), row.answer);
        if (row.answer == BoxButton::Yes)
            script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& naam) {
                naam.Edit1->setText(S("prijs"));
                naam.onderlegger_opslaan_menubuttonClick();
            });
        // Called directly with the file name, as if the template had been picked; the question has
        // to come before the editor is overwritten.
        s.email_openenClick(S("brief.txt"));
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(s.editor->plainText().contains(S(row.shown)));
        EXPECT_EQ(folder.exists(S("onderleggers/prijs.txt")), row.stored);
        DialogScript again;
        // After Nee or Ja the editor holds an opened template and closes quietly. After Annuleren
        // the typed text is still unsaved, so leaving asks again.
        if (row.answer == BoxButton::Cancel)
            again.expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), BoxButton::No);
        leave(s, Way::CloseBox);
        EXPECT_TRUE(again.finished());
        EXPECT_FALSE(s.isVisible());
    }
}

} // namespace
