#include "core/schedule/rule_encoding.h"

#include <gtest/gtest.h>

#include "core/base/calendar.h"

namespace {

TEST(RuleEncoding, SchedulesOfTheEditor) {
    // Every case is compared with its value written out, not with the encoder's own formula.
    EXPECT_DOUBLE_EQ(PlainSchedule(1, 2, 3, 4), 514 + 184.0 / 1440);
    EXPECT_DOUBLE_EQ(PlainSchedule(0, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(PlainSchedule(63, 0, 0, 0), kMaxScheduleValue);
    EXPECT_DOUBLE_EQ(PlainSchedule(0, 365, 23, 59), 365 + 1439.0 / 1440);
    // The n-th-weekday row holds 5 and 2 outside the date mode, so rules always get code 430.
    EXPECT_DOUBLE_EQ(WeekdaySchedule(0, 5, 2, 9, 30), 430 + 570.0 / 1440);
    EXPECT_DOUBLE_EQ(WeekdaySchedule(1, 5, 2, 0, 0), 942);
    EXPECT_DOUBLE_EQ(WeekdaySchedule(0, 1, 1, 0, 0), 401);
    EXPECT_EQ(kEditorForeverDate, MakeDate(9999, 0, 0));
}

TEST(RuleEncoding, WeekdayRuleIsADayCodeAbove400) {
    const struct {
        double step;
        bool rule;
    } cases[] = {
        {0, false},     {400, false},           {400.99, false}, {401, true},    {430.25, true},
        {511, true},    {512, false},           {942, true},     {912, false},   {913, true},
        {32256, false}, {63 * 512 + 430, true}, {-1, true},      {1e300, false}, {-1e300, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWeekdayRule(c.step), c.rule) << c.step;
}

TEST(RuleEncoding, MaskBitsMapOneToOneOntoTheBoxes) {
    const struct {
        double mask;
        std::array<bool, 7> day;
        std::array<bool, 5> turn;
    } cases[] = {
        {62 + 3968, {false, true, true, true, true, true, false}, {true, true, true, true, true}},
        {2 + 256 + 1024,
         {false, true, false, false, false, false, false},
         {false, true, false, true, false}},
        {1 + 64 + 128 + 2048,
         {true, false, false, false, false, false, true},
         {true, false, false, false, true}},
        {0, {}, {}},
    };
    for (const auto& c : cases) {
        const WeekdayBoxes boxes = BoxesOfMask(c.mask);
        EXPECT_EQ(boxes.day, c.day) << c.mask;
        EXPECT_EQ(boxes.turn, c.turn) << c.mask;
        EXPECT_EQ(MaskOfBoxes(boxes), c.mask);
    }
    // Bits beyond the twelve of the rule are ignored by the boxes, but count as a mask.
    EXPECT_EQ(BoxesOfMask(4096), WeekdayBoxes{});
    EXPECT_EQ(MaskBits(4096), 4096);
    EXPECT_EQ(MaskBits(2.5), 2);
    // A mask beyond 32 bits is damaged: it has no bits, so the boxes start from the base date.
    EXPECT_EQ(MaskBits(1e20), 0);
}

TEST(RuleEncoding, BoxesOfTheBaseDate) {
    const struct {
        int y, m, d;
        int turn, day;
    } cases[] = {
        {2150, 1, 15, 2, 4},  // third Thursday
        {2150, 1, 1, 0, 4},
        {2150, 1, 31, 4, 6},  // fifth Saturday
        {2150, 2, 8, 1, 0},   // second Sunday
    };
    for (const auto& c : cases) {
        WeekdayBoxes expected;
        expected.turn[static_cast<size_t>(c.turn)] = true;
        expected.day[static_cast<size_t>(c.day)] = true;
        EXPECT_EQ(BoxesOfDate(MakeDate(c.y, c.m, c.d) + 0.75), expected) << c.m << "/" << c.d;
    }
}

TEST(RuleEncoding, CompleteRuleNeedsAWeekdayAndAWeek) {
    WeekdayBoxes boxes;
    EXPECT_FALSE(IsCompleteRule(boxes));
    boxes.day[1] = true;
    EXPECT_FALSE(IsCompleteRule(boxes));
    boxes.turn[4] = true;
    EXPECT_TRUE(IsCompleteRule(boxes));
    boxes.day[1] = false;
    EXPECT_FALSE(IsCompleteRule(boxes));
}

}  // namespace
