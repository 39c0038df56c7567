/*
 * Analyses the samples that BeepSeriesPcm generates: how long a series is, how many bursts it has,
 * their pitch, and the silence between them.
 */
#include "core/media/beep_tone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/audio_probe.h"

namespace {

TEST(BeepSeriesPcm, TonesOfTheBeepsFrequencyOnePeriodApart) {
    const std::vector<int16_t> series = SamplesOf(BeepSeriesPcm(3));
    // Lengths in samples. A period is a tone followed by its gap, so the tone must be the shorter
    // of the two.
    const size_t period = kBeepSampleRate * kBeepPeriodMs / 1000;
    const size_t tone = kBeepSampleRate * kBeepToneMs / 1000;
    ASSERT_EQ(series.size(), 3 * period);
    EXPECT_EQ(CountBursts(series, kBeepSampleRate, 2000), 3);
    for (size_t start = 0; start < series.size(); start += period) {
        const std::vector<int16_t> sounding(series.begin() + start, series.begin() + start + tone);
        const std::vector<int16_t> gap(series.begin() + start + tone,
                                       series.begin() + start + period);
        // Loud, and at the beep's pitch rather than near it.
        EXPECT_GT(Rms(sounding), 8000.0);
        EXPECT_GT(ToneLevel(sounding, kBeepSampleRate, kBeepToneHz), 10000.0);
        // Half as high again, hardly any level may be left; otherwise noise would pass the pitch
        // check above.
        EXPECT_LT(ToneLevel(sounding, kBeepSampleRate, kBeepToneHz * 1.5), 1000.0);
        // The gap is made of true zeros, not merely quiet.
        EXPECT_EQ(Rms(gap), 0.0);
    }
    // Faded in and out: no click at either end.
    EXPECT_LT(std::abs(series.front()), 200);
    EXPECT_LT(std::abs(series[tone - 1]), 200);
}

TEST(BeepSeriesPcm, SeriesJoinAndNothingIsNothing) {
    // Holds only while every beep is generated alike, wherever it stands in the series.
    EXPECT_EQ(BeepSeriesPcm(2) + BeepSeriesPcm(3), BeepSeriesPcm(5));
    EXPECT_TRUE(BeepSeriesPcm(0).isEmpty());
    EXPECT_TRUE(BeepSeriesPcm(-1).isEmpty());
}

}  // namespace
