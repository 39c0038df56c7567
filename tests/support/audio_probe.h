#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/media/wave_file.h"

// Signals for sound tests, and measurements of what was heard or recorded.

// 16-bit mono PCM of a sine tone; amplitude 0..1 of full scale.
QByteArray SinePcm16(double frequency, int milliseconds, int sampleRate, double amplitude);
// A format-0 standard MIDI file: `notes` (MIDI key numbers) sounding together on a piano for
// about `milliseconds` at full velocity.
QByteArray ChordMidi(const std::vector<int>& notes, int milliseconds);

std::vector<int16_t> SamplesOf(const QByteArray& pcm16);
double Rms(const std::vector<int16_t>& samples);
// The amplitude (in sample units) of the `frequency` component (Goertzel).
double ToneLevel(const std::vector<int16_t>& samples, int sampleRate, double frequency);

// The separate bursts of sound in `samples`: stretches louder than `level` (RMS over 5 ms)
// parted by at least 20 ms below a tenth of it.
int CountBursts(const std::vector<int16_t>& samples, int sampleRate, double level);

// Reads a 16-bit PCM wave file; channels are mixed down to one. False when it is not one.
bool ReadWave16(const QString& path, PcmFormat* format, std::vector<int16_t>* samples);
