#include "core/base/alarm_table.h"

#include <algorithm>
#include <cmath>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

// Damaged records whose ring time is not a number or lies beyond the calendar sort after every
// real time but before the default alarm (9999-12-31 23:59:59), which has to stay last.
const double kBeyondCalendar = std::nextafter(kLastDate, 0.0);

double sortTime(const AlarmRecord& a) {
    return std::isnan(a.RingTime) || a.RingTime > kLastDate ? kBeyondCalendar : a.RingTime;
}

// A total order on ring times.
bool earlier(const AlarmRecord& a, const AlarmRecord& b) {
    return sortTime(a) < sortTime(b);
}

constexpr std::ptrdiff_t kInsertionLimit = 16;

}  // namespace

bool AddAlarm(Kuroba& k) {
    if (k.AlarmCount >= kMaxAlarms) return false;
    k.Alarms.resize(static_cast<size_t>(k.AlarmCount));
    k.Alarms.push_back(k.WorkAlarm);
    ++k.AlarmCount;
    return true;
}

void SortAlarms(Kuroba& k) {
    if (k.AlarmCount <= 1) return;
    auto first = k.Alarms.begin();
    auto last = first + k.AlarmCount;
    auto sortedEnd = std::is_sorted_until(first, last, earlier);
    if (sortedEnd == last) return;
    // The usual change is one record appended or rewritten: insert the unsorted tail into the
    // sorted prefix, after any equal times, instead of sorting everything again.
    if (last - sortedEnd <= kInsertionLimit) {
        for (auto it = sortedEnd; it != last; ++it) {
            auto pos = std::upper_bound(first, it, *it, earlier);
            std::rotate(pos, it, it + 1);
        }
        return;
    }
    std::stable_sort(first, last, earlier);
}

void AddGroup(Kuroba& k) {
    k.Groups.resize(k.GroupCount);
    k.Groups.append(QString());
    ++k.GroupCount;
}

void RemoveAlarmAt(Kuroba& k, int32_t index) {
    if (index < 0 || index >= k.AlarmCount) return;
    k.Alarms.erase(k.Alarms.begin() + index);
    --k.AlarmCount;
    k.Alarms.resize(static_cast<size_t>(k.AlarmCount));
}
