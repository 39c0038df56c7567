#pragma once
#include <QString>
#include <QStringList>

#include "platform/command_wire.h"

// The asking end of the command socket, used before any event loop runs.
struct RunningCopyReply {
    // NotOurs: the socket, or the process serving it, belongs to another user; nothing was sent.
    // TooLong: the command does not fit into one frame; nothing was sent.
    enum class Reach { NoCopy, Answered, NoAnswer, NotOurs, TooLong } reach = Reach::NoCopy;
    CommandAnswer answer;
};

// Sends `words` to the copy serving `path` and waits up to `answerTimeoutMs` for its answer.
// NoCopy when nothing serves the path (no socket, or one left by a copy that died).
RunningCopyReply AskRunningCopy(const QString& path, const QStringList& words, int answerTimeoutMs);
