#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/base/alarm_record.h"

struct Kuroba;

// The table holds at most this many records: loops and indices between windows are 16-bit.
inline constexpr int32_t kMaxAlarms = 32767;
inline constexpr int32_t kNoSharedGroup = 99999999;
inline constexpr int kMaxGroups = 16;

// The alarm records, in the order the clock keeps them. The count is the number of records
// held, so no caller can make the two disagree.
class AlarmTable {
public:
    using iterator = std::vector<AlarmRecord>::iterator;
    using const_iterator = std::vector<AlarmRecord>::const_iterator;

    AlarmTable() = default;
    AlarmTable(std::initializer_list<AlarmRecord> records) : m_records(records) {}

    int32_t count() const { return static_cast<int32_t>(m_records.size()); }
    bool empty() const { return m_records.empty(); }
    AlarmRecord& operator[](int32_t index) { return m_records[static_cast<size_t>(index)]; }
    const AlarmRecord& operator[](int32_t index) const {
        return m_records[static_cast<size_t>(index)];
    }
    AlarmRecord& back() { return m_records.back(); }
    const AlarmRecord& back() const { return m_records.back(); }
    iterator begin() { return m_records.begin(); }
    iterator end() { return m_records.end(); }
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

    // Appends a record; refused (false, nothing changes) when the table is full.
    bool add(const AlarmRecord& record);
    // Appends even to a full table: for a successor whose predecessor is removed right after.
    void addPastLimit(const AlarmRecord& record) { m_records.push_back(record); }
    // Removes record `index`, moving every following record down by one place (order kept).
    void removeAt(int32_t index);
    // Removes the last record, if any.
    void removeLast();
    // Removes every record `drop` holds for, keeping the order of the others; returns how many.
    template <typename Pred>
    int32_t removeIf(Pred drop) {
        const auto from = std::remove_if(m_records.begin(), m_records.end(), drop);
        const auto removed = static_cast<int32_t>(m_records.end() - from);
        m_records.erase(from, m_records.end());
        return removed;
    }
    void clear() { m_records.clear(); }
    // Makes room for `records` records in all without adding any.
    void reserve(int32_t records) { m_records.reserve(static_cast<size_t>(records)); }
    int64_t capacity() const { return static_cast<int64_t>(m_records.capacity()); }
    // Ascending by RingTime; see SortAlarms.
    void sort();

    friend bool operator==(const AlarmTable&, const AlarmTable&) = default;

private:
    std::vector<AlarmRecord> m_records;
};

// Appends `record` to the live records. Refused (returns false, nothing changes) when the
// table already holds kMaxAlarms records.
bool AddAlarm(Kuroba& k, const AlarmRecord& record);
// Appends the scratch record WorkAlarm, as AddAlarm(k, k.WorkAlarm).
bool AddAlarm(Kuroba& k);
// Ascending by RingTime; records with equal times keep their relative order. A table that is
// sorted but for a few records at its end is put in order without a full sort.
void SortAlarms(Kuroba& k);
// Appends an empty group name.
void AddGroup(Kuroba& k);
// Removes record `index`, moving every following record down by one place (order kept).
void RemoveAlarmAt(Kuroba& k, int32_t index);
