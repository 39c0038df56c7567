/*
 * Checks how the alarm table becomes the lines of a list, in a grouped and a flat view, and how a
 * line leads back to its record. LineMap runs parallel to Lines: a value of 0 or more is an index
 * into Alarms, and a negative value -(g + 1) marks the header of group g. Since the table can
 * change after a list was filled, CurrentEntry compares a line with the table as it is now instead
 * of relying on LineMap alone.
 */
#include "core/admin/alarm_list.h"

#include <gtest/gtest.h>

#include "core/schedule/schedule_description.h"
#include "support/table_builder.h"

namespace {

QString Described(const Kuroba& k, int i) {
    return DescribeAlarm(k.Alarms, k.settings, static_cast<int16_t>(i));
}

TEST(AlarmListTest, TableWithOnlyTheDefaultAlarmListsNothing) {
    Kuroba k;
    FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ")}, {});
    for (bool groupView : {false, true}) {
        const AlarmListContent list = FillAlarmList(k, groupView);
        EXPECT_TRUE(list.Lines.isEmpty());
        EXPECT_TRUE(list.LineMap.empty());
    }
    Kuroba empty;
    EXPECT_TRUE(FillAlarmList(empty, true).Lines.isEmpty());
}

// Alarms keep their table order within a group, and the groups come in their own order, so b at
// index 0 ends up on the last line. The record in group 7, which does not exist, gets no line, and
// neither does #defaultbeep.
TEST(AlarmListTest, GroupViewIndentsAlarmsUnderTheirHeaders) {
    Kuroba k;
    FillTable(k, {QStringLiteral("仕事"), QStringLiteral("家")},
              {{"b", 1}, {"a", 0}, {"#timesignal時報", 0}, {"#defaultbeep", 1}, {"lost", 7}});
    const AlarmListContent list = FillAlarmList(k, true);
    const QStringList expected = {
        QStringLiteral("[仕事]--------"),        QStringLiteral("   ") + Described(k, 1),
        QStringLiteral("   ") + Described(k, 2), QStringLiteral("[家]--------"),
        QStringLiteral("   ") + Described(k, 0),
    };
    EXPECT_EQ(list.Lines, expected);
    EXPECT_EQ(list.LineMap, (std::vector<int32_t>{-1, 1, 2, -2, 0}));
    EXPECT_EQ(list.Shown[4], k.Alarms[0]);
    EXPECT_FALSE(Described(k, 1).isEmpty());
}

TEST(AlarmListTest, FlatViewEndsEachLineWithTheGroupName) {
    Kuroba k;
    FillTable(k, {QStringLiteral("仕事"), QStringLiteral("家")},
              {{"b", 1}, {"a", 0}, {"#defaultbeep", 1}});
    const AlarmListContent list = FillAlarmList(k, false);
    const QStringList expected = {
        Described(k, 0) + QStringLiteral(" 家"),
        Described(k, 1) + QStringLiteral(" 仕事"),
        Described(k, 2) + QStringLiteral(" 家"),
    };
    EXPECT_EQ(list.Lines, expected);
    EXPECT_EQ(list.LineMap, (std::vector<int32_t>{0, 1, 2}));
}

TEST(AlarmListTest, LongListsAreShownWhole) {
    Kuroba k;
    QStringList groups;
    for (int g = 0; g < 16; ++g) groups << QStringLiteral("G%1").arg(g);
    FillTable(k, groups, {});
    // FillTable has already stored the default alarm. Clearing the table lets it be added again
    // behind the 200 others.
    k.Alarms.clear();
    for (int i = 0; i < 200; ++i) {
        k.WorkAlarm = MakeRecord({.ringTime = DayAt(1, 0, 0) + i,
                                  .message = QStringLiteral("m%1").arg(i),
                                  .group = i % 16});
        AddAlarm(k);
    }
    k.WorkAlarm = DefaultAlarm();
    AddAlarm(k);

    const AlarmListContent flat = FillAlarmList(k, false);
    ASSERT_EQ(flat.Lines.size(), 200);
    ASSERT_EQ(flat.LineMap.size(), 200u);
    EXPECT_EQ(flat.LineMap.back(), 199);
    const AlarmListContent grouped = FillAlarmList(k, true);
    ASSERT_EQ(grouped.Lines.size(), 216);
    // 200 alarms over 16 groups put 13 in each of G0 to G7 and 12 in each of the rest, so 15
    // headers and 8 * 13 + 7 * 12 = 188 alarms come before this line: 203.
    EXPECT_EQ(grouped.LineMap[203], -16);    // the header of G15 follows 15 groups of 13 or 12
    EXPECT_EQ(grouped.LineMap.back(), 191);  // the last alarm of G15
}

TEST(AlarmListTest, LinesFindTheirRecordsAgainAfterTheTableChanged) {
    Kuroba k;
    FillTable(k, {QStringLiteral("G1"), QStringLiteral("G2")}, {{"a", 0}, {"b", 1}, {"c", 1}});
    const AlarmListContent list = FillAlarmList(k, true);  // [G1] a [G2] b c
    ASSERT_EQ(list.LineMap, (std::vector<int32_t>{-1, 0, -2, 1, 2}));

    // An earlier record arrives (as when the shared file is read again) and "a" is gone.
    k.WorkAlarm = MakeRecord({.ringTime = DayAt(1, 8), .message = QStringLiteral("early")});
    AddAlarm(k);
    SortAlarms(k);         // early a b c default
    k.Alarms.removeAt(1);  // early b c default
    struct Case {
        int line;
        std::optional<int32_t> entry;
    };
    const Case cases[] = {{0, -1}, {1, std::nullopt}, {2, -2},           {3, 1},
                          {4, 2},  {5, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(CurrentEntry(k, list, c.line), c.entry) << c.line;

    // A group still exists at position 1, but a header line also has to match the group's name.
    k.Groups[1] = QStringLiteral("renamed elsewhere");
    EXPECT_EQ(CurrentEntry(k, list, 2), std::nullopt);
}

}  // namespace
