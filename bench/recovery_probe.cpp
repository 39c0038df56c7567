// From a change to the disk with the real clock: starts ./pellory in a program folder (under
// $DISPLAY), then, at random moments, adds an alarm with `pellory --add` (the command line asks
// the running clock) and times from the command's return to the recovery file renamed into
// place. Prints one "change_to_disk_ms N" line per round; ends the clock as at log-out.
//   recovery_probe <program folder> [rounds]
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <optional>
#include <random>

namespace {

constexpr int kGiveUpMs = 10000;

struct FileIdentity {
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FileIdentity& o) const {
        return inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_ino, st.st_mtim};
}

QString run(const QString& dir, const QStringList& words, int* code = nullptr) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QDir(dir).filePath(QStringLiteral("pellory")), words);
    p.waitForFinished(60000);
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: recovery_probe <program folder> [rounds]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    const QByteArray recovery =
        QFile::encodeName(QDir(dir).filePath(QStringLiteral("zanbel.ini.session")));

    QProcess clock;
    clock.setWorkingDirectory(dir);
    clock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clock.start(QDir(dir).filePath(QStringLiteral("pellory")), {});
    if (!clock.waitForStarted(10000)) return 1;
    QElapsedTimer waited;
    waited.start();
    while (!run(dir, {QStringLiteral("--status")})
                .contains(QStringLiteral("起動中のペロリー: あり"))) {
        if (waited.elapsed() > 60000) return 1;
        QThread::msleep(200);
    }
    // The state as it stood at the start is written first.
    while (!identityOf(recovery)) {
        if (waited.elapsed() > 60000) return 1;
        QThread::msleep(50);
    }
    QThread::msleep(1500);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(0, 2000);
    for (int i = 0; i < rounds; ++i) {
        QThread::msleep(static_cast<unsigned long>(pause(random)));
        const std::optional<FileIdentity> before = identityOf(recovery);
        int code = -1;
        run(dir,
            {QStringLiteral("--add"), QStringLiteral("+%1").arg(600 + i),
             QStringLiteral("測定%1").arg(i)},
            &code);
        QElapsedTimer since;
        since.start();
        if (code != 0) {
            std::fprintf(stderr, "the add was refused (%d)\n", code);
            continue;
        }
        while (identityOf(recovery) == before && since.elapsed() < kGiveUpMs) QThread::usleep(500);
        std::printf("change_to_disk_ms %lld\n", static_cast<long long>(since.elapsed()));
        std::fflush(stdout);
    }
    ::kill(static_cast<pid_t>(clock.processId()), SIGTERM);
    clock.waitForFinished(30000);
    return 0;
}
