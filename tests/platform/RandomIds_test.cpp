/*
 * Checks the makers of random ids: which characters they draw from, how long their results are and
 * that results do not repeat. The alphabet is first pinned against a literal, because the test
 * after it takes idAlphabet() as the yardstick for two of the three makers it runs through one
 * table of checks.
 */
#include "platform/RandomIds.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString classicAlphabet =
    QStringLiteral("0123456789!@#$%^&*()+<>?abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

TEST(RandomIds, AlphabetIsTheClassicOneWithoutTheSeparators) {
    ASSERT_EQ(classicAlphabet.size(), 76);
    QString expected = classicAlphabet;
    // 76 characters less these three leaves the 73 checked below.
    expected.remove(u'^').remove(u'#').remove(u'@');
    EXPECT_EQ(idAlphabet(), expected);
    EXPECT_EQ(idAlphabet().size(), 73);
}

struct Maker {
    const char* name;
    std::function<QString(int)> make;
    QString alphabet;
};

TEST(RandomIds, TextsHaveTheLengthAndAlphabetAskedAndDiffer) {
    const Maker makers[] = {
        {"key", makeRandomKey, idAlphabet()},
        {"text", makeRandomText, idAlphabet()},
        {"digits and capitals", makeRandomDigitsCapitals,
         QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
    };
    for (const Maker& m : makers) {
        EXPECT_EQ(m.make(0), QString()) << m.name;
        EXPECT_EQ(m.make(-3), QString()) << m.name;
        EXPECT_EQ(m.make(1).size(), 1) << m.name;

        QSet<QString> ids;
        QSet<QChar> seen;
        for (int i = 0; i < 2000; ++i) {
            const QString id = m.make(10);
            ASSERT_EQ(id.size(), 10) << m.name;
            for (QChar c : id) {
                ASSERT_TRUE(m.alphabet.contains(c)) << m.name << ": " << id.toStdString();
                seen.insert(c);
            }
            ids.insert(id);
        }
        // 2000 draws of 10 characters reach every character and never repeat.
        EXPECT_EQ(ids.size(), 2000) << m.name;
        // 20000 draws over 73 characters hit each about 270 times, so one that is missing cannot
        // be drawn at all.
        EXPECT_EQ(seen.size(), m.alphabet.size()) << m.name;
    }
}

TEST(RandomIds, NewIdsCarryNoSeparatorOfStoredTexts) {
    QString all;
    // 500 rounds of 20 characters: a separator still among 76 characters would turn up about 130
    // times.
    for (int i = 0; i < 500; ++i)
        all += makeRandomText(10) + makeRandomKey(10);
    EXPECT_FALSE(all.contains(u'^'));
    EXPECT_FALSE(all.contains(u'#'));
    EXPECT_FALSE(all.contains(u'@'));
    EXPECT_FALSE(all.contains(u'~'));
}

} // namespace
