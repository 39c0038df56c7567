#include "core/calendar/calendar_watch.h"

#include <chrono>
#include <utility>

CalendarWatch::CalendarWatch(CalendarLooker looker) : m_looker(std::move(looker)) {}

CalendarWatch::~CalendarWatch() {
    // A look reads a local file of bounded size: the end of the program waits for it.
    if (m_look.valid()) m_look.wait();
}

bool CalendarWatch::busy() const {
    return m_look.valid() && m_look.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool CalendarWatch::ask(const CalendarJob& job) {
    if (m_look.valid()) return false;
    m_look = std::async(std::launch::async, m_looker, job);
    return true;
}

std::optional<CalendarLook> CalendarWatch::collect() {
    if (!m_look.valid() || busy()) return std::nullopt;
    return m_look.get();
}

std::optional<CalendarLook> CalendarWatch::wait() {
    if (!m_look.valid()) return std::nullopt;
    return m_look.get();
}
