#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Who holds a lock file, as written into it: the process id, the program, the host, the
// machine id and the process's start time (so that a reused process id is not taken for the
// owner), and whether the holder is a clock or a short command.
struct LockOwner {
    enum class Kind { Clock, Command };
    qint64 pid = 0;
    QString application;
    QString host;
    QByteArray machineId;
    QByteArray startTime;  // the kernel's start time of the process and the boot it ran in
    Kind kind = Kind::Clock;

    // This process, holding the lock as `kind`.
    static LockOwner Self(Kind kind);
    // The start time of process `pid` on this machine; empty when there is no such process.
    static QByteArray StartTimeOf(qint64 pid);

    // The lock file's text; its first three lines are what other lock files of Qt write.
    QByteArray text() const;
    // Nothing when the text names no owner (empty, cut off, garbage).
    static std::optional<LockOwner> Parse(const QByteArray& text);

    // Written on this machine: same host name and same machine id. A lock without a machine id
    // (written by an older copy) counts as this machine's when the host name is the same.
    bool onThisMachine() const;
    // On this machine and the process that wrote it still runs (not a later one with its id).
    bool aliveHere() const;
};
