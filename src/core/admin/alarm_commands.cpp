/*
 * Carries out parsed commands on an alarm table and turns each result into a status with text for
 * stdout and stderr. RunAlarmCommand is the common core, reached in two ways:
 * AnswerRunningCopyCommand parses words from the socket and works on the live table, while
 * ApplyCommandToSettingsFile builds a table from disk, runs the command and saves. The `changed`
 * flag links the steps: it decides whether the next alarm is refreshed and whether the file is
 * written.
 */
#include "core/admin/alarm_commands.h"

#include "core/admin/alarm_commit.h"
#include "core/admin/alarm_groups.h"
#include "core/admin/alarm_list.h"
#include "core/admin/calendar_transfer.h"
#include "core/admin/status_text.h"
#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "core/base/file_error_text.h"
#include "core/base/kuroba.h"
#include "core/calendar/calendar_check.h"
#include "core/calendar/calendar_password.h"
#include "core/engine/clock_tick.h"
#include "core/store/checked_save_file.h"
#include "core/store/program_paths.h"
#include "core/store/read_problems.h"
#include "core/store/recovery_file.h"
#include "core/store/settings_file.h"
#include "core/store/shared_alarms.h"
#include "core/store/startup.h"

namespace {

// A failure puts nothing on stdout; the reason goes to stderr alone.
CommandReply problem(int status, const QString& why) {
    return {status, QString(), CommandErrorLine(status, why)};
}

// Table positions count from 0 and printed numbers from 1, so index 0 is shown as 1 and
// deleteAlarm subtracts the 1 again.
QString numberedLine(int32_t index, const QString& line) {
    return QString::number(index + 1) + QLatin1Char('\t') + line + QLatin1Char('\n');
}

CommandReply addAlarm(Kuroba& k, const AddCommand& add, double now, bool* changed) {
    QString why;
    const std::optional<AlarmRecord> record = BuildAddedAlarm(k, add, now, &why);
    if (!record) return problem(kCommandBadInput, why);
    if (!StoreNewAlarm(k, *record))
        return problem(kCommandRefused, QStringLiteral("アラームの数が上限に達しています"));
    *changed = true;
    // The list is filled after StoreNewAlarm has sorted the table, so the number printed is the
    // one --delete takes now. If the record is not found, the command still counts as done and
    // prints nothing.
    const AlarmListContent list = FillAlarmList(k, false);
    const std::optional<int32_t> at = FindAlarm(k, *record);
    return {kCommandDone, at ? numberedLine(*at, list.Lines.value(*at)) : QString(), QString()};
}

CommandReply deleteAlarm(Kuroba& k, int32_t number, bool* changed) {
    // With an AlarmCount of 4, numbers 1 to 3 are accepted; number 4 gives index 3, the default
    // alarm, and is refused.
    const int32_t index = number - 1;
    // The default alarm that ends the table is never listed, so no number names it.
    if (index < 0 || index >= k.AlarmCount() - 1)
        return problem(kCommandBadInput,
                       QStringLiteral("番号 %1 のアラームはありません").arg(number));
    if (IsSharedAlarm(k, index))
        return problem(kCommandRefused, ReadOnlyAlarmsName(k, k.Alarms[index].GroupIndex) +
                                            QStringLiteral("は削除できません"));
    // The line has to be read before the deletion, as afterwards this index no longer names the
    // deleted alarm. The reply therefore shows the number the user typed.
    const QString line = FillAlarmList(k, false).Lines.value(index);
    if (!DeleteListedAlarm(k, index))
        return problem(kCommandRefused, QStringLiteral("削除できませんでした"));
    *changed = true;
    return {kCommandDone, numberedLine(index, line), QString()};
}

bool changesTable(CommandKind kind) {
    return kind == CommandKind::Add || kind == CommandKind::Delete;
}

}  // namespace

QString ListedAlarmsText(const Kuroba& k) {
    const AlarmListContent list = FillAlarmList(k, false);
    QString text;
    for (qsizetype i = 0; i < list.Lines.size(); ++i)
        text += numberedLine(static_cast<int32_t>(i), list.Lines.at(i));
    if (text.isEmpty()) text = kNoAlarmsLine;
    return text;
}

CommandReply RunAlarmCommand(Kuroba& k, const ParsedCommand& command, double now, bool* changed) {
    bool dummy = false;
    // The running copy passes null because it has no file to save here; the flag is still needed
    // below for the refresh.
    if (!changed) changed = &dummy;
    *changed = false;
    // Only Add and Delete leave the switch by `break` and reach the refresh at the end; the other
    // kinds return from their case.
    CommandReply reply;
    switch (command.kind) {
        case CommandKind::List:
            return {kCommandDone, ListedAlarmsText(k), QString()};
        case CommandKind::Status:
            return {kCommandDone, StatusText(k), QString()};
        case CommandKind::Add:
            reply = addAlarm(k, command.add, now, changed);
            break;
        case CommandKind::Delete:
            reply = deleteAlarm(k, command.number, changed);
            break;
        case CommandKind::Calendar: {
            QString error;
            // CommandReply::err is a single line, so line breaks in the message become spaces.
            if (!SetCalendarSource(k, command.calendar.source, command.calendar.user, &error))
                return problem(kCommandRefused, error.replace(QLatin1Char('\n'), QLatin1Char(' ')));
            // The calendar group changed the table's lines, not its own alarms.
            if (k.hasClockWindow()) RefreshNextAlarm(k);
            // Any text from KeepCalendarPassword goes to stderr, but the status stays kCommandDone
            // because the source has been set by then.
            QString told;
            if (!command.calendar.password.isEmpty())
                told = KeepCalendarPassword(k, command.calendar.password);
            return {kCommandDone, QString(),
                    told.isEmpty() ? QString() : QStringLiteral("pellory: ") + told};
        }
        case CommandKind::ExportIcs: {
            const QByteArray ics = ExportOwnAlarms(k, now);
            // A path of "-" sends the calendar to stdout and writes no file.
            if (command.exportPath == QLatin1String("-"))
                return {kCommandDone, QString::fromUtf8(ics), QString()};
            FileFailure failure;
            if (!WriteWholeFile(command.exportPath, ics, &failure))
                return problem(kCommandRefused, FailedSaveText(failure).replace(QLatin1Char('\n'),
                                                                                QLatin1Char(' ')));
            return {kCommandDone, QString(), QString()};
        }
        case CommandKind::Invalid:
            return problem(kCommandBadInput, command.error);
        default:
            return problem(kCommandBadInput, QStringLiteral("このコマンドはここでは使えません"));
    }
    // A refused add or delete leaves the flag false, so the next alarm is not worked out again.
    if (*changed) RefreshNextAlarm(k);
    return reply;
}

std::optional<CommandReply> AnswerRunningCopyCommand(Kuroba& k, const QStringList& words,
                                                     bool windowsOpen) {
    // Paths come absolute from the asking program; there is no working directory to use here.
    // A password comes after its own word, which no parser reads: it never stands in argv.
    QStringList said = words;
    QString password;
    // Of five words whose fourth is kCalendarPasswordWord, the fifth becomes the password and only
    // the first three are parsed.
    if (said.size() >= 2 && said.at(said.size() - 2) == kCalendarPasswordWord) {
        password = said.takeLast();
        said.removeLast();
    }
    ParsedCommand command = ParseCommandLine(said, QString());
    if (command.kind == CommandKind::Calendar) command.calendar.password = password;
    // Invalid is let through so that the asker gets the parser's own error text instead of the
    // general refusal.
    const bool allowed =
        command.kind == CommandKind::Add || command.kind == CommandKind::List ||
        command.kind == CommandKind::Delete || command.kind == CommandKind::Status ||
        command.kind == CommandKind::Calendar || command.kind == CommandKind::ExportIcs ||
        command.kind == CommandKind::Invalid;
    if (!allowed)
        return problem(kCommandBadInput, QStringLiteral("このコマンドは受け付けられません"));
    // Calendar is held back too, since it changes the table's lines; listing, status and export
    // are answered even while windows are open.
    if (windowsOpen && (changesTable(command.kind) || command.kind == CommandKind::Calendar))
        return std::nullopt;
    const double now = k.host->Now();
    return RunAlarmCommand(k, command, now, nullptr);
}

CommandReply ApplyCommandToSettingsFile(const ProgramPaths& paths, const ParsedCommand& command,
                                        double now) {
    Kuroba k;
    FixStartupPaths(k, paths);
    // A session that did not end left its state in the recovery file: that is read instead.
    const RecoveryTakeUp recovered = TakeUpRecoveryFile(k);
    SettingsReadReport report;
    // The settings file is not read in this case, so the report is marked whole by hand; otherwise
    // the checks below would refuse the change.
    if (recovered.outcome == RecoveryTakeUp::Outcome::TakenUp)
        report.outcome = SettingsReadReport::Outcome::Whole;
    else
        report = LoadOwnSettingsFile(k);
    // The read's own trouble, in the words the clock would tell it in.
    const QStringList readProblems = ReadProblemTexts(report);
    const QString recoveryNotice = RecoveryNoticeText(recovered).simplified();
    // A file that could not be read whole is never replaced behind the user's back: the clock
    // keeps such a file aside at its next start and tells the user.
    const bool readWhole = report.outcome == SettingsReadReport::Outcome::Whole ||
                           report.outcome == SettingsReadReport::Outcome::Missing;
    if ((!readWhole || report.recordsLeftOut > 0) && changesTable(command.kind))
        return problem(
            kCommandRefused,
            readProblems.isEmpty()
                ? QStringLiteral("設定ファイル「%1」を読み込めなかったため、変更しません")
                      .arg(report.path)
                : readProblems.first().simplified());
    // This comes before the command runs, because deleteAlarm takes the last record to be the
    // default alarm.
    EnsureDefaultAlarm(k, paths.shippedDir());
    // The list shows the shared alarms and the calendar's too; they are never written to the
    // settings file.
    ReloadSharedAlarms(k);
    StartCalendar(k, paths.ownOptionsFile(), CalendarCacheFile());
    bool changed = false;
    CommandReply reply = RunAlarmCommand(k, command, now, &changed);
    // The lines stay on stdout while the status reports a refusal, so a script can tell a partial
    // list from a full one.
    if (command.kind == CommandKind::List && (!readWhole || report.recordsLeftOut > 0)) {
        // What could be read is shown, but never as if it were the whole table.
        reply.status = kCommandRefused;
        reply.err = QStringLiteral(
                        "pellory: 設定ファイル「%1」は全部は読み込めませんでした"
                        "（表示したのは読み込めた分だけです）")
                        .arg(report.path);
        if (report.outcome == SettingsReadReport::Outcome::CannotOpen)
            reply.err += QStringLiteral("（理由：%1）").arg(report.failure.reasonText());
        else if (!readProblems.isEmpty())
            reply.err += QLatin1Char(' ') + readProblems.first().simplified();
        return reply;
    }
    // The notice joins an error already in the reply, so neither is lost and err stays one line.
    if (!recoveryNotice.isEmpty())
        reply.err = reply.err.isEmpty() ? QStringLiteral("pellory: ") + recoveryNotice
                                        : reply.err + QLatin1Char(' ') + recoveryNotice;
    // Without a change nothing is written, and a recovery file that was read stays where it is.
    if (!changed) return reply;
    QString error;
    // A failed save replaces the success reply and returns before the recovery file is removed, so
    // the recovered state is still on disk.
    if (!SaveSettingsFile(k, &error))
        return problem(kCommandRefused, error.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // The settings file holds the recovered state now.
    RemoveRecoveryFile(k);
    return reply;
}
