/*
 * Synthesises one beep with its trailing silence as PCM, then builds a series by repeating that
 * block.
 */
#include "core/media/beep_tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int kFadeMs = 5;
constexpr double kAmplitude = 0.5;  // of full scale

QByteArray OnePeriod() {
    constexpr int toneFrames = kBeepSampleRate * kBeepToneMs / 1000;
    constexpr int periodFrames = kBeepSampleRate * kBeepPeriodMs / 1000;
    constexpr int fadeFrames = kBeepSampleRate * kFadeMs / 1000;
    // Zero-filled, so the 2205 frames after the 2205 tone frames stay silent.
    QByteArray pcm(periodFrames * 2, '\0');
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < toneFrames; ++i) {
        // The fade spans 110 frames: frame 55 has half the volume, and the first and last tone
        // frames are exactly 0.
        const double fade =
            std::min({1.0, double(i) / fadeFrames, double(toneFrames - 1 - i) / fadeFrames});
        const double phase = 2 * std::numbers::pi * kBeepToneHz * i / kBeepSampleRate;
        samples[i] = static_cast<int16_t>(std::lround(32767 * kAmplitude * fade * std::sin(phase)));
    }
    return pcm;
}

}  // namespace

QByteArray BeepSeriesPcm(int count) {
    // Computed once, on the first call.
    static const QByteArray period = OnePeriod();
    return count > 0 ? period.repeated(count) : QByteArray();
}
