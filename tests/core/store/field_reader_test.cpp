/*
 * Checks the binary field layer of the settings file in both directions, with byte sequences built
 * by hand as the reference. A FieldReader takes little-endian numbers and byte runs from a device
 * in order, and its first failure is final, so callers can chain reads and test once.
 * ReadFileString builds on it for strings that carry a 16-bit byte count before their code page
 * text. WriteFileString is the counterpart and appends to a FieldWriter. The last test runs the
 * reader over data longer than its read-ahead blocks, where the position must still follow the
 * fields consumed.
 */
#include "core/store/field_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "core/store/field_writer.h"
#include "support/file_bytes.h"

namespace {

struct StringCase {
    const char* name;
    QByteArray bytes;   // a String followed by the Int16 0x1234
    QString text;       // what the String reads as
    bool nextReadable;  // whether the Int16 after it is still in step
};

// The trailing 0x1234 shows where the reader stands after each string. With a count of 1024 the
// text is refused, but its bytes are skipped, so the number still reads correctly. With a count of
// -2 there is nothing to skip, and the number follows right after the count.
TEST(ReadFileString, TakesOnlyCountsOfOneTo1023AndStaysInStep) {
    const QByteArray long1023(1023, 'a');
    const QByteArray long1024(1024, 'b');
    const QByteArray long32767(32767, 'c');
    const StringCase cases[] = {
        {"empty", FileBytes().i16(0).i16(0x1234), QString(), true},
        {"one byte", FileBytes().str("x").i16(0x1234), QStringLiteral("x"), true},
        {"japanese", FileBytes().raw({4, 0, 0x8C, 0xDF, 0x91, 0x4F}).i16(0x1234),
         QStringLiteral("午前"), true},
        {"1023 bytes", FileBytes().str(long1023).i16(0x1234), QString::fromLatin1(long1023), true},
        {"1024 bytes passed over", FileBytes().str(long1024).i16(0x1234), QString(), true},
        {"32767 bytes passed over", FileBytes().str(long32767).i16(0x1234), QString(), true},
        {"negative count consumes nothing", FileBytes().i16(-2).i16(0x1234), QString(), true},
        {"short string", FileBytes().i16(6).raw({'a', 'b', 'c'}), QString(), false},
        {"long string cut short", FileBytes().i16(2000).raw(QByteArray(100, 'z')), QString(),
         false},
        {"count cut short", FileBytes().raw({5}), QString(), false},
    };
    for (const StringCase& c : cases) {
        // QBuffer works on the array it is pointed at and takes it as non-const, so each case gets
        // its own copy that outlives the buffer.
        QByteArray data = c.bytes;
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        FieldReader in(buffer);
        QString target = QStringLiteral("before");
        const bool whole = ReadFileString(in, target);
        EXPECT_EQ(whole, c.nextReadable) << c.name;
        // A refused count and a failed read differ here: the first succeeds and empties the
        // target, the second returns false and leaves the earlier text in place.
        EXPECT_EQ(target, whole ? c.text : QStringLiteral("before")) << c.name;
        int16_t next = 0;
        EXPECT_EQ(in.read(next), c.nextReadable) << c.name;
        if (c.nextReadable) {
            EXPECT_EQ(next, 0x1234) << c.name;
        }
    }
}

// The four fields take 2 + 4 + 4 + 8 = 18 of the 21 bytes, which leaves 3. That is too few for an
// int32_t but enough for an int16_t, so the second refusal can come only from the earlier failure.
TEST(FieldReader, ReadsLittleEndianFieldsAndFailsForGoodAtTheEnd) {
    QByteArray data = FileBytes().i16(-2).i32(-100000).f32(1.5f).f64(-2.25).raw({0x01, 0x02, 0x03});
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    FieldReader in(buffer);
    int16_t a = 0;
    int32_t b = 0;
    float c = 0;
    double d = 0;
    ASSERT_TRUE(in.read(a) && in.read(b) && in.read(c) && in.read(d));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, -100000);
    EXPECT_EQ(c, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(in.bytesLeft(), 3);
    int32_t tooLong = 77;
    EXPECT_FALSE(in.read(tooLong));
    EXPECT_EQ(tooLong, 77);  // untouched
    int16_t fits = 0;
    EXPECT_FALSE(in.read(fits));  // bytes were left, but the reader has given up
    EXPECT_FALSE(in.ok());
}

TEST(FieldReader, SkipsAndByteReadsAreCheckedAgainstTheBytesLeft) {
    QByteArray data(10, 'q');
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    FieldReader in(buffer);
    EXPECT_TRUE(in.skip(4));
    QByteArray out = "kept";
    // Six bytes are left and 2^40 are asked for. The request has to be refused without changing
    // `out`; the skip(1) after it fails although those six bytes are still there.
    EXPECT_FALSE(in.readBytes(out, int64_t{1} << 40));
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(in.skip(1));
}

// The count is in bytes, not characters: three two-byte characters and four single-byte kana come
// to 10, written as 0A 00. The expected arrays carry explicit lengths because they contain zero
// bytes, where a plain C string would end.
TEST(WriteFileString, WritesTheCountAndTheCodePageBytes) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString(), QByteArray("\x00\x00", 2)},
        {QStringLiteral("午前"), QByteArray("\x04\x00\x8C\xDF\x91\x4F", 6)},
        {QStringLiteral("一般のｱﾗｰﾑ"),
         QByteArray("\x0A\x00\x88\xEA\x94\xCA\x82\xCC\xB1\xD7\xB0\xD1", 12)},
    };
    for (const auto& c : cases) {
        FieldWriter out;
        WriteFileString(out, c.text);
        EXPECT_EQ(out.bytes(), c.bytes) << c.text.toStdString();
    }
}

// The writer's limit is the largest int16_t, not the reader's 1023: the 1200-byte text is written
// whole with the count 0x04B0, although ReadFileString would pass over a string of that length.
TEST(WriteFileString, KeepsLongTextsWholeUpToWhatTheCountCanHold) {
    const QString over1023 = QString(600, QChar(0x3042));  // 1200 bytes
    FieldWriter a;
    WriteFileString(a, over1023);
    EXPECT_EQ(a.bytes().size(), 2 + 1200);
    EXPECT_EQ(a.bytes().left(2), QByteArray("\xB0\x04", 2));

    // 16384 two-byte characters after one single-byte one: 32769 bytes, cut before the
    // character that would cross 32767.
    const QString tooLong = QStringLiteral("x") + QString(16384, QChar(0x3042));
    FieldWriter b;
    WriteFileString(b, tooLong);
    // 1 + 16383 * 2 = 32767, so the cut falls exactly between two characters and the count is FF
    // 7F. The last two bytes are then a complete character, not half of one.
    EXPECT_EQ(b.bytes().size(), 2 + 32767);
    EXPECT_EQ(b.bytes().left(2), QByteArray("\xFF\x7F", 2));
    EXPECT_EQ(b.bytes().right(2), QByteArray("\x82\xA0", 2));
}

}  // namespace

namespace {

// A file longer than the reader takes from the device at once: every field on the way, and
// the ones that straddle the blocks, reads as written.
TEST(FieldReader, ALongFileReadsWholeAcrossItsBlocks) {
    struct Case {
        const char* name;
        int textBytes;  // each String's length; over 1023 they are passed over
    };
    const Case cases[] = {
        {"Japanese strings of odd lengths", 999},
        {"strings passed over", 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added "x" makes the length odd, so the fields drift against any even block size. 999
        // gives 249 * 4 + 1 = 997 bytes and 32767 gives 8191 * 4 + 1 = 32765.
        const QByteArray unit = EncodeCp932(QStringLiteral("午前")).repeated(c.textBytes / 4) + "x";
        const int count = (9 << 20) / unit.size() + 7;  // over two blocks
        FileBytes bytes;
        // The running number and the byte derived from it make each record different, so a reader
        // that lost or repeated a stretch would be noticed.
        for (int i = 0; i < count; ++i) bytes.str(unit).i32(i).raw({i & 0x7F});
        QByteArray data = bytes;
        QBuffer buffer(&data);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        FieldReader in(buffer);
        // The 997-byte strings come back as text. The 32765-byte ones are over the limit and must
        // read as empty while the fields after them stay in step.
        const QString expected = unit.size() <= kMaxStringBytes ? DecodeCp932(unit) : QString();
        // Wrong records are counted and checked once at the end, so a slip early in the data gives
        // one failure instead of thousands.
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            QString text;
            int32_t number = -1;
            QByteArray tail;
            ASSERT_TRUE(ReadFileString(in, text) && in.read(number) && in.readBytes(tail, 1))
                << "field " << i;
            // The reader's position is that of the fields consumed, whatever it read ahead.
            const int64_t consumed = int64_t{i + 1} * (2 + unit.size() + 4 + 1);
            // In the first case a record takes 2 + 997 + 4 + 1 = 1004 bytes, so the position must
            // be 1004 after the first record and 2008 after the second.
            if (text != expected || number != i || in.position() != consumed ||
                tail != QByteArray(1, static_cast<char>(i & 0x7F)))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(in.bytesLeft(), 0);
        int16_t more = 0;
        EXPECT_FALSE(in.read(more));
    }
}

}  // namespace
