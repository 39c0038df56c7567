#include "platform/command_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "platform/unix_socket.h"

namespace {

constexpr int kRetryMs = 250;
constexpr int kReplyWriteMs = 2000;

bool sameUser(int fd) {
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return getpeereid(fd, &uid, &gid) == 0 && uid == geteuid();
#endif
}

}  // namespace

// One accepted connection: gathers its command, then is answered and closed.
class CommandServer::Connection final : public QObject {
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), m_fd(fd), m_read(fd, QSocketNotifier::Read) {
        connect(&m_read, &QSocketNotifier::activated, this, [this] { onReadable(); });
    }
    ~Connection() override { ::close(m_fd); }

    std::function<void(const QStringList&)> onCommand;
    bool received() const { return m_received; }
    bool open() const { return !m_closed; }

    void reply(const CommandAnswer& answer) {
        if (m_closed) return;
        SendAll(m_fd, AnswerFrame(answer), kReplyWriteMs);
        drop();
    }
    void drop() {
        if (m_closed) return;
        m_closed = true;
        m_read.setEnabled(false);
        ::shutdown(m_fd, SHUT_RDWR);
        deleteLater();
    }

private:
    void onReadable() {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                // One command per connection: whatever follows it is not read.
                if (!m_received) m_buffer.append(chunk, n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // The peer is gone (or the socket failed): an unanswered command is dropped.
            m_read.setEnabled(false);
            if (!m_received) return drop();
            break;
        }
        if (m_received) return;
        bool broken = false;
        const std::optional<QByteArray> payload = TakeFrame(m_buffer, &broken);
        if (broken) return drop();
        if (!payload) return;
        m_received = true;
        m_buffer.clear();
        const std::optional<QStringList> words = RequestWords(*payload);
        if (!words) return drop();
        if (onCommand) onCommand(*words);
    }

    int m_fd;
    QSocketNotifier m_read;
    QByteArray m_buffer;
    bool m_received = false;
    bool m_closed = false;
};

CommandServer::CommandServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

CommandServer::~CommandServer() {
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool CommandServer::listen(const QString& path) {
    const std::optional<sockaddr_un> address = UnixSocketAddress(path);
    if (!address) return false;
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Made for its owner alone from the start: no moment in which another user could connect.
    const mode_t previous = ::umask(0077);
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(previous);
    if (!bound || ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        if (bound) ::unlink(name.constData());
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { onNewConnection(); });
    return true;
}

void CommandServer::onNewConnection() {
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* connection = new Connection(fd, this);
        connection->onCommand = [this, connection](const QStringList& words) {
            answer(connection, words, 0);
        };
        QTimer::singleShot(kRequestLimitMs, connection, [connection] {
            if (!connection->received()) connection->drop();
        });
    }
}

void CommandServer::answer(Connection* connection, const QStringList& words, int waitedMs) {
    if (!connection->open()) return;
    if (const std::optional<CommandAnswer> a = m_handler(words)) return connection->reply(*a);
    if (waitedMs >= kWaitLimitMs) {
        return connection->reply({1, QString(),
                                  QStringLiteral("pellory: ペロリーのウィンドウが開いているため変更"
                                                 "できません。閉じてからもう一度実行して下さい")});
    }
    QTimer::singleShot(kRetryMs, connection, [this, connection, words, waitedMs] {
        answer(connection, words, waitedMs + kRetryMs);
    });
}
