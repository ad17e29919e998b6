/*
 * Checks that sheet cells, memos and list fields survive being packed into text with separators,
 * and that the older layouts can still be read. Encoders and decoders are tested as pairs on text
 * full of separators and look-alike escapes, and decoders also alone on old or damaged input.
 */
#include "QtPrinters.h"

#include "comparison/sheet/ComparisonRow.h"

#include <gtest/gtest.h>

using namespace comparison;

namespace {

TEST(ComparisonRow, SheetItemsComeBackExactly) {
    const std::vector<SheetItem> items = {
        {14, 0, S("Bouw ^ Zonen ~ co")},
        {11, 12, S("a/b\\c ~~ !126 !33 ! !")},
        {0, 0, S("7")},
        {12, 40, S("1.000,5")},
    };
    const QString stored = encodeSheetItems(items);
    EXPECT_TRUE(stored.startsWith(S("#v2~")));
    EXPECT_EQ(stored.count(u'~'), 5) << "one for the version, one per item";
    EXPECT_EQ(decodeSheetItems(stored), items);
}

TEST(ComparisonRow, OldItemsAndUnreadableItemsAreSkippedOneByOne) {
    // Only the first two carets separate, so a^b stays whole. Skipped are a column that is no
    // number, a missing row number, positions that are too large, and the last item, which has no
    // closing tilde.
    const std::vector<SheetItem> read =
        decodeSheetItems(S("14^0^Jansen ^ co~x^1^bad~3^^empty row~11^12^a^b~99999999^1^far~"
                           "1999^99999^too big~12^13^last"));
    EXPECT_EQ(read, (std::vector<SheetItem>{{14, 0, S("Jansen ^ co")}, {11, 12, S("a^b")}}));
}

TEST(ComparisonRow, MemosComeBackExactly) {
    const std::vector<StoredMemo> memos = {
        {S("ZZ1"), S("f1`ansi `b rechts\\ @2@ @1@ @# @3@ !13 \r\n`par ")},
        {S("ZZ3"), S("@")},
    };
    const QString stored = encodeMemos(memos);
    EXPECT_FALSE(stored.contains(u'`'));
    EXPECT_EQ(decodeMemos(stored), memos);
    EXPECT_TRUE(encodeMemos({}).isEmpty());
}

TEST(ComparisonRow, OldMemosStillRead) {
    // In the old text @1@ splits key from memo, @2@ closes a memo, @3@ stands for a backquote, @#
    // for a backslash and !13 for a carriage return. The unclosed rest is dropped.
    EXPECT_EQ(decodeMemos(S("ZZ1@1@f1@3@ansi @#x!13y@2@ZZ2@1@tweede@2@rest")),
              (std::vector<StoredMemo>{{S("ZZ1"), S("f1`ansi \\x\ry")}, {S("ZZ2"), S("tweede")}}));
    EXPECT_TRUE(decodeMemos(S("no item at all@2@")).empty());
}

TEST(ComparisonRow, ListFields) {
    // An exclamation mark is itself escaped as !33 where the digits after it would read as a code,
    // so !94 becomes !3394. At the end of wow! it stays as it is.
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"Jansen BV", "Jansen BV"}, {"A^B", "A!94B"}, {"x~y", "x!126y"},
        {"!94 real", "!3394 real"}, {"wow!", "wow!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeListField(S(c.text)), S(c.stored));
        EXPECT_EQ(decodeListField(S(c.stored)), S(c.text));
    }
}

} // namespace
