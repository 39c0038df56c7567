#pragma once
#include <sys/types.h>
#include <sys/un.h>

#include <QByteArray>
#include <QString>
#include <optional>

// The address of the Unix-domain socket at `path`; nothing when the path is empty or too long
// for a socket address (about 108 bytes).
std::optional<sockaddr_un> UnixSocketAddress(const QString& path);

// Sends all of `bytes` on the stream socket `fd` (blocking or not), waiting at most `limitMs`
// in all for room; false when it could not.
bool SendAll(int fd, const QByteArray& bytes, int limitMs);

// Waits until `fd` is ready for `events` (poll's) or `ms` have passed; false on time-out or error.
bool WaitForSocket(int fd, short events, qint64 ms);

// The user of the process at the other end of the connected socket `fd`.
bool PeerUser(int fd, uid_t* uid);

// Whether `path` names a socket that only this user owns and may use (no rights for the group or
// others). `exists` tells whether anything is there at all.
bool SocketFileIsOurs(const QString& path, bool* exists);
