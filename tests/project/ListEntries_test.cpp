#include "QtPrinters.h"

#include "project/ListEntries.h"

#include <gtest/gtest.h>

using project::decodeListEntries;

namespace {

struct Case {
    const char* cell;
    std::vector<QStringList> entries;
};

class ListEntriesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ListEntriesTest, ReadsEntriesAndFields) {
    EXPECT_EQ(decodeListEntries(S(GetParam().cell)), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ListEntriesTest,
    ::testing::Values(Case{"", {}},
                      // The text after the last "~" is no entry, nor the text after the
                      // last "^" a field.
                      Case{"i9^Nieuw^~ZZ2^ Handwerk ^~e55^Verdw",
                           {{S("i9"), S("Nieuw")}, {S("ZZ2"), S(" Handwerk ")}}},
                      Case{"a^b^c", {}}, Case{"a^b~", {{S("a")}}},
                      // Empty entries are passed over; empty fields stay.
                      Case{"~~1^^x^~", {{S("1"), S(""), S("x")}}},
                      // Escaped separators and the escaped escape come back as written.
                      Case{"Eigen !94 prijs^A!126B^!33^~",
                           {{S("Eigen ^ prijs"), S("A~B"), S("!")}}}));

} // namespace
