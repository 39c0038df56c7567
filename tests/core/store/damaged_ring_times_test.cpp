// Ring times that only a damaged file holds never push the default alarm off the end of the
// table: start-up would add another one at every start, and the default sound would be lost.
#include <gtest/gtest.h>

#include <limits>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

struct RingTimeCase {
    const char* name;
    double ring;
};
void PrintTo(const RingTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedRingTime : public ::testing::TestWithParam<RingTimeCase> {
protected:
    void add(double ring, const char* message) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = ring;
        k.WorkAlarm.Message = QString::fromUtf8(message);
        ASSERT_TRUE(AddAlarm(k));
    }
    Kuroba k;
};

// The damaged record arrives after the default alarm, as from a shared or an addition file.
TEST_P(DamagedRingTime, SortsAfterRealTimesAndBeforeTheDefaultAlarm) {
    add(MakeDate(2030, 1, 2), "later");
    add(kLastDate, "#defaultbeep");
    add(GetParam().ring, "damaged");
    add(MakeDate(2030, 1, 1), "sooner");
    SortAlarms(k);
    ASSERT_EQ(k.AlarmCount(), 4);
    EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("sooner"));
    EXPECT_EQ(k.Alarms[1].Message, QStringLiteral("later"));
    EXPECT_EQ(k.Alarms[2].Message, QStringLiteral("damaged"));
    EXPECT_EQ(k.Alarms[3].Message, QStringLiteral("#defaultbeep"));
}

INSTANTIATE_TEST_SUITE_P(
    Times, DamagedRingTime,
    ::testing::Values(RingTimeCase{"NotANumber", std::numeric_limits<double>::quiet_NaN()},
                      RingTimeCase{"Infinite", std::numeric_limits<double>::infinity()},
                      RingTimeCase{"Huge", 1e300},
                      RingTimeCase{"JustBeyondTheCalendar", kLastDate + 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
