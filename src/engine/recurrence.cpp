#include "engine/recurrence.h"

#include <cmath>

#include "engine/calendar.h"
#include "engine/calendar_rules.h"
#include "engine/repeat_step.h"
#include "engine/sound_markers.h"
#include "store/kuroba.h"

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool isDamaged(const AlarmRecord& a) {
    return !std::isfinite(a.RingTime) || a.RingTime < 0 || std::isnan(a.EndTime) ||
           std::isnan(a.RepeatStep) || std::isinf(a.RepeatStep);
}

bool reported(const AlarmRecord& a) {
    return SoundMarkerKind(a.Message) == 0;
}

// Sets WorkAlarm.RingTime to the first step boundary strictly after `now`, in constant time.
// Returns false when the alarm has no successor.
bool stepInterval(Kuroba& k, double now, MissedAlarmSink& sink) {
    AlarmRecord& a = k.Alarms[0];
    const int64_t s = MinuteNumber(a.RepeatStep);
    if (s <= 0) return false;  // below one minute: never written by the editor, no sane meaning
    // A shared alarm skips the rings another copy of the clock has already handled.
    if (a.GroupIndex == k.SharedGroupIndex && a.RingTime < k.SharedDoneTime) {
        const int64_t q0 = MinuteNumber(a.RingTime);
        const int64_t j = floorDiv(MinuteNumber(k.SharedDoneTime) - q0, s);
        a.RingTime = DateOfMinuteNumber(q0 + (j + 1) * s);
    }
    const int64_t q = MinuteNumber(a.RingTime);
    const int64_t steps = floorDiv(MinuteNumber(now) - q, s);
    if (steps >= 1 && reported(a)) sink.IntervalRingsMissed(k, steps + 1);
    k.WorkAlarm.RingTime = DateOfMinuteNumber(q + (steps + 1) * s);
    return true;
}

// Steps Alarms[0] one occurrence at a time until it is not earlier than `now`, reporting each
// occurrence passed over. Returns false when the alarm has no successor.
bool stepCalendar(Kuroba& k, double now, MissedAlarmSink& sink) {
    // Every round moves the ring time on by at least a day, and rounds stop at year 9000.
    for (;;) {
        const double r = k.Alarms[0].RingTime;
        const RepeatStepParts step = DecodeRepeatStep(k.Alarms[0].RepeatStep);
        double next;
        if (step.mode == RepeatMode::WeekdaySet) {
            const WeekdayPairs pairs = WeekdayPairsOf(k.Alarms[0].WeekdayMask);
            if (pairs.empty()) return false;
            next = NextWeekdaySetTime(r, step, pairs);
        } else {
            next = NextCalendarTime(r, step);
        }
        if (!(next > r)) return false;  // a rule that stands still has no further occurrence
        k.WorkAlarm.RingTime = next;
        k.Alarms[0] = k.WorkAlarm;
        if (!(next < now) || next >= kForeverDate) return true;
        if (reported(k.Alarms[0])) sink.OccurrenceMissed(k);
    }
}

// Appends WorkAlarm. A full table still takes the successor: the caller removes Alarms[0]
// straight after, which brings the table back within its limit.
void appendSuccessor(Kuroba& k) {
    if (AddAlarm(k)) return;
    k.Alarms.resize(static_cast<size_t>(k.AlarmCount));
    k.Alarms.push_back(k.WorkAlarm);
    ++k.AlarmCount;
}

}  // namespace

double CatchUpMissedAlarms(Kuroba& k, double now, MissedAlarmSink& sink) {
    if (k.AlarmCount < 1) return now;
    const AlarmRecord& a = k.Alarms[0];
    k.WorkAlarm = a;
    if (now > a.EndTime) now = a.EndTime;
    if (!(a.EndTime > a.RingTime) || isDamaged(a)) return now;

    bool hasNext = true;
    if (a.RepeatStep <= 0) {
        k.WorkAlarm.RingTime = k.WorkAlarm.EndTime;
    } else if (a.RepeatStep < 400) {
        hasNext = stepInterval(k, now, sink);
    } else {
        hasNext = stepCalendar(k, now, sink);
    }
    if (!hasNext) return now;

    // The end acts as a last ring of its own; an end in the for-ever region is never reached.
    if (k.WorkAlarm.RingTime > k.WorkAlarm.EndTime) k.WorkAlarm.RingTime = k.WorkAlarm.EndTime;
    if (k.WorkAlarm.RingTime < kForeverDate) appendSuccessor(k);
    return now;
}
