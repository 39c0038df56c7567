/*
 * Prepares, checks and stores alarm records for the table. Records are found again by value, not
 * by position, because each successful store sorts the table and may move them.
 */
#include "core/admin/alarm_commit.h"

#include "core/base/calendar.h"
#include "core/base/cp932.h"
#include "core/base/kuroba.h"

AlarmRecord NewAlarmRecord(const Kuroba& k, double now) {
    const CalendarParts p = PartsOf(now);
    AlarmRecord a;
    a.RingTime = MakeDate(p.year, p.month, p.day) + MakeTime(p.hour, p.minute + 1, 0);
    a.EndTime = a.RingTime;
    if (k.AlarmCount() > 0) {
        // The last record is the default alarm, which lends its sound to new ones.
        const QString& sound = k.Alarms[static_cast<size_t>(k.AlarmCount() - 1)].SoundFile;
        if (sound.contains(QLatin1Char('\\')) || sound.contains(QLatin1Char('/')))
            a.SoundFile = sound;
    }
    return a;
}

QString UnstorableTextReason(const QString& text, const QString& field) {
    if (!FitsCp932(text)) {
        QString bad;
        // Going by code points keeps a surrogate pair together, and each unstorable character is
        // named once.
        for (const char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            if (!FitsCp932(one) && !bad.contains(one)) bad += one;
        }
        return field + QStringLiteral("の「") + bad +
               QStringLiteral(
                   "」は設定ファイルに保存できない文字です。別の文字に直してから登録して下さい。");
    }
    // The limit counts encoded bytes: 512 kanji of two bytes each make 1024, one too many.
    const qsizetype bytes = EncodeCp932(text).size();
    if (bytes > kMaxStoredTextBytes)
        return field + QStringLiteral(
                           "が長すぎます（%1バイト、保存できるのは%"
                           "2バイトまで）。短くしてから登録して下さい。")
                           .arg(bytes)
                           .arg(kMaxStoredTextBytes);
    return {};
}

std::optional<int32_t> FindRecord(const Kuroba& k, const AlarmRecord& record, int32_t hint) {
    // Among equal records the one at the hint wins, so editing a duplicate does not change its
    // twin.
    if (hint >= 0 && hint < k.AlarmCount() && k.Alarms[static_cast<size_t>(hint)] == record)
        return hint;
    for (int32_t i = 0; i < k.AlarmCount(); ++i)
        if (k.Alarms[static_cast<size_t>(i)] == record) return i;
    return std::nullopt;
}

bool StoreEditedAlarm(Kuroba& k, int32_t index, const AlarmRecord& opened,
                      const AlarmRecord& edited) {
    const std::optional<int32_t> now = FindRecord(k, opened, index);
    if (!now) return false;
    k.Alarms[static_cast<size_t>(*now)] = edited;
    SortAlarms(k);
    return true;
}

bool StoreNewAlarm(Kuroba& k, const AlarmRecord& record) {
    if (!AddAlarm(k, record)) return false;
    SortAlarms(k);
    return true;
}
