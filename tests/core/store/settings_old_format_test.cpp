/*
 * Loads files in the old tagged layout and checks that they end up in the same state as newer
 * ones. oldFile appends three records, a history line and a notice to what oldHeader writes, and
 * the tests read the result as a settings file, as an addition file and with a damaged type code.
 * Old records carry neither a group nor a weekday mask, so the reader puts them into group 0 and
 * works the mask out of RepeatStep. The last test calls that conversion directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/calendar.h"
#include "core/store/settings_records.h"
#include "support/file_bytes.h"
#include "support/settings_env.h"

namespace {

const double t1 = MakeDate(1998, 3, 2) + MakeTime(8, 0, 0);
const double t2 = MakeDate(1998, 3, 9) + MakeTime(18, 45, 0);

// The order is fixed: magic, option word, the texts, position, three colours and four more bytes.
// Those four are checked by no test, but they must be there, or the record count after them would
// be read from the wrong place.
FileBytes oldHeader() {
    FileBytes f;
    f.i16(1).str("Kuroba-Clock V1.0L13 AlarmData");
    f.i16(static_cast<int16_t>(0x8001))
        .text(QStringLiteral("AM"))
        .text(QStringLiteral("PM"))
        .str("");
    f.f32(600).f32(700).i32(0x0000FF).i32(0x00FF00).i32(0x112233).raw({9, 9, 9, 9});
    return f;
}

// Three records with every tagged type: a weekday rule, an interval, the default alarm; then
// one history line and one notice. `secondStepType` replaces the type code of the second
// record's RepeatStep.
QByteArray oldFile(int16_t secondStepType = 4) {
    FileBytes f = oldHeader();
    f.i16(3);
    // A record is four tagged values, RingTime, RepeatStep, EndTime and BulletinPeriod, followed
    // by two untagged strings, the sound and the message. The code before a value sets its width:
    // 7 and 5 are followed by a double, 4 by a float, 3 by a 32-bit and 2 by a 16-bit integer. The
    // second record mixes them on purpose, with its RingTime under 5 and its EndTime under 3.
    f.i16(7).f64(t1).i16(5).f64(921).i16(7).f64(t1 + 100).i16(2).i16(3);
    f.text(QStringLiteral("C:\\WINDOWS\\chimes.wav")).text(QStringLiteral("朝礼"));
    f.i16(5).f64(t2).i16(secondStepType).f32(1.5f).i16(3).i32(50000).i16(2).i16(0);
    f.str("").text(QStringLiteral("退社"));
    f.i16(7).f64(kLastDate).i16(2).i16(0).i16(7).f64(kLastDate).i16(2).i16(0);
    f.text(QStringLiteral("C:\\KUROBA\\default.wav")).str("#defaultbeep");
    f.i16(1).text(QStringLiteral("古い履歴"));
    f.i16(1).text(QStringLiteral("古いお知らせ")).f64(t1 + 1);
    return f;
}

TEST(SettingsOldFormat, ReadsTaggedRecordsIntoGroupZeroAndConvertsWeekdayRules) {
    SettingsEnv env;
    env.k.settings.SharedAlarmFile = QStringLiteral("/kept");  // not in old files, not reset
    env.k.settings.SharedDoneTime = 12.5;
    env.k.settings.BeepOnce = 1;
    env.put(QStringLiteral("zanbel.ini"), oldFile());
    env.loadSettings();
    const Kuroba& k = env.k;

    EXPECT_EQ(k.settings.OptionFlags, static_cast<int16_t>(0x8001));
    EXPECT_EQ(k.settings.AmText, QStringLiteral("AM"));
    EXPECT_EQ(k.settings.PmText, QStringLiteral("PM"));
    EXPECT_EQ(k.settings.WindowLeft, 600.0f);
    EXPECT_EQ(k.settings.WindowTop, 700.0f);
    EXPECT_EQ(k.settings.TextColor, 0x0000FF);
    EXPECT_EQ(k.settings.LabelBackColor, 0x00FF00);
    EXPECT_EQ(k.settings.WindowBackColor, 0x112233);
    EXPECT_EQ(k.settings.SharedAlarmFile, QStringLiteral("/kept"));
    EXPECT_EQ(k.settings.SharedDoneTime, 12.5);
    EXPECT_EQ(k.settings.BeepOnce, 0);

    ASSERT_EQ(k.AlarmCount(), 3);
    const AlarmRecord& weekday = k.Alarms[0];
    EXPECT_EQ(weekday.RingTime, t1);
    // The file holds 921. Taking off 512 leaves the new step 409, and 409 - 400 = 9 is week 1,
    // weekday 2 when divided by 7. The mask is then 4 for the weekday plus 256 for the week, 260.
    EXPECT_EQ(weekday.RepeatStep, 409);
    EXPECT_EQ(weekday.WeekdayMask, 260);
    EXPECT_EQ(weekday.EndTime, t1 + 100);
    EXPECT_EQ(weekday.BulletinPeriod, 3);
    EXPECT_EQ(weekday.SoundFile, QStringLiteral("C:\\WINDOWS\\chimes.wav"));
    EXPECT_EQ(weekday.Message, QStringLiteral("朝礼"));
    const AlarmRecord& interval = k.Alarms[1];
    EXPECT_EQ(interval.RingTime, t2);
    EXPECT_EQ(interval.RepeatStep, 1.5);
    EXPECT_EQ(interval.WeekdayMask, 0);
    EXPECT_EQ(interval.EndTime, 50000);
    EXPECT_EQ(interval.Message, QStringLiteral("退社"));
    EXPECT_EQ(k.Alarms[2].Message, QStringLiteral("#defaultbeep"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(k.Alarms[i].GroupIndex, 0);
    EXPECT_EQ(k.Groups, QStringList{QStringLiteral("一般のｱﾗｰﾑ")});
    EXPECT_EQ(k.GroupCount(), 1);
    EXPECT_EQ(k.history.HistoryLines, QStringList{QStringLiteral("古い履歴")});
    ASSERT_EQ(k.board.BulletinCount, 1);
    EXPECT_EQ(k.board.BulletinText[0], QStringLiteral("古いお知らせ"));
    EXPECT_EQ(k.board.BulletinExpiry[0], t1 + 1);
}

// The width of a value follows from its code, so after an unknown one the reader cannot tell where
// the next field starts. It keeps the first record, drops the half-read second and takes no
// history or notices from the rest, but group 0 is still there.
TEST(SettingsOldFormat, AnUnknownTypeCodeEndsTheRecordsThere) {
    for (int16_t code : {0, 1, 6, 8, -1}) {
        SettingsEnv env;
        env.put(QStringLiteral("zanbel.ini"), oldFile(code));
        env.loadSettings();
        ASSERT_EQ(env.k.AlarmCount(), 1) << code;
        EXPECT_EQ(env.k.Alarms[0].Message, QStringLiteral("朝礼"));
        EXPECT_TRUE(env.k.history.HistoryLines.isEmpty());
        EXPECT_EQ(env.k.board.BulletinCount, 0);
        EXPECT_EQ(env.k.Groups, QStringList{QStringLiteral("一般のｱﾗｰﾑ")});
    }
}

// Two of the three records arrive, since the file's default alarm is left out. The existing groups
// stay as they are, and the weekday rule is converted here as well.
TEST(SettingsOldFormat, AsAnAdditionFileItsAlarmsJoinGroupZeroWithoutItsDefaultAlarm) {
    SettingsEnv env;
    env.k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
    env.put(QStringLiteral("old.kra"), oldFile());
    env.load(QStringLiteral("old.kra"));
    ASSERT_EQ(env.k.AlarmCount(), 2);
    EXPECT_EQ(env.k.Alarms[0].GroupIndex, 0);
    EXPECT_EQ(env.k.Alarms[1].GroupIndex, 0);
    EXPECT_EQ(env.k.Alarms[0].WeekdayMask, 260);
    EXPECT_EQ(env.k.GroupCount(), 2);
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("午前"));  // only the alarms are taken
}

TEST(SettingsOldFormat, RepeatStepConversion) {
    const struct {
        double step, newStep, mask;
    } cases[] = {
        {921, 409, 260},                     // weekday 2, week 1, one month
        {1.5, 1.5, 0},                       // an interval stays
        {512 + 399, 512 + 399, 0},           // a plain calendar step stays
        {512 + 400.5, 400.5, 1 + 128},       // halves round to even: 0
        {512 + 401.5, 401.5, 4 + 128},       // 1.5 rounds to 2
        {1024 + 434, 946, 64 + 2048},        // Saturday of week 5
        {1024 + 434.25, 946.25, 64 + 2048},  // the time of day stays with the step
    };
    // A step is a weekday rule when its remainder by 512 is at least 400. That remainder less 400,
    // rounded, is 7 * week + weekday, both counted from 0; the mask gets bit weekday and bit 7 +
    // week, and the step loses 512. For 1458 the remainder is 434, so 34 = 4 * 7 + 6 gives 64 +
    // 2048 and the step 946.
    for (const auto& c : cases) {
        AlarmRecord r;
        r.RepeatStep = c.step;
        ConvertOldRepeatStep(r);
        EXPECT_EQ(r.RepeatStep, c.newStep) << c.step;
        EXPECT_EQ(r.WeekdayMask, c.mask) << c.step;
    }
    // Turning NaN or infinity into an integer is undefined in C++, so these must come through
    // without a mask. NaN is unequal even to itself, hence the comparison by isnan.
    for (double odd : {NAN, INFINITY, -INFINITY}) {
        AlarmRecord r;
        r.RepeatStep = odd;
        ConvertOldRepeatStep(r);
        EXPECT_EQ(r.WeekdayMask, 0);
        EXPECT_EQ(std::isnan(r.RepeatStep), std::isnan(odd));
    }
}

}  // namespace
