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

// Warms the backend up while the next alarm rings soon; called on every clock tick.
void WarmUpBeforeNextAlarm(const Kuroba& k, double now, MediaBackend& backend);
