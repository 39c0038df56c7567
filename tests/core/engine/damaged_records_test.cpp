// Records that only a damaged file can hold are read, shown and rung or skipped without a
// crash or an endless loop, and they never take the healthy alarms down with them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "core/admin/alarm_list.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/schedule/schedule_description.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/alarm_fields.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/scripted_media_backend.h"
#include "support/scripted_prompter.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Far more ticks than any table of three records needs.
constexpr int kTickLimit = 200;

// One damaged record. The values are stored as given, apart from ring, which is added to today
// unless absoluteRing is set, and end, where 0 is replaced by kForeverDate + 1. An end of -1 is
// therefore an absolute day number and does not mean yesterday.
struct DamagedCase {
    const char* name;
    double ring;  // days relative to the clock's today (2030-01-01), unless absolute
    bool absoluteRing;
    double step;
    double mask;
    double end;  // 0 = for ever
    double period;
    int32_t group;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name for a
// failed parameter; without it the report would show the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds one folder, one set of fakes and the clock k under test. The other Kuroba objects made in
// the test also go through prepare(), so they share its settings path, and one can write what
// another reads.
class DamagedRecord : public ::testing::TestWithParam<DamagedCase> {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so nothing is saved to a
        // folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        today = MakeDate(2030, 1, 1);
        host.now = today + MakeTime(11, 30, 0);
        prepare(k);
    }
    void prepare(Kuroba& c) {
        c.host.use(host);
        c.prompter.use(prompter);
        c.mci.use(mci.control);
        c.beeper.use(beeper);
        c.shell.use(shell);
        c.ProgramDir = dir.path() + QLatin1Char('/');
        c.SettingsPath = c.ProgramDir + QStringLiteral("zanbel.ini");
    }
    void add(Kuroba& c, const AlarmFields& fields) {
        // AddAlarm takes its record from WorkAlarm, so that has to be filled first.
        c.WorkAlarm = MakeAlarm(fields);
        ASSERT_TRUE(AddAlarm(c));
    }
    // The alarm list, its lines and the next-alarm line.
    void showEverything(Kuroba& c) {
        for (int i = 0; i < c.AlarmCount(); ++i)
            EXPECT_FALSE(DescribeAlarm(c, static_cast<int16_t>(i)).isEmpty()) << "record " << i;
        // The default alarm at the end of the table is not listed, hence one line fewer than there
        // are records.
        EXPECT_EQ(FillAlarmList(c, false).Lines.size(), c.AlarmCount() - 1);
        FillAlarmList(c, true);
        RefreshNextAlarm(c);
        EXPECT_FALSE(host.next.isEmpty());
    }

    QTemporaryDir dir;
    double today = 0;
    FakeHost host;
    ScriptedPrompter prompter;
    ScriptedMci mci;
    CountingBeeper beeper;
    RecordingShellOpener shell;
    // Declared last and so destroyed first, before the fakes that prepare() hands to it.
    Kuroba k;
};

// Takes the record through a whole life: saved, loaded, shown, caught up, shown again, saved and
// loaded once more. The healthy hourly alarm in front of it shows whether the damage spreads.
TEST_P(DamagedRecord, IsReadShownAndRungOrSkippedWithoutHarmingTheOthers) {
    const DamagedCase& c = GetParam();
    const double hourly = MakeTime(1, 0, 0);
    {
        // The damaged record reaches the clock through its settings file.
        Kuroba writer;
        prepare(writer);
        writer.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
        add(writer, {.ringTime = today + MakeTime(9, 0, 0),
                     .message = QStringLiteral("毎時の確認"),
                     .repeatStep = hourly,
                     .endTime = kForeverDate + 1,
                     .group = 1});
        add(writer, {.ringTime = c.absoluteRing ? c.ring : today + c.ring,
                     .message = QStringLiteral("壊れた予定"),
                     .repeatStep = c.step,
                     .weekdayMask = c.mask,
                     .endTime = c.end == 0 ? kForeverDate + 1 : c.end,
                     .bulletinPeriod = c.period,
                     .group = c.group});
        // Added last because the checks after catch-up expect the table to end with the default
        // alarm.
        add(writer, {.ringTime = kLastDate,
                     .message = QStringLiteral("#defaultbeep"),
                     .endTime = kLastDate});
        ASSERT_TRUE(SaveSettingsFile(writer));
    }
    (void)LoadOwnSettingsFile(k);
    // Loading keeps the damaged record instead of dropping it, and shows the user no prompt about
    // it.
    ASSERT_EQ(k.AlarmCount(), 3);
    EXPECT_TRUE(prompter.shown.isEmpty());

    showEverything(k);

    // Start-up's own catch-up loop over the clock tick.
    ASSERT_TRUE(k.StartupCatchUp);
    // Missed rings must not cost a tick each: the hourly record from 1800 is about two million
    // hours behind, against a limit of 200 ticks.
    const int64_t ticks = RunStartupCatchUp(k, Timer_Timer);
    EXPECT_LE(ticks, kTickLimit);
    ASSERT_FALSE(k.StartupCatchUp) << "still catching up after " << ticks << " ticks";

    // Nothing is left due, the table still ends with the default alarm, and the healthy alarm
    // rang once and waits for its next hour.
    ASSERT_GE(k.AlarmCount(), 2);
    // The damaged record may be kept or dropped, so two and three are both accepted; the healthy
    // and the default alarm have to remain.
    ASSERT_LE(k.AlarmCount(), 3);
    // The condition is a negated <= because comparisons with NaN are false: a ring time that is
    // not a number passes here as not due, whereas a test for > would fail on it.
    for (int i = 0; i < k.AlarmCount(); ++i)
        EXPECT_FALSE(k.Alarms[static_cast<size_t>(i)].RingTime <= host.now) << "record " << i;
    EXPECT_EQ(k.Alarms[static_cast<size_t>(k.AlarmCount() - 1)].Message,
              QStringLiteral("#defaultbeep"));
    int healthy = 0;
    for (int i = 0; i < k.AlarmCount(); ++i) {
        const AlarmRecord& r = k.Alarms[static_cast<size_t>(i)];
        if (r.Message != QStringLiteral("毎時の確認")) continue;
        ++healthy;
        // From 9:00 in steps of an hour, the first ring after 11:30 is 12:00. Comparing minute
        // numbers instead of doubles leaves room for rounding in the repeated sum.
        EXPECT_EQ(MinuteNumber(r.RingTime), MinuteNumber(today + MakeTime(12, 0, 0)));
    }
    EXPECT_EQ(healthy, 1);

    showEverything(k);
    // The shut-down save still works and the next start reads the same table.
    ASSERT_TRUE(SaveSettingsFile(k));
    Kuroba again;
    prepare(again);
    (void)LoadOwnSettingsFile(again);
    // Whatever catch-up left in the table, a damaged record included, must be saved in a form that
    // loads again without losing a record.
    EXPECT_EQ(again.AlarmCount(), k.AlarmCount());
}

// Day 0 of these day numbers is 1899-12-30, and 1800-01-01 lies 36522 days before it.
const double k1800 = -36522;  // 1800-01-01

// A ring of -1 means 0:00 on the day before, 35 and a half hours before the clock's 11:30, so
// catch-up has to deal with it. A step of 5e-324 is too small to change a date it is added to, so
// plain stepping would never get past now. The masks 0x7F and 0xF80 fill the low seven bits and
// the five above them, each leaving the other part empty. The lambda names each test after its
// case, and GoogleTest requires such names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecord,
    ::testing::Values(
        DamagedCase{"WeekdayCodeWithEmptyMask", -1, false, 430, 0, 0, 0, 0},
        DamagedCase{"WeekdayCodeWithoutWeeks", -1, false, 430, 0x7F, 0, 0, 0},
        DamagedCase{"WeekdayCodeWithoutWeekdays", -1, false, 942, 0xF80, 0, 0, 0},
        DamagedCase{"WeekdayMaskNotANumber", -1, false, 430, kNaN, 0, 0, 0},
        DamagedCase{"WeekdayMaskHuge", -1, false, 430, 1e300, 0, 0, 0},
        DamagedCase{"WeekdayMaskNegative", -1, false, 430, -1, 0, 0, 0},
        DamagedCase{"IntervalBelowAMinute", -1, false, 1e-5, 0, 0, 0, 0},
        DamagedCase{"IntervalDenormal", -1, false, 5e-324, 0, 0, 0, 0},
        DamagedCase{"StepNotANumber", -1, false, kNaN, 0, 0, 0, 0},
        DamagedCase{"StepInfinite", -1, false, kInf, 0, 0, 0, 0},
        DamagedCase{"StepHuge", -1, false, 1e300, 0, 0, 0, 0},
        DamagedCase{"MonthsBeyond16Bits", -1, false, 512.0 * 70000 + 3, 0, 0, 0, 0},
        DamagedCase{"WeekdayMonthsBeyond16Bits", -1, false, 512.0 * 70000 + 430, 4030, 0, 0, 0},
        DamagedCase{"RingTimeNotANumber", kNaN, true, 1, 0, 0, 0, 0},
        DamagedCase{"RingTimeMinusInfinity", -kInf, true, 1, 0, 0, 0, 0},
        DamagedCase{"RingTimePlusInfinity", kInf, true, 1, 0, 0, 0, 0},
        DamagedCase{"RingTimeIn1800Hourly", k1800, true, 1.0 / 24, 0, 0, 0, 0},
        DamagedCase{"RingTimeIn1800Weekly", k1800, true, 7, 0, 0, 0, 0},
        DamagedCase{"RingTimeFarBefore1899Monthly", -1e9, true, 512, 0, 0, 0, 0},
        DamagedCase{"RingTimeFarBefore1899Weekdays", -1e9, true, 430, 4030, 0, 0, 0},
        DamagedCase{"RingTimeHugeNegative", -1e300, true, MakeTime(0, 1, 0), 0, 0, 0, 0},
        DamagedCase{"EndTimeNotANumber", -1, false, 1, 0, kNaN, 0, 0},
        DamagedCase{"EndTimeMinusInfinity", -1, false, 1, 0, -kInf, 0, 0},
        DamagedCase{"NoStepEndTimeInfinite", -1, false, 0, 0, kInf, 0, 0},
        DamagedCase{"NoStepEndTimeHugeNegative", -1, false, -5, 0, -1e300, 0, 0},
        DamagedCase{"PeriodNotANumber", -1, false, 0, 0, -1, kNaN, 0},
        DamagedCase{"PeriodHuge", -1, false, 1, 0, 0, 1e300, 0},
        DamagedCase{"PeriodMonthsBeyond16Bits", -1, false, 1, 0, 0, 512.0 * 70000, 0},
        DamagedCase{"GroupIndexNegative", -1, false, 1, 0, 0, 0, -5},
        DamagedCase{"GroupIndexBeyondTheGroups", -1, false, 1, 0, 0, 0, 1000},
        DamagedCase{"GroupIndexLargest", -1, false, 1, 0, 0, 0, 2147483647},
        DamagedCase{"GroupIndexOfNoSharedGroup", -1, false, 1, 0, 0, 0, 99999999}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
