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

bool AlarmTable::add(const AlarmRecord& record) {
    if (count() >= kMaxAlarms) return false;
    m_records.push_back(record);
    return true;
}

void AlarmTable::removeAt(int32_t index) {
    if (index < 0 || index >= count()) return;
    m_records.erase(m_records.begin() + index);
}

void AlarmTable::removeLast() {
    if (!m_records.empty()) m_records.pop_back();
}

void AlarmTable::sort() {
    if (count() <= 1) return;
    auto first = m_records.begin();
    auto last = m_records.end();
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

bool AddAlarm(Kuroba& k, const AlarmRecord& record) {
    if (!k.Alarms.add(record)) return false;
    k.stateChanged.notify();
    return true;
}

bool AddAlarm(Kuroba& k) {
    return AddAlarm(k, k.WorkAlarm);
}

void SortAlarms(Kuroba& k) {
    k.Alarms.sort();
    // Every change of the table ends with a sort, whoever made it: in place edits included.
    k.stateChanged.notify();
}

void AddGroup(Kuroba& k) {
    k.Groups.append(QString());
    k.stateChanged.notify();
}

void RemoveAlarmAt(Kuroba& k, int32_t index) {
    k.Alarms.removeAt(index);
    k.stateChanged.notify();
}
