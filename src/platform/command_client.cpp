#include "platform/command_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>

#include "platform/unix_socket.h"

namespace {

constexpr int kConnectMs = 3000;

}  // namespace

RunningCopyReply AskRunningCopy(const QString& path, const QStringList& words,
                                int answerTimeoutMs) {
    RunningCopyReply result;
    const QByteArray request = RequestFrame(words);
    if (request.size() - 4 > kMaxCommandFrame) {
        result.reach = RunningCopyReply::Reach::TooLong;
        return result;
    }
    const std::optional<sockaddr_un> address = UnixSocketAddress(path);
    if (!address) return result;
    bool exists = false;
    if (!SocketFileIsOurs(path, &exists)) {
        // A plain file left there serves nobody; a socket of another user is never used.
        struct stat st {};
        if (exists && ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
            S_ISSOCK(st.st_mode))
            result.reach = RunningCopyReply::Reach::NotOurs;
        return result;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return result;
    // A busy copy keeps new connections in its queue; one that never takes them is no answer.
    const timeval connectLimit{kConnectMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectLimit, sizeof connectLimit);
    // A Unix socket connects at once or not at all: no socket file, or one nobody serves.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EAGAIN || why == ETIMEDOUT) result.reach = RunningCopyReply::Reach::NoAnswer;
        return result;
    }
    // The file's owner was checked; so is the process behind it, which could have taken the
    // name's place since.
    uid_t server = 0;
    if (!PeerUser(fd, &server) || server != geteuid()) {
        ::close(fd);
        result.reach = RunningCopyReply::Reach::NotOurs;
        return result;
    }

    result.reach = RunningCopyReply::Reach::NoAnswer;
    if (!SendAll(fd, request, kConnectMs)) {
        ::close(fd);
        return result;
    }
    QByteArray buffer;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool broken = false;
        if (const auto payload = TakeFrame(buffer, &broken, kMaxAnswerFrame)) {
            if (const auto answer = AnswerOf(*payload)) {
                result.reach = RunningCopyReply::Reach::Answered;
                result.answer = *answer;
            }
            break;
        }
        if (broken || !WaitForSocket(fd, POLLIN, answerTimeoutMs - waited.elapsed())) break;
        char chunk[65536];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0)
            buffer.append(chunk, n);
        else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
            break;  // the copy closed without a whole answer
    }
    ::close(fd);
    return result;
}
