/*
 * Fills one clock state, writes it with SaveSettingsFile, loads the bytes into a second
 * SettingsEnv and compares field by field. The writing environment lives in an inner block, so the
 * saved bytes are all that reaches the reader. Alarms of the shared group are left out of the
 * file, which moves later group numbers down on the way back. A second test covers a message too
 * long to be read again.
 */
#include <gtest/gtest.h>

#include "core/base/calendar.h"
#include "core/base/cp932.h"
#include "core/store/settings_file.h"
#include "support/alarm_fields.h"
#include "support/settings_env.h"

namespace {

// AddAlarm takes its record from k.WorkAlarm, so that is filled first. ASSERT_TRUE in a void
// helper leaves just the helper, so after a failure the test body still runs on.
void add(Kuroba& k, const AlarmRecord& r) {
    k.WorkAlarm = r;
    ASSERT_TRUE(AddAlarm(k));
}

TEST(SettingsRoundTrip, ARichStateComesBackWithoutTheSharedAlarms) {
    const double t = MakeDate(2031, 4, 5) + MakeTime(9, 30, 0);
    const AlarmRecord daily = MakeAlarm({.ringTime = t,
                                         .message = QStringLiteral("会議の時間です"),
                                         .repeatStep = 1 + MakeTime(12, 0, 0),
                                         .endTime = kForeverDate + 10,
                                         .bulletinPeriod = 2,
                                         .sound = QStringLiteral("/home/u/音/bell.wav")});
    // The whole part of repeatStep is 3 * 512 + 430 = 1966, with 1:15 as the fraction 75 / 1440.
    // It has to come back exactly, since the records are later compared whole.
    const AlarmRecord weekday = MakeAlarm({.ringTime = t + 1,
                                           .message = QStringLiteral("第一月曜日"),
                                           .repeatStep = 3 * 512 + 430 + MakeTime(1, 15, 0),
                                           .weekdayMask = 0x1F82,
                                           .endTime = t + 400,
                                           .bulletinPeriod = 512 + 3,
                                           .group = 2});
    // Group 1 is the one SharedGroupIndex names below, so this record must be missing after the
    // load.
    const AlarmRecord shared =
        MakeAlarm({.ringTime = t + 2, .message = QStringLiteral("共有の予定"), .group = 1});
    const AlarmRecord signal = MakeAlarm({.ringTime = t + 3,
                                          .message = QStringLiteral("#timesignal時報"),
                                          .repeatStep = MakeTime(1, 0, 0),
                                          .endTime = t + 30,
                                          .group = 3});
    const AlarmRecord fallback = MakeAlarm({.ringTime = kLastDate,
                                            .message = QStringLiteral("#defaultbeep"),
                                            .sound = QStringLiteral("/opt/pellory/default.wav")});

    QByteArray saved;
    {
        SettingsEnv env;
        Kuroba& k = env.k;
        k.settings.OptionFlags = 0x0123;  // bits 0, 1 and 8 stay; bit 5 is always cleared
        k.settings.AmText = QStringLiteral("あさ");
        k.settings.PmText = QStringLiteral("よる");
        k.settings.Hour24Text = QStringLiteral("時刻");
        k.settings.SharedAlarmFile = QStringLiteral("/mnt/共有/zanbel.ini");
        k.settings.SharedDoneTime = t - 0.25;
        k.settings.BeepOnce = 1;
        k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("共有ｱﾗｰﾑ"),
                    QStringLiteral("仕事"), QStringLiteral("家族")};
        k.settings.SharedGroupIndex = 1;
        for (const AlarmRecord& r : {daily, weekday, shared, signal, fallback}) add(k, r);
        k.history.HistoryLines = {QStringLiteral("2031年4月4日 金曜日 午前9時30分  会議  "),
                                  QStringLiteral("上記のアラームは留守中に3回鳴っています。"),
                                  QString()};
        k.board.BulletinCount = 2;
        k.board.BulletinText[0] = QStringLiteral("ゴミの日");
        k.board.BulletinExpiry[0] = t + 0.5;
        k.board.BulletinText[1] = QStringLiteral("回覧板");
        k.board.BulletinExpiry[1] = t + 7;
        env.host.clockVisible = false;  // compact layout
        // Position and colours are set on the window, not in k.settings, because the save copies
        // them from there.
        env.host.left = 2010;
        env.host.top = 3020;
        env.host.fore = 0x00FFFF;
        env.host.back = 0x123456;
        env.host.windowBack = 0x654321;
        QString error;
        ASSERT_TRUE(SaveSettingsFile(k, &error)) << error.toStdString();
        saved = env.get(QStringLiteral("zanbel.ini"));
    }

    SettingsEnv env;
    env.put(QStringLiteral("zanbel.ini"), saved);
    env.loadSettings();
    const Kuroba& k = env.k;
    // 0x0123 loses bit 5 (0x0103), gains bit 4 for the hidden clock (0x0113) and bit 15 (0x8113).
    // The cast is needed because the field is signed: it holds -32493, which would not equal
    // 33043.
    EXPECT_EQ(k.settings.OptionFlags, static_cast<int16_t>(0x8113));
    EXPECT_EQ(k.settings.AmText, QStringLiteral("あさ"));
    EXPECT_EQ(k.settings.PmText, QStringLiteral("よる"));
    EXPECT_EQ(k.settings.Hour24Text, QStringLiteral("時刻"));
    EXPECT_EQ(k.settings.WindowLeft, 2010.0f);
    EXPECT_EQ(k.settings.WindowTop, 3020.0f);
    EXPECT_EQ(k.settings.TextColor, 0x00FFFF);
    EXPECT_EQ(k.settings.LabelBackColor, 0x123456);
    EXPECT_EQ(k.settings.WindowBackColor, 0x654321);
    EXPECT_EQ(k.settings.SharedAlarmFile, QStringLiteral("/mnt/共有/zanbel.ini"));
    EXPECT_EQ(k.settings.SharedDoneTime, t - 0.25);
    EXPECT_EQ(k.settings.BeepOnce, 1);
    // The path and SharedDoneTime survive the file but the group does not: after a load no group
    // is the shared one until the shared file is read again.
    EXPECT_EQ(k.settings.SharedGroupIndex, kNoSharedGroup);

    // With group 1 gone, the groups behind it move down by one: weekday goes from 2 to 1 and
    // signal from 3 to 2. The other two records come back unchanged.
    AlarmRecord weekdayAfter = weekday;
    weekdayAfter.GroupIndex = 1;
    AlarmRecord signalAfter = signal;
    signalAfter.GroupIndex = 2;
    const std::vector<AlarmRecord> expected{daily, weekdayAfter, signalAfter, fallback};
    ASSERT_EQ(k.AlarmCount(), 4);
    EXPECT_EQ(std::vector<AlarmRecord>(k.Alarms.begin(), k.Alarms.begin() + 4), expected);
    EXPECT_EQ(k.Groups, (QStringList{QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事"),
                                     QStringLiteral("家族")}));
    EXPECT_EQ(k.GroupCount(), 3);
    EXPECT_EQ(k.history.HistoryLines.size(), 3);
    EXPECT_EQ(k.history.HistoryLines.value(1),
              QStringLiteral("上記のアラームは留守中に3回鳴っています。"));
    // value() gives an empty string past the end too, so it is the size check above that proves
    // the empty third line was kept.
    EXPECT_EQ(k.history.HistoryLines.value(2), QString());
    ASSERT_EQ(k.board.BulletinCount, 2);
    EXPECT_EQ(k.board.BulletinText[0], QStringLiteral("ゴミの日"));
    EXPECT_EQ(k.board.BulletinExpiry[0], t + 0.5);
    EXPECT_EQ(k.board.BulletinText[1], QStringLiteral("回覧板"));
    EXPECT_EQ(k.board.BulletinExpiry[1], t + 7);
    // The compact layout and the colours go back onto the window.
    EXPECT_EQ(env.host.dateCaptions, QStringList{QStringLiteral("MINI")});
    EXPECT_EQ(env.host.fore, 0x00FFFF);
    EXPECT_EQ(env.host.back, 0x123456);
    EXPECT_EQ(env.host.windowBack, 0x654321);
    EXPECT_EQ(env.host.left, 2010);
    EXPECT_EQ(env.host.top, 3020);
}

// The writer sets no limit but the reader does: 1400 bytes are written, and on loading this
// message comes back empty. The load must still step over the whole text, or what follows would be
// read from the wrong place.
TEST(SettingsRoundTrip, AMessageOver1023BytesIsLostAloneAndTheRestStaysReadable) {
    const QString longMessage(700, QChar(0x3042));  // 1400 bytes in the file
    QByteArray saved;
    {
        SettingsEnv env;
        env.k.Groups = {QStringLiteral("一般のｱﾗｰﾑ")};
        add(env.k,
            MakeAlarm({.ringTime = 10, .message = longMessage, .sound = QStringLiteral("a.wav")}));
        add(env.k, MakeAlarm({.ringTime = 20,
                              .message = QStringLiteral("後"),
                              .sound = QStringLiteral("b.wav")}));
        env.k.history.HistoryLines = {QStringLiteral("履歴")};
        ASSERT_TRUE(SaveSettingsFile(env.k));
        saved = env.get(QStringLiteral("zanbel.ini"));
    }
    EXPECT_TRUE(saved.contains(EncodeCp932(longMessage)));  // written as it is

    SettingsEnv env;
    env.put(QStringLiteral("zanbel.ini"), saved);
    env.loadSettings();
    ASSERT_EQ(env.k.AlarmCount(), 2);
    // The sound of the same record is intact, so the loss is confined to one field.
    EXPECT_EQ(env.k.Alarms[0].SoundFile, QStringLiteral("a.wav"));
    EXPECT_EQ(env.k.Alarms[0].Message, QString());
    EXPECT_EQ(env.k.Alarms[1].Message, QStringLiteral("後"));
    EXPECT_EQ(env.k.history.HistoryLines, QStringList{QStringLiteral("履歴")});
}

}  // namespace
