/*
 * Checks the editable draft of a project template: its tabs, its work packages with their
 * subcontractors, and the texts it is stored as. A draft is filled by hand, by load from stored
 * texts or by takeProject from an open project, and stored() writes it back in the form that
 * project_template parses for a new project. The refusal functions return a message, or an empty
 * string when the change is allowed, and are asked before the change is made.
 */
#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "project/ProjectGrids.h"
#include "project/ProjectTemplate.h"
#include "project/TemplateDraft.h"

#include <gtest/gtest.h>

using namespace project;
using Draft = project::TemplateDraft;
namespace F = project::template_field;

namespace {

Draft::WorkPackage package(const char* code, const char* description,
                           std::vector<Draft::Subcontractor> subcontractors = {}) {
    Draft::WorkPackage w;
    w.code = S(code);
    w.description = S(description);
    w.subcontractors = std::move(subcontractors);
    return w;
}

// The codes of the lines in order, subcontractors as their ids.
QStringList order(const Draft& d) {
    // Lines start at row 1, and lineCount leaves out the hidden blank row that an empty draft
    // keeps.
    QStringList result;
    for (int row = 1; row <= d.lineCount(); ++row)
        result << (d.isWorkPackage(row) ? d.grid.cell(F::Code, row) : d.grid.cell(F::Id, row));
    return result;
}

// The template of the golden sample: two tabs, a package marked for one tab
// with two subcontractors, a package marked for every tab.
Draft sample() {
    // Gives four lines: metselwerk at row 1, its subcontractors at 2 and 3, timmerwerk at 4. The
    // tests below rely on these row numbers.
    Draft d;
    d.name = S("Woning");
    d.email = S("aanvraag met bijlagen.txt");
    d.addTab(S("bestek"), false);
    d.addTab(S("tekeningen"), true);
    Draft::WorkPackage metselwerk = package("22.10.00", "metselwerk",
                                            {{S("AB12cd34EF"), S("Stenen BV"), S("Utrecht")},
                                             {S("QW12er34TY"), S("Kalk BV"), S("Ede")}});
    metselwerk.markTab = S("bestek");
    d.append(metselwerk);
    Draft::WorkPackage timmerwerk = package("24.10.00", "ruwbouwtimmerwerk");
    timmerwerk.markAll = true;
    d.append(timmerwerk);
    return d;
}

// A tab is stored as label, flag and name. The flag is 1 when the tab is sent as one file, and the
// label repeats this in words.
const char* const kGoldenTabs = "bestek (iedere bijlage apart versturen)~0~bestek\r\n"
                                "tekeningen (tab als één bestand versturen)~1~tekeningen\r\n";
// A line has nine fields, each closed by "~": label, name, place, kind, id, code, description,
// marked tab and "t" for every tab. A subcontractor line repeats the code and description of its
// package. The labels are compared character by character, including their uneven spacing.
const char* const kGoldenGrid =
    "22.10.00 - metselwerk (hele pagina markering)~~~akt~~22.10.00~metselwerk~bestek~~\r\n"
    "~Stenen BV~Utrecht~oa~AB12cd34EF~22.10.00~metselwerk~~~\r\n"
    "~Kalk BV~Ede~oa~QW12er34TY~22.10.00~metselwerk~~~\r\n"
    "24.10.00 - ruwbouwtimmerwerk( alle pagina's markering)~~~akt~~24.10.00~ruwbouwtimmerwerk~~t~"
    "\r\n";

TEST(TemplateDraft, TheStoredTextsAreFixedAndReadBackByTheNewProjectReader) {
    const StoredTemplate stored = sample().stored();
    EXPECT_EQ(stored.tabs, S(kGoldenTabs));
    EXPECT_EQ(stored.grid, S(kGoldenGrid));
    EXPECT_EQ(stored.email, S("aanvraag met bijlagen.txt"));

    // What a new project reads of them.
    using project_template::Line;
    using project_template::Tab;
    EXPECT_EQ(project_template::parseTabs(stored.tabs),
              (std::vector<Tab>{{S("bestek"), false}, {S("tekeningen"), true}}));
    const std::vector<Line> lines = project_template::parseGrid(stored.grid);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              (Line{true, S("22.10.00"), S("metselwerk"), S("bestek"), false, {}, {}, {}}));
    // The subcontractor line has its own id, name and place, but no marks.
    EXPECT_EQ(lines[2], (Line{false,
                              S("22.10.00"),
                              S("metselwerk"),
                              {},
                              false,
                              S("QW12er34TY"),
                              S("Kalk BV"),
                              S("Ede")}));
    EXPECT_TRUE(lines[3].markAllTabs);

    // Loaded and saved again: the same texts.
    Draft loaded;
    loaded.load(S("Woning"), stored);
    EXPECT_EQ(loaded.loadedName, S("Woning"));
    EXPECT_EQ(loaded.tabs, sample().tabs);
    EXPECT_EQ(loaded.stored().tabs, stored.tabs);
    EXPECT_EQ(loaded.stored().grid, stored.grid);
    // Comparing the package as a whole also covers the mark and the subcontractors, which were
    // rebuilt from the lines.
    EXPECT_EQ(loaded.workPackageAt(1), sample().workPackageAt(1));
}

TEST(TemplateDraft, OldAndDamagedStoredTextsLoadAsFarAsTheyGo) {
    Draft d;
    // Both "\n" and "\r\n" end a line. Of the tabs, the one with an empty name and the one without
    // separators are dropped. In the grid the first line stops after its description and the last
    // has fields too many.
    d.load(S("Oud"), {S("bestek~0~bestek\n\nzonder naam~0~\r\ngeen scheiding\r\n"), S("x.txt"),
                      S("12 - a~~~akt~~12~a\n~~~~~~~~~\r\n~B BV~Ede~oa~B1~12~a~~~~extra~\r\n")});
    ASSERT_EQ(d.tabs.size(), 1u);
    EXPECT_EQ(d.tabs[0].name, S("bestek"));
    ASSERT_EQ(d.lineCount(), 2); // the empty line is left out
    // The short line has no field for the mark, which reads as empty.
    EXPECT_EQ(d.grid.cell(F::MarkTab, 1), QString());
    EXPECT_EQ(d.workPackageAt(1).subcontractors,
              (std::vector<Draft::Subcontractor>{{S("B1"), S("B BV"), S("Ede")}}));
    // Every line is written whole again.
    EXPECT_EQ(d.stored().grid, S("12 - a~~~akt~~12~a~~~\r\n~B BV~Ede~oa~B1~12~a~~~\r\n"));

    d.load(S("Leeg"), {});
    EXPECT_EQ(d.lineCount(), 0);
    // A heading row and one blank row remain, the blank one hidden by its height of 0.
    EXPECT_EQ(d.grid.rowCount(), 2);
    EXPECT_EQ(d.grid.rowHeight(1), 0);
    EXPECT_FALSE(d.hasWorkPackages());
    EXPECT_EQ(d.stored().grid, QString());
}

TEST(TemplateDraft, TabNamesAreRefusedWhenBlankTakenOrHoldingASeparator) {
    Draft d;
    d.addTab(S("bestek"), false);
    // An empty refusal means that the name is accepted. Blanks count as no name, yet they are not
    // trimmed for the comparison, so "bestek " is a new name beside "bestek".
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"", "U dient een tabnaam op te geven"},
        {"   ", "U dient een tabnaam op te geven"},
        {"bestek", "deze naam is al als tabnaam ingevoerd"},
        {"tek~ening", "het teken '~' is niet toegestaan"},
        {"a|b", "het teken '|' is niet toegestaan"},
        {"Bestek", ""}, // names are compared exactly
        {"bestek ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.addTabRefusal(S(c.name)), S(c.refusal)) << c.name;
}

// A project has at most kMaxTabs tabs, and a new project gets one for each
// tab of its template.
TEST(TemplateDraft, NoTabIsAddedPastTheTabsOfAProject) {
    const QString full = S("Een projectonderlegger kan niet meer dan 1.000 documententabs hebben");
    Draft d;
    // Stops one short of the limit, so that the last allowed tab can be tested on its own.
    for (int i = 0; i < kMaxTabs - 1; ++i)
        d.addTab(S("tab %1").arg(i), false);
    EXPECT_EQ(d.moreTabsRefusal(), QString());
    EXPECT_EQ(d.addTabRefusal(S("de laatste")), QString());
    d.addTab(S("de laatste"), true);
    EXPECT_EQ(d.moreTabsRefusal(), full);
    EXPECT_EQ(d.addTabRefusal(S("een te veel")), full);

    // A stored template of more, loaded, takes none either; removing one
    // makes room again.
    StoredTemplate stored = d.stored();
    stored.tabs += S("nog een (iedere bijlage apart versturen)~0~nog een\r\n");
    d.load(S("Te veel"), stored);
    // Loading does not cut the list at the limit; only adding is refused.
    ASSERT_EQ(d.tabs.size(), size_t(kMaxTabs) + 1);
    EXPECT_EQ(d.addTabRefusal(S("x")), full);
    // Two tabs have to go: from kMaxTabs + 1 the first removal leaves the draft exactly full, and
    // the second makes room.
    d.removeTab(0);
    d.removeTab(0);
    EXPECT_EQ(d.addTabRefusal(S("x")), QString());
}

TEST(TemplateDraft, RemovingATabEmptiesTheReferencesToIt) {
    Draft d = sample();
    EXPECT_TRUE(d.tabInUse(0));
    // Timmerwerk is marked for every tab, but that mark names no tab and so does not count as use.
    EXPECT_FALSE(d.tabInUse(1));
    d.removeTab(0);
    EXPECT_EQ(d.tabNames(), QStringList{S("tekeningen")});
    EXPECT_EQ(d.grid.cell(F::MarkTab, 1), QString());
    // The label is rebuilt as well; otherwise it would still announce a mark that is gone.
    EXPECT_EQ(d.grid.cell(F::Text, 1), S("22.10.00 - metselwerk"));
    EXPECT_EQ(d.lineCount(), 4);
}

TEST(TemplateDraft, WorkPackagesAreRefusedWithoutCodeWithASeparatorOrTwice) {
    Draft d = sample();
    // ownRow is the row of the package being changed, or -1 for a new one. That row is left out of
    // the search for duplicates, so row 1 may keep 22.10.00 but not take 24.10.00. When both code
    // and description clash, the code is reported.
    const struct {
        const char* code;
        const char* description;
        int ownRow;
        const char* refusal;
    } cases[] = {
        {"", "iets", -1, "u dient een activiteit te seleceteren"},
        {"30.00", "tegel~werk", -1, "het teken '~' is niet toegestaan"},
        {"30.00", "tegel|werk", -1, "het teken '|' is niet toegestaan"},
        {"22.10.00", "nieuw", -1, "deze kode bestaat al in deze onderlegger"},
        {"30.00", "metselwerk", -1, "deze aktiviteit bestaat al in deze onderlegger"},
        {"30.00", "tegelwerk", -1, ""},
        // A change keeps its own code and description, and may not take
        // another package's.
        {"22.10.00", "metselwerk", 1, ""},
        {"22.10.00", "metselwerk buiten", 1, ""},
        {"24.10.00", "metselwerk", 1, "deze kode bestaat al in deze onderlegger"},
        {"22.10.00", "ruwbouwtimmerwerk", 1, "deze aktiviteit bestaat al in deze onderlegger"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.workPackageRefusal(package(c.code, c.description), c.ownRow), S(c.refusal))
            << c.code << " " << c.description << " " << c.ownRow;
}

TEST(TemplateDraft, AChangedWorkPackageKeepsItsPlaceAndRemovingGoesByBlock) {
    Draft d = sample();
    // Row 3 is the second subcontractor, so the search climbs to the package at row 1.
    ASSERT_EQ(d.workPackageRowAtOrAbove(3), 1);
    Draft::WorkPackage changed = d.workPackageAt(1);
    changed.description = S("metselwerk buiten");
    changed.subcontractors.erase(changed.subcontractors.begin());
    // The block shrinks from three lines to two and timmerwerk moves up to row 3. The
    // subcontractor that stays gets the new description too.
    EXPECT_EQ(d.replace(1, changed), 1);
    EXPECT_EQ(order(d), (QStringList{S("22.10.00"), S("QW12er34TY"), S("24.10.00")}));
    EXPECT_EQ(d.grid.cell(F::Description, 2), S("metselwerk buiten"));
    // A package line is merged across columns and a subcontractor line is not, so the merges have
    // to follow when lines move.
    EXPECT_TRUE(d.grid.isMergeBase(0, 1));
    EXPECT_FALSE(d.grid.isMerged(0, 2));

    // A subcontractor row alone, a work package with its subcontractors.
    d.removeRow(2);
    EXPECT_EQ(order(d), (QStringList{S("22.10.00"), S("24.10.00")}));
    d.append(package("30.00", "tegelwerk", {{S("T1"), S("Tegel BV"), S("Ede")}}));
    // Metselwerk has no subcontractors left, so this takes one line; removing row 2 next takes T1
    // along with its package.
    d.removeRow(1);
    EXPECT_EQ(order(d), (QStringList{S("24.10.00"), S("30.00"), S("T1")}));
    d.removeRow(2);
    d.removeRow(1);
    // The last line is emptied and hidden.
    EXPECT_EQ(d.lineCount(), 0);
    EXPECT_EQ(d.grid.rowCount(), 2);
    EXPECT_EQ(d.grid.rowHeight(1), 0);
    EXPECT_EQ(d.grid.cell(F::Kind, 1), QString());
}

TEST(TemplateDraft, SortingKeepsEachWorkPackagesSubcontractorsWithIt) {
    Draft d;
    d.append(package("B", "bee", {{S("b1"), {}, {}}, {S("b2"), {}, {}}}));
    d.append(package("A", "aa"));
    // An empty string means that the sort was done.
    ASSERT_EQ(d.sort(), QString());
    EXPECT_EQ(order(d), (QStringList{S("A"), S("B"), S("b1"), S("b2")}));

    // A stored template with two packages of one code: neither takes the
    // other's subcontractors.
    d.load(S("dubbel"), {S("t~0~t\r\n"),
                         {},
                         S("C - een~~~akt~~C~een~~~\r\n~~~oa~c1~C~een~~~\r\n"
                           "A - a~~~akt~~A~a~~~\r\n"
                           "C - twee~~~akt~~C~twee~~~\r\n~~~oa~c2~C~twee~~~\r\n")});
    ASSERT_EQ(d.sort(), QString());
    // Equal codes keep their stored order. Looking up subcontractors by code alone would put c1
    // and c2 under the same package.
    EXPECT_EQ(order(d), (QStringList{S("A"), S("C"), S("c1"), S("C"), S("c2")}));
    EXPECT_EQ(d.grid.cell(F::Description, 3), S("een"));

    // The second package has no code, so the sort is refused.
    d.load(S("zonder"), {{}, {}, S("A - a~~~akt~~A~a~~~\r\n - b~~~akt~~~b~~~\r\n")});
    EXPECT_EQ(d.sort(), S("er zijn aktiviteiten zonder kode\nde tabel kan daarom niet gesorteerd "
                          "worden"));
    // An empty code would sort before "A", so finding "b" still in row 2 shows that nothing moved.
    EXPECT_EQ(d.grid.cell(F::Description, 2), S("b"));
}

TEST(TemplateDraft, SaveChecksComeInTheirOrder) {
    // Stands in for the lookup of stored template names, which saveRefusal gets from its caller.
    const auto taken = [](const QString& name) {
        return name == S("Bezet");
    };
    // Each case meets one more condition than the one before, and its message shows which check
    // comes next. The early cases lack several things at once, yet only the first is reported.
    const struct {
        const char* name;
        bool tabs;
        const char* email;
        bool rows;
        const char* refusal;
    } cases[] = {
        {" ", false, "", false, "U dient een naam voor de onderlegger op te geven"},
        {"Bezet", false, "", false, "deze projctonderlegger bestaat al"},
        {"Nieuw", false, "", false, "U dient minimaal één tab aan te maken"},
        {"Nieuw", true, "", false, "U dient een tekst onderlegger te selecteren"},
        {"Nieuw", true, "a.txt", false, "U dient minimaal één aktiviteit aan te maken"},
        {"Nieuw", true, "a.txt", true, ""},
    };
    for (const auto& c : cases) {
        Draft d;
        d.name = S(c.name);
        if (c.tabs)
            d.addTab(S("bestek"), false);
        d.email = S(c.email);
        if (c.rows)
            d.append(package("1", "een"));
        EXPECT_EQ(d.saveRefusal(taken), S(c.refusal)) << c.name;
    }
}

class TakingTheProject : public testing::Test {
protected:
    TakingTheProject() {
        using namespace project::layout;
        using namespace testsupport::projectgrid;
        grids.grid_aanmaken(S("bestek"));
        platform::StringGrid& tekeningen = grids.grid_aanmaken(S("tekeningen"));
        // Set on this tab only, so bestek keeps sending its attachments separately.
        tekeningen.setCell(SendMethodCol, SendMethodRow, OneFileTab);
        grids.setCurrentTab(0);
        metselwerk = addWorkPackage(grids, S("22.10.00"), S("metselwerk"));
        const int stenen =
            addSubcontractor(grids, metselwerk, S("eAB12cd34EF"), S("Stenen BV - Utrecht"));
        // An e-mail row has no line in a template and must be passed over.
        addEmail(grids, stenen, S("alo"));
        // This subcontractor has no address-book id, so the expected texts leave it out.
        addSubcontractor(grids, metselwerk, S("i17"), S("Web BV - Ede"));
        timmerwerk = addWorkPackage(grids, S("24.10.00"), S("timmerwerk"));
        addSubcontractor(grids, timmerwerk, S("eQW12er34TY"), S("Kalk BV - Ede"));
        // Metselwerk is marked for every attachment of the drawings,
        // timmerwerk for those of every tab.
        tekeningen.setCell(ColAttachments, metselwerk, AllOfTab);
        grids.setCell(ColAttachments, timmerwerk, AllOfAllTabs);
    }

    // Plays the address book: it gives the place for an id, or nothing when the id is unknown. The
    // template then stores "Stenen BV" and "Utrecht" in separate fields.
    static QString place(const QString& id) {
        return id == S("AB12cd34EF") ? S("Utrecht") : id == S("QW12er34TY") ? S("Ede") : QString();
    }

    ProjectGrids grids{testsupport::projectgrid::FullHd};
    int metselwerk = 0;
    int timmerwerk = 0;
};

TEST_F(TakingTheProject, TabsWorkPackagesMarksAndAddressBookSubcontractorsAreTaken) {
    Draft d;
    d.name = S("oud");
    d.loadedName = S("oud");
    ASSERT_EQ(d.takeProject(grids, place), QString());
    // The names of the earlier draft are cleared, so the taken project does not pass for the
    // template loaded before.
    EXPECT_EQ(d.name, QString());
    EXPECT_EQ(d.loadedName, QString());
    EXPECT_EQ(d.stored().tabs, S("bestek (iedere bijlage apart versturen)~0~bestek\r\n"
                                 "tekeningen (tab als één bestand versturen)~1~tekeningen\r\n"));
    EXPECT_EQ(d.stored().grid,
              S("22.10.00 - metselwerk (hele pagina markering)~~~akt~~22.10.00~metselwerk~"
                "tekeningen~~\r\n"
                "~Stenen BV~Utrecht~oa~AB12cd34EF~22.10.00~metselwerk~~~\r\n"
                "24.10.00 - timmerwerk( alle pagina's markering)~~~akt~~24.10.00~timmerwerk~~t~"
                "\r\n"
                "~Kalk BV~Ede~oa~QW12er34TY~24.10.00~timmerwerk~~~\r\n"));
}

TEST_F(TakingTheProject, ASeparatorInATabNameOrDescriptionIsRefusedAndNothingChanges) {
    using namespace project::layout;
    Draft d = sample();
    const QString before = d.stored().grid;
    grids.setCell(ColName, timmerwerk, S("timmer~werk"));
    EXPECT_EQ(d.takeProject(grids, place),
              S("de activiteit \"timmer~werk\" kan niet in een projectonderlegger staan: het "
                "teken '~' is niet toegestaan"));
    EXPECT_EQ(d.stored().grid, before);
    // The bad description is still there, yet the next message is about the tab name: tabs are
    // checked first.
    grids.renameTab(grids.grid(1), S("teke|ningen"));
    EXPECT_EQ(d.takeProject(grids, place),
              S("de tabnaam \"teke|ningen\" kan niet in een projectonderlegger staan: het teken "
                "'|' is niet toegestaan"));
    // A successful take would have emptied the name.
    EXPECT_EQ(d.name, S("Woning"));
}

TEST(TemplateDraft, NamesFromOutsideCannotBreakAStoredLine) {
    Draft d;
    // A subcontractor's name or place is not refused but altered: "~" becomes "-" and the line
    // break a space.
    d.append(package("1", "een", {{S("X1"), S("Tilde~BV"), S("Den\nHaag")}}));
    const QString grid = d.stored().grid;
    EXPECT_EQ(grid, S("1 - een~~~akt~~1~een~~~\r\n~Tilde-BV~Den Haag~oa~X1~1~een~~~\r\n"));
    // An unchanged "~" would have pushed the id from the fifth field to the sixth, and the line
    // break would have cut the line in two.
    EXPECT_EQ(project_template::parseGrid(grid).at(1).subcontractorId, S("X1"));
}

} // namespace
