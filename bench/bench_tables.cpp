/*
 * Builds repeatable alarm tables for measurements. Each record follows from its index by
 * remainders of 4, 3, 6 and 8, so the mix of rule, sound, message and group repeats every 24
 * records. FillSampleState chains such records at growing ring times, ends with the default alarm,
 * and replaces the alarms, groups and history held before.
 */
#include "bench_tables.h"

#include <random>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"

namespace {

const QString kMessages[] = {
    QStringLiteral("定例会議の資料を印刷して会議室Ｂへ持っていく"),
    QStringLiteral("薬を飲む"),
    QStringLiteral("#timesignal正午をお知らせします"),
    QStringLiteral("歯医者の予約（午後の部）、保険証を忘れずに"),
    QStringLiteral("ｺﾞﾐ出し：燃えるゴミは月・木、資源ゴミは第２・第４水曜日"),
    QStringLiteral("母に電話する"),
};

const QString kSounds[] = {
    QStringLiteral("C:\\Users\\山田太郎\\ミュージック\\アラーム\\目覚まし%1.wav"),
    QStringLiteral("D:\\共有\\サウンド\\チャイム\\ﾁｬｲﾑ%1.mid"),
    QString(),
};

const QString kGroupNames[] = {
    QStringLiteral("一般のｱﾗｰﾑ"),   QStringLiteral("仕事"),     QStringLiteral("家族の予定"),
    QStringLiteral("薬"),           QStringLiteral("ゴミ出し"), QStringLiteral("誕生日"),
    QStringLiteral("趣味・習い事"), QStringLiteral("その他"),
};

}  // namespace

AlarmRecord SampleAlarm(int32_t i, double ringTime) {
    AlarmRecord r;
    r.RingTime = ringTime;
    switch (i % 4) {
        case 0:  // once
            r.EndTime = ringTime;
            break;
        case 1:  // every day, for ever
            r.RepeatStep = 1;
            r.EndTime = MakeDate(9998, 11, 30);
            break;
        case 2:  // every month on the same day, for a year
            r.RepeatStep = 512;
            r.EndTime = ringTime + 365;
            break;
        default:  // Mondays and Thursdays of every week, 8:30
            r.RepeatStep = 401 + MakeTime(0, 0, 0);
            // Low bits pick the weekdays, bits 7 to 11 the weeks: 2 + 16 + 3968 = 3986.
            r.WeekdayMask = (1 << 1) + (1 << 4) + (0x1F << 7);
            r.EndTime = MakeDate(9998, 11, 30);
            break;
    }
    r.BulletinPeriod = i % 3 == 0 ? 2 : 0;
    const QString& sound = kSounds[i % 3];
    // Every third record has no sound; its empty text has no %1 to fill, so arg is skipped.
    r.SoundFile = sound.isEmpty() ? sound : sound.arg(i);
    // The second arg scans the text already filled in, so no entry of kMessages may contain a
    // place marker such as %1.
    r.Message = QStringLiteral("%1 第%2回").arg(kMessages[i % 6]).arg(i);
    r.GroupIndex = i % 8;
    return r;
}

AlarmRecord DefaultAlarm(const QString& programDir) {
    AlarmRecord r;
    r.RingTime = kLastDate;
    r.EndTime = kLastDate;
    // Joined without a separator, so programDir must end in one.
    r.SoundFile = programDir + QStringLiteral("default.wav");
    r.Message = QStringLiteral("#defaultbeep");
    return r;
}

void FillSampleState(Kuroba& k, int32_t count, double firstRing) {
    // The fixed seed gives the same gaps on every run, keeping figures comparable.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> minutes(1, 600);
    k.Alarms.clear();
    k.Alarms.reserve(count);
    double when = firstRing;
    // Stops one short to leave room for the default alarm: a count of 1 gives that alone, 0 an
    // empty table.
    for (int32_t i = 0; i + 1 < count; ++i) {
        k.Alarms.add(SampleAlarm(i, when));
        // At least one minute is added, so ring times strictly increase; 600 minutes is about
        // 0.417 of a day.
        when += minutes(random) / 1440.0;
    }
    if (count > 0) k.Alarms.add(DefaultAlarm(k.ProgramDir));

    k.Groups.clear();
    for (const QString& name : kGroupNames) k.Groups.append(name);

    k.history.HistoryLines.clear();
    for (int i = 0; i < 100; ++i) {
        k.history.HistoryLines << QStringLiteral(
                                      "2030年1月%1日 水曜日 9時05分 定例会議の資料を印刷する")
                                      .arg(i % 28 + 1);
    }
    k.board.BulletinCount = 15;
    for (int i = 0; i < 15; ++i) {
        k.board.BulletinText[i] = QStringLiteral("掲示その%1：回覧板を隣へ回す").arg(i + 1);
        k.board.BulletinExpiry[i] = firstRing + 30 + i;
    }
}
