/*
 * Guards the shipped sound file: recognised as media, under 100 KiB, readable as 16-bit samples,
 * between half a second and three seconds, and not near silence.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/media/file_kind.h"
#include "support/audio_probe.h"

namespace {

// The default alarm sound shipped next to the program.
TEST(DefaultSound, IsAShortAudibleWaveFile) {
    const QString path = QStringLiteral(PELLORY_SOURCE_DIR "/assets/default.wav");
    EXPECT_EQ(ClassifyFile(path), FileKind::Media);
    EXPECT_LT(QFileInfo(path).size(), 100 * 1024);
    PcmFormat format;
    std::vector<int16_t> samples;
    ASSERT_TRUE(ReadWave16(path, &format, &samples));
    // Seconds for one channel: 8000 samples at 8000 per second last 1.0.
    const double seconds = static_cast<double>(samples.size()) / format.sampleRate;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 3.0);
    EXPECT_GT(Rms(samples), 1000.0);
}

}  // namespace
