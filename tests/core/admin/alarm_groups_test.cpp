/*
 * Runs group deletion, alarm deletion and group creation on tables that FillTable builds in
 * memory, then reads the table back to see what moved. Each listed pair is a message and a group
 * index, and the default alarm is stored behind the listed ones. Groups are referred to by
 * position, so removing one has to shift the indexes in the alarm records and SharedGroupIndex
 * along with the list of names. Refused calls return false, and the tests then check that the
 * table kept its contents or its count.
 */
#include "core/admin/alarm_groups.h"

#include <gtest/gtest.h>

#include "support/table_builder.h"

namespace {

const QStringList kThree = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};

// The heir is the group after the deleted one, or the one before it when the last group goes.
// Expected indexes are positions after the removal: with G1 deleted, in1 joins G2, which has moved
// to 0, and in3 follows G3 from 2 to 1.
TEST(AlarmGroupsTest, DeletingOneOfThreeGroupsHandsItsAlarmsOn) {
    struct Case {
        int deleted;
        QStringList groups;
        int groupOf1, groupOf2, groupOf3;  // the alarms that were in G1, G2 and G3
    };
    const Case cases[] = {
        {0, {QStringLiteral("G2"), QStringLiteral("G3")}, 0, 0, 1},  // G1's alarms join G2
        {1, {QStringLiteral("G1"), QStringLiteral("G3")}, 0, 1, 1},  // G2's alarms join G3
        {2, {QStringLiteral("G1"), QStringLiteral("G2")}, 0, 1, 1},  // G3's alarms join G2
    };
    for (const Case& c : cases) {
        Kuroba k;
        FillTable(k, kThree, {{"in1", 0}, {"in2", 1}, {"in3", 2}});
        // Starting in group 2 it ends at 1 in all three cases: shifted down when group 0 or 1
        // goes, handed to G2 when group 2 goes.
        k.Alarms[3].GroupIndex = 2;  // the default alarm is renumbered too
        ASSERT_TRUE(DeleteGroup(k, c.deleted)) << c.deleted;
        EXPECT_EQ(k.Groups, c.groups) << c.deleted;
        EXPECT_EQ(k.GroupCount(), 2);
        EXPECT_EQ(GroupOf(k, QStringLiteral("in1")), c.groupOf1) << c.deleted;
        EXPECT_EQ(GroupOf(k, QStringLiteral("in2")), c.groupOf2) << c.deleted;
        EXPECT_EQ(GroupOf(k, QStringLiteral("in3")), c.groupOf3) << c.deleted;
        EXPECT_EQ(k.Alarms[3].GroupIndex, 1) << c.deleted;
        EXPECT_EQ(k.settings.SharedGroupIndex, kNoSharedGroup);
    }
}

// With G2 deleted the next group is the shared one, so in2 goes back to G1 at 0 instead. Either
// deletion moves the shared group from 2 to 1, and SharedGroupIndex has to follow it.
TEST(AlarmGroupsTest, SharedGroupStaysLastAndKeepsOnlySharedAlarms) {
    const QStringList withShared = {QStringLiteral("G1"), QStringLiteral("G2"),
                                    QStringLiteral("共有ｱﾗｰﾑ")};
    struct Case {
        int deleted;
        QStringList groups;
        int groupOf1, groupOf2;
    };
    const Case cases[] = {
        {0, {QStringLiteral("G2"), QStringLiteral("共有ｱﾗｰﾑ")}, 0, 0},
        {1, {QStringLiteral("G1"), QStringLiteral("共有ｱﾗｰﾑ")}, 0, 0},  // not into the shared group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.deleted << " deleted");
        Kuroba k;
        FillTable(k, withShared, {{"in1", 0}, {"in2", 1}, {"shared", 2}}, 2);
        ASSERT_TRUE(DeleteGroup(k, c.deleted));
        EXPECT_EQ(k.Groups, c.groups);
        EXPECT_EQ(k.settings.SharedGroupIndex, 1);
        EXPECT_EQ(GroupOf(k, QStringLiteral("in1")), c.groupOf1);
        EXPECT_EQ(GroupOf(k, QStringLiteral("in2")), c.groupOf2);
        EXPECT_EQ(GroupOf(k, QStringLiteral("shared")), 1);
    }
}

TEST(AlarmGroupsTest, GroupsThatCannotBeDeletedStayAsTheyAre) {
    struct Case {
        QStringList groups;
        int shared;
        int deleted;
    };
    const Case cases[] = {
        {{QStringLiteral("G1")}, -1, 0},                             // the only group
        {{QStringLiteral("G1"), QStringLiteral("共有ｱﾗｰﾑ")}, 1, 0},  // the only one of ours
        {{QStringLiteral("G1"), QStringLiteral("共有ｱﾗｰﾑ")}, 1, 1},  // the shared group
        {{QStringLiteral("G1"), QStringLiteral("G2")}, -1, 2},       // no such group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "group " << c.deleted << " of "
                                          << c.groups.join(QLatin1Char(',')).toStdString());
        Kuroba k;
        // The second alarm sits in the last group, at index size - 1, so the shared group has an
        // alarm in the cases that have such a group.
        FillTable(k, c.groups, {{"a", 0}, {"s", static_cast<int>(c.groups.size()) - 1}}, c.shared);
        const Kuroba before = k;
        EXPECT_EQ(GroupHeir(k, c.deleted), std::nullopt);
        EXPECT_FALSE(DeleteGroup(k, c.deleted));
        EXPECT_EQ(k.Groups, before.Groups);
        EXPECT_EQ(k.Alarms, before.Alarms);
        EXPECT_EQ(k.settings.SharedGroupIndex, before.settings.SharedGroupIndex);
    }
}

TEST(AlarmGroupsTest, DeletingTheSecondOfFiveKeepsOrderAndTheDefaultLast) {
    Kuroba k;
    FillTable(k, {QStringLiteral("G")}, {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}});
    ASSERT_TRUE(DeleteListedAlarm(k, 1));
    EXPECT_EQ(k.AlarmCount(), 5);
    EXPECT_EQ(Messages(k),
              QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("#defaultbeep")}));
    // Four listed alarms are left at 0 to 3, so index 4 is now the default alarm.
    EXPECT_FALSE(DeleteListedAlarm(k, 4));  // the default alarm is never deleted here
    EXPECT_EQ(k.AlarmCount(), 5);
}

TEST(AlarmGroupsTest, SixteenGroupsAtMost) {
    Kuroba k;
    QStringList groups;
    for (int g = 0; g < 15; ++g) groups << QStringLiteral("G%1").arg(g);
    FillTable(k, groups, {{"a", 0}});
    // An empty name is refused while there is still room, so this refusal does not come from the
    // limit of sixteen.
    EXPECT_FALSE(MakeGroup(k, QString()));
    EXPECT_EQ(k.GroupCount(), 15);
    EXPECT_TRUE(MakeGroup(k, QStringLiteral("十六")));
    EXPECT_EQ(k.GroupCount(), 16);
    EXPECT_EQ(k.Groups.last(), QStringLiteral("十六"));
    EXPECT_FALSE(MakeGroup(k, QStringLiteral("十七")));
    EXPECT_EQ(k.GroupCount(), 16);
}

}  // namespace
