/*
 * Checks integer division that rounds down and a remainder that takes the divisor's sign, so that
 * quotient * divisor + remainder gives the dividend back.
 */
#include "core/base/floor_division.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FloorDivision, RoundsTowardsMinusInfinityWithTheRemainderOfTheDivisor) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct {
        int64_t a, b, quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -4, 1},
        {7, -2, -4, -1},
        {-7, -2, 3, -1},
        {6, 3, 2, 0},
        {-6, 3, -2, 0},
        {0, 5, 0, 0},
        {-1, 86400, -1, 86399},
        {-86400, 86400, -1, 0},
        {-86401, 86400, -2, 86399},
        {-1, 7, -1, 6},
        {kMax, 60000, kMax / 60000, kMax % 60000},
        {-1000000000000, 60000, -16666667, 20000},
        {kMin, 1, kMin, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        // For -1 and 86400 the C++ operators give 0 and -1. Rounding down gives -1 and 86399: the
        // second before midnight is the last one of the previous day.
        EXPECT_EQ(FloorDiv(c.a, c.b), c.quotient);
        EXPECT_EQ(FloorMod(c.a, c.b), c.remainder);
    }
}

}  // namespace
