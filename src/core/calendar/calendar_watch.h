#pragma once
#include <functional>
#include <future>
#include <optional>

#include "core/calendar/calendar_look.h"

using CalendarLooker = std::function<CalendarLook(const CalendarJob&)>;

// Runs looks at the calendar on a thread of their own, one at a time: reading and expanding a
// large calendar never holds up the clock's tick.
class CalendarWatch final {
public:
    explicit CalendarWatch(CalendarLooker looker = LookAtCalendar);
    ~CalendarWatch();
    CalendarWatch(const CalendarWatch&) = delete;
    CalendarWatch& operator=(const CalendarWatch&) = delete;

    bool busy() const;
    // Starts a look unless one is under way; false when one is.
    bool ask(const CalendarJob& job);
    // The answer of the look, once it is there; never waits.
    std::optional<CalendarLook> collect();
    // Waits for the look under way, if any, and gives its answer.
    std::optional<CalendarLook> wait();

private:
    CalendarLooker m_looker;
    std::future<CalendarLook> m_look;
};
