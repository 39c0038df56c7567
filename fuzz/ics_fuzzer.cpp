// libFuzzer target: any bytes as an iCalendar text, expanded over a window of 35 days as the
// clock does. The result must stay bounded and inside the window.
#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/calendar/calendar_expansion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // 2027-01-01 00:00 UTC and 35 days on: the seeds' events fall inside.
    constexpr int64_t from = 1798761600;
    constexpr int64_t to = from + 35 * 86400;
    const CalendarExpansion e = ExpandCalendar(input, from, to);
    if (e.reminders.size() > static_cast<size_t>(kMaxCalendarReminders)) std::abort();
    for (const CalendarReminder& r : e.reminders) {
        if (r.ringAt < from - 60 || r.ringAt >= to || r.ringAt % 60 != 0) {
            std::fprintf(stderr, "ring outside the window: %lld\n",
                         static_cast<long long>(r.ringAt));
            std::abort();
        }
    }
    return 0;
}
