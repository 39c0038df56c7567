#pragma once
#include <QByteArray>

// The plain beep as a tone of our own: a short sine burst, loud enough to wake someone, with
// short fades so that it does not click.
inline constexpr int kBeepToneHz = 880;
inline constexpr int kBeepToneMs = 100;
// One beep after another: a tone starts every this many milliseconds.
inline constexpr int kBeepPeriodMs = 200;
inline constexpr int kBeepSampleRate = 22050;

// 16-bit mono PCM at kBeepSampleRate of `count` beeps in a row: each a tone followed by the
// silence up to the next period (the last one too, so that series can be joined).
QByteArray BeepSeriesPcm(int count);
