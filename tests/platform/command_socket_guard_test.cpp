// The command socket against clients and servers that do not play along: another user's socket,
// clients that never read their answer, and folders too deep for a socket address.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/command_client.h"
#include "platform/command_server.h"
#include "platform/command_wire.h"
#include "platform/single_instance.h"
#include "platform/unix_socket.h"
#include "support/scoped_env.h"
#include "support/wait_limits.h"

namespace {

constexpr uid_t kNobody = 65534;

int connectTo(const QString& path) {
    const std::optional<sockaddr_un> address = UnixSocketAddress(path);
    if (!address) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

RunningCopyReply askInThread(const QString& path, const QStringList& words, qint64* tookMs) {
    RunningCopyReply reply;
    std::atomic<bool> done = false;
    QElapsedTimer took;
    took.start();
    std::thread client([&] {
        reply = AskRunningCopy(path, words, kEventTimeoutMs);
        if (tookMs) *tookMs = took.elapsed();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kEventTimeoutMs * 2));
    client.join();
    return reply;
}

// A process of another user serving a socket in `dir`; it ends when the test lets go.
class ForeignServer {
public:
    explicit ForeignServer(const QString& path) {
        if (::pipe(m_ready) != 0 || ::pipe(m_quit) != 0) return;
        m_child = ::fork();
        if (m_child != 0) return;
        ::alarm(120);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::umask(0);
        const std::optional<sockaddr_un> address = UnixSocketAddress(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (!address || fd < 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
            ::listen(fd, 8) != 0)
            ::_exit(4);
        if (::write(m_ready[1], "y", 1) != 1) ::_exit(5);
        // Answers every command as a copy of the program would, to see whether it is believed.
        pollfd p[2] = {{fd, POLLIN, 0}, {m_quit[0], POLLIN, 0}};
        while (::poll(p, 2, -1) > 0 && !(p[1].revents & POLLIN)) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) continue;
            const QByteArray answer = AnswerFrame({0, QStringLiteral("偽の答え\n"), QString()});
            if (::write(c, answer.constData(), static_cast<size_t>(answer.size())) < 0) ::_exit(6);
            ::close(c);
        }
        ::_exit(0);
    }
    ~ForeignServer() {
        if (m_child <= 0) return;
        if (::write(m_quit[1], "q", 1) != 1) ::kill(m_child, SIGKILL);
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
    bool ready() {
        char c = 0;
        return m_child > 0 && ::read(m_ready[0], &c, 1) == 1 && c == 'y';
    }

private:
    int m_ready[2] = {-1, -1};
    int m_quit[2] = {-1, -1};
    pid_t m_child = -1;
};

TEST(CommandSocketGuard, ASocketOfAnotherUserIsNeverBelieved) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to serve as another user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QString path = dir.filePath(QStringLiteral("zanbel.sock"));
    ForeignServer server(path);
    ASSERT_TRUE(server.ready());
    const QByteArray name = QFile::encodeName(path);

    // Its file says whose it is.
    EXPECT_EQ(askInThread(path, {QStringLiteral("--list")}, nullptr).reach,
              RunningCopyReply::Reach::NotOurs);
    // A file made to look like ours still leads to a process of another user.
    ASSERT_EQ(::chown(name.constData(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    const RunningCopyReply r = askInThread(path, {QStringLiteral("--list")}, nullptr);
    EXPECT_EQ(r.reach, RunningCopyReply::Reach::NotOurs);
    EXPECT_TRUE(r.answer.out.isEmpty());
    // Ours, but open to everyone: never used either.
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    EXPECT_EQ(askInThread(path, {QStringLiteral("--list")}, nullptr).reach,
              RunningCopyReply::Reach::NotOurs);
}

TEST(CommandSocketGuard, AServerLeavesAnotherUsersFileAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zanbel.sock"));
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    CommandServer server([](const QStringList&) { return CommandAnswer{}; });
    EXPECT_FALSE(server.listen(path));
    EXPECT_TRUE(server.listenProblemText().contains(path))
        << server.listenProblemText().toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
}

TEST(CommandSocketGuard, ACommandOverTheSizeLimitIsTooLongAndNeverSent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zanbel.sock"));
    int handled = 0;
    CommandServer server([&](const QStringList&) {
        ++handled;
        return CommandAnswer{};
    });
    ASSERT_TRUE(server.listen(path));
    const QString huge(kMaxCommandFrame, QLatin1Char('x'));
    EXPECT_EQ(
        askInThread(path, {QStringLiteral("--add"), QStringLiteral("+5"), huge}, nullptr).reach,
        RunningCopyReply::Reach::TooLong);
    EXPECT_EQ(handled, 0);
    // An answer far larger than any command still arrives whole.
    const QString big(4 * kMaxCommandFrame, QLatin1Char('y'));
    CommandServer lister([&](const QStringList&) { return CommandAnswer{0, big, QString()}; });
    const QString other = dir.filePath(QStringLiteral("other.sock"));
    ASSERT_TRUE(lister.listen(other));
    const RunningCopyReply r = askInThread(other, {QStringLiteral("--list")}, nullptr);
    EXPECT_EQ(r.reach, RunningCopyReply::Reach::Answered);
    EXPECT_EQ(r.answer.out, big);
}

// Thirty clients that ask for a long list and never read it, and one that sends a single byte
// and stops: the event loop keeps its timers, the clients are dropped, and a client that reads
// is answered.
TEST(CommandSocketGuard, ClientsThatDoNotReadCannotStallTheClock) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zanbel.sock"));
    // About what --list prints for a table of 32,000 alarms.
    const QString list(32000 * 60, QLatin1Char('a'));
    CommandServer server([&](const QStringList&) { return CommandAnswer{0, list, QString()}; });
    ASSERT_TRUE(server.listen(path));

    std::vector<int> silent;
    const QByteArray request = RequestFrame({QStringLiteral("--list")});
    for (int i = 0; i < 30; ++i) {
        const int fd = connectTo(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, request.constData(), static_cast<size_t>(request.size()), 0),
                  request.size());
        silent.push_back(fd);
    }
    const int stalled = connectTo(path);
    ASSERT_GE(stalled, 0);
    ASSERT_EQ(::send(stalled, request.constData(), 1, 0), 1);

    // The tick that is due while all of them wait.
    constexpr int kDueInMs = 1500;
    QElapsedTimer clock;
    clock.start();
    qint64 firedAt = -1;
    QTimer::singleShot(kDueInMs, [&] { firedAt = clock.elapsed(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return firedAt >= 0; }, kEventTimeoutMs));
    const qint64 late = firedAt - kDueInMs;
    qint64 answeredInMs = -1;
    const RunningCopyReply r = askInThread(path, {QStringLiteral("--list")}, &answeredInMs);
    std::fprintf(stderr, "tick late by %lld ms, a reading client answered in %lld ms\n",
                 static_cast<long long>(late), static_cast<long long>(answeredInMs));
    // Before, each silent client held the loop for two seconds.
    EXPECT_LT(late, 1000);
    EXPECT_EQ(r.reach, RunningCopyReply::Reach::Answered);
    EXPECT_EQ(r.answer.out.size(), list.size());
    EXPECT_LT(answeredInMs, kEventTimeoutMs);
    // Every silent client is dropped in the end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kEventTimeoutMs));
    for (const int fd : silent) ::close(fd);
    ::close(stalled);
}

TEST(CommandSocketGuard, ADeepFolderAndAnInstalledCopyUseTheRuntimeFolder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
    QTemporaryDir base;
    QString deep = base.path();
    while (deep.size() < 150) deep += QStringLiteral("/深いフォルダ");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString settings = deep + QStringLiteral("/zanbel.ini");
    const QString shallow = base.path() + QStringLiteral("/zanbel.ini");

    const QString fallback = SingleInstance::socketPathFor(settings);
    EXPECT_TRUE(fallback.startsWith(runtime.path() + QStringLiteral("/pellory/")))
        << fallback.toStdString();
    EXPECT_TRUE(UnixSocketAddress(fallback));
    // A folder copy of normal depth keeps it beside its lock; an installed one never does.
    EXPECT_EQ(SingleInstance::socketPathFor(shallow), base.path() + QStringLiteral("/zanbel.sock"));
    const QString installed = SingleInstance::socketPathFor(shallow, true);
    EXPECT_TRUE(installed.startsWith(runtime.path() + QStringLiteral("/pellory/")));
    EXPECT_NE(installed, fallback);  // one socket per folder

    CommandServer server([](const QStringList&) {
        return CommandAnswer{0, QStringLiteral("深い\n"), QString()};
    });
    ASSERT_TRUE(server.listen(fallback)) << server.listenProblemText().toStdString();
    struct stat st {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(runtime.path() + QStringLiteral("/pellory")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(askInThread(fallback, {QStringLiteral("--list")}, nullptr).answer.out,
              QStringLiteral("深い\n"));
}

TEST(CommandSocketGuard, ASocketLeftByAKilledCopyIsReplaced) {
    QTemporaryDir runtime;
    const ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
    QTemporaryDir data;
    const QString path =
        SingleInstance::socketPathFor(data.filePath(QStringLiteral("zanbel.ini")), true);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0700);
    {
        // A socket bound and never closed the way a running copy would close it.
        const std::optional<sockaddr_un> address = UnixSocketAddress(path);
        ASSERT_TRUE(address);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    CommandServer next([](const QStringList&) {
        return CommandAnswer{0, QStringLiteral("次"), {}};
    });
    ASSERT_TRUE(next.listen(path)) << next.listenProblemText().toStdString();
    EXPECT_EQ(askInThread(path, {QStringLiteral("--list")}, nullptr).answer.out,
              QStringLiteral("次"));
}

}  // namespace
