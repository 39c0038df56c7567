#include "core/base/display_formats.h"

#include <array>

#include "core/base/calendar.h"
#include "core/base/clock_options.h"
#include "core/base/clock_settings.h"

namespace {

constexpr std::array<const char16_t*, 7> kShortNames = {u"日", u"月", u"火", u"水",
                                                        u"木", u"金", u"土"};

// "yyyy": at least four digits for the years of the calendar.
QString fourDigitYear(int year) {
    if (year < 0) return QString::number(year);
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

}  // namespace

QString ShortWeekdayName(int weekday) {
    if (weekday < 1 || weekday > 7) return {};
    return QString::fromUtf16(kShortNames[static_cast<size_t>(weekday - 1)]);
}

QString LongWeekdayName(int weekday) {
    const QString name = ShortWeekdayName(weekday);
    return name.isEmpty() ? name : name + QStringLiteral("曜日");
}

QString FormatLongDate(double t) {
    const CalendarParts p = PartsOf(t);
    return QStringLiteral("%1年%2月%3日 %4")
        .arg(fourDigitYear(p.year))
        .arg(p.month)
        .arg(p.day)
        .arg(LongWeekdayName(WeekdayOf(t)));
}

QString FormatClockTime(const ClockSettings& settings, double t) {
    // Built by appending: the alarm list formats one of these for every alarm it shows.
    const CalendarParts p = PartsOf(t);
    QString text;
    text.reserve(9);
    int hour = p.hour;
    if (!HasOption(settings.OptionFlags, kOption24Hour)) {
        // The 12-hour display counts 0..11 after each designator: noon is 午後0時, never 12時.
        // The designators are always the default ones, whatever texts the user set.
        text += p.hour < 12 ? kDefaultAmText : kDefaultPmText;
        hour = p.hour % 12;
    }
    text += QString::number(hour);
    text += QChar(u'時');
    text += QChar(static_cast<char16_t>(u'0' + p.minute / 10));
    text += QChar(static_cast<char16_t>(u'0' + p.minute % 10));
    text += QChar(u'分');
    return text;
}

QString FormatAlarmTime(const ClockSettings& settings, double t) {
    if (t < kForeverDate)
        return FormatLongDate(t) + QLatin1Char(' ') + FormatClockTime(settings, t);
    return QStringLiteral("永遠に");
}

QString FormatMonthDayWeekday(double t) {
    const CalendarParts p = PartsOf(t);
    return QStringLiteral("%1/%2%3").arg(p.month).arg(p.day).arg(ShortWeekdayName(WeekdayOf(t)));
}
