/*
 * Runs test code in a forked child and brings its answer back through a pipe. The other functions
 * change the calling process in ways it cannot easily take back, such as its file size limit, its
 * mounts and its user, so they belong in the body given to RunInChild. Mounting needs root and
 * therefore comes before BecomeUnprivileged.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QIODevice>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray serialise(const QVariantMap& map) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << map;
    return bytes;
}

}  // namespace

ChildOutcome RunInChild(const std::function<QVariantMap()>& body) {
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0) {
        outcome.problem = QStringLiteral("no pipe");
        return outcome;
    }
    const pid_t child = fork();
    if (child < 0) {
        outcome.problem = QStringLiteral("no fork");
        return outcome;
    }
    if (child == 0) {
        close(fds[0]);
        alarm(120);  // never outlive a broken test
        const QByteArray report = serialise(body());
        qsizetype sent = 0;
        while (sent < report.size()) {
            const ssize_t n = ::write(fds[1], report.constData() + sent,
                                      static_cast<size_t>(report.size() - sent));
            // A status other than 0 makes the parent report a problem instead of reading half a
            // report.
            if (n <= 0) _exit(3);
            sent += n;
        }
        // Leaves without running the exit handlers and static destructors copied from the parent,
        // or flushing its buffered output twice.
        _exit(0);
    }
    // The read loop ends only when every write end is closed, the parent's own copy included.
    close(fds[1]);
    QByteArray received;
    char buffer[4096];
    // Read to the end before waiting: a report larger than the pipe's buffer would block the child
    // while the parent waited for it to exit.
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) received.append(buffer, n);
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        outcome.problem = QStringLiteral("lost the child");
        return outcome;
    }
    // Covers death by a signal, such as the alarm, as well as an error status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.problem = QStringLiteral("the child ended with status %1").arg(status);
        return outcome;
    }
    QDataStream in(received);
    in >> outcome.report;
    outcome.finished = in.status() == QDataStream::Ok;
    if (!outcome.finished) outcome.problem = QStringLiteral("no report from the child");
    return outcome;
}

bool LimitFileSize(qint64 bytes) {
    // Otherwise the first write past the limit would kill the process; ignored, the write fails
    // with an error the tested code can handle.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool MountSmallDisk(const QString& dir, qint64 bytes, bool readOnly) {
    if (geteuid() != 0) return false;
    // Gives this process a mount table of its own, so the small disk goes away with it.
    if (unshare(CLONE_NEWNS) != 0) return false;
    // Nothing mounted here may reach the rest of the machine.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    const QByteArray target = QFile::encodeName(dir);
    return mount("tmpfs", target.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                 options.constData()) == 0;
}

bool RemountSmallDisk(const QString& dir, bool readOnly) {
    const QByteArray target = QFile::encodeName(dir);
    return mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                 nullptr) == 0;
}

bool FillDisk(const QString& dir) {
    QFile filler(dir + QStringLiteral("/filler"));
    // Unbuffered, so that each write reaches the disk and its result shows whether there was room.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // Whatever is left is less than a block: fill it byte by byte.
    while (filler.write("x", 1) == 1) {
    }
    return true;
}

bool BecomeUnprivileged(const QStringList& dirs) {
    // Without root there is nothing to give up; the directories stay as they are.
    if (geteuid() != 0) return true;
    // Handing over the directories needs root, so it comes before the change of user.
    for (const QString& d : dirs) {
        if (chown(QFile::encodeName(d).constData(), kNobody, kNobody) != 0) return false;
    }
    // The user goes last: once it has changed, the process may no longer change its groups.
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}
