#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The layout of raw audio frames.
struct PcmFormat {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;  // 8 (unsigned), 16, 32
    bool isFloat = false;    // 32-bit IEEE float samples

    int bytesPerFrame() const { return channels * (bitsPerSample / 8); }
};

// A RIFF/WAVE file ("fmt " and "data" chunks) holding the whole frames of `pcm`.
QByteArray WaveFileBytes(const PcmFormat& format, const QByteArray& pcm);
// Writes WaveFileBytes to `path` in one step (nothing is left behind on failure).
[[nodiscard]] bool WriteWaveFile(const QString& path, const PcmFormat& format,
                                 const QByteArray& pcm);
// The duration of `bytes` of audio in `format`, in milliseconds.
int64_t PcmMilliseconds(const PcmFormat& format, int64_t bytes);

// Whether `bytes` (a file's content) are a RIFF/WAVE file with audio after the header of its
// "data" chunk. A header alone, a broken chunk list or other bytes have nothing to play.
bool WaveBytesHoldAudio(const QByteArray& bytes);
// The same for the file at `path`, reading no more than the chunk headers.
bool WaveFileHoldsAudio(const QString& path);

// Reads a plain PCM wave file (integer 8, 16, 24 or 32 bits, or 32-bit float; also in the
// extensible layout) into its format and the audio present after the "data" chunk header.
// 24-bit samples come back as 32-bit ones. False for anything else (compressed audio, other
// files): another decoder has to deal with those.
[[nodiscard]] bool ReadPcmWave(const QByteArray& bytes, PcmFormat* format, QByteArray* pcm);
