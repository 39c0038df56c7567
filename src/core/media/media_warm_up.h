#pragma once

class MediaBackend;
struct Kuroba;

// How long before the next alarm the media backend is started. Starting the media framework
// takes a good part of a second on a cold machine; a ring waits for none of it when it is done
// well ahead, and a clock whose next alarm is far away loads nothing.
inline constexpr int kMediaWarmUpLeadSeconds = 90;

// Whether the next alarm (the first record of the sorted table) rings within the lead time of
// `now`, or is already overdue.
bool NextAlarmRingsSoon(const Kuroba& k, double now);

// Whether the next alarm's sound is a wave file (or the default sound, a wave file too), which
// plays through the audio output without the media player. A wave file the output cannot take
// still plays through the player, which then starts cold.
bool NextAlarmNeedsOnlyAudioOutput(const Kuroba& k);

// Whether the next alarm's sound is named as a MIDI file, which plays through the synthesizer.
bool NextAlarmPlaysMidi(const Kuroba& k);

// Warms the backend up while the next alarm rings soon, only as far as its sound needs; called
// on every clock tick.
void WarmUpBeforeNextAlarm(const Kuroba& k, double now, MediaBackend& backend);
