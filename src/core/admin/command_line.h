#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/base/alarm_record.h"

struct Kuroba;

// What the words after the program's name ask for. Nothing here touches a file or a window.
enum class CommandKind {
    RunClock,
    Help,
    Version,
    Add,
    List,
    Delete,
    Status,
    Calendar,
    ExportIcs,
    Invalid
};

struct AddCommand {
    QString time;                  // "YYYY-MM-DD HH:MM", "HH:MM" or "+N" (minutes from now)
    QString message;               // the message as typed
    QString sound;                 // an absolute path; empty = the default sound
    QString repeat;                // daily, weekly, weekdays, monthly, every:N{m,h,d}; empty = once
    QString until;                 // a TIME like `time`; empty = for ever when repeating
    std::optional<QString> group;  // a group's name; none = the general group 0
};

// --calendar SOURCE [--user NAME]: the calendar rung as a read-only group.
struct CalendarCommand {
    QString source;  // an absolute path of an .ics file; empty = no calendar
    QString user;
    // Read from standard input, never from the words typed; passed to a running copy after
    // kCalendarPasswordWord, on its socket only.
    QString password;
};

// Ends the words a command sends a running copy when it brings the calendar's password along.
inline const QString kCalendarPasswordWord = QStringLiteral("--calendar-password-read");

struct ParsedCommand {
    CommandKind kind = CommandKind::RunClock;
    AddCommand add;
    CalendarCommand calendar;
    QString exportPath;  // --export-ics: an absolute path, or "-" for standard output
    int32_t number = 0;  // --delete: the line number --list printed (1 = first)
    QString error;       // Invalid: one line saying why
};

// Exit statuses of the commands.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandRefused = 1;   // a sound request that cannot be carried out now
inline constexpr int kCommandBadInput = 2;  // unusable words; nothing was changed

// Reads the words after the program's name. -h and -V or -v stand for --help and --version;
// no words, or another first word with a single dash (a toolkit option such as -platform),
// start the clock. "--option=value" is the same as "--option value" for every option. A relative
// --sound path is taken from `workingDir`; with an empty `workingDir` it is refused (a running copy
// gets absolute paths).
ParsedCommand ParseCommandLine(const QStringList& words, const QString& workingDir);

// The words that ask a running copy for the same command (one word per time, absolute paths).
QStringList CommandWords(const ParsedCommand& command);

// The moment a TIME stands for at `now`, in whole minutes: "YYYY-MM-DD HH:MM" as given, "HH:MM"
// today or tomorrow when that minute has begun already, "+N" N minutes after the current
// minute. Nothing, with the reason in `error`, for a malformed, impossible or past time.
std::optional<double> ResolveCommandTime(const QString& spec, double now, QString* error);

// RepeatStep and WeekdayMask of a RULE, as the schedule editor writes that rule.
struct RepeatRule {
    double step = 0;
    double mask = 0;
};
std::optional<RepeatRule> ParseRepeatRule(const QString& rule, QString* error);

// The record the registration form would store for `add` at `now`: the form's new alarm with
// the time, rule, end, sound, message and group filled in. Nothing, with the reason, when a
// value is bad or a text cannot be held by the settings file.
std::optional<AlarmRecord> BuildAddedAlarm(const Kuroba& k, const AddCommand& add, double now,
                                           QString* error);

QString CommandHelpText();
// GNU form: "pellory VERSION" on the first line, the Japanese name and the licence below.
QString CommandVersionText();

// What every line about unusable words ends with: where to read how the words go.
inline const QString kHelpHint = QStringLiteral("（詳しくは pellory --help）");
// The stderr line of a command that ended with `status`: the program's name, the reason and,
// for unusable words, the hint.
QString CommandErrorLine(int status, const QString& why);
