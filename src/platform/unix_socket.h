#pragma once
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
