/*
 * Turns command-line words into a ParsedCommand, and an add command into an alarm record. Parsing
 * needs neither the clock nor the alarm table, so it checks only form and paths and keeps times
 * and rules as text. ResolveCommandTime and BuildAddedAlarm read that text again against the
 * current time and table. CommandWords goes the other way and writes a parsed command as plain
 * words. The functions report problems as text and leave the alarm table unchanged.
 */
#include "core/admin/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "core/admin/alarm_commit.h"
#include "core/admin/alarm_groups.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/regular_file.h"
#include "core/base/sound_markers.h"
#include "core/calendar/calendar_source.h"
#include "core/engine/snooze.h"
#include "core/schedule/dialog_value.h"
#include "core/schedule/rule_encoding.h"

#ifndef PELLORY_VERSION
// Used when the build defines no version. The macro has to be a string literal, since
// CommandVersionText passes it to QStringLiteral.
#define PELLORY_VERSION "0"
#endif

namespace {

// The longest interval the editor's rows hold without months: 365 days 23:59.
constexpr int64_t kLongestIntervalMinutes = 365 * 1440 + 23 * 60 + 59;

const QRegularExpression kDateWord(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
const QRegularExpression kClockWord(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
const QRegularExpression kDateTime(
    QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{1,2}):(\\d{2})$"));
// Nine digits at most, so the captured number cannot overflow when converted. The same holds for
// the interval pattern below.
const QRegularExpression kMinutesAhead(QStringLiteral("^\\+(\\d{1,9})$"));
const QRegularExpression kEvery(QStringLiteral("^every:(\\d{1,9})([mhd])$"));

enum class TimeForm { DateTime, Clock, Ahead };

// The date dialog, the list and the editor hold the years 1990 to 2200 only.
bool withinDialogYears(double when, const QString& spec, QString* error) {
    const int year = YearOf(when);
    if (year >= kFirstDialogYear && year <= kLastDialogYear) return true;
    if (error)
        *error = QStringLiteral("時刻「%1」の年は %2 年から %3 年までにして下さい")
                     .arg(spec)
                     .arg(kFirstDialogYear)
                     .arg(kLastDialogYear);
    return false;
}

struct TimeSpec {
    TimeForm form = TimeForm::Ahead;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int64_t ahead = 0;
};

// The patterns admit only short runs of digits here, so toInt cannot fail or overflow.
int number(const QRegularExpressionMatch& m, int i) {
    return m.captured(i).toInt();
}

// Stores the reason if the caller wants one. Callers that return an optional ignore the false and
// return nullopt themselves.
bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

QString badTime(const QString& spec) {
    return QStringLiteral(
               "時刻「%1」が読めません（YYYY-MM-DD HH:MM、HH:MM、+分 のどれかで指定して下さい）")
        .arg(spec);
}

bool validClock(int hour, int minute) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

// The form and parts of a TIME; checks what can be checked without a clock.
std::optional<TimeSpec> readTimeSpec(const QString& spec, QString* error) {
    TimeSpec t;
    // The patterns are anchored at both ends and exclude one another, so the order of the three
    // tests does not affect the result.
    if (const auto m = kDateTime.match(spec); m.hasMatch()) {
        t.form = TimeForm::DateTime;
        t.year = number(m, 1);
        t.month = number(m, 2);
        t.day = number(m, 3);
        t.hour = number(m, 4);
        t.minute = number(m, 5);
        // MakeDate carries an impossible day into the next month; such a date is refused.
        const double date = MakeDate(t.year, t.month, t.day);
        // For 30 February, MakeDate lands in early March, so the day and month read back differ
        // from those typed. The tighter range of dialog years is checked once the time is
        // resolved.
        const bool real = t.year >= 1900 && t.year < 9000 && t.month >= 1 && t.month <= 12 &&
                          t.day >= 1 && DayOf(date) == t.day && MonthOf(date) == t.month;
        if (!real || !validClock(t.hour, t.minute)) {
            fail(error, QStringLiteral("時刻「%1」はありえない日時です").arg(spec));
            return std::nullopt;
        }
        return t;
    }
    if (const auto m = kClockWord.match(spec); m.hasMatch()) {
        t.form = TimeForm::Clock;
        t.hour = number(m, 1);
        t.minute = number(m, 2);
        if (!validClock(t.hour, t.minute)) {
            fail(error, QStringLiteral("時刻「%1」はありえない時刻です").arg(spec));
            return std::nullopt;
        }
        return t;
    }
    if (const auto m = kMinutesAhead.match(spec); m.hasMatch()) {
        t.form = TimeForm::Ahead;
        t.ahead = m.captured(1).toLongLong();
        // The pattern allows +0, which would ring at the present moment, so it is refused here.
        if (t.ahead < 1) {
            fail(error, QStringLiteral("時刻「%1」: 1分以上先を指定して下さい").arg(spec));
            return std::nullopt;
        }
        return t;
    }
    fail(error, badTime(spec));
    return std::nullopt;
}

// Advances `i` past what it used, one word or two. A date with no clock time after it is returned
// alone, and readTimeSpec then refuses it because no form consists of a date only.
QString takeTimeWords(const QStringList& words, qsizetype& i) {
    // value() gives an empty string past the end, which readTimeSpec refuses, so no bounds check
    // is needed here.
    QString time = words.value(i++);
    // The date and the clock time may come as two words when not quoted together.
    if (kDateWord.match(time).hasMatch() && i < words.size() &&
        kClockWord.match(words.at(i)).hasMatch()) {
        time += QLatin1Char(' ') + words.at(i++);
    }
    return time;
}

ParsedCommand invalid(const QString& why) {
    ParsedCommand c;
    c.kind = CommandKind::Invalid;
    c.error = why;
    return c;
}

ParsedCommand parseAdd(const QStringList& words, const QString& workingDir) {
    qsizetype i = 1;
    // Three words is the least that can work: the option, a time and a message.
    if (words.size() < 3)
        return invalid(QStringLiteral("--add には時刻と伝言文が必要です（--add 時刻 伝言文）"));
    ParsedCommand c;
    c.kind = CommandKind::Add;
    AddCommand& add = c.add;
    add.time = takeTimeWords(words, i);
    QString error;
    // Only the verdict is used. The text is kept as typed and resolved later, because HH:MM and +N
    // depend on the time at which the alarm is built.
    if (!readTimeSpec(add.time, &error)) return invalid(error);
    // The count above does not cover this: with the date and clock time as separate words, three
    // words are used up before any message.
    if (i >= words.size()) return invalid(QStringLiteral("--add に伝言文がありません"));
    add.message = words.at(i++);

    bool seenSound = false, seenRepeat = false, seenUntil = false;
    while (i < words.size()) {
        const QString option = words.at(i++);
        // Points at the flag of the option just read; null means that it is --group or unknown.
        // --group needs no flag because add.group is an optional, which also keeps an empty name
        // apart from no name.
        bool* seen = option == QLatin1String("--sound")    ? &seenSound
                     : option == QLatin1String("--repeat") ? &seenRepeat
                     : option == QLatin1String("--until")  ? &seenUntil
                                                           : nullptr;
        const bool isGroup = option == QLatin1String("--group");
        if (!seen && !isGroup)
            return invalid(QStringLiteral("不明なオプションです: %1").arg(option));
        if ((seen && *seen) || (isGroup && add.group))
            return invalid(QStringLiteral("%1 が二度指定されています").arg(option));
        if (i >= words.size()) return invalid(QStringLiteral("%1 の値がありません").arg(option));
        if (seen) *seen = true;
        if (option == QLatin1String("--sound")) {
            const QString path = words.at(i++);
            if (path.isEmpty()) return invalid(QStringLiteral("--sound の値が空です"));
            // A relative path has a meaning only against the caller's directory. Without one it is
            // refused, so it is not resolved against the directory of whichever process handles
            // the command.
            if (QDir::isRelativePath(path) && workingDir.isEmpty())
                return invalid(QStringLiteral("--sound には絶対パスが必要です"));
            // An absolute path passes through absoluteFilePath unchanged, so both kinds of path
            // share this line.
            add.sound = QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
        } else if (option == QLatin1String("--repeat")) {
            add.repeat = words.at(i++);
            // The rule is checked here to report mistakes early, but kept as text; BuildAddedAlarm
            // parses it again for its values.
            if (!ParseRepeatRule(add.repeat, &error)) return invalid(error);
        } else if (option == QLatin1String("--until")) {
            add.until = takeTimeWords(words, i);
            // Whether --until makes sense without --repeat is left to BuildAddedAlarm, since the
            // options may come in any order.
            if (!readTimeSpec(add.until, &error)) return invalid(error);
        } else {
            add.group = words.at(i++);
        }
    }
    return c;
}

// The words with every "--name=value" taken as "--name value", the GNU way, so that each
// option that takes a value takes it in both forms; `attached` marks the values that came so.
struct SplitWords {
    QStringList words;
    QList<qsizetype> attached;
    bool attachedAt(qsizetype i) const { return attached.contains(i); }
};

SplitWords splitAttachedValues(const QStringList& given) {
    // The dot must match line breaks too, or a value containing one would leave the word unsplit.
    static const QRegularExpression withValue(QStringLiteral("^(--[A-Za-z][A-Za-z0-9-]*)=(.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    SplitWords split;
    for (const QString& word : given) {
        if (const auto m = withValue.match(word); m.hasMatch()) {
            split.words << m.captured(1);
            // Recorded between the two appends, when the size equals the index the value is about
            // to get. For a first word --list=x the name is at 0 and the mark is 1.
            split.attached << split.words.size();
            split.words << m.captured(2);
        } else {
            split.words << word;
        }
    }
    return split;
}

ParsedCommand parseDelete(const QStringList& words) {
    // The limit of nine digits keeps toInt below from overflowing.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (words.size() != 2 || !digits.match(words.at(1)).hasMatch())
        return invalid(QStringLiteral("--delete には --list が表示した番号を一つ指定して下さい"));
    ParsedCommand c;
    c.kind = CommandKind::Delete;
    c.number = words.at(1).toInt();
    // Only the possible range is checked, since the table is not at hand. A number within it may
    // still have no alarm.
    if (c.number < 1 || c.number > kMaxAlarms)
        return invalid(QStringLiteral("番号 %1 のアラームはありません").arg(words.at(1)));
    return c;
}

ParsedCommand parseCalendar(const QStringList& words, const QString& workingDir) {
    if (words.size() != 2 && !(words.size() == 4 && words.at(2) == QLatin1String("--user")))
        return invalid(QStringLiteral(
            "--calendar にはカレンダーを一つ指定して下さい（--calendar 場所 [--user 名前]）"));
    ParsedCommand c;
    c.kind = CommandKind::Calendar;
    const QString source = words.at(1);
    if (words.size() == 4) c.calendar.user = words.at(3);
    // An empty source is the request to cancel the calendar, so a user name given with it is
    // dropped.
    if (source.isEmpty()) {
        c.calendar.user.clear();
        return c;  // no calendar any more
    }
    // Addresses are tested before paths; otherwise one would be joined to the working directory
    // like a relative file name.
    if (IsCalendarAddress(source)) {
        const QString problem = CalendarAddressProblem(source);
        if (!problem.isEmpty()) return invalid(problem);
        c.calendar.source = source;
        return c;
    }
    if (QDir::isRelativePath(source) && workingDir.isEmpty())
        return invalid(QStringLiteral("--calendar には絶対パスが必要です"));
    c.calendar.source = QDir::cleanPath(QDir(workingDir).absoluteFilePath(source));
    const QFileInfo file(c.calendar.source);
    // The calendar file must already exist, whereas parseExport makes no such check because its
    // file is the one to be written.
    if (!file.isFile())
        return invalid(
            QStringLiteral("カレンダーファイル「%1」がありません").arg(c.calendar.source));
    return c;
}

ParsedCommand parseExport(const QStringList& words, const QString& workingDir) {
    if (words.size() != 2 || words.at(1).isEmpty())
        return invalid(
            QStringLiteral("--export-ics には書き出すファイルか - を一つ指定して下さい"));
    ParsedCommand c;
    c.kind = CommandKind::ExportIcs;
    const QString path = words.at(1);
    // A lone dash stands for standard output, so it must not be turned into a path in the working
    // directory.
    if (path == QLatin1String("-")) {
        c.exportPath = path;
        return c;
    }
    if (QDir::isRelativePath(path) && workingDir.isEmpty())
        return invalid(QStringLiteral("--export-ics には絶対パスが必要です"));
    c.exportPath = QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
    return c;
}

}  // namespace

// The first word alone selects the command, and the chosen parser judges the rest. No words at
// all, or a toolkit option first, gives a default ParsedCommand.
ParsedCommand ParseCommandLine(const QStringList& given, const QString& workingDir) {
    if (given.isEmpty()) return {};
    const SplitWords split = splitAttachedValues(given);
    const QStringList& words = split.words;
    const QString& first = words.first();
    const bool shortHelp = first == QLatin1String("-h");
    const bool shortVersion = first == QLatin1String("-V") || first == QLatin1String("-v");
    // Any other single-dash word is the toolkit's (-platform, -style ...) and starts the clock.
    if (!shortHelp && !shortVersion && first.startsWith(QLatin1Char('-')) &&
        !first.startsWith(QLatin1String("--")) && first.size() > 1)
        return {};

    const auto alone = [&](CommandKind kind) {
        // Must come before the count check: --list=x has been split into two words by now, and
        // would otherwise be reported as having a surplus argument.
        if (split.attachedAt(1)) return invalid(QStringLiteral("%1 は値を取りません").arg(first));
        if (words.size() > 1)
            return invalid(QStringLiteral("余分な引数があります: %1").arg(words.at(1)));
        ParsedCommand c;
        c.kind = kind;
        return c;
    };
    if (shortHelp || first == QLatin1String("--help")) return alone(CommandKind::Help);
    if (shortVersion || first == QLatin1String("--version")) return alone(CommandKind::Version);
    if (first == QLatin1String("--list")) return alone(CommandKind::List);
    if (first == QLatin1String("--status")) return alone(CommandKind::Status);
    if (first == QLatin1String("--delete")) return parseDelete(words);
    if (first == QLatin1String("--add")) return parseAdd(words, workingDir);
    if (first == QLatin1String("--calendar")) return parseCalendar(words, workingDir);
    if (first == QLatin1String("--export-ics")) return parseExport(words, workingDir);
    return invalid(QStringLiteral("不明なオプションです: %1").arg(first));
}

// Values come out as separate words, whichever form was typed. Sound, calendar and export paths
// were made absolute while parsing, so the words do not depend on the caller's directory.
QStringList CommandWords(const ParsedCommand& c) {
    switch (c.kind) {
        case CommandKind::Help:
            return {QStringLiteral("--help")};
        case CommandKind::Version:
            return {QStringLiteral("--version")};
        case CommandKind::List:
            return {QStringLiteral("--list")};
        case CommandKind::Status:
            return {QStringLiteral("--status")};
        case CommandKind::Delete:
            return {QStringLiteral("--delete"), QString::number(c.number)};
        case CommandKind::Add: {
            QStringList w{QStringLiteral("--add"), c.add.time, c.add.message};
            // Empty means not given for these three: the parser refuses an empty value for each of
            // them. The group is tested as an optional instead, because an empty name is accepted
            // there.
            if (!c.add.sound.isEmpty()) w << QStringLiteral("--sound") << c.add.sound;
            if (!c.add.repeat.isEmpty()) w << QStringLiteral("--repeat") << c.add.repeat;
            if (!c.add.until.isEmpty()) w << QStringLiteral("--until") << c.add.until;
            if (c.add.group) w << QStringLiteral("--group") << *c.add.group;
            return w;
        }
        case CommandKind::Calendar: {
            // An empty source is still written, since the empty word is what asks for the calendar
            // to be cancelled.
            QStringList w{QStringLiteral("--calendar"), c.calendar.source};
            if (!c.calendar.user.isEmpty()) w << QStringLiteral("--user") << c.calendar.user;
            return w;
        }
        case CommandKind::ExportIcs:
            return {QStringLiteral("--export-ics"), c.exportPath};
        // Neither has a command to pass on, so both give an empty list.
        case CommandKind::RunClock:
        case CommandKind::Invalid:
            break;
    }
    return {};
}

// Turns a TIME into a date value later than `now`, or gives nothing and a reason. A full date that
// is not in the future is refused, while a bare clock time moves to the next day.
std::optional<double> ResolveCommandTime(const QString& spec, double now, QString* error) {
    const std::optional<TimeSpec> t = readTimeSpec(spec, error);
    if (!t) return std::nullopt;
    const CalendarParts p = PartsOf(now);
    double when = 0;
    switch (t->form) {
        case TimeForm::DateTime:
            when = MakeDate(t->year, t->month, t->day) + MakeTime(t->hour, t->minute, 0);
            if (!withinDialogYears(when, spec, error)) return std::nullopt;
            if (when <= now) {
                fail(error, QStringLiteral("時刻「%1」はもう過ぎています").arg(spec));
                return std::nullopt;
            }
            return when;
        case TimeForm::Clock:
            when = MakeDate(p.year, p.month, p.day) + MakeTime(t->hour, t->minute, 0);
            // Equality counts as passed: at exactly 07:30 the time 07:30 means tomorrow. The day
            // may run past the end of the month, as in the 32nd, which MakeDate carries into the
            // next month.
            if (when <= now)
                when = MakeDate(p.year, p.month, p.day + 1) + MakeTime(t->hour, t->minute, 0);
            return when;
        case TimeForm::Ahead:
            when = MinutesAfter(now, t->ahead);
            // Up to 999999999 minutes can be asked for, which is far beyond any usable date.
            // Written as a negated comparison, the test also refuses a value that is not a number.
            if (!(when < kForeverDate)) {
                fail(error, QStringLiteral("時刻「%1」は先すぎます").arg(spec));
                return std::nullopt;
            }
            if (!withinDialogYears(when, spec, error)) return std::nullopt;
            return when;
    }
    return std::nullopt;
}

std::optional<RepeatRule> ParseRepeatRule(const QString& rule, QString* error) {
    // The plain rules pass months, days, hours and minutes, with a mask of 0 because no weekdays
    // are chosen.
    if (rule == QLatin1String("daily")) return RepeatRule{PlainSchedule(0, 1, 0, 0), 0};
    if (rule == QLatin1String("weekly")) return RepeatRule{PlainSchedule(0, 7, 0, 0), 0};
    if (rule == QLatin1String("monthly")) return RepeatRule{PlainSchedule(1, 0, 0, 0), 0};
    if (rule == QLatin1String("weekdays")) {
        // The editor's 毎週月～金: Monday to Friday in every week of the month. Its hidden
        // n-th-weekday bars hold their design values 5 and 2 in this mode.
        WeekdayBoxes boxes;
        // Day 0 is Sunday, so 1 to 5 are Monday to Friday.
        for (size_t day = 1; day <= 5; ++day) boxes.day[day] = true;
        boxes.turn.fill(true);
        return RepeatRule{WeekdaySchedule(0, 5, 2, 0, 0), MaskOfBoxes(boxes)};
    }
    if (const auto m = kEvery.match(rule); m.hasMatch()) {
        const int64_t n = m.captured(1).toLongLong();
        const QChar unit = m.captured(2).at(0);
        const int64_t perUnit = unit == QLatin1Char('d') ? 1440 : unit == QLatin1Char('h') ? 60 : 1;
        // Needs 64 bits: nine digits of days come to more than 10^12 minutes. The limit then
        // allows every:365d (525600) and refuses every:366d (527040).
        const int64_t minutes = n * perUnit;
        if (minutes < 1 || minutes > kLongestIntervalMinutes) {
            fail(error,
                 QStringLiteral("間隔「%1」は1分から365日23時間59分までにして下さい").arg(rule));
            return std::nullopt;
        }
        // The editor's rows: days, then hours and minutes below a day.
        return RepeatRule{
            PlainSchedule(0, static_cast<int>(minutes / 1440),
                          static_cast<int>(minutes % 1440 / 60), static_cast<int>(minutes % 60)),
            0};
    }
    fail(error,
         QStringLiteral("繰り返し「%1」が読めません（daily、weekly、weekdays、monthly、every:N"
                        "m/h/d のどれかで指定して下さい）")
             .arg(rule));
    return std::nullopt;
}

// Starts from a new record and overwrites what the command names. The table is only read: the
// finished record is returned for the caller to add, and any refusal returns nothing, so there is
// no half-built alarm to undo.
std::optional<AlarmRecord> BuildAddedAlarm(const Kuroba& k, const AddCommand& add, double now,
                                           QString* error) {
    AlarmRecord a = NewAlarmRecord(k, now);
    const std::optional<double> ring = ResolveCommandTime(add.time, now, error);
    if (!ring) return std::nullopt;
    a.RingTime = *ring;
    // Equal ring and end times make it ring once; a repeat rule below moves the end away.
    a.EndTime = *ring;
    if (!add.repeat.isEmpty()) {
        const std::optional<RepeatRule> rule = ParseRepeatRule(add.repeat, error);
        if (!rule) return std::nullopt;
        a.RepeatStep = rule->step;
        a.WeekdayMask = rule->mask;
        a.EndTime = kEditorForeverDate;
        if (!add.until.isEmpty()) {
            // The end is resolved against `now`, not against the first ring. At 10:00, a time of
            // 09:00 means tomorrow but an end of 18:00 means today, so the pair is refused below.
            // An end equal to the first ring is accepted.
            const std::optional<double> end = ResolveCommandTime(add.until, now, error);
            if (!end) return std::nullopt;
            if (*end < a.RingTime) {
                fail(error, QStringLiteral("終わりの時刻が鳴らしはじめの時刻より前です"));
                return std::nullopt;
            }
            a.EndTime = *end;
        }
    } else if (!add.until.isEmpty()) {
        // The form would make the two times equal: an end without a rule means nothing.
        fail(error, QStringLiteral("--until は --repeat と一緒に指定して下さい"));
        return std::nullopt;
    }

    if (!add.sound.isEmpty()) {
        if (const QString why = UnstorableTextReason(add.sound, QStringLiteral("音のファイル名"));
            !why.isEmpty()) {
            fail(error, why);
            return std::nullopt;
        }
        // Checked at this point and not while parsing, so the answer reflects the files as they
        // are when the alarm is built. SpecialFileKind only picks the wording: a path that exists
        // but is no ordinary file gets its kind named.
        if (!QFileInfo(add.sound).isFile()) {
            const QString kind = SpecialFileKind(add.sound);
            fail(error,
                 kind.isEmpty()
                     ? QStringLiteral("音のファイルが見つかりません: %1").arg(add.sound)
                     : QStringLiteral("音のファイルではなく%1です: %2").arg(kind, add.sound));
            return std::nullopt;
        }
        a.SoundFile = add.sound;
    }

    // A message starting with the default-alarm marker would make a second default alarm.
    if (SoundMarkerKind(add.message) == 2) {
        fail(error, QStringLiteral("伝言文を「#defaultbeep」で始めることはできません"));
        return std::nullopt;
    }
    // The list, the history and the notice line each hold one line per alarm.
    if (std::any_of(add.message.cbegin(), add.message.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; })) {
        fail(error, QStringLiteral("伝言文に改行や制御文字は使えません"));
        return std::nullopt;
    }
    if (const QString why = UnstorableTextReason(add.message, QStringLiteral("伝言文"));
        !why.isEmpty()) {
        fail(error, why);
        return std::nullopt;
    }
    a.Message = add.message;

    if (add.group) {
        int32_t found = -1;
        // The first own group with exactly this name wins. Read-only groups are passed over, so a
        // shared group of the same name neither takes the alarm nor hides an own group further on.
        // Without --group the record keeps the index it got from NewAlarmRecord.
        for (int32_t g = 0; g < k.GroupCount() && found < 0; ++g)
            if (k.Groups.value(g) == *add.group && !IsSharedGroup(k, g)) found = g;
        if (found < 0) {
            fail(error, QStringLiteral("グループ「%1」はありません").arg(*add.group));
            return std::nullopt;
        }
        a.GroupIndex = found;
    }
    return a;
}

QString CommandHelpText() {
    return QStringLiteral(
        "使い方: pellory [コマンド]\n"
        "コマンドなしで時計を起動します。\n"
        "\n"
        "  --add 時刻 伝言文 [--sound ファイル] [--repeat 規則] [--until 時刻] [--group 名前]\n"
        "        アラームを登録します。\n"
        "        時刻: YYYY-MM-DD HH:MM / HH:MM（今日、過ぎていれば明日）/ +N（N分後）\n"
        "        規則: daily / weekly / weekdays（月～金）/ monthly / every:N{m,h,d}\n"
        "  --list        アラームを一覧と同じ順に番号付きで表示します。\n"
        "  --delete 番号 --list の番号のアラームを削除します。\n"
        "  --status      起動中のペロリー、次のアラーム、スリープからの復帰の設定を表示します。\n"
        "  --calendar 場所 [--user 名前]\n"
        "        iCalendar ファイル（.ics）か https:// のカレンダー（CalDAV も）の予定の\n"
        "        通知を「ｶﾚﾝﾀﾞｰ」グループで鳴らします。--calendar '' で取り消します。\n"
        "        サーバーがパスワードを求めるときは標準入力から読み、デスクトップの\n"
        "        パスワード保管場所（Secret Service）に保管します。\n"
        "  --export-ics ファイル\n"
        "        自分のアラームを iCalendar（.ics）で書き出します（- で標準出力）。\n"
        "  -h, --help    この説明を表示します。\n"
        "  -V, -v, --version\n"
        "                版を表示します。\n"
        "値を取るオプションは --オプション=値 の形でも指定できます。\n"
        "\n"
        "ペロリーが起動していればそのペロリーに頼み、起動していなければ設定ファイルを直接\n"
        "変更します。終了状態: 0 成功、1 今は実行できない、2 指定の誤り（何も変更しません）。\n");
}

QString CommandVersionText() {
    return QStringLiteral("pellory ") + QStringLiteral(PELLORY_VERSION) +
           QStringLiteral(
               "\n"
               "ペロリー（アラームとお知らせのデスクトップ時計）\n"
               "Copyright (C) 2026 The Pellory developers\n"
               "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n");
}

QString CommandErrorLine(int status, const QString& why) {
    QString line = QStringLiteral("pellory: ") + why;
    // Only mistakes in the command itself get the pointer to the help; for other failures the
    // usage text would not be of use.
    if (status == kCommandBadInput) line += kHelpHint;
    return line;
}
