#include "core/schedule/schedule_description.h"

#include <QStringList>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/clock_settings.h"
#include "core/base/display_formats.h"
#include "core/base/floor_division.h"
#include "core/base/sound_markers.h"
#include "core/schedule/schedule_value.h"

namespace {

constexpr int64_t kMaxMonths = std::numeric_limits<int16_t>::max();
constexpr uint32_t kAllWeeks = 0xF80;
constexpr uint32_t kMondayToFriday = 0x3E;
constexpr uint32_t kMondayToSaturday = 0x7E;

// "第2,4" or "毎週"; nothing when no week is chosen.
QString weekPart(uint32_t w) {
    if ((w & kAllWeeks) == kAllWeeks) return QStringLiteral("毎週");
    QStringList weeks;
    for (int n = 1; n <= 5; ++n)
        if (w & (1u << (n + 6))) weeks << QString::number(n);
    if (weeks.isEmpty()) return {};
    return QStringLiteral("第") + weeks.join(QLatin1Char(','));
}

// "月～金", "月～土" or the chosen days in order; nothing when no day is chosen.
QString weekdayPart(uint32_t w) {
    const uint32_t days = w & 0x7F;
    if (days == kMondayToFriday) return QStringLiteral("月～金");
    if (days == kMondayToSaturday) return QStringLiteral("月～土");
    QStringList names;
    for (int weekday = 1; weekday <= 7; ++weekday)
        if (days & (1u << (weekday - 1))) names << ShortWeekdayName(weekday);
    return names.join(QLatin1Char(','));
}

// End date and time of a repeating alarm: "▼99.12.31火 午後11時59分まで" or "で永遠に".
QString endPart(const ClockSettings& settings, double endTime) {
    if (endTime < kForeverDate)
        return QStringLiteral("▼") + FormatShortDate(endTime) + QLatin1Char(' ') +
               FormatClockTime(settings, endTime) + QStringLiteral("まで");
    return QStringLiteral("で永遠に");
}

}  // namespace

QString DescribeSchedule(double step, double mask) {
    // Negative and non-finite values never step (the recurrence treats them as no step), and a
    // month count beyond 16 bits cannot be stepped through: all read as "no step".
    if (step == 0 || !std::isfinite(step) || step < 0 ||
        step >= static_cast<double>((kMaxMonths + 1) * kMonthUnit))
        return QStringLiteral("---");

    QString t;
    const double whole = std::floor(step);
    const int64_t months = static_cast<int64_t>(std::floor(step / kMonthUnit));
    if (months >= 1) t += QString::number(months) + QStringLiteral("ヶ月");

    const int dayCode = static_cast<int>(static_cast<int64_t>(whole) & kDayCodeBits);
    if (ListsAsWeekdays(dayCode)) {
        if (!t.isEmpty()) t += QStringLiteral("後からの");
        const auto w = static_cast<uint32_t>(MaskBits(mask));
        t += weekPart(w) + weekdayPart(w) + QStringLiteral("(曜日指定)");
    } else if (dayCode >= 1) {
        t += QString::number(dayCode) + QStringLiteral("日");
    }

    // Hours and minutes come from the day fraction alone, rounded to the nearest second.
    const CalendarParts time = PartsOf(step - whole);
    if (time.hour >= 1) t += QLatin1Char(' ') + QString::number(time.hour) + QStringLiteral("時間");
    if (time.minute >= 1) t += QString::number(time.minute) + QStringLiteral("分");
    return t;
}

QString FormatShortDate(double date) {
    if (!(date < kForeverDate)) return QStringLiteral("永遠に");
    const CalendarParts p = PartsOf(date);
    const auto yy = static_cast<int>(FloorMod(p.year, 100));
    // Built by appending: the alarm list formats one of these for every alarm it shows.
    QString text;
    text.reserve(10);
    text += QChar(static_cast<char16_t>(u'0' + yy / 10));
    text += QChar(static_cast<char16_t>(u'0' + yy % 10));
    text += QLatin1Char('.');
    text += QString::number(p.month);
    text += QLatin1Char('.');
    text += QString::number(p.day);
    text += ShortWeekdayName(WeekdayOf(date));
    return text;
}

QString DescribeAlarm(const AlarmTable& alarms, const ClockSettings& settings, int16_t index) {
    if (index < 0 || index >= alarms.count()) return {};
    const AlarmRecord& a = alarms[index];

    int16_t kind = 0;
    const QString rest = StripSoundMarker(a.Message, kind);
    // One string grown in place: the alarm list describes every alarm it shows.
    QString line = FormatShortDate(a.RingTime);
    line.reserve(line.size() + rest.size() + 64);
    line += QLatin1Char(' ');
    line += FormatClockTime(settings, a.RingTime);
    line += QStringLiteral(" ■");
    if (kind != 0) line += SoundMarkerLabel(kind);
    line += rest;
    if (a.RingTime < a.EndTime) {
        line += QStringLiteral(" ▼");
        line += DescribeSchedule(a.RepeatStep, a.WeekdayMask);
        line += QStringLiteral("間隔");
        line += endPart(settings, a.EndTime);
    }
    if (a.BulletinPeriod > 0) {
        line += QStringLiteral("●掲示");
        line += DescribeSchedule(a.BulletinPeriod, 0);
    }
    return line;
}
