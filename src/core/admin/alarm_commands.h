#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "core/admin/command_line.h"

struct Kuroba;
class ProgramPaths;

// What a command prints and how it ends.
struct CommandReply {
    int status = kCommandDone;
    QString out;  // for stdout
    QString err;  // one line for stderr
};

// The alarm list's lines (the flat view, in table order), each after its number and a tab: the
// numbers --delete takes. A table with nothing listed gives kNoAlarmsLine.
QString ListedAlarmsText(const Kuroba& k);
inline const QString kNoAlarmsLine = QStringLiteral("アラームはありません\n");

// Carries out --add, --list or --delete on the table at `now`, as the list and the
// registration form would: sorted after a change, and the next-alarm line refreshed when there
// is a clock window. `changed` tells whether the table changed.
CommandReply RunAlarmCommand(Kuroba& k, const ParsedCommand& command, double now, bool* changed);

// A running copy's answer to words from its socket. Only --add, --list and --delete are taken.
// Nothing (ask again later) when `windowsOpen` and the command would change the table: an open
// window may hold a position in it.
std::optional<CommandReply> AnswerRunningCopyCommand(Kuroba& k, const QStringList& words,
                                                     bool windowsOpen);

// With no copy running (the caller holds the lock): reads the settings file of `programDir`,
// carries out the command and saves the file when the table changed. No window, no alarm rings.
CommandReply ApplyCommandToSettingsFile(const ProgramPaths& paths, const ParsedCommand& command,
                                        double now);
