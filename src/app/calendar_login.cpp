/*
 * Checks a calendar login with the server before the command goes on, and stores its password when
 * no clock runs. AskCalendarPassword() first fetches with the user name alone; only a refusal
 * leads to a prompt and a second fetch with the password. Both functions return an empty string
 * for success and the text for the user otherwise.
 */
#include "app/calendar_login.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/admin/command_line.h"
#include "core/calendar/calendar_password.h"
#include "core/calendar/calendar_source.h"
#include "platform/network_module.h"

namespace {

// One line of standard input; a terminal does not show it.
QString readPasswordLine() {
    // Piped input gets neither the prompt nor the echo change.
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios before{};
    if (terminal) {
        std::fputs("パスワード: ", stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &before);
        // Only a copy loses ECHO, so the saved settings can be put back unchanged after reading.
        termios quiet = before;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        std::fputs("\n", stderr);
    }
    // A line that ends in CR LF would otherwise leave the CR in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

}  // namespace

QString AskCalendarPassword(CalendarCommand& command, const QString& executableDir) {
    // Without a user name or a calendar address there is no login to check.
    if (command.user.isEmpty() || !IsCalendarAddress(command.source)) return QString();
    const std::shared_ptr<CalendarFetcher> fetcher = LoadNetworkFetcher(executableDir);
    if (!fetcher) return QStringLiteral("ネットワークを使えないため、パスワードを確かめられません");
    // A server that asks for nothing, or cannot be reached now, is the clock's to tell about.
    const CalendarFetch probe = fetcher->fetch(command.source, CalendarLogin{command.user, {}}, {});
    if (!probe.loginRefused) return QString();
    const QString password = readPasswordLine();
    if (password.isEmpty()) return QStringLiteral("パスワードが入力されませんでした");
    const CalendarFetch tried =
        fetcher->fetch(command.source, CalendarLogin{command.user, password}, {});
    if (tried.loginRefused) return QStringLiteral("ユーザー名かパスワードが違います（401）");
    // Reached only when the second fetch was not refused, so a wrong password never gets into the
    // command.
    command.password = password;
    return QString();
}

QString KeepPasswordWithoutClock(const CalendarCommand& command, const QString& executableDir) {
    // A store that cannot be loaded counts as NoStore and gives the same message as a failed
    // write.
    const std::shared_ptr<SecretStore> store = LoadSecretStore(executableDir);
    const SecretAnswer kept =
        store ? store->write(CalendarSecretKey(command.source, command.user), command.password)
              : SecretAnswer{SecretAnswer::Outcome::NoStore, {}, {}};
    if (kept.outcome == SecretAnswer::Outcome::Done) return QString();
    return QStringLiteral(
        "パスワードを保管する場所（Secret Service）がないため、パスワードを覚えておけません。"
        "ペロリーを起動してから、このコマンドでもう一度入力して下さい。");
}
