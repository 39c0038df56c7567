/*
 * Checks the conversion of a weekday mask from double to 32-bit integer and the two tests that
 * decide whether a day code means a weekday rule.
 */
#include "core/schedule/schedule_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScheduleValue, MaskBitsRoundHalvesToEvenAndDropWhatIsNotA32BitNumber) {
    // Rounding comes before the range check: 2147483647.4 becomes the largest int32_t and is kept,
    // while 2147483647.6 becomes 2147483648 and gives 0.
    const struct {
        double mask;
        int32_t bits;
    } cases[] = {
        {0, 0},
        {62 + 3968, 62 + 3968},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {4094.4, 4094},
        {4094.6, 4095},
        {-1, -1},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.6, 0},
        {-2147483648.0, std::numeric_limits<int32_t>::min()},
        {-2147483648.6, 0},
        {1e20, 0},
        {-1e20, 0},
        {kInf, 0},
        {-kInf, 0},
        {kNaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(MaskBits(c.mask), c.bits);
    }
}

// The clock steps by weekdays only above the rule code; the list already names 400 a rule.
TEST(ScheduleValue, TheTwoWeekdayTestsDifferOnlyAtTheRuleCode) {
    // The code is compared unrounded, so 399.99 fails both tests and 400.5 passes both. NaN fails
    // both, since ordered comparisons with it are false, and infinity counts as above the code.
    const struct {
        double dayCode;
        bool stepping;
        bool listing;
    } cases[] = {
        {0, false, false},  {1, false, false},   {399, false, false},  {399.99, false, false},
        {400, false, true}, {400.5, true, true}, {401, true, true},    {430, true, true},
        {511, true, true},  {-1, false, false},  {kNaN, false, false}, {kInf, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayCode);
        EXPECT_EQ(StepsByWeekdays(c.dayCode), c.stepping);
        EXPECT_EQ(ListsAsWeekdays(c.dayCode), c.listing);
    }
}

}  // namespace
