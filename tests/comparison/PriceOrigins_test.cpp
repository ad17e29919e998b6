#include "QtPrinters.h"

#include "comparison/prices/PriceOrigins.h"
#include "comparison/sheet/ComparisonTotals.h"

#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace comparison::origins;

namespace {

const QString kFirst = S("\n\rdeze dient U eerst te verwijderen");

// A sheet with the quotes "A" (column 14), "B" (19) and the estimate column
// (24), and three lines: 11 "metselwerk" 2 m2, 12 "voegwerk" 10 m2, 13 a
// subtotal line.
class OriginsTest : public testing::Test {
protected:
    ComparisonSheet s;
    static constexpr int A = 14, B = 19, E = 24;
    void SetUp() override {
        s.werkgrid_opbouwen(20);
        s.addQuoteGroup(S("begroting"), S("begroting"));
        s.addQuoteGroup(S("e2"), S("B"));
        s.addQuoteGroup(S("e1"), S("A"));
        line(11, "metselwerk", "2", "m2");
        line(12, "voegwerk", "10", "m2");
        line(13, "subtotaal", "", "");
        s.werkgrid.setCell(ColLabels, 13, Subtotal);
    }
    void line(int row, const char* desc, const char* qty, const char* unit) {
        s.werkgrid.setCell(ColDescription, row, S(desc));
        s.werkgrid.setCell(ColQuantity, row, S(qty));
        s.werkgrid.setCell(ColUnit, row, S(unit));
    }
    QStringList group(int k, int row) const {
        QStringList out;
        for (int i = 0; i < GroupWidth; ++i)
            out << s.werkgrid.cell(k + i, row);
        return out;
    }
    QString columnTotal(int k) const { return s.werkgrid.cell(k + LineTotal, RowHeader); }
    void origin(int k, int row, const char* code) {
        s.werkgrid.setCell(k + OriginCode, row, S(code));
    }
};

TEST(PriceOriginsMatrix, WhichEntryReplacesWhichOrigin) {
    const QStringList codes{S(""), S("1"), S("2"), S("3"), S("4"), S("5"), S("6")};
    struct Row {
        Entry entry;
        const char* replaced; // one letter per code: y replaced, n refused
    };
    for (const Row& r : {Row{Entry::Estimate, "ynnnnny"}, Row{Entry::Copy, "ynnnnny"},
                         Row{Entry::Labour, "ynnnnyy"}, Row{Entry::Quantity, "ynnnnny"}})
        for (int i = 0; i < codes.size(); ++i)
            EXPECT_EQ(replaces(r.entry, codes[i]), r.replaced[i] == 'y')
                << static_cast<int>(r.entry) << " on " << codes[i].toStdString();
}

TEST_F(OriginsTest, EveryEntryCheckRefusesWithItsOwnMessage) {
    struct Case {
        Entry entry;
        int col, row;
        bool quoteSelected;
        const char* code; // origin on the line first
        QString expected;
    };
    const std::vector<Case> cases{
        {Entry::Estimate, A, 11, true, "", S("")},
        {Entry::Estimate, A + 2, 11, true, "6", S("")},
        {Entry::Labour, A + 1, 11, true, "5", S("")},
        {Entry::Estimate, A, 14, true, "", S("deze regel bevat geen gegevens")},
        {Entry::Copy, A, RowHeader - 1, true, "", S("deze regel bevat geen gegevens")},
        {Entry::Estimate, ColQuantity, 11, false, "",
         S("U dient eerst een offertekolom te selecteren")},
        {Entry::Labour, A, 11, false, "", S("U dient eerst een onderaannemerskolom te selecteren")},
        {Entry::Quantity, A + 3, 11, true, "", S("U dient eerst een offertekolom te selecteren")},
        {Entry::Copy, A, 13, true, "",
         S("U kunt zelf geen gegevens invoeren op een subtotaalregel")},
        {Entry::Estimate, A, 11, true, "1",
         S("deze prijs is al een een geschatte eenheidprijs") + kFirst},
        {Entry::Copy, A, 11, true, "1", S("deze prijs is een geschatte eenheidprijs") + kFirst},
        {Entry::Labour, A, 11, true, "2", S("deze prijs is al een geschatte totaalprijs") + kFirst},
        {Entry::Quantity, A, 11, true, "2", S("deze prijs is een geschatte totaalprijs") + kFirst},
        {Entry::Copy, A, 11, true, "3",
         S("deze prijs is gebaseerd op een door de onderaannemer opgegeven hoeveelheid") + kFirst},
        {Entry::Quantity, A, 11, true, "3",
         S("Ddeze prijs is al gebaseerd op een door de onderaannemer opgegeven hoeveelheid") +
             kFirst},
        {Entry::Copy, A, 11, true, "4", S("dit is al een gekopieerde prijs") + kFirst},
        {Entry::Labour, A, 11, true, "4", S("dit is een gekopieerde prijs") + kFirst},
        {Entry::Estimate, A, 11, true, "5", S("dit zijn al loonkosten") + kFirst},
        {Entry::Estimate, E, 11, true, "",
         S("in een begrotingskolom kunt U geen geschatte prijzen invoeren")},
        {Entry::Copy, E, 11, true, "",
         S("in een begrotingskolom kunt U geen gekopieede prijzen invoeren")},
        {Entry::Quantity, E, 11, true, "",
         S("in een begrotingskolom kunt U door een onderaannemer opgegeven hoeveelheid invoeren")},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.col >= FirstQuoteCol)
            origin(*s.groupStart(c.col), c.row, c.code);
        EXPECT_EQ(entryRefusal(s, c.entry, {c.col, c.row, c.quoteSelected}), c.expected)
            << "entry " << static_cast<int>(c.entry) << " col " << c.col << " code " << c.code;
    }
    // The labour calculation needs a quantity and a unit on the line.
    line(12, "voegwerk", " ", "m2");
    EXPECT_EQ(entryRefusal(s, Entry::Labour, {A, 12, true}),
              S("er is geen hoeveelheid ingevoerd op deze regel"));
    line(12, "voegwerk", "3", "");
    EXPECT_EQ(entryRefusal(s, Entry::Labour, {A, 12, true}),
              S("er is geen eenheid ingevoerd op deze regel"));
}

TEST(PriceOriginsNameless, ASheetWithoutQuotesAnswersEveryCommandAndStaysAsItWas) {
    ComparisonSheet s;
    s.werkgrid_opbouwen(15);
    s.werkgrid.setCell(ColDescription, 11, S("metselwerk"));
    const Cursor at{FirstQuoteCol, 11, true};
    const QString nameless = S("er zijn geen onderannemerskolommen aanwezig");
    for (Entry e : {Entry::Estimate, Entry::Copy, Entry::Labour, Entry::Quantity})
        EXPECT_EQ(entryRefusal(s, e, at), nameless);
    for (Origin o :
         {Origin::Estimate, Origin::Copy, Origin::Labour, Origin::Quantity, Origin::PriceTable})
        EXPECT_EQ(reopenRefusal(s, o, at), nameless);
    EXPECT_EQ(removeRefusal(s, Origin::Estimate, at),
              S("er zijn geen onderaanemerskolommen aanwezig"));
    EXPECT_EQ(removeRefusal(s, Origin::Copy, at), nameless);
    EXPECT_EQ(priceTableRefusal(s, at), S("er zijn geen onderaannemerskolommen aanwezig"));
    EXPECT_EQ(exportRefusal(s, at, false), nameless);
}

TEST_F(OriginsTest, EachOriginIsWrittenAndTheTotalsFollow) {
    // Estimated unit price: 2 x 1,25 = 2,5 is rounded as the sheet rounds
    // every line total, halves away from zero; a later edit of the line's
    // quantity gives the same figure.
    writeEstimatedUnitPrice(s, A, 11, S("1,25"));
    EXPECT_EQ(group(A, 11), (QStringList{S("1,25"), S("3"), S(""), S("1"), S("")}));
    EXPECT_EQ(columnTotal(A), S("3"));
    totals::recomputeLineFromEditor(s, 11);
    EXPECT_EQ(group(A, 11)[1], S("3"));
    line(11, "metselwerk", "1", "m2");
    writeEstimatedUnitPrice(s, A, 11, S("3,5"));
    EXPECT_EQ(group(A, 11)[1], S("4"));
    writeEstimatedUnitPrice(s, A, 12, S("-12,5"));
    EXPECT_EQ(group(A, 12)[1], S("-125"));

    writeEstimatedTotal(s, B, 11, S("-150"));
    EXPECT_EQ(group(B, 11), (QStringList{S(""), S("-150"), S(""), S("2"), S("")}));

    // The subcontractor's own quantity, typed with a trailing comma.
    writeOwnQuantity(s, B, 12, S("12,"), S("m2"), S("10"), S("999"));
    EXPECT_EQ(group(B, 12), (QStringList{S("10"), S("120"), S("12,0 m2"), S("3"), S("12,0#m2")}));
    EXPECT_EQ(columnTotal(B), S("-30"));
    writeOwnQuantity(s, B, 12, S("12,"), S("m2"), S(""), S(""));
    EXPECT_EQ(group(B, 12), (QStringList{S(""), S(""), S("12,0 m2"), S("3"), S("12,0#m2")}));

    writeCopy(s, A, 12, S("B"), S("1200"));
    EXPECT_EQ(group(A, 12), (QStringList{S(""), S("1200"), S("B"), S("4"), S("")}));

    // Quantity 12, norm 0,75, wage 45, material 100, equipment 0.
    line(11, "metselwerk", "12", "m2");
    const Labour l{S("m2"), S("0,75"), S("45"), S("100"), S("0"), S("2@3@#1@#3")};
    EXPECT_EQ(labourAmount(S("12"), l.norm, l.wage), S("405"));
    EXPECT_EQ(labourTotal(S("12"), l), S("505"));
    writeLabour(s, A, 11, l, labourTotal(S("12"), l));
    EXPECT_EQ(group(A, 11),
              (QStringList{S(""), S("505"), S(""), S("5"), S("m2|0,75|45|100|0|2@3@#1@#3|")}));
    EXPECT_EQ(columnTotal(A), S("1705"));
}

TEST_F(OriginsTest, ATakenPriceUsesTheSubcontractorsQuantityOfTheLineItReplaces) {
    writeOwnQuantity(s, A, 12, S("4"), S("m2"), S(""), S(""));
    TakenPrice p{S("voegwerk, terugliggend"), S("1200"), 10, raisedPrice(S("1200"), 10), true};
    EXPECT_EQ(p.entered, S("1320,00"));
    ASSERT_TRUE(writeTakenPrice(s, A, 12, p));
    EXPECT_EQ(group(A, 12),
              (QStringList{S("1320,00"), S("5280"), S(""), S("6"),
                           S("voegwerk, terugliggend@@@1200@@@10@@@1320,00@@@-1@@@")}));
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 12), S("voegwerk, terugliggend"));
    // A price of a thousand and more is read back as a unit price: a later
    // edit of the quantity recomputes from it.
    EXPECT_EQ(TakenPrice::fromData(group(A, 12)[4]).entered, S("1320,00"));
    EXPECT_FALSE(writeTakenPrice(s, B, 11, TakenPrice{S("x"), S("1"), 0, S("abc"), false}));
    EXPECT_EQ(group(B, 11), (QStringList{S(""), S(""), S(""), S(""), S("")}));
}

TEST(PriceOriginsText, PricesAreWrittenWithTwoDecimalsAndNoGrouping) {
    EXPECT_EQ(priceText(1234.5), S("1234,50"));
    EXPECT_EQ(priceText(0.5), S(",50"));
    EXPECT_EQ(raisedPrice(S("100"), 10), S("110,00"));
    EXPECT_EQ(raisedPrice(S("1,20"), -50), S(",60"));
    EXPECT_EQ(raisedPrice(S("1.250,00"), -40), S("750,00"));
    EXPECT_EQ(defaultUnitPrice(S("1250"), S("10")), S("125,00"));
    EXPECT_EQ(defaultUnitPrice(S("1250"), S("0")), S(""));
    EXPECT_EQ(defaultUnitPrice(S("1250"), S("0,0")), S(""));
    EXPECT_EQ(defaultUnitPrice(S("1250"), S("tien")), S(""));
    const TakenPrice back = TakenPrice::fromData(S("a@@@2,00@@@-40@@@1,20@@@0@@@"));
    EXPECT_EQ(back.description, S("a"));
    EXPECT_EQ(back.percent, -40);
    EXPECT_FALSE(back.withDescription);
    EXPECT_EQ(Labour::fromData(S("m2|1|2|")).material, S(""));
}

TEST_F(OriginsTest, EachEntryReopensFromItsOwnCellOnly) {
    writeEstimatedUnitPrice(s, A, 11, S("5"));
    writeEstimatedTotal(s, A, 12, S("50"));
    writeOwnQuantity(s, B, 11, S("3"), S("m2"), S("4"), S(""));
    writeCopy(s, B, 12, S("A"), S("50"));
    struct Case {
        int col, row;
        std::optional<Origin> expected;
    };
    for (const Case& c : {Case{A, 11, Origin::Estimate}, Case{A + 1, 11, std::nullopt},
                          Case{A + 1, 12, Origin::Estimate}, Case{A, 12, std::nullopt},
                          Case{B + 2, 11, Origin::Quantity}, Case{B, 11, std::nullopt},
                          Case{B + 1, 12, Origin::Copy}, Case{B + 2, 12, std::nullopt},
                          Case{A, RowHeader, std::nullopt}})
        EXPECT_EQ(reopenedByDoubleClick(s, c.col, c.row), c.expected) << c.col << "," << c.row;
    writeLabour(s, A, 11, Labour{S("m2"), S("1"), S("10"), S(""), S(""), S("")}, S("20"));
    EXPECT_EQ(reopenedByDoubleClick(s, A + 1, 11), Origin::Labour);
    EXPECT_EQ(reopenRefusal(s, Origin::Labour, {A, 11, true}),
              S("dit is geen prijs gebaseerd op zelf ingevoerde manuren"));
    EXPECT_EQ(reopenRefusal(s, Origin::PriceTable, {A, 11, true}),
              S("dit is geen prijs die afkomstig is uit het prijzenbestand"));
    EXPECT_EQ(reopenRefusal(s, Origin::Copy, {A + 1, 11, true}),
              S("dit is geen gekopieerde prijs"));
}

TEST_F(OriginsTest, RemovingAcceptsOnlyItsOwnOriginAndClearsTheWholeGroupOfTheLine) {
    writeOwnQuantity(s, A, 11, S("3"), S("m2"), S("4"), S(""));
    struct Case {
        Origin origin;
        const char* refusal;
    };
    for (const Case& c :
         {Case{Origin::PriceTable, "dit is geen prijs die afkomstig is uit het prijzenbestand"},
          Case{Origin::Copy, "dit is geen gekopieerde prijs"},
          Case{Origin::Estimate, "dit is geen geschatte prijs"},
          Case{Origin::Labour, "dit is geen met eigen uren afgeprijsd item"}})
        EXPECT_EQ(removeRefusal(s, c.origin, {A, 11, true}), S(c.refusal));
    ASSERT_EQ(removeRefusal(s, Origin::Quantity, {A + 2, 11, true}), S(""));
    EXPECT_EQ(s.deletePrice(A + 2, 11, true), S(""));
    EXPECT_EQ(group(A, 11), (QStringList{S(""), S(""), S(""), S(""), S("")}));
}

TEST_F(OriginsTest, TheCopyListLeavesOutTheEstimateEmptyTotalsAndItselfAndStopsAtText) {
    // Quotes A 1200, B empty, C 950 and the estimate 1000, copying into A.
    s.addQuoteGroup(S("e3"), S("C "));
    const int C = 14, A2 = 19, B2 = 24, E2 = 29;
    s.werkgrid.setCell(A2 + LineTotal, 11, S("1200"));
    s.werkgrid.setCell(C + LineTotal, 11, S("950"));
    s.werkgrid.setCell(E2 + LineTotal, 11, S("1000"));
    const auto names = [&](int k) {
        QStringList out;
        for (const CopySource& c : copySources(s, k, 11))
            out << c.name + u'=' + c.total;
        return out;
    };
    EXPECT_EQ(names(A2), (QStringList{S("C=950")}));
    EXPECT_EQ(names(B2), (QStringList{S("C=950"), S("A=1200")}));
    // A total that is no number ends the list there, unsorted.
    s.werkgrid.setCell(A2 + LineTotal, 11, S("?"));
    EXPECT_EQ(names(B2), (QStringList{S("C=950")}));
    EXPECT_EQ(names(C), QStringList{});
}

TEST_F(OriginsTest, TakingOverFromThePriceTableNeedsAnEmptyPriceOnADataLine) {
    struct Case {
        int col, row;
        bool selected;
        const char* expected;
    };
    s.werkgrid.setCell(B + LineTotal, 12, S("10"));
    for (const Case& c :
         {Case{A, 11, true, ""}, Case{A + 2, 11, true, ""},
          Case{ColUnit, 11, false, "U dient eerst een onderaannemerskolom te selecteren"},
          Case{A, 13, true, "U kunt geen prijs invoeren op een subtotaalregel"},
          Case{B + 2, 12, true, "er is al een prijs ingevoerd op deze regel voor deze offerte"},
          Case{A, RowKind, true, "deze regel bevat geen gegevens"}})
        EXPECT_EQ(priceTableRefusal(s, {c.col, c.row, c.selected}), S(c.expected))
            << c.col << "," << c.row;
}

TEST_F(OriginsTest, OnlyAQuotedPriceOfARegisteredQuoteIsExported) {
    s.offerte_toevoegen(S("eigen"));
    const int Z = 14, A2 = 19, E2 = 29;
    s.werkgrid.setCell(A2, 11, S("12,5"));
    s.werkgrid.setCell(A2 + LineTotal, 11, S("25"));
    s.werkgrid.setCell(Z + LineTotal, 11, S("25"));
    s.werkgrid.setCell(E2 + LineTotal, 11, S("25"));
    EXPECT_EQ(exportRefusal(s, {A2, 11, true}, false), S(""));
    EXPECT_EQ(exportRefusal(s, {A2, 11, true}, true),
              S("U dient eerst een offertekolom te selecteren"));
    EXPECT_EQ(exportRefusal(s, {E2, 11, true}, false),
              S("U kunt geen prijzen uit een begrotingskolom in het prijzenbestand opnemen"));
    EXPECT_EQ(exportRefusal(s, {Z, 11, true}, false),
              S("U kunt geen prijzen uit een handmatig aangemaakte offertekolom in het "
                "prijzenbestand opnemen"));
    EXPECT_EQ(exportRefusal(s, {A2, 12, true}, false),
              S("er is geen prijs ingevoerd op deze regel voor deze offerte"));
    s.werkgrid.setCell(A2 + LineTotal, 12, S("veel"));
    EXPECT_EQ(exportRefusal(s, {A2, 12, true}, false), S("dit is geen getal"));
    s.werkgrid.setCell(A2 + LineTotal, 13, S("5"));
    EXPECT_EQ(exportRefusal(s, {A2, 13, true}, false),
              S("er is geen hoeveelheid voor deze regel ingevoerd"));
    const std::vector<std::pair<const char*, const char*>> origins{
        {"1", "U kunt geen geschatte eenheidsprijs in het prijzenbestand opnemen"},
        {"2", "U kunt geen geschatte totaalprijs in het prijzenbestand opnemen"},
        {"3", "U kunt geen prijs gebaseerd op een door een onderaannemer opgegeven hoeveelheid in "
              "het prijzenbestand opnemen"},
        {"4", "U kunt geen gekopieerde prijs in het prijzenbestand opnemen"},
        {"5",
         "U kunt geen zelf opgenomen prijs gebaseerd op manuren in het prijzenbestand opnemen"},
        {"6", "U kunt geen prijs die afkomstig is uit het prijzenbestand in het prijzenbestand "
              "opnemen"}};
    for (const auto& [code, message] : origins) {
        origin(A2, 11, code);
        EXPECT_EQ(exportRefusal(s, {A2 + 1, 11, true}, false), S(message)) << code;
    }
}

TEST_F(OriginsTest, SeparatorsInsideOriginDataShiftNoField) {
    // Quantity 3, unit "m|2", norm 2, wage 40, material 10, equipment 5:
    // 3 x 2 x 40 + 10 + 5 = 255, also after the editor passed over the line.
    line(11, "metselwerk", "3", "m|2");
    const Labour l{S("m|2"), S("2"), S("40"), S("10"), S("5"), S("a|b!124")};
    writeLabour(s, A, 11, l, labourTotal(S("3"), l));
    EXPECT_EQ(group(A, 11)[1], S("255"));
    totals::recomputeLineFromEditor(s, 11);
    EXPECT_EQ(group(A, 11)[1], S("255"));
    const Labour back = Labour::fromData(group(A, 11)[4]);
    EXPECT_EQ(
        QStringList({back.unit, back.norm, back.wage, back.material, back.equipment, back.view}),
        QStringList({l.unit, l.norm, l.wage, l.material, l.equipment, l.view}));

    struct Case {
        const char* description;
        const char* start;
    };
    for (const Case& c :
         {Case{"gevel @@@ achter", "12,50"}, Case{"eindigt op @", "7,00"}, Case{"@begint", "1,00"},
          Case{"!v2@@@ en !64 en !33", "2,00"}, Case{"gewoon", "3,00"}}) {
        const TakenPrice p{S(c.description), S(c.start), -5, S(c.start), true};
        const TakenPrice q = TakenPrice::fromData(p.toData());
        EXPECT_EQ(q.description, p.description);
        EXPECT_EQ(q.start, p.start) << c.description;
        EXPECT_EQ(q.percent, -5) << c.description;
        EXPECT_EQ(q.entered, p.entered) << c.description;
        EXPECT_TRUE(q.withDescription) << c.description;
    }
    // Data without a separator inside is written as it always was, and data
    // of older versions reads as it was written.
    EXPECT_EQ((TakenPrice{S("gewoon"), S("3,00"), 0, S("3,00"), false}).toData(),
              S("gewoon@@@3,00@@@0@@@3,00@@@0@@@"));
    const Labour old = Labour::fromData(S("m2|0,75|45|100|0|2@3@#1@#3|"));
    EXPECT_EQ(old.unit, S("m2"));
    EXPECT_EQ(old.view, S("2@3@#1@#3"));
    EXPECT_EQ(totals::eigen_loonkosten_totaal(12, S("m2|0,75|45|100|0||")), S("505"));
    EXPECT_EQ(TakenPrice::fromData(S("oud@@@10,00@@@0@@@10,00@@@0@@@")).entered, S("10,00"));
}

} // namespace

// A calculator result handed back to a line total is rounded as a typed or
// returned price's line total is: halves away from zero.
TEST_F(OriginsTest, ACalculatorResultInALineTotalIsRoundedAsEveryLineTotal) {
    const struct {
        double result;
        const char* total;
    } cases[] = {{682.5, "683"}, {0.5, "1"}, {681.5, "682"}, {682.49, "682"}};
    for (const auto& c : cases) {
        handBack(s, Cursor{A + LineTotal, 11, false}, c.result);
        EXPECT_EQ(s.werkgrid.cell(A + LineTotal, 11), S(c.total)) << c.result;
        EXPECT_EQ(s.werkgrid.cell(A + UnitPrice, 11), QString()) << c.result;
    }
}
