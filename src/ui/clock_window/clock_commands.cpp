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

}  // namespace

ClockCommand ClockCommandOf(const QString& caption) {
    for (const auto& [command, word] : kWords)
        if (caption == QLatin1String(word)) return command;
    return ClockCommand::None;
}
