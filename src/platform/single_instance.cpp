/*
 * Guards one settings file against a second running copy with flock() on a file beside it.
 * acquire() repeats tryOnce() until the lock is held, cannot be made, or is refused with no reason
 * or time left to wait. tryOnce() locks the file, confirms that the path still leads to it and
 * only then writes the owner's text. Where the kernel offers no such lock, withoutKernelLock()
 * judges by that text. The open descriptor m_fd stands for the lock, while m_holder, m_owner and
 * m_errorNumber keep the last outcome for the message texts.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

#include "core/base/file_error_text.h"
#include "platform/unix_socket.h"

namespace {

constexpr int kRetryMs = 50;

QString besideSettings(const QString& settingsPath, const QString& name) {
    const QFileInfo settings(settingsPath);
    return settings.absoluteDir().filePath(name);
}

// Reads with explicit offsets, so the descriptor's own position does not matter. The size is
// checked before each append: after eight full chunks 4096 is not yet over the limit, a ninth
// makes 4608, and the next round stops. A read error returns what was read so far.
QByteArray readAllOf(int fd) {
    QByteArray text;
    char chunk[512];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() > 4096) break;
        text.append(chunk, n);
        at += n;
    }
    return text;
}

// Empties the file first, so a shorter owner text leaves no tail of the previous one. A reader
// that comes between the two steps finds no owner and takes the holder to be starting. Partial
// writes continue from `done`.
bool writeAllAt0(int fd, const QByteArray& text) {
    if (::ftruncate(fd, 0) != 0) return false;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd, text.constData() + done, static_cast<size_t>(text.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The lock just won is still the file at `path`: a holder that let go removed the file it held,
// and a lock on that removed file guards nothing.
bool stillThere(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &named) != 0) return false;
    // An inode number is unique only within its device, so both must match.
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

QString SingleInstance::lockPathFor(const QString& settingsPath) {
    return besideSettings(settingsPath, QStringLiteral("zanbel.lock"));
}

QString SingleInstance::socketPathFor(const QString& settingsPath) {
    return socketPathFor(settingsPath, false);
}

QString SingleInstance::socketPathFor(const QString& settingsPath, bool installed) {
    const QString beside = besideSettings(settingsPath, QStringLiteral("zanbel.sock"));
    // The socket goes beside the settings only if the copy is not installed and the path fits a
    // socket address.
    if (!installed && UnixSocketAddress(beside)) return beside;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) return beside;
    // One socket per settings folder, named after it so that two copies never meet.
    const QByteArray folder = QFile::encodeName(QFileInfo(settingsPath).absolutePath());
    // 24 hex digits are 12 bytes of the hash. They keep the name short however deep the folder
    // lies: under /run/user/1000 the whole path is 52 characters.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
    return QDir(runtime).filePath(QStringLiteral("pellory/") + key + QStringLiteral(".sock"));
}

SingleInstance::SingleInstance(const QString& settingsPath, LockOwner::Kind kind)
    : m_path(lockPathFor(settingsPath)),
      m_folder(QFileInfo(settingsPath).absolutePath()),
      m_kind(kind) {}

SingleInstance::~SingleInstance() {
    release();
}

// A file system without kernel locks (some network shares): the owner's name decides alone.
SingleInstance::Try SingleInstance::withoutKernelLock(int fd, int why) {
    // Only these codes are taken to mean that locking is unsupported; any other is reported as a
    // failure to lock.
    if (why != ENOLCK && why != EOPNOTSUPP && why != ENOSYS && why != EINVAL) {
        ::close(fd);
        m_errorNumber = why;
        return Try::CannotLock;
    }
    m_owner = LockOwner::Parse(readAllOf(fd));
    // An owner on another machine cannot be checked from here, so it counts as running. A missing
    // or unreadable owner, or a dead one on this machine, is overwritten below.
    if (m_owner && (!m_owner->onThisMachine() || m_owner->aliveHere())) {
        ::close(fd);
        m_holder = !m_owner->onThisMachine()                   ? Holder::OtherMachine
                   : m_owner->kind == LockOwner::Kind::Command ? Holder::Command
                                                               : Holder::Clock;
        return Try::Refused;
    }
    if (!writeAllAt0(fd, LockOwner::Self(m_kind).text())) {
        m_errorNumber = errno;
        ::close(fd);
        return Try::CannotLock;
    }
    m_fd = fd;
    m_holder = Holder::None;
    m_owner.reset();
    return Try::Held;
}

SingleInstance::Try SingleInstance::tryOnce() {
    const QByteArray path = QFile::encodeName(m_path);
    // Interrupted calls and lock files removed in the meantime are retried at once; the bound
    // keeps a busy path from looping forever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // O_CLOEXEC matters for the lock: a child program that inherited the descriptor would keep
        // it held after this process ended. O_NOFOLLOW makes a symbolic link at the path an error.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EINTR) continue;
            m_errorNumber = errno;
            return Try::CannotLock;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, because close() may change errno.
            const int why = errno;
            if (why == EINTR) {
                ::close(fd);
                continue;
            }
            if (why != EWOULDBLOCK) return withoutKernelLock(fd, why);
            m_owner = LockOwner::Parse(readAllOf(fd));
            ::close(fd);
            if (!m_owner || !m_owner->onThisMachine()) {
                // No owner yet: a copy between taking the lock and writing its name.
                m_holder = m_owner ? Holder::OtherMachine : Holder::Starting;
            } else if (!m_owner->aliveHere()) {
                // The name left by an earlier holder, not yet replaced by the one that holds it.
                m_holder = Holder::Starting;
            } else {
                m_holder =
                    m_owner->kind == LockOwner::Kind::Command ? Holder::Command : Holder::Clock;
            }
            return Try::Refused;
        }
        if (!stillThere(fd, path)) {
            ::close(fd);
            continue;
        }
        if (!writeAllAt0(fd, LockOwner::Self(m_kind).text())) {
            m_errorNumber = errno;
            ::unlink(path.constData());
            ::close(fd);
            return Try::CannotLock;
        }
        m_fd = fd;
        m_holder = Holder::None;
        m_owner.reset();
        return Try::Held;
    }
    // Still contended after all attempts: reported as Starting, so acquire() may wait and try
    // again.
    m_holder = Holder::Starting;
    return Try::Refused;
}

bool SingleInstance::acquire(int commandWaitMs) {
    m_cannotLock = false;
    if (holdsLock()) return true;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (tryOnce()) {
            case Try::Held:
                return true;
            case Try::CannotLock:
                // True without a lock: holdsLock() stays false, which tells this case from a real
                // hold.
                m_cannotLock = true;
                return true;
            case Try::Refused:
                break;
        }
        // Only these holders are expected to change soon; a clock or another machine refuses at
        // once. With commandWaitMs = 120 the tries come at about 0, 50, 100 and 150 ms, so the
        // wait can overrun by one pause; with 0 there is a single try.
        const bool shortHolder = m_holder == Holder::Command || m_holder == Holder::Starting;
        if (!shortHolder || waited.elapsed() >= commandWaitMs) return false;
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::release() {
    // Makes a second release harmless, such as the destructor's after an explicit one.
    if (m_fd < 0) return;
    // Removed while still held, so that whoever waits on this file tries the path again.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

QString SingleInstance::cannotLockText() const {
    if (!m_cannotLock) return {};
    // Both values go into one arg() call, so a folder name that contains "%2" is not taken for a
    // placeholder.
    return QStringLiteral(
               "フォルダ「%1」にロックファイルを作れないため、設定をここに保存できません"
               "（理由：%2）。\nペロリーはこのまま動きますが、終了するときに設定を保存できません。"
               "また、ペロリーが二重に起動していても気付けません。")
        .arg(QDir::toNativeSeparators(m_folder), FileWriteReasonText(m_errorNumber));
}

QString SingleInstance::otherMachineText() const {
    if (m_holder != Holder::OtherMachine || !m_owner) return {};
    return QStringLiteral(
               "別のコンピューター「%1」で動いているペロリーがこの設定を使っています。\n"
               "そのペロリーがもう動いていないなら、ロックファイル「%2」を削除してから"
               "もう一度起動して下さい。")
        .arg(m_owner->host, QDir::toNativeSeparators(m_path));
}
