#pragma once
#include <QString>
#include <QStringList>

#include "platform/command_wire.h"

// The asking end of the command socket, used before any event loop runs.
struct RunningCopyReply {
    enum class Reach { NoCopy, Answered, NoAnswer } reach = Reach::NoCopy;
    CommandAnswer answer;
};

// Sends `words` to the copy serving `path` and waits up to `answerTimeoutMs` for its answer.
// NoCopy when nothing serves the path (no socket, or one left by a copy that died).
RunningCopyReply AskRunningCopy(const QString& path, const QStringList& words, int answerTimeoutMs);
