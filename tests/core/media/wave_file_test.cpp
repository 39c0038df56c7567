/*
 * Checks writing, probing and reading of wave files. Headers are compared byte by byte with sizes
 * worked out by hand, and inputs are built in memory, some cut short or made wrong on purpose.
 * WaveFileBytes produces what this program writes, while WaveWith imitates files of other
 * programs, such as extensible headers or compressed formats. The probe only asks whether any
 * audio is there; ReadPcmWave must also understand the format and return whole frames.
 */
#include "core/media/wave_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>

namespace {

// Takes int values because bytes from 0x80 up would be narrowing errors in a list of signed char.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// Stops at the first zero byte, so fields that contain zeros are built with Bytes instead.
QByteArray Ascii(const char* text) {
    return QByteArray(text);
}

TEST(WaveFile, StereoSixteenBitLayout) {
    const PcmFormat format{8000, 2, 16, false};
    const QByteArray pcm = Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    QByteArray expected;
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header and 8 of audio make 44.
    expected += Ascii("RIFF") + Bytes({44, 0, 0, 0}) + Ascii("WAVE");
    expected += Ascii("fmt ") + Bytes({16, 0, 0, 0});
    expected += Bytes({1, 0});              // PCM
    expected += Bytes({2, 0});              // channels
    expected += Bytes({0x40, 0x1F, 0, 0});  // 8000 Hz
    // Four bytes per frame times 8000 frames is 32000, or 0x7D00, stored low byte first.
    expected += Bytes({0x00, 0x7D, 0, 0});  // 32000 bytes per second
    expected += Bytes({4, 0});              // block align
    expected += Bytes({16, 0});             // bits per sample
    expected += Ascii("data") + Bytes({8, 0, 0, 0}) + pcm;
    EXPECT_EQ(WaveFileBytes(format, pcm), expected);
}

TEST(WaveFile, OddDataIsPaddedAndPartialFramesDropped) {
    // Three 8-bit mono samples: the data chunk is padded to an even length, and the RIFF size
    // counts the pad byte.
    const QByteArray odd = WaveFileBytes(PcmFormat{11025, 1, 8, false}, Bytes({0x80, 0x90, 0xA0}));
    ASSERT_EQ(odd.size(), 44 + 4);
    // 36 bytes of headers after the size field, plus 3 of audio and 1 of padding.
    EXPECT_EQ(odd.mid(4, 4), Bytes({40, 0, 0, 0}));
    // The data size counts the samples alone, so a reader does not play the pad byte as a fourth
    // one.
    EXPECT_EQ(odd.mid(40, 4), Bytes({3, 0, 0, 0}));
    EXPECT_EQ(odd.mid(44), Bytes({0x80, 0x90, 0xA0, 0x00}));

    // Five bytes of 16-bit stereo hold one whole frame.
    const QByteArray partial =
        WaveFileBytes(PcmFormat{44100, 2, 16, false}, Bytes({1, 2, 3, 4, 5}));
    // A frame is 2 channels of 2 bytes, so the fifth byte is dropped and 44 + 4 bytes remain.
    EXPECT_EQ(partial.mid(40, 4), Bytes({4, 0, 0, 0}));
    EXPECT_EQ(partial.size(), 48);

    const QByteArray floats = WaveFileBytes(PcmFormat{48000, 1, 32, true}, QByteArray(8, '\0'));
    // Offset 20 holds the format tag, where 3 means floating-point samples and 1 plain PCM. Offset
    // 32 holds the frame size, here 4 bytes for one 32-bit channel.
    EXPECT_EQ(floats.mid(20, 2), Bytes({3, 0}));
    EXPECT_EQ(floats.mid(32, 2), Bytes({4, 0}));
}

TEST(WaveFile, WritesTheFileOrReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("msgv00.wav"));
    const PcmFormat format{22050, 1, 16, false};
    const QByteArray pcm(100, '\x11');
    ASSERT_TRUE(WriteWaveFile(path, format, pcm));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), WaveFileBytes(format, pcm));
    // A missing folder is reported as a failure.
    EXPECT_FALSE(WriteWaveFile(dir.filePath(QStringLiteral("no/such/folder/x.wav")), format, pcm));
}

TEST(WaveFile, Milliseconds) {
    EXPECT_EQ(PcmMilliseconds(PcmFormat{22050, 1, 16, false}, 44100), 1000);
    EXPECT_EQ(PcmMilliseconds(PcmFormat{44100, 2, 16, false}, 17640), 100);
    // A rate of zero has no duration and must give 0 instead of a division by zero.
    EXPECT_EQ(PcmMilliseconds(PcmFormat{0, 1, 16, false}, 100), 0);
}

struct AudioCase {
    const char* name;
    QByteArray bytes;
    bool holdsAudio;
};
// GoogleTest finds this by its name and prints the case name on a failure, not the raw bytes.
void PrintTo(const AudioCase& c, std::ostream* os) {
    *os << c.name;
}

// A 44-byte header followed by 1600 bytes of audio; the cuts in the cases below count from that.
const QByteArray kTone = WaveFileBytes(PcmFormat{8000, 1, 16, false}, QByteArray(1600, '\x10'));

QByteArray WithChunkBeforeData(const QByteArray& wave) {
    // A "LIST" chunk of odd size (padded) between "fmt " and "data", as editors write them.
    QByteArray out = wave.left(36);
    // Offset 36 is where the format chunk ends. The size says 5 while 6 bytes follow, so a reader
    // that forgets the padding looks for the next chunk one byte too early and misses "data".
    out += Ascii("LIST") + Bytes({5, 0, 0, 0}) + Ascii("INFOx") + Bytes({0});
    out += wave.mid(36);
    return out;
}

class WaveHoldsAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(WaveHoldsAudio, InMemoryAndOnDisk) {
    const AudioCase& c = GetParam();
    EXPECT_EQ(WaveBytesHoldAudio(c.bytes), c.holdsAudio);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closing flushes what QFile still buffers; otherwise the check below could read an incomplete
    // file.
    f.close();
    EXPECT_EQ(WaveFileHoldsAudio(path), c.holdsAudio);
}

// Cutting at 44 leaves a header that promises 1600 bytes with none behind it, so the promised size
// must not count as audio; one byte more is enough. With the extra chunk of 14 bytes the data
// header ends at 36 + 14 + 8 = 58, so that cut leaves no audio either.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveHoldsAudio,
    ::testing::Values(
        AudioCase{"Whole", kTone, true}, AudioCase{"OneByteOfAudioLeft", kTone.left(45), true},
        AudioCase{"CutAfterTheHeader", kTone.left(44), false},
        AudioCase{"CutInsideTheFormat", kTone.left(30), false},
        AudioCase{"OtherChunkFirst", WithChunkBeforeData(kTone), true},
        AudioCase{"OtherChunkThenCut", WithChunkBeforeData(kTone).left(58), false},
        AudioCase{"NotRiff", Ascii("just some words, no wave at all\n"), false},
        AudioCase{"RiffButNotWave",
                  Ascii("RIFF") + Bytes({4, 0, 0, 0}) + Ascii("AVI LIST") + QByteArray(64, 'a'),
                  false},
        // A chunk size pointing far past the end never reaches a data chunk.
        AudioCase{"ChunkSizePastTheEnd",
                  kTone.left(16) + Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + kTone.mid(20), false},
        AudioCase{"Empty", QByteArray(), false}),
    [](const auto& test) { return std::string(test.param.name); });

// A wave file with a "fmt " chunk of `formatTag`, as written by other programs.
QByteArray WaveWith(int formatTag, int channels, int rate, int bits, const QByteArray& data,
                    bool extensible = false) {
    QByteArray fmt;
    // Bytes per frame, for example 2 channels of 16 bits give 4. For the 4-bit mono case it comes
    // out as 0.
    const int frame = channels * bits / 8;
    // An extensible header carries the tag 0xFFFE here, low byte first, and the real tag moves to
    // the extension below.
    fmt += Bytes({extensible ? 0xFE : formatTag, extensible ? 0xFF : 0, channels, 0});
    // Three bytes, low one first, which is enough for rates below 2^24: 44100 is 0xAC44 and
    // becomes 0x44, 0xAC, 0.
    fmt += Bytes({rate & 0xFF, (rate >> 8) & 0xFF, (rate >> 16) & 0xFF, 0});
    const int perSecond = rate * frame;
    fmt += Bytes({perSecond & 0xFF, (perSecond >> 8) & 0xFF, (perSecond >> 16) & 0xFF, 0});
    fmt += Bytes({frame, 0, bits, 0});
    if (extensible) {
        // The extension is 22 bytes long: valid bits, a four-byte channel mask left at zero, and a
        // 16-byte GUID whose first two bytes are the real format tag.
        fmt += Bytes({22, 0, bits, 0, 0, 0, 0, 0, formatTag, 0});
        fmt += QByteArray(14, '\x01');  // the rest of the GUID
    }
    // The RIFF size stays zero, so the reader must find the chunks without relying on it.
    QByteArray out = Ascii("RIFF") + Bytes({0, 0, 0, 0}) + Ascii("WAVE");
    out += Ascii("fmt ") + Bytes({static_cast<int>(fmt.size()), 0, 0, 0}) + fmt;
    const int n = static_cast<int>(data.size());
    // Two bytes of size are written and no padding, so the data passed in must be shorter than
    // 65536 bytes and of even length.
    out += Ascii("data") + Bytes({n & 0xFF, (n >> 8) & 0xFF, 0, 0}) + data;
    return out;
}

TEST(ReadPcmWave, PlainFormatsComeBackAsTheyAre) {
    // Eight bytes are a whole number of frames in every format below, whose frames take 1, 4 or 8
    // bytes, so nothing is dropped.
    const QByteArray data = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
    struct Case {
        int tag, channels, rate, bits;
        bool extensible;
        bool isFloat;
    };
    for (const Case& c : {Case{1, 1, 8000, 8, false, false}, Case{1, 2, 44100, 16, false, false},
                          Case{1, 1, 48000, 32, false, false}, Case{3, 2, 48000, 32, false, true},
                          Case{1, 2, 44100, 16, true, false}, Case{3, 1, 22050, 32, true, true}}) {
        PcmFormat format;
        QByteArray pcm;
        ASSERT_TRUE(ReadPcmWave(WaveWith(c.tag, c.channels, c.rate, c.bits, data, c.extensible),
                                &format, &pcm))
            << c.tag << " " << c.bits << " " << c.extensible;
        EXPECT_EQ(format.sampleRate, c.rate);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        // For the extensible cases this can only come from the tag inside the extension, since the
        // outer one is the same for integer and float.
        EXPECT_EQ(format.isFloat, c.isFloat);
        EXPECT_EQ(pcm, data);
    }
    // What this program writes reads back.
    PcmFormat format;
    QByteArray pcm;
    ASSERT_TRUE(ReadPcmWave(WaveFileBytes(PcmFormat{22050, 1, 16, false}, data), &format, &pcm));
    EXPECT_EQ(pcm, data);
}

TEST(ReadPcmWave, TwentyFourBitSamplesAreWidened) {
    PcmFormat format;
    QByteArray pcm;
    ASSERT_TRUE(ReadPcmWave(WaveWith(1, 1, 48000, 24, Bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66})),
                            &format, &pcm));
    EXPECT_EQ(format.bitsPerSample, 32);
    // Each sample gets a zero as its new lowest byte: 0x332211 becomes 0x33221100. That keeps its
    // level relative to full scale, and 6 bytes grow to 8.
    EXPECT_EQ(pcm, Bytes({0, 0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x66}));
}

TEST(ReadPcmWave, CutAudioKeepsItsWholeFrames) {
    QByteArray wave = WaveWith(1, 2, 44100, 16, Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    // Five of the eight bytes remain although the data header still says 8. One frame of 4 bytes
    // is whole and the odd byte is dropped, so a damaged file still plays as far as it goes.
    wave.chop(3);  // the file ends inside the second frame
    PcmFormat format;
    QByteArray pcm;
    ASSERT_TRUE(ReadPcmWave(wave, &format, &pcm));
    EXPECT_EQ(pcm, Bytes({1, 2, 3, 4}));
}

// A false result is the signal to try another decoder, so a format that cannot be read as plain
// samples has to be refused and not returned as noise.
TEST(ReadPcmWave, OtherFilesAreLeftToAnotherDecoder) {
    const QByteArray data(64, '\x10');
    PcmFormat format;
    QByteArray pcm;
    EXPECT_FALSE(ReadPcmWave(WaveWith(2, 1, 22050, 4, data), &format, &pcm));     // ADPCM
    EXPECT_FALSE(ReadPcmWave(WaveWith(0x55, 2, 44100, 0, data), &format, &pcm));  // MP3 inside
    EXPECT_FALSE(ReadPcmWave(WaveWith(1, 1, 22050, 12, data), &format, &pcm));    // odd size
    EXPECT_FALSE(ReadPcmWave(WaveWith(1, 0, 22050, 16, data), &format, &pcm));    // no channel
    EXPECT_FALSE(ReadPcmWave(Ascii("just some words, no wave at all\n"), &format, &pcm));
    // Audio before any format cannot be read.
    QByteArray dataFirst = Ascii("RIFF") + Bytes({0, 0, 0, 0}) + Ascii("WAVE") + Ascii("data") +
                           Bytes({4, 0, 0, 0, 1, 2, 3, 4});
    EXPECT_FALSE(ReadPcmWave(dataFirst, &format, &pcm));
}

}  // namespace
