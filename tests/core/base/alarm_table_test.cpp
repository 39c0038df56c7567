/*
 * Checks the alarm table and the group list held in Kuroba: adding, sorting, removing and the
 * limit on size. AddAlarm appends either the scratch record WorkAlarm or a record passed to it,
 * and does not sort, so SortAlarms has to follow wherever order matters. Removal closes the gap
 * and keeps the order. Only addPastLimit can take the table beyond kMaxAlarms, for a caller that
 * removes another record straight afterwards.
 */
#include "core/base/alarm_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/base/kuroba.h"

namespace {

// Overwrites WorkAlarm on its way into the table, so a test that needs its own scratch values has
// to set them after this call.
void add(Kuroba& k, double t, const QString& msg = {}) {
    k.WorkAlarm = AlarmRecord{};
    k.WorkAlarm.RingTime = t;
    k.WorkAlarm.EndTime = t;
    k.WorkAlarm.Message = msg;
    ASSERT_TRUE(AddAlarm(k));
}

std::vector<double> times(const Kuroba& k) {
    std::vector<double> t;
    for (int i = 0; i < k.AlarmCount(); ++i) t.push_back(k.Alarms[i].RingTime);
    return t;
}

TEST(AlarmTable, AddAlarmOnAnEmptyTable) {
    Kuroba k;
    add(k, 5);
    EXPECT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0].RingTime, 5);
}

// The sort is stable: a=3, b=1, c=2, d=1 becomes b, d, c, a, with b still ahead of d because it
// was added first.
TEST(AlarmTable, SortOrdersByRingTimeAndKeepsEqualTimesInOrder) {
    Kuroba k;
    add(k, 3, QStringLiteral("a"));
    add(k, 1, QStringLiteral("b"));
    add(k, 2, QStringLiteral("c"));
    add(k, 1, QStringLiteral("d"));
    SortAlarms(k);
    EXPECT_EQ(times(k), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("b"));
    EXPECT_EQ(k.Alarms[1].Message, QStringLiteral("d"));
}

TEST(AlarmTable, SortLeavesSmallTablesAndWorkAlarmAlone) {
    Kuroba k;
    k.WorkAlarm.Message = QStringLiteral("kept");
    SortAlarms(k);
    EXPECT_EQ(k.AlarmCount(), 0);
    add(k, 4);
    // Set again because add() has just replaced the scratch record.
    k.WorkAlarm.Message = QStringLiteral("kept");
    SortAlarms(k);
    EXPECT_EQ(k.WorkAlarm.Message, QStringLiteral("kept"));
}

// The default alarm rings at 1e7, far beyond the largest other time here, 83 for n = 40, so it
// must end up last. For n = 5 the times 10 to 14 are followed by 5, 7, 9, 11 and 13, which overlap
// them and give equal pairs at 11 and 13.
TEST(AlarmTable, NewAlarmsSortBeforeTheDefaultAlarmWhateverTheTableSize) {
    for (int n : {1, 5, 40}) {
        Kuroba k;
        for (int i = 0; i < n; ++i) add(k, 10 + i);
        add(k, 1e7, QStringLiteral("#defaultbeep"));
        for (int i = 0; i < n; ++i) add(k, 5 + 2 * i);  // many out of order: full sort
        SortAlarms(k);
        EXPECT_TRUE(std::is_sorted(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount(),
                                   [](auto& a, auto& b) { return a.RingTime < b.RingTime; }));
        EXPECT_EQ(k.Alarms[k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep")) << n;
    }
}

// NaN compares false with every number, so a plain less-than is no valid ordering for a sort once
// one is present. It is added first here, so it has to be moved to the end.
TEST(AlarmTable, NanRingTimesSortLastWithoutBreakingTheOrder) {
    Kuroba k;
    add(k, NAN, QStringLiteral("nan"));
    add(k, 2);
    add(k, 1);
    SortAlarms(k);
    EXPECT_EQ(k.Alarms[0].RingTime, 1);
    EXPECT_EQ(k.Alarms[1].RingTime, 2);
    EXPECT_EQ(k.Alarms[2].Message, QStringLiteral("nan"));
}

TEST(AlarmTable, RemovalKeepsOrderAndStaleEntriesAreNeverRead) {
    Kuroba k;
    add(k, 1);
    add(k, 2);
    add(k, 3);
    RemoveAlarmAt(k, 0);
    EXPECT_EQ(times(k), (std::vector<double>{2, 3}));
    // The new record must land right after 3, at the index the removal freed, with no trace of an
    // old entry in between.
    add(k, 7);
    EXPECT_EQ(times(k), (std::vector<double>{2, 3, 7}));
}

TEST(AlarmTable, DeleteByMovingTheLastRecordIn) {
    Kuroba k;
    add(k, 1);
    add(k, 2);
    add(k, 1e7, QStringLiteral("#defaultbeep"));
    // Overwriting index 0 turns 1, 2, 1e7 into 1e7, 2, 1e7. The copy must come before removeLast,
    // or the last record would be lost, and the sort is needed because the default alarm now
    // stands first.
    k.Alarms[0] = k.Alarms[k.AlarmCount() - 1];
    k.Alarms.removeLast();
    SortAlarms(k);
    EXPECT_EQ(k.AlarmCount(), 2);
    EXPECT_EQ(k.Alarms[0].RingTime, 2);
    EXPECT_EQ(k.Alarms[1].Message, QStringLiteral("#defaultbeep"));
}

TEST(AlarmTable, TheTableNeverGrowsPastItsLimit) {
    Kuroba k;
    k.WorkAlarm.RingTime = 1;
    for (int i = 0; i < kMaxAlarms; ++i) ASSERT_TRUE(AddAlarm(k));
    // Being full is reported through the return value, and the table stays as it was.
    EXPECT_FALSE(AddAlarm(k));
    EXPECT_EQ(k.AlarmCount(), kMaxAlarms);
}

// A record handed in is appended as it is and the state's watchers hear of it; a full table
// refuses it without a word. The scratch record plays no part.
TEST(AlarmTable, AddAlarmAppendsTheRecordGiven) {
    Kuroba k;
    int told = 0;
    const auto connection = k.stateChanged.connect([&] { ++told; });
    k.WorkAlarm.Message = QStringLiteral("scratch");
    AlarmRecord r;
    r.RingTime = 7;
    r.EndTime = 8;
    r.Message = QStringLiteral("given");
    r.GroupIndex = 2;
    ASSERT_TRUE(AddAlarm(k, r));
    ASSERT_EQ(k.AlarmCount(), 1);
    EXPECT_EQ(k.Alarms[0], r);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(k.WorkAlarm.Message, QStringLiteral("scratch"));

    while (k.AlarmCount() < kMaxAlarms) k.Alarms.addPastLimit(r);
    // Reset after the filling, so that only a notice from the refused call would be counted.
    told = 0;
    EXPECT_FALSE(AddAlarm(k, r));
    EXPECT_EQ(k.AlarmCount(), kMaxAlarms);
    EXPECT_EQ(told, 0);
    // The watcher refers to the local counter, which is destroyed before k, so it is taken off
    // while both still exist.
    k.stateChanged.disconnect(connection);
}

// Every change of the table moves its count with it: the count is what the records are.
TEST(AlarmTable, EveryChangeMovesTheCountWithTheRecords) {
    // An index outside the table, on either side, changes nothing, and neither does removing the
    // last record of an empty table.
    struct Case {
        const char* name;
        std::function<void(AlarmTable&)> change;
        std::vector<double> left;
    };
    const auto at = [](double t) {
        AlarmRecord r;
        r.RingTime = t;
        return r;
    };
    const std::vector<Case> cases = {
        {"add", [&](AlarmTable& t) { EXPECT_TRUE(t.add(at(9))); }, {1, 2, 3, 4, 9}},
        {"remove the second", [](AlarmTable& t) { t.removeAt(1); }, {1, 3, 4}},
        {"remove past the end", [](AlarmTable& t) { t.removeAt(4); }, {1, 2, 3, 4}},
        {"remove before the start", [](AlarmTable& t) { t.removeAt(-1); }, {1, 2, 3, 4}},
        {"remove the last", [](AlarmTable& t) { t.removeLast(); }, {1, 2, 3}},
        {"remove the even ones",
         [](AlarmTable& t) {
             // removeIf returns how many records it took out: 2 and 4 go, which makes two.
             EXPECT_EQ(t.removeIf([](const AlarmRecord& r) {
                 return static_cast<int>(r.RingTime) % 2 == 0;
             }),
                       2);
         },
         {1, 3}},
        {"clear", [](AlarmTable& t) { t.clear(); }, {}},
        {"clear, then remove the last",
         [](AlarmTable& t) {
             t.clear();
             t.removeLast();
         },
         {}},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so no change carries over into the next.
        AlarmTable table{at(1), at(2), at(3), at(4)};
        c.change(table);
        std::vector<double> left;
        for (const AlarmRecord& r : table) left.push_back(r.RingTime);
        EXPECT_EQ(left, c.left) << c.name;
        // The count is checked apart from the records walked above, since the two must agree after
        // every change.
        EXPECT_EQ(table.count(), static_cast<int32_t>(c.left.size())) << c.name;
    }
}

TEST(AlarmTable, OnlyASuccessorGoesPastTheLimitAndItsPredecessorMakesRoom) {
    Kuroba k;
    k.WorkAlarm.RingTime = 1;
    for (int i = 0; i < kMaxAlarms; ++i) ASSERT_TRUE(AddAlarm(k));
    k.WorkAlarm.RingTime = 2;
    EXPECT_FALSE(AddAlarm(k));
    EXPECT_EQ(k.AlarmCount(), kMaxAlarms);
    // Skips the limit check and leaves the table one over until the record it replaces is removed.
    k.Alarms.addPastLimit(k.WorkAlarm);
    EXPECT_EQ(k.AlarmCount(), kMaxAlarms + 1);
    RemoveAlarmAt(k, 0);
    EXPECT_EQ(k.AlarmCount(), kMaxAlarms);
    // The successor is the record that stayed. The table is now exactly full again, so an ordinary
    // add is still refused.
    EXPECT_EQ(k.Alarms.back().RingTime, 2);
    EXPECT_FALSE(AddAlarm(k));
}

TEST(AlarmTable, AddGroupAppendsAnEmptyName) {
    Kuroba k;
    AddGroup(k);
    // AddGroup only appends an empty entry; the caller then fills in the name at the last index.
    k.Groups[k.GroupCount() - 1] = QStringLiteral("一般");
    AddGroup(k);
    EXPECT_EQ(k.GroupCount(), 2);
    EXPECT_EQ(k.Groups, (QStringList{QStringLiteral("一般"), QStringLiteral("")}));
    // With two groups, index 2 is one past the end; like -1 it is ignored.
    k.Groups.removeAt(2);
    k.Groups.removeAt(-1);
    EXPECT_EQ(k.GroupCount(), 2);
    k.Groups.removeAt(0);
    EXPECT_EQ(k.Groups, QStringList{QStringLiteral("")});
    EXPECT_EQ(k.GroupCount(), 1);
}

}  // namespace
