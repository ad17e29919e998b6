/*
 * Checks the volume and area calculations for solids against a table of worked cases, compared as
 * the text a user would see. Each case feeds a solid and up to four optional inputs to compute and
 * expects three results, with an empty text where an input is lacking. Two further tests cover the
 * conversion of a shown volume to a quantity and the captions of the solids.
 */
#include "QtPrinters.h"

#include "comparison/prices/Solids.h"

#include <gtest/gtest.h>

using namespace comparison::solids;

namespace {

using In = std::array<std::optional<double>, kMaxInputs>;

// The results as the window shows them: kind and value, empty for none.
QStringList shownResults(Solid s, const In& in) {
    QStringList out;
    for (const auto& f : compute(s, in))
        out << (f ? f->kind + shown(f->value) : QString());
    return out;
}

struct Case {
    Solid solid;
    In inputs;
    QStringList expected;
};

class SolidsTable : public testing::TestWithParam<Case> {};

TEST_P(SolidsTable, ShowsTheResultsWhoseInputsAreFilled) {
    const Case c = GetParam();
    // Adds the solid's name to a failure, since a parameterized case is otherwise known only by
    // its index.
    EXPECT_EQ(shownResults(c.solid, c.inputs), c.expected) << name(c.solid).toStdString();
}

// Short name for an input left empty, to keep the table readable.
const auto n = std::nullopt;
// The texts show one decimal, a dot for thousands and no zero before the comma. A cone with radius
// 3 and height 4 has a slant side of 5, so its lateral area is π x 3 x 5 = 47,1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolidsTable,
    testing::Values(
        Case{Solid::Bol, {10, n, n, n}, {S("inhoud: 4.188,8"), S("oppervlakte: 1.256,6"), S("")}},
        Case{Solid::Bol, {0.5, n, n, n}, {S("inhoud: ,5"), S("oppervlakte: 3,1"), S("")}},
        Case{Solid::Cilinder,
             {1, 2, n, n},
             {S("inhoud: 6,3"), S("mantelopp.: 12,6"), S("oppervlakte: 18,8")}},
        Case{Solid::RechteCirkelkegel,
             {3, 4, n, n},
             {S("inhoud: 37,7"), S("mantelopp.: 47,1"), S("")}},
        // The volume of a spherical disc needs no r, its area no a and b.
        Case{Solid::Bolschijf, {n, 1, 2, 3}, {S("inhoud: 37,7"), S(""), S("")}},
        Case{Solid::Bolschijf, {5, n, n, 3}, {S(""), S("oppervlakte: 94,2"), S("")}},
        Case{Solid::Cilinder, {1, n, n, n}, {S(""), S(""), S("")}},
        Case{Solid::Bolsector, {2, 1, n, n}, {S("inhoud: 8,4"), S(""), S("")}},
        Case{Solid::Bolsector, {2, 1, 3, n}, {S("inhoud: 8,4"), S("oppervlakte: 31,4"), S("")}},
        Case{Solid::Ellipsoide, {1, 2, 3, n}, {S("inhoud: 25,1"), S(""), S("")}},
        Case{Solid::Ring, {1, 10, n, n}, {S("inhoud: 24,7"), S("oppervlakte: 98,7"), S("")}},
        Case{Solid::Vat, {2, 1, 3, n}, {S("inhoud: 7,1"), S(""), S("")}},
        Case{Solid::Bolsegment, {5, 2, 3, n}, {S("inhoud: 32,5"), S("mantelopp.: 62,8"), S("")}},
        Case{Solid::Omwentelingsparaboloide, {2, 3, n, n}, {S("inhoud: 18,8"), S(""), S("")}},
        Case{Solid::HolleCilinder, {2, 1, 10, n}, {S("inhoud: 94,2"), S(""), S("")}},
        Case{Solid::AfgeknotteCirkelkegel,
             {2, 1, 4, n},
             {S("inhoud: 29,3"), S("mantelopp.: 38,9"), S("")}}));

TEST(Solids, AShownVolumeBecomesAQuantityWithoutGrouping) {
    // Thousands dots and outer blanks go, but the decimal comma stays.
    EXPECT_EQ(asQuantity(S("4.188,8")), S("4188,8"));
    EXPECT_EQ(asQuantity(S(" 1.234.567,0")), S("1234567,0"));
    EXPECT_EQ(asQuantity(S(",5")), S(",5"));
}

TEST(Solids, EverySolidHasItsNameAndInputCaptions) {
    for (int i = 0; i < kSolidCount; ++i) {
        // The cast relies on the solids being numbered from 0 without gaps.
        const auto s = static_cast<Solid>(i);
        EXPECT_FALSE(name(s).isEmpty());
        EXPECT_GE(inputCaptions(s).size(), 1);
        EXPECT_LE(inputCaptions(s).size(), kMaxInputs);
    }
    // The one solid here that uses all four input fields, matching the four-value cases above.
    EXPECT_EQ(inputCaptions(Solid::Bolschijf).size(), 4);
}

} // namespace
