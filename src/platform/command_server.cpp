/*
 * Serves commands over a Unix-domain socket inside the Qt event loop. listen() prepares the folder
 * and socket; onNewConnection() accepts clients of the same user and wraps each in a Connection,
 * which gathers one frame and hands its words to answer(). That asks the handler, again after a
 * pause if it has no answer yet, and reply() sends the result and closes. The list of connections
 * is shared: drop() takes a connection out through closed(), and the sweep timer enforces the time
 * limits and resumes accepting after the server was full.
 */
#include "platform/command_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "platform/unix_socket.h"

namespace {

// The pause before a handler that had no answer is asked again.
constexpr int kRetryMs = 250;
// Short against the limits it enforces, so an overdue connection outlives its limit by about this
// much.
constexpr int kSweepMs = 100;
constexpr int kBacklog = 64;

bool sameUser(int fd) {
    uid_t uid = 0;
    return PeerUser(fd, &uid) && uid == geteuid();
}

// The folder the socket goes into exists and nobody else can put a file into it; a missing
// folder below the user's runtime folder is made for the user alone.
bool folderIsOurs(const QString& folder, bool inRuntimeDir, QString* why) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        // Outside the runtime folder nothing is created, and the ENOENT of lstat() becomes the
        // reason.
        if (errno != ENOENT || !inRuntimeDir || ::mkdir(name.constData(), 0700) != 0) {
            *why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // Looked up again so that the checks below also cover the folder just made.
        if (::lstat(name.constData(), &st) != 0) return false;
    }
    if (!inRuntimeDir) return S_ISDIR(st.st_mode);
    // lstat() does not follow links, so a symbolic link fails the directory test. Mode 0700
    // passes, while 0750 is refused for its group bits.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO))) {
        *why = QStringLiteral(
            "フォルダが別のユーザーのものか、ほかのユーザーも使えるようになっています");
        return false;
    }
    return true;
}

}  // namespace

// One accepted connection: gathers its command, then is answered and closed.
class CommandServer::Connection final : public QObject {
public:
    // The descriptor must already be non-blocking, since onReadable() reads until recv() reports
    // EAGAIN. The connection owns it and closes it in the destructor.
    Connection(int fd, CommandServer* server)
        : QObject(server),
          m_server(server),
          m_fd(fd),
          m_read(fd, QSocketNotifier::Read),
          m_write(fd, QSocketNotifier::Write) {
        // A socket is writable nearly all the time, so this notifier would fire without pause;
        // flush() turns it on when the system's buffer is full.
        m_write.setEnabled(false);
        connect(&m_read, &QSocketNotifier::activated, this, [this] { onReadable(); });
        connect(&m_write, &QSocketNotifier::activated, this, [this] { flush(); });
        m_opened.start();
        m_moved.start();
    }
    ~Connection() override { ::close(m_fd); }

    std::function<void(const QStringList&)> onCommand;
    bool received() const { return m_received; }
    bool open() const { return !m_closed; }
    // Stays true from reply() until the connection goes, because m_out is not cleared after
    // sending.
    bool answering() const { return !m_out.isEmpty(); }
    qint64 sinceOpened() const { return m_opened.elapsed(); }
    // How long the client has neither sent nor taken a byte.
    qint64 idle() const { return m_moved.elapsed(); }
    // Waiting for its client, not for the clock: a command whose answer waits for a window
    // to close is not stalled.
    bool stalled() const { return answering() || !m_received; }

    void reply(const CommandAnswer& answer) {
        if (m_closed) return;
        m_out = AnswerFrame(answer);
        m_sent = 0;
        // The stall limit counts from the answer. A command that waited ten seconds for the
        // handler would otherwise be past the 3000 ms limit before its client could read.
        m_moved.restart();
        flush();
    }
    void drop() {
        if (m_closed) return;
        // Set first, so a repeated drop() or a late reply() does nothing.
        m_closed = true;
        m_read.setEnabled(false);
        m_write.setEnabled(false);
        ::shutdown(m_fd, SHUT_RDWR);
        m_server->closed(this);
        // Deferred because drop() can run inside this object's own notifier callbacks or while
        // sweep() still holds a pointer to it.
        deleteLater();
    }

private:
    // Continues from m_sent, so it serves both the first attempt from reply() and later calls by
    // the write notifier. A finished answer and a failed send both end in drop().
    void flush() {
        while (m_sent < m_out.size()) {
            const ssize_t n =
                ::send(m_fd, m_out.constData() + m_sent, static_cast<size_t>(m_out.size() - m_sent),
                       MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                m_sent += n;
                m_moved.restart();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The rest goes when the client has taken what the system holds for it.
                m_write.setEnabled(true);
                return;
            }
            return drop();
        }
        drop();
    }

    void onReadable() {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                m_moved.restart();
                // One command per connection: whatever follows it is not read.
                if (!m_received) m_buffer.append(chunk, n);
                // Reading goes on after the command has arrived, to empty the socket; otherwise
                // the notifier would keep firing for the unread bytes.
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // The peer is gone (or the socket failed): an unanswered command is dropped.
            m_read.setEnabled(false);
            // Once the command is in, the end of the stream only stops the reading: the connection
            // stays open, and a pending answer can still be sent.
            if (!m_received) return drop();
            break;
        }
        if (m_received) return;
        bool broken = false;
        const std::optional<QByteArray> payload = TakeFrame(m_buffer, &broken);
        // The announced length is above kMaxCommandFrame, so waiting for more bytes is pointless.
        if (broken) return drop();
        if (!payload) return;
        // Set before the handler runs: from here on the request limit no longer applies, and
        // stalled() is false until an answer is being sent.
        m_received = true;
        m_buffer.clear();
        const std::optional<QStringList> words = RequestWords(*payload);
        if (!words) return drop();
        // May answer and drop this connection before it returns; the deferred delete keeps the
        // object valid until then.
        if (onCommand) onCommand(*words);
    }

    CommandServer* m_server;
    int m_fd;
    QSocketNotifier m_read;
    QSocketNotifier m_write;
    QByteArray m_buffer;
    QByteArray m_out;
    qsizetype m_sent = 0;
    QElapsedTimer m_opened;
    QElapsedTimer m_moved;
    bool m_received = false;
    bool m_closed = false;
};

CommandServer::CommandServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

CommandServer::~CommandServer() {
    // Without a successful listen() the file at m_path is not this server's and must stay.
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
}

bool CommandServer::listen(const QString& path) {
    m_problem.clear();
    m_path = path;
    const std::optional<sockaddr_un> address = UnixSocketAddress(path);
    if (!address) {
        m_problem = QStringLiteral("パスが長すぎます");
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // True only for a direct subfolder: with /run/user/1000 as runtime folder, a socket in
    // /run/user/1000/x qualifies, while one directly in /run/user/1000 does not, and its folder is
    // then only checked to be a directory.
    const bool inRuntimeDir =
        !runtime.isEmpty() && QFileInfo(folder).absolutePath() == QDir(runtime).absolutePath();
    if (!folderIsOurs(folder, inRuntimeDir, &m_problem)) return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        // What a copy of ours left behind is replaced; another user's file is left alone.
        if (st.st_uid != geteuid() || S_ISDIR(st.st_mode)) {
            m_problem = QStringLiteral("別のユーザーのファイルがすでにあります");
            return false;
        }
        ::unlink(name.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Made for its owner alone from the start: no moment in which another user could connect.
    const mode_t previous = ::umask(0077);
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    // Saved at once, since the calls that follow may change errno.
    const int bindError = errno;
    ::umask(previous);
    if (!bound || ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(fd, kBacklog) != 0) {
        m_problem = QString::fromLocal8Bit(std::strerror(bound ? errno : bindError));
        ::close(fd);
        // Only a file that this bind() created is removed.
        if (bound) ::unlink(name.constData());
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { onNewConnection(); });
    m_sweep = new QTimer(this);
    // Not started here: the timer runs only while there are connections to watch or clients to let
    // in.
    m_sweep->setInterval(kSweepMs);
    connect(m_sweep, &QTimer::timeout, this, &CommandServer::sweep);
    return true;
}

QString CommandServer::listenProblemText() const {
    if (m_fd >= 0) return {};
    return QStringLiteral(
               "コマンドを受け付けるソケット「%1」を作れませんでした（理由：%2）。\n"
               "この時計は動きますが、pellory --add などのコマンドはこの時計に届きません。")
        .arg(QDir::toNativeSeparators(m_path), m_problem);
}

// The connection that has waited longest on its client gives up its place, when it has waited
// long enough; false when none has.
bool CommandServer::makeRoom() {
    // With idle times of 100, 300 and 900 ms among stalled connections, the last is dropped; with
    // 100 and 200 ms none has reached kMakeRoomAfterMs. The drop comes after the loop because it
    // changes the list.
    Connection* longest = nullptr;
    for (Connection* c : m_connections) {
        if (!c->open() || !c->stalled() || c->idle() < kMakeRoomAfterMs) continue;
        if (!longest || c->idle() > longest->idle()) longest = c;
    }
    if (!longest) return false;
    longest->drop();
    return true;
}

void CommandServer::onNewConnection() {
    for (;;) {
        if (m_connections.size() >= kMaxConnections && !makeRoom()) {
            // The rest wait in the queue until a place is free.
            m_notifier->setEnabled(false);
            // The sweep turns the notifier back on; left enabled, it would fire continuously for
            // clients that cannot be accepted yet.
            m_sweep->start();
            return;
        }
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
        m_connections << connection;
        m_sweep->start();
        // The connection is owned by this server and owns this callback, so both captured pointers
        // are valid whenever it runs.
        connection->onCommand = [this, connection](const QStringList& words) {
            answer(connection, words, 0);
        };
    }
}

void CommandServer::closed(Connection* connection) {
    m_connections.removeOne(connection);
    // A place is free again, so waiting clients are noticed on the next turn of the event loop.
    if (!m_notifier->isEnabled()) m_notifier->setEnabled(true);
}

void CommandServer::sweep() {
    // Dropping takes a connection out of the list.
    const QList<Connection*> connections = m_connections;
    for (Connection* c : connections) {
        if (!c->open()) continue;
        // Counted from opening, not from the last byte, so sending slowly does not extend the
        // limit. A command waiting for the handler falls under neither limit here; answer() bounds
        // that wait.
        if (!c->received() && c->sinceOpened() > kRequestLimitMs)
            c->drop();
        else if (c->answering() && c->idle() > kStallLimitMs)
            c->drop();
    }
    // Tried on each sweep even if nothing was dropped, because a connection may meanwhile have
    // idled long enough for makeRoom(). If not, onNewConnection() disables the notifier again and
    // the timer keeps running.
    if (!m_notifier->isEnabled()) {
        m_notifier->setEnabled(true);
        onNewConnection();
    }
    if (m_connections.isEmpty() && m_notifier->isEnabled()) m_sweep->stop();
}

void CommandServer::answer(Connection* connection, const QStringList& words, int waitedMs) {
    // The connection may have been dropped between two attempts and not yet deleted.
    if (!connection->open()) return;
    if (const std::optional<CommandAnswer> a = m_handler(words)) return connection->reply(*a);
    // Checked after the handler, which thus gets a last chance at the limit: 45000 / 250 gives 180
    // retries after the first call.
    if (waitedMs >= kWaitLimitMs) {
        return connection->reply({1, QString(),
                                  QStringLiteral("pellory: ペロリーのウィンドウが開いているため変更"
                                                 "できません。閉じてからもう一度実行して下さい")});
    }
    // With the connection as context, the retry is cancelled when the connection is deleted.
    QTimer::singleShot(kRetryMs, connection, [this, connection, words, waitedMs] {
        answer(connection, words, waitedMs + kRetryMs);
    });
}
