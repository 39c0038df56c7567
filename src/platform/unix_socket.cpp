/*
 * Helpers for Unix-domain sockets: building an address, sending within a time limit, and checking
 * who owns a peer or a socket file. SendAll() tries to send first and calls WaitForSocket() only
 * when the socket has no room.
 */
#include "platform/unix_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>

std::optional<sockaddr_un> UnixSocketAddress(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room for the closing zero, which the zeroed structure supplies: with a
    // 108-byte sun_path, 107 bytes fit and 108 do not.
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address.sun_path) return {};
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return address;
}

bool WaitForSocket(int fd, short events, qint64 ms) {
    // poll() takes a negative time as no limit, so a used-up allowance must end here.
    if (ms <= 0) return false;
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(ms));
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

bool SendAll(int fd, const QByteArray& bytes, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit covers the whole call: with 500 ms allowed and 200 gone, this waits at
            // most 300.
            if (!WaitForSocket(fd, POLLOUT, limitMs - waited.elapsed())) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool PeerUser(int fd, uid_t* uid) {
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    *uid = peer.uid;
    return true;
#else
    gid_t gid = 0;
    return getpeereid(fd, uid, &gid) == 0;
#endif
}

bool SocketFileIsOurs(const QString& path, bool* exists) {
    // lstat() does not follow links, so a symbolic link to a socket is refused. Mode 0600 passes,
    // 0660 does not.
    struct stat st {};
    *exists = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    if (!*exists) return false;
    return S_ISSOCK(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}
