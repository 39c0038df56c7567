/*
 * Makes test sounds as bytes and measures sound as signed 16-bit samples. Raw PCM or a wave file
 * is first turned into a vector of mono samples, which the measurements then take: overall
 * loudness, the strength of a single frequency, or the number of separate bursts, itself built on
 * the loudness of short frames. Nothing is kept between calls.
 */
#include "support/audio_probe.h"

#include <QFile>
#include <QtEndian>
#include <cmath>
#include <numbers>

QByteArray SinePcm16(double frequency, int milliseconds, int sampleRate, double amplitude) {
    // Multiplied in 64 bits: a minute at 48000 Hz is 2,880,000,000 before the division, more than
    // an int holds.
    const int count = static_cast<int>(int64_t{sampleRate} * milliseconds / 1000);
    QByteArray out(count * 2, '\0');
    for (int i = 0; i < count; ++i) {
        const double v =
            amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate);
        qToLittleEndian<int16_t>(static_cast<int16_t>(std::lround(v)), out.data() + 2 * i);
    }
    return out;
}

namespace {

// Writes a MIDI variable-length number: 7 bits a byte, highest group first, with the top bit set
// on every byte but the last. 960 is split into 0x40 and 0x07 and written as 87 40. The loop runs
// at least once, so 0 still gives a byte; four bytes hold values below 2^28.
void PutVariableLength(QByteArray& out, uint32_t v) {
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n-- > 0) out.append(static_cast<char>(bytes[n] | (n ? 0x80 : 0)));
}

}  // namespace

QByteArray ChordMidi(const std::vector<int>& notes, int milliseconds) {
    constexpr int kTicksPerQuarter = 480;  // at the default 120 beats a minute: 960 ticks a second
    QByteArray track;
    track.append('\0');
    // The length is given because the zero byte would end the string early.
    track.append("\xC0\x00", 2);  // acoustic grand piano
    for (int note : notes) {
        // No ticks since the event before, so the notes start together.
        track.append('\0');
        track.append('\x90');
        track.append(static_cast<char>(note));
        track.append('\x7F');
    }
    for (size_t i = 0; i < notes.size(); ++i) {
        // Only the first note-off carries the wait, the others follow at 0, so the chord ends at
        // once: 500 ms become 480 ticks.
        PutVariableLength(track, i == 0 ? static_cast<uint32_t>(milliseconds * 960 / 1000) : 0);
        track.append('\x80');
        track.append(static_cast<char>(notes[i]));
        track.append('\x40');
    }
    track.append("\x00\xFF\x2F\x00", 4);

    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01", 12);
    file.append(static_cast<char>(kTicksPerQuarter >> 8));
    file.append(static_cast<char>(kTicksPerQuarter & 0xFF));
    file.append("MTrk", 4);
    char size[4];
    // The track length is known only once the track is built, and MIDI stores it big-endian.
    qToBigEndian<uint32_t>(static_cast<uint32_t>(track.size()), size);
    file.append(size, 4);
    file.append(track);
    return file;
}

std::vector<int16_t> SamplesOf(const QByteArray& pcm16) {
    // An odd last byte is dropped.
    std::vector<int16_t> samples(pcm16.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<int16_t>(pcm16.constData() + 2 * i);
    return samples;
}

double Rms(const std::vector<int16_t>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / samples.size());
}

double ToneLevel(const std::vector<int16_t>& samples, int sampleRate, double frequency) {
    if (samples.empty() || sampleRate <= 0) return 0;
    // The filter runs over the samples with this one coefficient and two past values. Scaling the
    // result by 2/N makes a sine with a peak of 8000 read about 8000, best when the samples span
    // whole periods.
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0, s2 = 0;
    for (int16_t x : samples) {
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // Rounding can leave a power of nearly zero slightly negative, which the square root could not
    // take.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / samples.size();
}

int CountBursts(const std::vector<int16_t>& samples, int sampleRate, double level) {
    // 5 ms of samples, 220 at 44100 Hz. Below 200 Hz this is 0 and the loop does not run; a last
    // partial frame is not counted.
    const size_t frame = static_cast<size_t>(sampleRate / 200);
    constexpr int kQuietFramesBetween = 4;
    int bursts = 0;
    bool inBurst = false;
    // Starts as if silence came before, so sound in the very first frame counts as a burst.
    int quietFrames = kQuietFramesBetween;
    for (size_t at = 0; frame > 0 && at + frame <= samples.size(); at += frame) {
        const double rms =
            Rms(std::vector<int16_t>(samples.begin() + static_cast<long>(at),
                                     samples.begin() + static_cast<long>(at + frame)));
        if (rms >= level) {
            // Sound that returns after fewer than four quiet frames (20 ms) continues the old
            // burst. Frames between a tenth of the level and the level change nothing, so a fading
            // tone is not split.
            if (!inBurst && quietFrames >= kQuietFramesBetween) ++bursts;
            inBurst = true;
            quietFrames = 0;
        } else if (rms < level / 10) {
            inBurst = false;
            ++quietFrames;
        }
    }
    return bursts;
}

bool ReadWave16(const QString& path, PcmFormat* format, std::vector<int16_t>* samples) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = file.readAll();
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") return false;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t size = qFromLittleEndian<uint32_t>(b.constData() + at + 4);
        const qsizetype body = at + 8;
        // Compared in 64 bits so that a huge chunk size cannot wrap; a chunk reaching past the end
        // of the file fails the read.
        if (static_cast<uint64_t>(body) + size > static_cast<uint64_t>(b.size())) return false;
        if (id == "fmt " && size >= 16) {
            if (qFromLittleEndian<uint16_t>(b.constData() + body) != 1) return false;
            format->channels = qFromLittleEndian<uint16_t>(b.constData() + body + 2);
            format->sampleRate =
                static_cast<int>(qFromLittleEndian<uint32_t>(b.constData() + body + 4));
            format->bitsPerSample = qFromLittleEndian<uint16_t>(b.constData() + body + 14);
            format->isFloat = false;
            // With other sample sizes the data chunk is passed over and the read ends in false,
            // though `format` has been filled.
            haveFormat = format->bitsPerSample == 16 && format->channels > 0;
        } else if (id == "data" && haveFormat) {
            const std::vector<int16_t> all = SamplesOf(b.mid(body, size));
            samples->clear();
            for (size_t i = 0; i + format->channels <= all.size(); i += format->channels) {
                // Summed as int, since two loud channels exceed 16 bits; the mean fits again.
                int sum = 0;
                for (int c = 0; c < format->channels; ++c) sum += all[i + c];
                samples->push_back(static_cast<int16_t>(sum / format->channels));
            }
            return true;
        }
        // Chunks are padded to an even length: after 5 bytes the next starts 6 on.
        at = body + size + (size % 2);
    }
    return false;
}
