/*
 * Pins the bytes that the CP932 conversions produce, the round trip back to QString, and what
 * becomes of characters outside the code page and of broken bytes.
 */
#include "store/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, EncodesTheDesignatorsAsTheSettingsFileHoldsThem) {
    EXPECT_EQ(EncodeCp932(QStringLiteral("午前")), QByteArray("\x8C\xDF\x91\x4F"));
    EXPECT_EQ(EncodeCp932(QStringLiteral("午後")), QByteArray("\x8C\xDF\x8C\xE3"));
    // Two kanji at 2 bytes and four kana at 1 byte make 8.
    EXPECT_EQ(EncodeCp932(QStringLiteral("共有ｱﾗｰﾑ")).size(), 8);  // half-width kana: 1 byte
}

TEST(Cp932, RoundTripsJapaneseAndPaths) {
    for (const QString& s : {QStringLiteral("会議の時間です"), QStringLiteral("C:\\sounds\\bell.wav"),
                             QStringLiteral("～①㈱"), QString()}) {
        EXPECT_EQ(DecodeCp932(EncodeCp932(s)), s);
        EXPECT_TRUE(FitsCp932(s));
    }
}

TEST(Cp932, CharactersOutsideTheCodePageAreReported) {
    bool lossless = true;
    // The emoji is two UTF-16 units in the QString but must give a single "?".
    const QByteArray b = EncodeCp932(QStringLiteral("a😀b€"), &lossless);
    EXPECT_FALSE(lossless);
    EXPECT_EQ(b, QByteArray("a?b?"));
    EXPECT_FALSE(FitsCp932(QStringLiteral("한국어")));
}

TEST(Cp932, BadBytesDecodeWithoutStopping) {
    // 0x81 opens a two-byte character and 0xFF cannot complete it. The literal is split after \xFF
    // because "cd" would otherwise be read as more hex digits.
    const QString s = DecodeCp932(QByteArray("ab\x81") + QByteArray("\xFF" "cd"));
    EXPECT_TRUE(s.startsWith("ab"));
    EXPECT_TRUE(s.endsWith("cd"));
}

}  // namespace
