#include "core/base/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, EncodesTheDesignatorsAsTheSettingsFileHoldsThem) {
    EXPECT_EQ(EncodeCp932(QStringLiteral("午前")), QByteArray("\x8C\xDF\x91\x4F"));
    EXPECT_EQ(EncodeCp932(QStringLiteral("午後")), QByteArray("\x8C\xDF\x8C\xE3"));
    EXPECT_EQ(EncodeCp932(QStringLiteral("共有ｱﾗｰﾑ")).size(), 8);  // half-width kana: 1 byte
}

TEST(Cp932, RoundTripsJapaneseAndPaths) {
    for (const QString& s :
         {QStringLiteral("会議の時間です"), QStringLiteral("C:\\sounds\\bell.wav"),
          QStringLiteral("～①㈱"), QString()}) {
        EXPECT_EQ(DecodeCp932(EncodeCp932(s)), s);
        EXPECT_TRUE(FitsCp932(s));
    }
}

TEST(Cp932, CharactersOutsideTheCodePageAreReported) {
    bool lossless = true;
    const QByteArray b = EncodeCp932(QStringLiteral("a😀b€"), &lossless);
    EXPECT_FALSE(lossless);
    EXPECT_EQ(b, QByteArray("a?b?"));
    EXPECT_FALSE(FitsCp932(QStringLiteral("한국어")));
}

TEST(Cp932, BadBytesDecodeWithoutStopping) {
    const QString s = DecodeCp932(QByteArray("ab\x81") + QByteArray("\xFF"
                                                                    "cd"));
    EXPECT_TRUE(s.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("cd")));
}

TEST(Cp932, AsciiIsKeptByteForByte) {
    // Backslash and tilde stay themselves: paths written on Windows read back unchanged.
    const QByteArray bytes("C:\\a~b\x01\x7F", 8);
    EXPECT_EQ(DecodeCp932(bytes), QString::fromLatin1(bytes));
    EXPECT_EQ(EncodeCp932(QString::fromLatin1(bytes)), bytes);
}

TEST(Cp932Codec, OneCodecConvertsTextAfterTextAsTheFreeFunctionsDo) {
    const QByteArray good = EncodeCp932(QStringLiteral("会議の時間です"));
    const QByteArray bad = QByteArray("ab\x81", 3);  // cut inside a two-byte character
    const QByteArray inputs[] = {good, bad, good, QByteArray("plain"), QByteArray(), good};
    Cp932Codec codec;
    for (const QByteArray& in : inputs) {
        EXPECT_EQ(codec.decode(in), DecodeCp932(in)) << in.toHex().constData();
    }
    const QString texts[] = {QStringLiteral("a😀b"), QStringLiteral("共有ｱﾗｰﾑ"), QString(),
                             QStringLiteral("C:\\x")};
    for (const QString& text : texts) {
        bool viaCodec = true, viaFunction = true;
        EXPECT_EQ(codec.encode(text, &viaCodec), EncodeCp932(text, &viaFunction));
        EXPECT_EQ(viaCodec, viaFunction);
    }
}

}  // namespace
