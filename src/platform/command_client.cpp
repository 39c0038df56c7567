#include "platform/command_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>

#include "platform/unix_socket.h"

namespace {

constexpr int kConnectMs = 3000;

}  // namespace

RunningCopyReply AskRunningCopy(const QString& path, const QStringList& words,
                                int answerTimeoutMs) {
    RunningCopyReply result;
    const std::optional<sockaddr_un> address = UnixSocketAddress(path);
    if (!address) return result;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return result;
    // A Unix socket connects at once or not at all: no socket file, or one nobody serves.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return result;
    }

    result.reach = RunningCopyReply::Reach::NoAnswer;
    if (!SendAll(fd, RequestFrame(words), kConnectMs)) {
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
        if (broken || !WaitForSocket(fd, POLLIN, answerTimeoutMs - waited.elapsed())) break;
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
