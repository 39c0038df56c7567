#include "core/base/alarm_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/kuroba.h"

namespace {

void add(Kuroba& k, double t, const QString& msg = {}) {
    k.WorkAlarm = AlarmRecord{};
    k.WorkAlarm.RingTime = t;
    k.WorkAlarm.EndTime = t;
    k.WorkAlarm.Message = msg;
    ASSERT_TRUE(AddAlarm(k));
}

std::vector<double> times(const Kuroba& k) {
    std::vector<double> t;
    for (int i = 0; i < k.AlarmCount; ++i) t.push_back(k.Alarms[i].RingTime);
    return t;
}

TEST(AlarmTable, AddAlarmOnAnEmptyTable) {
    Kuroba k;
    add(k, 5);
    EXPECT_EQ(k.AlarmCount, 1);
    EXPECT_EQ(k.Alarms[0].RingTime, 5);
}

TEST(AlarmTable, SortOrdersByRingTimeAndKeepsEqualTimesInOrder) {
    Kuroba k;
    add(k, 3, "a");
    add(k, 1, "b");
    add(k, 2, "c");
    add(k, 1, "d");
    SortAlarms(k);
    EXPECT_EQ(times(k), (std::vector<double>{1, 1, 2, 3}));
    EXPECT_EQ(k.Alarms[0].Message, "b");
    EXPECT_EQ(k.Alarms[1].Message, "d");
}

TEST(AlarmTable, SortLeavesSmallTablesAndWorkAlarmAlone) {
    Kuroba k;
    k.WorkAlarm.Message = "kept";
    SortAlarms(k);
    EXPECT_EQ(k.AlarmCount, 0);
    add(k, 4);
    k.WorkAlarm.Message = "kept";
    SortAlarms(k);
    EXPECT_EQ(k.WorkAlarm.Message, "kept");
}

TEST(AlarmTable, NewAlarmsSortBeforeTheDefaultAlarmWhateverTheTableSize) {
    for (int n : {1, 5, 40}) {
        Kuroba k;
        for (int i = 0; i < n; ++i) add(k, 10 + i);
        add(k, 1e7, "#defaultbeep");
        for (int i = 0; i < n; ++i) add(k, 5 + 2 * i);  // many out of order: full sort
        SortAlarms(k);
        EXPECT_TRUE(std::is_sorted(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount,
                                   [](auto& a, auto& b) { return a.RingTime < b.RingTime; }));
        EXPECT_EQ(k.Alarms[k.AlarmCount - 1].Message, "#defaultbeep") << n;
    }
}

TEST(AlarmTable, NanRingTimesSortLastWithoutBreakingTheOrder) {
    Kuroba k;
    add(k, NAN, "nan");
    add(k, 2);
    add(k, 1);
    SortAlarms(k);
    EXPECT_EQ(k.Alarms[0].RingTime, 1);
    EXPECT_EQ(k.Alarms[1].RingTime, 2);
    EXPECT_EQ(k.Alarms[2].Message, "nan");
}

TEST(AlarmTable, RemovalKeepsOrderAndStaleEntriesAreNeverRead) {
    Kuroba k;
    add(k, 1);
    add(k, 2);
    add(k, 3);
    RemoveAlarmAt(k, 0);
    EXPECT_EQ(times(k), (std::vector<double>{2, 3}));
    add(k, 7);
    EXPECT_EQ(times(k), (std::vector<double>{2, 3, 7}));
}

TEST(AlarmTable, DeleteByMovingTheLastRecordIn) {
    Kuroba k;
    add(k, 1);
    add(k, 2);
    add(k, 1e7, "#defaultbeep");
    k.Alarms[0] = k.Alarms[k.AlarmCount - 1];
    --k.AlarmCount;
    SortAlarms(k);
    EXPECT_EQ(k.AlarmCount, 2);
    EXPECT_EQ(k.Alarms[0].RingTime, 2);
    EXPECT_EQ(k.Alarms[1].Message, "#defaultbeep");
}

TEST(AlarmTable, TheTableNeverGrowsPastItsLimit) {
    Kuroba k;
    k.WorkAlarm.RingTime = 1;
    for (int i = 0; i < kMaxAlarms; ++i) ASSERT_TRUE(AddAlarm(k));
    EXPECT_FALSE(AddAlarm(k));
    EXPECT_EQ(k.AlarmCount, kMaxAlarms);
}

TEST(AlarmTable, AddGroupAppendsAnEmptyName) {
    Kuroba k;
    AddGroup(k);
    k.Groups[k.GroupCount - 1] = "一般";
    AddGroup(k);
    EXPECT_EQ(k.GroupCount, 2);
    EXPECT_EQ(k.Groups, (QStringList{"一般", ""}));
}

}  // namespace
