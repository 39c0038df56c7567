#pragma once
#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// Runs test bodies in a child process, so that what they change about the process (a file-size
// limit, a mount namespace with a small disk, another user) stays there. The child hands back
// a QVariantMap of what it saw.

struct ChildOutcome {
    bool finished = false;  // exited by itself with code 0
    QString problem;        // why not, or a reason the body gave for not running
    QVariantMap report;
};

// Runs `body` in a forked child. The body returns its report; a body that cannot set up what it
// needs returns a report with the key "skip" holding the reason.
ChildOutcome RunInChild(const std::function<QVariantMap()>& body);

// In a child: writes past `bytes` fail with EFBIG, as on a disk that is full at that size.
bool LimitFileSize(qint64 bytes);

// In a child: a tmpfs of `bytes` mounted on `dir` in a mount namespace of the child's own, so
// nobody else sees it and it goes when the child ends. Needs root (as CI runs); false otherwise.
bool MountSmallDisk(const QString& dir, qint64 bytes, bool readOnly = false);
// In a child holding such a mount: turns it read-only (or back).
bool RemountSmallDisk(const QString& dir, bool readOnly);

// Fills the file system that holds `dir` with the file "filler" until not one more byte fits.
bool FillDisk(const QString& dir);

// In a child running as root: goes on as the unprivileged user "nobody" (uid/gid 65534), giving
// it `dirs` first. Not root: stays who it is. False when the switch failed.
bool BecomeUnprivileged(const QStringList& dirs);
