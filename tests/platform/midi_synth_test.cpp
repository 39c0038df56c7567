#include "platform/midi_synth.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/audio_probe.h"
#include "support/sound_server.h"
#include "support/wait_limits.h"

namespace {

class MidiSynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = SoundServerSkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        ASSERT_FALSE(MidiSynth::SoundFontPath().isEmpty())
            << "no General MIDI sound font (fluid-soundfont-gm)";
    }
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    MidiSynth synth;
};

// Ring after ring plays through the one synthesizer: each is heard and ends by itself.
TEST_F(MidiSynthTest, EveryRingPlaysThroughTheOneSynthesizerAndEnds) {
    ASSERT_TRUE(synth.warmUp());
    const QString tune = write("tune.mid", ChordMidi({60, 64, 67}, 300));
    for (int ring = 0; ring < 5; ++ring) {
        SCOPED_TRACE(ring);
        ASSERT_TRUE(synth.open(tune));
        EXPECT_EQ(synth.progress().position, 0) << "nothing is heard before the play";
        ASSERT_EQ(synth.play(), MediaFault::None);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return synth.progress().position > 0; }, kEventTimeoutMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return synth.progress().ended; }, kEventTimeoutMs));
        EXPECT_GE(synth.progress().length, synth.progress().position);
        synth.close();
        EXPECT_FALSE(synth.isOpen());
    }
}

// A ring whose window is closed while its tune sounds closes the tune mid-note: the rendering
// thread never meets a player already gone, and the next ring still plays to its end. (A crash
// here comes by chance; bench/ring_window_memory_probe rings hundreds of times.)
TEST_F(MidiSynthTest, RingsCutOffWhileSoundingLeaveTheSynthesizerWhole) {
    ASSERT_TRUE(synth.warmUp());
    const QString tune = write("long.mid", ChordMidi({60, 64, 67}, 2000));
    for (int ring = 0; ring < 5; ++ring) {
        SCOPED_TRACE(ring);
        ASSERT_TRUE(synth.open(tune));
        ASSERT_EQ(synth.play(), MediaFault::None);
        // Closed while the output thread renders its first periods, the player's timer with them.
        QTest::qWait(20);
        synth.close();
    }
    const QString shortTune = write("short.mid", ChordMidi({72}, 200));
    ASSERT_TRUE(synth.open(shortTune));
    ASSERT_EQ(synth.play(), MediaFault::None);
    EXPECT_TRUE(QTest::qWaitFor([&] { return synth.progress().ended; }, kEventTimeoutMs));
}

TEST_F(MidiSynthTest, OnlyMidiFilesAreTaken) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a wave file named .mid", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
        {"an empty file", QByteArray()},
        {"a cut MIDI header", QByteArray("MTh")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("other.mid", c.bytes);
        EXPECT_FALSE(MidiSynth::IsMidiFile(path));
        EXPECT_FALSE(synth.open(path));
        EXPECT_FALSE(synth.isOpen());
    }
    EXPECT_FALSE(synth.open(dir.filePath(QStringLiteral("missing.mid"))));
    EXPECT_TRUE(MidiSynth::IsMidiFile(write("tune.mid", ChordMidi({60}, 100))));
}

// A pause holds the tune where it was; the next play goes on from there.
TEST_F(MidiSynthTest, StopPausesAndPlayGoesOn) {
    ASSERT_TRUE(synth.open(write("long.mid", ChordMidi({57, 60}, 5000))));
    ASSERT_EQ(synth.play(), MediaFault::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return synth.progress().position > 100; }, kEventTimeoutMs));
    synth.stop();
    const int64_t paused = synth.progress().position;
    QTest::qWait(300);
    EXPECT_EQ(synth.progress().position, paused);
    EXPECT_FALSE(synth.progress().ended);
    ASSERT_EQ(synth.play(), MediaFault::None);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return synth.progress().position > paused; }, kEventTimeoutMs));
}

}  // namespace
