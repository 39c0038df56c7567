/*
 * Reads one iCalendar text in two passes. The first expands the ordinary events into rings for the
 * window; only when it reports no error does the second parse the text again and pick out the
 * events that carry our own rule, unexpanded.
 */
#include "core/calendar/calendar_import.h"

#include <memory>

#include "core/calendar/calendar_export.h"
#include "core/calendar/libical_use.h"

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

void collect(icalcomponent* calendar, std::vector<OwnRuleEvent>& out) {
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const QString rule = XPropertyOf(c, kOwnRuleProperty.constData());
        if (rule.isEmpty()) continue;
        out.push_back({IcalText(icalcomponent_get_summary(c)), rule,
                       XPropertyOf(c, kOwnSoundProperty.constData())});
    }
}

}  // namespace

CalendarAdditions ReadCalendarAdditions(const QByteArray& ics, int64_t from, int64_t to) {
    CalendarAdditions result;
    result.rings = ExpandCalendar(ics, from, to, true);
    if (!result.rings.error.isEmpty()) return result;
    // Held until the return. `root` is declared after it and so is destroyed first, which frees
    // the components while the lock is still held.
    const std::lock_guard<std::mutex> hold(LibicalLock());
    // The parser stops at a NUL, which a QByteArray laid over raw data need not have.
    const QByteArray terminated = ics + '\0';
    std::unique_ptr<icalcomponent, ComponentDeleter> root(
        icalparser_parse_string(terminated.constData()));
    icalerror_clear_errno();
    if (!root) return result;
    // The parser gives a single calendar as the root itself, but several under a wrapping
    // component, so those are walked one level down.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        collect(root.get(), result.ownRules);
    } else {
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            collect(c, result.ownRules);
    }
    return result;
}
