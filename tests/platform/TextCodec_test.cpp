/*
 * Checks that decodeTextFile reads valid UTF-8 as UTF-8 and other bytes as Windows-1252, where
 * 0x81 and 0x8D, which have no character there, come back as the code points U+0081 and U+008D.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextCodec, Utf8StaysUtf8AndOtherBytesAreWindows1252) {
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac", QStringLiteral("café €")},
        {"caf\xe9 \x80 \x96 \x9f", QStringLiteral("café € – Ÿ")},
        {"\x81\x8d", QString(QChar(0x81)) + QChar(0x8D)},
        {"", QString()},
        {"plain ascii", QStringLiteral("plain ascii")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTextFile(c.bytes), c.expected) << c.bytes.toHex().toStdString();
}
