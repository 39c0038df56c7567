#include "platform/command_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kConnectMs = 3000;

// Waits until `fd` is ready for `events` or `ms` have passed; false on time-out or error.
bool waitFor(int fd, short events, qint64 ms) {
    if (ms <= 0) return false;
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, static_cast<int>(ms));
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

bool sendAll(int fd, const QByteArray& bytes) {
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
            if (!waitFor(fd, POLLOUT, kConnectMs - waited.elapsed())) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

RunningCopyReply AskRunningCopy(const QString& path, const QStringList& words,
                                int answerTimeoutMs) {
    RunningCopyReply result;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof address.sun_path)
        return result;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return result;
    // A Unix socket connects at once or not at all: no socket file, or one nobody serves.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return result;
    }

    result.reach = RunningCopyReply::Reach::NoAnswer;
    if (!sendAll(fd, RequestFrame(words))) {
        ::close(fd);
        return result;
    }
    QByteArray buffer;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool broken = false;
        if (const auto payload = TakeFrame(buffer, &broken)) {
            if (const auto answer = AnswerOf(*payload)) {
                result.reach = RunningCopyReply::Reach::Answered;
                result.answer = *answer;
            }
            break;
        }
        if (broken || !waitFor(fd, POLLIN, answerTimeoutMs - waited.elapsed())) break;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0)
            buffer.append(chunk, n);
        else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
            break;  // the copy closed without a whole answer
    }
    ::close(fd);
    return result;
}
