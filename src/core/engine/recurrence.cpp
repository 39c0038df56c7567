#include "core/engine/recurrence.h"

#include <bit>
#include <cmath>

#include "core/base/calendar.h"
#include "core/base/floor_division.h"
#include "core/base/kuroba.h"
#include "core/base/sound_markers.h"
#include "core/engine/calendar_rules.h"
#include "core/engine/repeat_step.h"
#include "core/schedule/schedule_value.h"

namespace {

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
    if (a.GroupIndex == k.settings.SharedGroupIndex && a.RingTime < k.settings.SharedDoneTime) {
        const int64_t q0 = MinuteNumber(a.RingTime);
        const int64_t j = FloorDiv(MinuteNumber(k.settings.SharedDoneTime) - q0, s);
        a.RingTime = DateOfMinuteNumber(q0 + (j + 1) * s);
    }
    const int64_t q = MinuteNumber(a.RingTime);
    const int64_t steps = FloorDiv(MinuteNumber(now) - q, s);
    if (steps >= 1 && reported(a)) sink.IntervalRingsMissed(k, steps + 1);
    k.WorkAlarm.RingTime = DateOfMinuteNumber(q + (steps + 1) * s);
    return true;
}

// The decoded rule of the last round, kept while the record's fields hold the same bits, and
// the calendar facts of the month searched last.
class RuleCache {
public:
    const RepeatStepParts& step(double repeatStep) {
        if (!m_haveStep || std::bit_cast<uint64_t>(repeatStep) != m_stepBits) {
            m_step = DecodeRepeatStep(repeatStep);
            m_stepBits = std::bit_cast<uint64_t>(repeatStep);
            m_haveStep = true;
        }
        return m_step;
    }
    WeekdayPairs pairs(double mask) {
        if (!m_havePairs || std::bit_cast<uint64_t>(mask) != m_maskBits) {
            m_pairs = WeekdayPairsOf(mask);
            m_maskBits = std::bit_cast<uint64_t>(mask);
            m_havePairs = true;
        }
        return m_pairs;
    }

    MonthFacts month;  // the month a weekday rule searched last

private:
    RepeatStepParts m_step;
    WeekdayPairs m_pairs;
    uint64_t m_stepBits = 0, m_maskBits = 0;
    bool m_haveStep = false, m_havePairs = false;
};

// Steps Alarms[0] one occurrence at a time until it is not earlier than `now`, reporting each
// occurrence passed over. Returns false when the alarm has no successor.
bool stepCalendar(Kuroba& k, double now, MissedAlarmSink& sink) {
    // The rule is read from the table every round but decoded again only when it changed.
    RuleCache rule;
    // Every round moves the ring time on by at least a day, and rounds stop at year 9000.
    for (;;) {
        const double r = k.Alarms[0].RingTime;
        const RepeatStepParts& step = rule.step(k.Alarms[0].RepeatStep);
        double next;
        if (step.mode == RepeatMode::WeekdaySet) {
            const WeekdayPairs pairs = rule.pairs(k.Alarms[0].WeekdayMask);
            if (pairs.empty()) return false;
            next = NextWeekdaySetTime(r, step, pairs, &rule.month);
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
    if (!AddAlarm(k)) k.Alarms.addPastLimit(k.WorkAlarm);
}

}  // namespace

double CatchUpMissedAlarms(Kuroba& k, double now, MissedAlarmSink& sink) {
    if (k.AlarmCount() < 1) return now;
    const AlarmRecord& a = k.Alarms[0];
    k.WorkAlarm = a;
    if (now > a.EndTime) now = a.EndTime;
    if (!(a.EndTime > a.RingTime) || isDamaged(a)) return now;

    bool hasNext = true;
    if (a.RepeatStep <= 0) {
        k.WorkAlarm.RingTime = k.WorkAlarm.EndTime;
    } else if (a.RepeatStep < kWeekdayRuleCode) {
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
