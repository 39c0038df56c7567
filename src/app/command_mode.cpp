/*
 * Runs the program as a command instead of a clock, and lets a running clock answer such commands.
 * RunCommandLineIfAsked() parses the words, settles help, version and errors itself and hands the
 * rest to runCommand(). That asks the running copy through its socket first and changes the
 * settings file only when it gets no connection and holds the lock. ServeCommands() is the other
 * end: it answers the words from the clock's own state.
 */
#include "app/command_mode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstdio>

#include "app/calendar_login.h"
#include "app/suspend_support.h"
#include "core/admin/alarm_commands.h"
#include "core/admin/command_line.h"
#include "core/admin/status_text.h"
#include "core/base/calendar.h"
#include "core/base/pellory_log.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "platform/command_client.h"
#include "platform/command_server.h"
#include "platform/single_instance.h"

namespace {

// A running copy may be waiting for a window to close before it answers.
constexpr int kAnswerWaitMs = CommandServer::kWaitLimitMs + 15000;
// A copy that holds the lock but does not serve yet is still starting up.
constexpr int kStartingCopyWaitMs = 15000;

// The output is written as it is and must bring its own line break, while an error text gets one
// added. Returns the status, so callers can end with it.
int finish(int status, const QString& out, const QString& err) {
    if (!out.isEmpty()) std::fputs(out.toUtf8().constData(), stdout);
    if (!err.isEmpty()) std::fputs((err + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stdout);
    return status;
}

int fail(int status, const QString& why) {
    return finish(status, QString(), CommandErrorLine(status, why));
}

// Each round tries the socket, then the lock, until one of them settles the command or the time is
// up. Both come from the same settings path, so a copy with other settings is not asked.
int runCommand(ParsedCommand command, const ProgramPaths& paths) {
    const QString settings = paths.settingsFile();
    const QString socket = SingleInstance::socketPathFor(settings, paths.installed());
    QStringList words = CommandWords(command);
    // The running copy keeps the password (in the secret store, or in memory without one).
    if (!command.calendar.password.isEmpty())
        words << kCalendarPasswordWord << command.calendar.password;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The four outcomes below end the command. Any other means that no copy was reached, and
        // the lock is tried.
        const RunningCopyReply asked = AskRunningCopy(socket, words, kAnswerWaitMs);
        if (asked.reach == RunningCopyReply::Reach::Answered)
            return finish(asked.answer.status, asked.answer.out, asked.answer.err);
        if (asked.reach == RunningCopyReply::Reach::NoAnswer)
            return fail(kCommandRefused, QStringLiteral("起動中のペロリーから返事がありません"));
        if (asked.reach == RunningCopyReply::Reach::TooLong)
            return fail(kCommandBadInput, QStringLiteral("コマンドが長すぎます"));
        if (asked.reach == RunningCopyReply::Reach::NotOurs)
            return fail(kCommandRefused,
                        QStringLiteral("ソケット「%1」は別のユーザーのものか安全でないため、"
                                       "使いません")
                            .arg(QDir::toNativeSeparators(socket)));
        {
            // The file is read only once the lock is held: another command may be changing it.
            SingleInstance lock(settings, LockOwner::Kind::Command);
            // The lock is held until the return below, so the file is read, changed and reported
            // on under it.
            if (lock.acquire(kCommandLockWaitMs)) {
                QString unkept;
                if (!command.calendar.password.isEmpty()) {
                    unkept = KeepPasswordWithoutClock(command.calendar,
                                                      QCoreApplication::applicationDirPath());
                    // Cleared whether it was kept or not, so the password does not travel on into
                    // the code that changes the settings file.
                    command.calendar.password.clear();
                }
                CommandReply r = ApplyCommandToSettingsFile(paths, command, CurrentDate());
                // The status stays that of the change itself: a password that was not kept adds
                // only a text. It gets the program's name in front when no other error stands
                // there.
                if (!unkept.isEmpty())
                    r.err += (r.err.isEmpty() ? QStringLiteral("pellory: ") : QStringLiteral(" ")) +
                             unkept;
                // No clock runs to report its wake state, so that line is added here.
                if (command.kind == CommandKind::Status)
                    r.out += kWakeStatusLabel + WakeStateWithoutRunningCopy() + QLatin1Char('\n');
                return finish(r.status, r.out, r.err);
            }
            // Reached when the lock stayed taken. Another machine or another command ends the
            // attempt; a holder of another kind leads to a new round.
            switch (lock.holder()) {
                case SingleInstance::Holder::OtherMachine:
                    return fail(kCommandRefused, lock.otherMachineText().replace(QLatin1Char('\n'),
                                                                                 QLatin1Char(' ')));
                case SingleInstance::Holder::Command:
                case SingleInstance::Holder::Starting:
                    return fail(kCommandRefused,
                                QStringLiteral("別のコマンドが設定ファイルを変更しているため、"
                                               "%1 秒待っても変更できませんでした")
                                    .arg(kCommandLockWaitMs / 1000));
                default:
                    break;  // a clock that is starting: it answers once it serves
            }
        }
        // Checked after each attempt, so there is at least one, and the waits for the socket and
        // the lock count towards the limit. The whole can therefore last longer than 15 seconds.
        if (waited.elapsed() > kStartingCopyWaitMs)
            return fail(kCommandRefused, QStringLiteral("起動中のペロリーに接続できません"));
        QThread::msleep(200);
    }
}

}  // namespace

// Returns nothing when the clock itself should start, and the exit status otherwise. The paths are
// worked out only for commands that need the files.
std::optional<int> RunCommandLineIfAsked(int argc, char** argv,
                                         const std::function<ProgramPaths()>& paths) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    const ParsedCommand command = ParseCommandLine(words, QDir::currentPath());
    switch (command.kind) {
        case CommandKind::RunClock:
            // Returns before an application object exists here; Qt allows one at a time, and the
            // clock needs its own.
            return std::nullopt;
        case CommandKind::Invalid:
            return fail(kCommandBadInput, command.error);
        case CommandKind::Help:
            return finish(kCommandDone, CommandHelpText(), QString());
        case CommandKind::Version:
            return finish(kCommandDone, CommandVersionText(), QString());
        default:
            break;
    }
    // Must exist before applicationDirPath() is asked for below.
    QCoreApplication app(argc, argv);
    const ProgramPaths where = paths();
    where.makeWriteDir();
    ParsedCommand asked = command;
    if (asked.kind == CommandKind::Calendar) {
        // The password is read here because the terminal belongs to this process and not to the
        // running clock.
        const QString why =
            AskCalendarPassword(asked.calendar, QCoreApplication::applicationDirPath());
        if (!why.isEmpty()) return fail(kCommandRefused, why);
    }
    return runCommand(asked, where);
}

// The handler keeps references to the state and to the loaded flag, so both must outlive the
// server. The flag is read anew at each request, which lets the server start before loading has
// ended.
std::unique_ptr<CommandServer> ServeCommands(Kuroba& k, const QString& settingsPath,
                                             const bool& loaded, bool installed,
                                             std::function<void()> raise) {
    auto server = std::make_unique<CommandServer>(
        [&k, &loaded, raise](const QStringList& words) -> std::optional<CommandAnswer> {
            // The catch-up at start-up shows message windows over a table still being read.
            if (!loaded) return std::nullopt;
            // Comes before the look at open windows, so a raise request is answered even while a
            // dialog is open.
            if (IsRaiseRequest(words)) {
                if (raise) raise();
                return CommandAnswer{kCommandDone, QString(), QString()};
            }
            // A dialog, a message window or a menu may hold a position in the table.
            const bool windowsOpen = QApplication::activeModalWidget() != nullptr ||
                                     QApplication::activePopupWidget() != nullptr;
            const std::optional<CommandReply> r = AnswerRunningCopyCommand(k, words, windowsOpen);
            if (!r) return std::nullopt;
            return CommandAnswer{r->status, r->out, r->err};
        });
    // A failure to listen is only logged: the clock goes on without commands, and the caller still
    // gets a server object.
    if (!server->listen(SingleInstance::socketPathFor(settingsPath, installed)))
        qCWarning(lcPellory, "commands cannot reach this clock: %s",
                  qUtf8Printable(server->listenProblemText()));
    return server;
}
