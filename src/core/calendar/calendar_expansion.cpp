/*
 * Turns iCalendar text into the list of rings that fall inside a time window. ExpandCalendar
 * parses the text and gives each VCALENDAR in it an Expander of its own; expandCalendar first
 * collects the occurrences that overrides replace, then feeds every event and to-do to that
 * Expander. There each component becomes a list of starts, each start is combined with the
 * component's alarms, and the rings gather in an ordered set that take() hands back. The results
 * of all calendars are then merged, sorted and trimmed. The libical lock is held from the parse to
 * the return, because all the helpers here work on the one parsed tree.
 */
#include "core/calendar/calendar_expansion.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "core/base/floor_division.h"
#include "core/calendar/libical_use.h"

namespace {

// An alarm set a long way before its event still rings inside the window: occurrences are
// looked for this much before `from` and after `to`.
constexpr int64_t kTriggerReach = 400LL * 86400;
// An iterator that keeps giving times before the window (a rule from long ago that cannot be
// moved on) is stopped after this many.
constexpr int kMaxSteps = 200000;
// A REPEAT larger than this is taken as this.
constexpr int kMaxRepeats = 100;

// Freeing a component frees its children too, so only the root is owned; every other icalcomponent
// pointer here is borrowed and must not outlive it.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct IteratorDeleter {
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};
using IteratorPtr = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

QString text(const char* s) {
    return IcalText(s);
}

// A time with its TZID resolved: the calendar's own VTIMEZONE first, else the system's zone of
// that name; a TZID nobody knows leaves the time floating (local).
icaltimetype zoned(icaltimetype t, icalproperty* p, icalcomponent* calendar) {
    // A date has no zone and a UTC time already has one, so a TZID must not change either.
    if (t.is_date || icaltime_is_utc(t)) return t;
    const char* tzid = icalproperty_get_parameter_as_string(p, "TZID");
    if (!tzid) return t;
    icaltimezone* zone = icalcomponent_get_timezone(calendar, tzid);
    if (!zone) zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone) zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    if (zone) t.zone = zone;
    return t;
}

// Gives the null time for whatever cannot be used: no value, another kind of value or an
// impossible date. Callers therefore need only one check.
icaltimetype timeOf(icalproperty* p, icalcomponent* calendar) {
    icalvalue* v = icalproperty_get_value(p);
    if (!v) return icaltime_null_time();
    const icalvalue_kind kind = icalvalue_isa(v);
    icaltimetype t = icaltime_null_time();
    if (kind == ICAL_DATETIME_VALUE || kind == ICAL_DATE_VALUE) {
        t = icalvalue_get_datetime(v);
    } else if (kind == ICAL_DATETIMEPERIOD_VALUE) {
        const icaldatetimeperiodtype dp = icalvalue_get_datetimeperiod(v);
        // A value of this kind holds either a time or a period, and a null time means that it is
        // the period; its start then counts and its length is ignored.
        t = icaltime_is_null_time(dp.time) ? dp.period.start : dp.time;
    } else {
        return icaltime_null_time();
    }
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return icaltime_null_time();
    return zoned(t, p, calendar);
}

icaltimetype firstTime(icalcomponent* c, icalproperty_kind kind, icalcomponent* calendar) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p ? timeOf(p, calendar) : icaltime_null_time();
}

// Seconds since the epoch. Dates and floating times are the user's local time.
std::optional<int64_t> secondsOf(const icaltimetype& t) {
    if (icaltime_is_null_time(t)) return std::nullopt;
    if (t.is_date || (!t.zone && !icaltime_is_utc(t))) {
        const QDate day(t.year, t.month, t.day);
        if (!day.isValid()) return std::nullopt;
        const QTime at = t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second);
        return QDateTime(day, at.isValid() ? at : QTime(0, 0)).toSecsSinceEpoch();
    }
    const icaltimezone* zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : t.zone;
    return static_cast<int64_t>(icaltime_as_timet_with_zone(t, zone));
}

// The fields hold sizes and is_neg holds the sign for all of them: -P1DT2H gives -(86400 + 7200) =
// -93600. A day is a fixed 86400 seconds here, unlike in moved().
int64_t durationSeconds(const icaldurationtype& d) {
    const int64_t s = int64_t{d.weeks} * 7 * 86400 + int64_t{d.days} * 86400 +
                      int64_t{d.hours} * 3600 + int64_t{d.minutes} * 60 + d.seconds;
    return d.is_neg ? -s : s;
}

// An anchor moved by a duration: whole days and weeks on the calendar of the anchor's zone (a
// day across a change of daylight-saving time is not 24 hours), the rest exactly.
std::optional<int64_t> moved(icaltimetype anchor, const icaldurationtype& d) {
    // The sign applies to both parts. -P1DT2H from 09:00 on 10 March goes first to 09:00 on 9
    // March by the calendar, then back 7200 seconds to 07:00.
    const int sign = d.is_neg ? -1 : 1;
    const int64_t days = int64_t{d.weeks} * 7 + d.days;
    if (days != 0) {
        // The limit, over 54 years, also keeps the cast to int below in range; an alarm with a
        // longer duration is dropped by the caller.
        if (days > 20000) return std::nullopt;
        icaltime_adjust(&anchor, sign * static_cast<int>(days), 0, 0, 0);
    }
    const std::optional<int64_t> base = secondsOf(anchor);
    if (!base) return std::nullopt;
    const int64_t rest = int64_t{d.hours} * 3600 + int64_t{d.minutes} * 60 + d.seconds;
    return *base + sign * rest;
}

// Where an occurrence starts and ends, in its own zone.
struct Occurrence {
    icaltimetype start;
    icaltimetype end;
};

// Identifies an occurrence across the master and its overrides.
int64_t keyOf(const icaltimetype& t) {
    // The key is the instant, so the same moment written in two zones matches. Times that cannot
    // be converted share INT64_MIN, and component() drops them later.
    return secondsOf(t).value_or(INT64_MIN);
}

// Collects the rings of one calendar. Call component() for each event or to-do, then take() and
// cut(). The calendar is borrowed and is needed throughout, since TZIDs are looked up in it.
class Expander {
public:
    Expander(icalcomponent* calendar, int64_t from, int64_t to, bool skipOwnRules)
        : m_calendar(calendar), m_from(from), m_to(to), m_skipOwnRules(skipOwnRules) {}

    // `overridden` holds the keys of the occurrences that components with the same UID replace. It
    // filters the starts of a master only.
    void component(icalcomponent* c, const std::set<int64_t>& overridden) {
        if (m_skipOwnRules && !XPropertyOf(c, "X-PELLORY-RULE").isEmpty()) return;
        const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
        // Leaves before any recurrence is worked out. An override without an alarm ends here as
        // well, yet its key was already collected by expandCalendar, so the occurrence it replaces
        // stays silent.
        if (!icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT)) return;
        icaltimetype start = firstTime(c, ICAL_DTSTART_PROPERTY, m_calendar);
        icaltimetype end = firstTime(c, todo ? ICAL_DUE_PROPERTY : ICAL_DTEND_PROPERTY, m_calendar);
        if (icaltime_is_null_time(start)) start = end;  // a to-do with a due time only
        if (icaltime_is_null_time(start)) return;
        // Measured once, on the component's own start and end, and used for every occurrence:
        // 09:00 to 10:30 gives 5400. An end before the start counts as length 0, as does a to-do
        // with only a due time, where both are the same.
        int64_t length = 0;
        if (!icaltime_is_null_time(end)) {
            const auto s = secondsOf(start);
            const auto e = secondsOf(end);
            if (s && e) length = std::max<int64_t>(0, *e - *s);
        } else if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            length = std::max<int64_t>(0, durationSeconds(icalproperty_get_duration(p)));
        } else if (start.is_date) {
            // An all-day event without an end or a duration lasts its one day.
            length = 86400;
        }
        const bool isOverride =
            icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        std::vector<icaltimetype> starts;
        // An override stands for a single occurrence, so its own start is taken and no rule is
        // looked at.
        if (isOverride) {
            starts.push_back(start);
        } else {
            starts = occurrenceStarts(c, start);
        }
        const QString summary = text(icalcomponent_get_summary(c));
        for (const icaltimetype& s : starts) {
            // Overrides are exempt because their own key is in the set: one that changes only the
            // title keeps its start and would otherwise remove itself.
            if (!isOverride && overridden.count(keyOf(s))) continue;
            const auto startSeconds = secondsOf(s);
            if (!startSeconds) continue;
            const int64_t endSeconds = *startSeconds + length;
            alarmsOf(c, s, *startSeconds, endSeconds, summary);
        }
    }

    std::vector<CalendarReminder> take() {
        std::vector<CalendarReminder> out;
        out.reserve(m_rings.size());
        for (const auto& [at, message] : m_rings) out.push_back({at, message});
        return out;
    }
    bool cut() const { return m_cut; }

private:
    // Gathers starts from the rules, DTSTART and the extra dates first, and only then applies
    // exclusions and removes duplicates, so that an EXDATE strikes a start wherever it came from.
    // The result is not sorted; add() does the ordering.
    std::vector<icaltimetype> occurrenceStarts(icalcomponent* c, const icaltimetype& start) {
        std::vector<icaltimetype> starts;
        const int64_t lowest = m_from - kTriggerReach;
        const int64_t highest = m_to + kTriggerReach;
        bool ruled = false;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            ruled = true;
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq == ICAL_NO_RECURRENCE) continue;
            IteratorPtr it(icalrecur_iterator_new(rule, start));
            if (!it) continue;
            // A rule without a count can begin at the window; one with a count must be walked.
            if (rule.count == 0 && secondsOf(start).value_or(lowest) < lowest) {
                icaltimetype jump = icaltime_from_timet_with_zone(static_cast<time_t>(lowest), 0,
                                                                  icaltimezone_get_utc_timezone());
                // The iterator counts in the start's own terms, so the jump must have the same
                // zone, or none, and the same date-only flag as the start.
                if (start.zone)
                    jump = icaltime_convert_to_zone(jump, const_cast<icaltimezone*>(start.zone));
                else
                    jump.zone = nullptr;
                jump.is_date = start.is_date;
                icalrecur_iterator_set_start(it.get(), jump);
            }
            for (int step = 0; step < kMaxSteps; ++step) {
                icaltimetype next = icalrecur_iterator_next(it.get());
                if (icaltime_is_null_time(next)) break;
                // Puts the start's zone back, so that secondsOf() reads the occurrence in the same
                // zone as the first one.
                next.zone = start.zone;
                const auto at = secondsOf(next);
                if (!at) break;
                // Occurrences come in time order, so the first one past the reach ends the rule.
                // This is what stops a rule without an end.
                if (*at > highest) break;
                if (*at >= lowest) starts.push_back(next);
                // The list is shared by all rules of the component, and more than 4000 * 4 = 16000
                // starts end the walk. The result is then marked as cut.
                if (static_cast<int>(starts.size()) > kMaxCalendarReminders * 4) {
                    m_cut = true;
                    break;
                }
            }
        }
        if (!ruled) starts.push_back(start);
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            icaltimetype t = timeOf(p, m_calendar);
            if (icaltime_is_null_time(t)) continue;
            if (!t.is_date && start.is_date) t.is_date = 0;
            starts.push_back(t);
        }
        // A timed EXDATE removes the start at that exact instant. A date-only one removes every
        // start on that day, compared with the date in the start's own zone: 20240501 strikes both
        // 09:00 and 15:00 on 1 May.
        std::set<int64_t> excluded;
        std::set<std::tuple<int, int, int>> excludedDays;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype t = timeOf(p, m_calendar);
            if (icaltime_is_null_time(t)) continue;
            if (t.is_date)
                excludedDays.insert({t.year, t.month, t.day});
            else
                excluded.insert(keyOf(t));
        }
        std::set<int64_t> seen;
        std::vector<icaltimetype> kept;
        for (const icaltimetype& t : starts) {
            const int64_t key = keyOf(t);
            if (excluded.count(key) || excludedDays.count({t.year, t.month, t.day})) continue;
            // A rule and an RDATE can name the same instant; the first one found is kept, so its
            // alarms ring once.
            if (!seen.insert(key).second) continue;
            kept.push_back(t);
        }
        return kept;
    }

    // Adds the rings of every usable alarm for one occurrence. They share one message, which tells
    // when the event starts and not when the alarm rings.
    void alarmsOf(icalcomponent* c, const icaltimetype& start, int64_t startSeconds,
                  int64_t endSeconds, const QString& summary) {
        const QString message = messageFor(summary, start, startSeconds);
        for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
            icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
            if (!action) continue;
            const icalproperty_action kind = icalproperty_get_action(action);
            if (kind != ICAL_ACTION_DISPLAY && kind != ICAL_ACTION_AUDIO) continue;
            icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            if (!trigger) continue;
            const std::optional<int64_t> first =
                triggerTime(trigger, start, startSeconds, endSeconds);
            if (!first) continue;
            add(*first, message);
            int repeats = 0;
            if (icalproperty* r = icalcomponent_get_first_property(a, ICAL_REPEAT_PROPERTY))
                repeats = std::clamp(icalproperty_get_repeat(r), 0, kMaxRepeats);
            icalproperty* gap = icalcomponent_get_first_property(a, ICAL_DURATION_PROPERTY);
            const int64_t every = gap ? durationSeconds(icalproperty_get_duration(gap)) : 0;
            // Repeats need a positive gap. With REPEAT:2 and DURATION:PT5M the rings come at the
            // trigger, 300 and 600 seconds later. Each is checked against the window by itself, so
            // a repeat can ring although the first ring lies before the window.
            if (every <= 0) continue;
            for (int i = 1; i <= repeats; ++i) add(*first + i * every, message);
        }
    }

    // An absolute trigger time wins and does not depend on the occurrence. Otherwise the duration
    // counts from the start, or from the end with RELATED=END: -PT15M on an event from 09:00 to
    // 10:30 rings at 10:15. No value means that the alarm is skipped.
    std::optional<int64_t> triggerTime(icalproperty* trigger, const icaltimetype& start,
                                       int64_t startSeconds, int64_t endSeconds) {
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        if (!icaltime_is_null_time(t.time)) return secondsOf(zoned(t.time, trigger, m_calendar));
        const icalparameter* related =
            icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        if (fromEnd) return endSeconds + durationSeconds(t.duration);
        // A duration of whole days counts on the start's own calendar.
        if (t.duration.weeks == 0 && t.duration.days == 0)
            return startSeconds + durationSeconds(t.duration);
        return moved(start, t.duration);
    }

    static QString messageFor(const QString& summary, const icaltimetype& start,
                              int64_t startSeconds) {
        // The time is shown in the user's local time, whatever zone the event is in.
        const QDateTime local = QDateTime::fromSecsSinceEpoch(startSeconds);
        const QString when =
            start.is_date
                ? QDate(start.year, start.month, start.day).toString(QStringLiteral("yyyy/MM/dd"))
                : local.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        const QString title =
            summary.trimmed().isEmpty() ? QStringLiteral("予定") : summary.simplified();
        // Both values go into one arg() call, so a "%2" inside a title stays as it is instead of
        // being replaced by the time.
        return QStringLiteral("%1 (%2)").arg(title.left(200), when);
    }

    // The window is tested on the exact time, before rounding down: 125 becomes 120. A ring just
    // after `from` can therefore be given a minute that begins before it.
    void add(int64_t at, const QString& message) {
        if (at < m_from || at >= m_to) return;
        // The clock rings on whole minutes.
        const int64_t minute = at - FloorMod(at, 60);
        m_rings.emplace(minute, message);
        // The set is ordered by time and then message, so the last entry is the latest ring. One
        // insertion adds at most one entry, so one removal is enough, and the earliest 4000 remain
        // whatever order the components come in.
        if (static_cast<int>(m_rings.size()) > kMaxCalendarReminders) {
            m_rings.erase(std::prev(m_rings.end()));
            m_cut = true;
        }
    }

    icalcomponent* m_calendar;
    int64_t m_from;
    int64_t m_to;
    bool m_skipOwnRules;
    std::set<std::pair<int64_t, QString>> m_rings;
    bool m_cut = false;
};

// Takes two passes because an override may stand before or after its master in the text. All keys
// must be known before the first master is expanded.
void expandCalendar(icalcomponent* calendar, Expander& expander) {
    // The occurrences that an override of the same event replaces.
    std::map<QString, std::set<int64_t>> overridden;
    for (icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, kind); c;
             c = icalcomponent_get_next_component(calendar, kind)) {
            // RECURRENCE-ID names the original time, not the new one. If a 09:00 occurrence moves
            // to 11:00, the 09:00 key silences the master there and the override rings by its own
            // 11:00 start.
            const icaltimetype id = firstTime(c, ICAL_RECURRENCEID_PROPERTY, calendar);
            if (!icaltime_is_null_time(id))
                overridden[text(icalcomponent_get_uid(c))].insert(keyOf(id));
        }
    }
    static const std::set<int64_t> none;
    for (icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, kind); c;
             c = icalcomponent_get_next_component(calendar, kind)) {
            const auto it = overridden.find(text(icalcomponent_get_uid(c)));
            expander.component(c, it == overridden.end() ? none : it->second);
        }
    }
}

// All X- properties are of one libical kind, so they are told apart by name; the first match wins,
// and no match gives an empty name.
QString calendarName(icalcomponent* calendar) {
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), "X-WR-CALNAME") == 0)
            return text(icalproperty_get_value_as_string(p)).simplified();
    }
    return QString();
}

}  // namespace

CalendarExpansion ExpandCalendar(const QByteArray& ics, int64_t from, int64_t to,
                                 bool skipOwnRules) {
    CalendarExpansion result;
    if (ics.size() > kMaxCalendarBytes) {
        result.error = QStringLiteral("カレンダーが大きすぎます（%1 MB まで）")
                           .arg(kMaxCalendarBytes / (1024 * 1024));
        return result;
    }
    // Declared before `root`, so the tree is freed before the lock is released.
    const std::lock_guard<std::mutex> hold(LibicalLock());
    // The parser wants a terminated text; a NUL inside ends it, as it would end a file read.
    const QByteArray terminated = ics + '\0';
    ComponentPtr root(icalparser_parse_string(terminated.constData()));
    icalerror_clear_errno();
    std::vector<icalcomponent*> calendars;
    if (root) {
        if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
            calendars.push_back(root.get());
        } else if (icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT) {
            for (icalcomponent* c =
                     icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
                 c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
                calendars.push_back(c);
        }
    }
    if (calendars.empty()) {
        result.error = QStringLiteral("iCalendar のデータとして読めませんでした");
        return result;
    }
    // Each calendar gets its own Expander and its own override map, so that TZIDs and UIDs of one
    // calendar do not affect another. The first name that is not empty becomes the result's name.
    for (icalcomponent* calendar : calendars) {
        Expander one(calendar, from, to, skipOwnRules);
        expandCalendar(calendar, one);
        for (CalendarReminder& r : one.take()) result.reminders.push_back(std::move(r));
        result.cut = result.cut || one.cut();
        if (result.name.isEmpty()) result.name = calendarName(calendar);
    }
    // Each list is sorted, but the joined one is not. std::unique removes only neighbours, so the
    // order must cover both fields that equality compares.
    std::sort(result.reminders.begin(), result.reminders.end(),
              [](const CalendarReminder& a, const CalendarReminder& b) {
                  return a.ringAt != b.ringAt ? a.ringAt < b.ringAt : a.message < b.message;
              });
    result.reminders.erase(std::unique(result.reminders.begin(), result.reminders.end()),
                           result.reminders.end());
    // The limit held for each calendar alone, so two could bring up to 8000 rings. After the sort,
    // cutting the tail drops the latest.
    if (static_cast<int>(result.reminders.size()) > kMaxCalendarReminders) {
        result.reminders.resize(kMaxCalendarReminders);
        result.cut = true;
    }
    return result;
}
