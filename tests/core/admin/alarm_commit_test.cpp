/*
 * Checks how an alarm record is made, tested for storable text and put into the table. Times are
 * doubles built from a date plus a time of day. The storing tests open a record, change the table
 * behind it and then store the edit, so the record must be found by its contents and not by its
 * old index. Message order after each store shows that the table is sorted again with the default
 * alarm last.
 */
#include "core/admin/alarm_commit.h"

#include <gtest/gtest.h>

#include "support/table_builder.h"

namespace {

double At(int y, int mo, int d, int h, int mi, int s) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, s);
}

TEST(AlarmCommitTest, NewAlarmStartsAtTheNextWholeMinute) {
    struct Case {
        double now;
        double ring;
    };
    // The next minute is taken even when the time is already whole: 10:41:00 gives 10:42:00, just
    // as 10:41:35 does. The last two rows carry over into the next day and the next year.
    const Case cases[] = {
        {At(2030, 5, 6, 10, 41, 35), At(2030, 5, 6, 10, 42, 0)},
        {At(2030, 5, 6, 10, 41, 0), At(2030, 5, 6, 10, 42, 0)},
        {At(2030, 5, 6, 23, 59, 40), At(2030, 5, 7, 0, 0, 0)},
        {At(2030, 12, 31, 23, 59, 40), At(2031, 1, 1, 0, 0, 0)},
    };
    Kuroba k;
    FillTable(k, {QStringLiteral("G")}, {});
    for (const Case& c : cases) {
        const AlarmRecord a = NewAlarmRecord(k, c.now);
        // Compared with a tolerance because adding and rounding fractions of a double may change
        // its last digits.
        EXPECT_NEAR(a.RingTime, c.ring, 1e-9) << c.now;
        EXPECT_EQ(a.EndTime, a.RingTime);
        EXPECT_EQ(a.RepeatStep, 0);
        EXPECT_EQ(a.WeekdayMask, 0);
        EXPECT_EQ(a.BulletinPeriod, 0);
        EXPECT_EQ(a.GroupIndex, 0);
        EXPECT_TRUE(a.Message.isEmpty());
    }
}

TEST(AlarmCommitTest, NewAlarmTakesTheDefaultSoundOnlyWhenItIsAPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/pellory/default.wav", "/opt/pellory/default.wav"},
        {"C:\\Pellory\\default.wav", "C:\\Pellory\\default.wav"},
        {"default.wav", ""},
        {"", ""},
    };
    for (const auto& [sound, expected] : cases) {
        Kuroba k;
        FillTable(k, {QStringLiteral("G")}, {{"a", 0}});
        // The last record is the default alarm, the one a new alarm takes its sound from. Both
        // slash and drive-letter paths count as paths; a bare file name does not.
        k.Alarms.back().SoundFile = QString::fromUtf8(sound);
        EXPECT_EQ(NewAlarmRecord(k, At(2030, 1, 1, 9, 0, 0)).SoundFile,
                  QString::fromUtf8(expected));
    }
    // A table that was never filled must still give a record, with no sound.
    Kuroba empty;
    EXPECT_TRUE(NewAlarmRecord(empty, At(2030, 1, 1, 9, 0, 0)).SoundFile.isEmpty());
}

TEST(AlarmCommitTest, TextsTheSettingsFileCannotHoldAreNamed) {
    const QString field = QStringLiteral("伝言文");
    struct Case {
        QString text;
        const char* mustContain;  // nullptr: storable
    };
    // Each あ takes two bytes: 511 of them and an x make 1023 and fit, while 512 make 1024 and are
    // refused. For characters that cannot be stored, the reason quotes just those, without the
    // text around them.
    const Case cases[] = {
        {QStringLiteral("会議 ｶｲｷﾞ 10:00 ①"), nullptr},
        {QString(), nullptr},
        {QString(511, QChar(u'あ')) + QLatin1Char('x'), nullptr},  // 1023 bytes
        {QString(512, QChar(u'あ')), "1024バイト"},
        {QStringLiteral("乾杯🍺です"), "「🍺」"},
        {QStringLiteral("한글"), "「한글」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const QString reason = UnstorableTextReason(c.text, field);
        if (!c.mustContain) {
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        } else {
            EXPECT_TRUE(reason.startsWith(field)) << reason.toStdString();
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.mustContain))) << reason.toStdString();
        }
    }
}

TEST(AlarmCommitTest, EditedRecordGoesWhereTheOpenedOneIsNow) {
    Kuroba k;
    FillTable(k, {QStringLiteral("G")}, {{"a", 0}, {"b", 0}, {"c", 0}});
    // A copy, since it has to keep the record's old contents while the table changes.
    const AlarmRecord opened = k.Alarms[1];
    AlarmRecord edited = opened;
    edited.Message = QStringLiteral("b2");
    edited.RingTime = DayAt(20);

    // Meanwhile an earlier alarm arrives and the table is sorted again.
    k.WorkAlarm = MakeRecord({.ringTime = DayAt(1, 5), .message = QStringLiteral("early")});
    AddAlarm(k);
    // The sort puts the early alarm first, so b moves from index 1 to 2 and index 1 now holds a.
    // Storing by index alone would overwrite a.
    SortAlarms(k);
    ASSERT_TRUE(StoreEditedAlarm(k, 1, opened, edited));
    // The edit also moved the ring time to day 20, so b2 ends up behind c.
    EXPECT_EQ(Messages(k),
              QStringList({QStringLiteral("early"), QStringLiteral("a"), QStringLiteral("c"),
                           QStringLiteral("b2"), QStringLiteral("#defaultbeep")}));

    // The default alarm is found at the end, whatever index it was opened at.
    const AlarmRecord defaultOpened = k.Alarms[4];
    AlarmRecord defaultEdited = defaultOpened;
    defaultEdited.SoundFile = QStringLiteral("/s/new.wav");
    ASSERT_TRUE(StoreEditedAlarm(k, 2, defaultOpened, defaultEdited));
    EXPECT_EQ(k.Alarms[4].SoundFile, QStringLiteral("/s/new.wav"));

    // A record that is gone is not written over another.
    const std::vector<AlarmRecord> before(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount());
    // The record b became b2 above, so nothing in the table equals the opened copy any more and
    // the store has to fail.
    EXPECT_FALSE(StoreEditedAlarm(k, 1, opened, edited));
    EXPECT_EQ(std::vector<AlarmRecord>(k.Alarms.begin(), k.Alarms.end()), before);
}

TEST(AlarmCommitTest, NewRecordIsSortedIn) {
    Kuroba k;
    FillTable(k, {QStringLiteral("G")}, {{"a", 0}, {"c", 0}});
    // Noon on day 1 falls between the two alarms in the table; merely appending the record would
    // leave b out of order.
    ASSERT_TRUE(
        StoreNewAlarm(k, MakeRecord({.ringTime = DayAt(1, 12), .message = QStringLiteral("b")})));
    EXPECT_EQ(Messages(k), QStringList({QStringLiteral("a"), QStringLiteral("b"),
                                        QStringLiteral("c"), QStringLiteral("#defaultbeep")}));
}

}  // namespace
