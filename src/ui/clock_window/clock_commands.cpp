/*
 * Three lookups over two small constant tables tie each clock command to the word that runs it
 * and, for some, to a key. A word looked up here reads back as the same command, as both
 * directions share kWords.
 */
#include "ui/clock_window/clock_commands.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<ClockCommand, const char*>, 8> kWords = {{
    {ClockCommand::Setting, "SETTING"},
    {ClockCommand::Mount, "MOUNT"},
    {ClockCommand::List, "LIST"},
    {ClockCommand::Disp, "DISP"},
    {ClockCommand::Stop, "STOP"},
    {ClockCommand::Max, "MAX"},
    {ClockCommand::Mini, "MINI"},
    {ClockCommand::Quit, "QUIT"},
}};

// The skin buttons' commands, the list and the notices; Ctrl+, is the desktops' settings key.
const std::array<std::pair<ClockCommand, QKeyCombination>, 6> kKeys = {{
    {ClockCommand::Setting, Qt::CTRL | Qt::Key_Comma},
    {ClockCommand::Mount, Qt::CTRL | Qt::Key_N},
    {ClockCommand::List, Qt::CTRL | Qt::Key_L},
    {ClockCommand::Disp, Qt::CTRL | Qt::Key_D},
    {ClockCommand::Mini, Qt::CTRL | Qt::Key_M},
    {ClockCommand::Quit, Qt::CTRL | Qt::Key_Q},
}};

}  // namespace

QString ClockCommandWord(ClockCommand command) {
    for (const auto& [c, word] : kWords)
        if (c == command) return QString::fromLatin1(word);
    return {};
}

QKeySequence ClockCommandShortcut(ClockCommand command) {
    // Stop and Max have no row in kKeys, so they end at the empty sequence, as None does.
    for (const auto& [c, key] : kKeys)
        if (c == command) return QKeySequence(key);
    return {};
}

ClockCommand ClockCommandOf(const QString& caption) {
    // The whole text must match: "QUIT" gives Quit, while "Quit" or "QUIT " gives None.
    for (const auto& [command, word] : kWords)
        if (caption == QLatin1String(word)) return command;
    return ClockCommand::None;
}
