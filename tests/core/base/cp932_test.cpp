/*
 * Tests conversion between QString and CP932, the Windows code page for Japanese with one- and
 * two-byte characters. Free functions and a reusable codec must agree with each other, and a table
 * decoder must agree with iconv, which serves as the yardstick. Encoding reports losses through an
 * optional flag, while decoding carries on past bad bytes and picks up the text behind them.
 */
#include "core/base/cp932.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Cp932, EncodesTheDesignatorsAsTheSettingsFileHoldsThem) {
    EXPECT_EQ(EncodeCp932(QStringLiteral("午前")), QByteArray("\x8C\xDF\x91\x4F"));
    EXPECT_EQ(EncodeCp932(QStringLiteral("午後")), QByteArray("\x8C\xDF\x8C\xE3"));
    // Two kanji at two bytes each and four kana at one byte each give 8.
    EXPECT_EQ(EncodeCp932(QStringLiteral("共有ｱﾗｰﾑ")).size(), 8);  // half-width kana: 1 byte
}

TEST(Cp932, RoundTripsJapaneseAndPaths) {
    for (const QString& s :
         {QStringLiteral("会議の時間です"), QStringLiteral("C:\\sounds\\bell.wav"),
          QStringLiteral("～①㈱"), QString()}) {
        // The null QString comes back equal because Qt compares null and empty strings as equal.
        EXPECT_EQ(DecodeCp932(EncodeCp932(s)), s);
        EXPECT_TRUE(FitsCp932(s));
    }
}

TEST(Cp932, CharactersOutsideTheCodePageAreReported) {
    bool lossless = true;
    // The emoji is a surrogate pair in UTF-16 yet must give a single question mark. The flag
    // starts as true, so a false one proves that the encoder wrote it.
    const QByteArray b = EncodeCp932(QStringLiteral("a😀b€"), &lossless);
    EXPECT_FALSE(lossless);
    EXPECT_EQ(b, QByteArray("a?b?"));
    EXPECT_FALSE(FitsCp932(QStringLiteral("한국어")));
}

TEST(Cp932, BadBytesDecodeWithoutStopping) {
    // 0xFF cannot complete the character that 0x81 starts. The literal is split because c and d
    // are hex digits and would be taken into the escape before them.
    const QString s = DecodeCp932(QByteArray("ab\x81") + QByteArray("\xFF"
                                                                    "cd"));
    EXPECT_TRUE(s.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("cd")));
}

TEST(Cp932, AsciiIsKeptByteForByte) {
    // Backslash and tilde stay themselves: paths written on Windows read back unchanged.
    const QByteArray bytes("C:\\a~b\x01\x7F", 8);
    // Some Shift_JIS tables map 0x5C to the yen sign and 0x7E to the overline, which would spoil
    // paths.
    EXPECT_EQ(DecodeCp932(bytes), QString::fromLatin1(bytes));
    EXPECT_EQ(EncodeCp932(QString::fromLatin1(bytes)), bytes);
}

TEST(Cp932Codec, OneCodecConvertsTextAfterTextAsTheFreeFunctionsDo) {
    const QByteArray good = EncodeCp932(QStringLiteral("会議の時間です"));
    const QByteArray bad = QByteArray("ab\x81", 3);  // cut inside a two-byte character
    // Good text follows the cut-off character, so a half-read byte left behind in the codec would
    // show up in the next result.
    const QByteArray inputs[] = {good, bad, good, QByteArray("plain"), QByteArray(), good};
    Cp932Codec codec;
    for (const QByteArray& in : inputs) {
        EXPECT_EQ(codec.decode(in), DecodeCp932(in)) << in.toHex().constData();
    }
    const QString texts[] = {QStringLiteral("a😀b"), QStringLiteral("共有ｱﾗｰﾑ"), QString(),
                             QStringLiteral("C:\\x")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        bool viaCodec = true, viaFunction = true;
        EXPECT_EQ(codec.encode(text, &viaCodec), EncodeCp932(text, &viaFunction));
        EXPECT_EQ(viaCodec, viaFunction);
    }
}

}  // namespace

namespace {

// Takes ints because values above 0x7F do not fit a signed char in a braced list. Appending one at
// a time keeps zero bytes, which a C string would end at.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) out.append(static_cast<char>(v));
    return out;
}

}  // namespace

// The table gives exactly what iconv gives for every one- and two-byte input: characters,
// replaced bytes and where decoding picks up again after a bad byte.
TEST(Cp932Table, EveryOneAndTwoByteInputDecodesAsIconvDoes) {
    int differences = 0;
    for (int a = 0; a < 256; ++a) {
        const QByteArray one = bytesOf({a});
        if (DecodeCp932Table(one) != DecodeCp932Iconv(one)) ++differences;
        for (int b = 0; b < 256; ++b) {
            const QByteArray two = bytesOf({a, b});
            const QString table = DecodeCp932Table(two);
            const QString iconv = DecodeCp932Iconv(two);
            // The counter goes up on a mismatch alone, and a failure is printed while it is no
            // higher than five, so a broken table does not flood the log.
            if (table != iconv && ++differences <= 5)
                ADD_FAILURE() << two.toHex().constData() << ": table "
                              << QByteArray::fromRawData(
                                     reinterpret_cast<const char*>(table.utf16()), table.size() * 2)
                                     .toHex()
                                     .constData();
        }
    }
    // Mismatches on one-byte inputs print nothing themselves and surface here.
    EXPECT_EQ(differences, 0);
}

TEST(Cp932Table, LongerRunsOfMixedBytesDecodeAsIconvDoes) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a lead before a lead", bytesOf({0x81, 0x81, 0x40})},
        {"a lead before a control", bytesOf({0x88, 0x0A, 0x88, 0x9F})},
        {"a lead at the end", bytesOf({0x41, 0x8C, 0xDF, 0x91})},
        {"unused codes", bytesOf({0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x85, 0x40})},
        {"half-width kana", bytesOf({0xB1, 0xD7, 0xB0, 0xD1})},
        {"user area and NEC rows", bytesOf({0xF0, 0x40, 0x87, 0x40, 0xED, 0x40, 0xFA, 0x40})},
        {"real text", EncodeCp932(QStringLiteral("会議の時間です～①㈱ C:\\x"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCp932Table(c.bytes), DecodeCp932Iconv(c.bytes));
        EXPECT_EQ(DecodeCp932(c.bytes), DecodeCp932Iconv(c.bytes));
    }
    // Random runs weighted towards the bytes that start two-byte characters.
    std::mt19937 random(932);
    // The seed is fixed and the C++ standard sets the generator's sequence, so a failing run comes
    // back the next time.
    for (int run = 0; run < 4000; ++run) {
        QByteArray bytes;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            const unsigned r = random();
            // About a third of the draws give 0x81 to 0x9F, the rest any byte at all.
            const int byte = r % 3 == 0 ? 0x81 + static_cast<int>((r >> 8) % 31)
                                        : static_cast<int>((r >> 8) & 0xFF);
            bytes.append(static_cast<char>(byte));
        }
        if (DecodeCp932Table(bytes) != DecodeCp932Iconv(bytes)) {
            ADD_FAILURE() << "differs on " << bytes.toHex().constData();
            break;
        }
    }
}
