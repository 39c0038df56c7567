/*
 * Reads files by path while refusing whatever is not a regular file. ReadRegularFile goes through
 * OpenRegularFile, which goes through IsRegularFile, and turns a refusal into an error number with
 * the help of SpecialFileErrorNumber. On Unix the type comes from stat, and is checked once more
 * on the open descriptor; elsewhere QFileInfo decides and only folders are told apart.
 */
#include "core/base/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/base/file_failure.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isRegular(const struct stat& st) {
    return S_ISREG(st.st_mode);
}

}  // namespace

bool IsRegularFile(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat st {};
    // stat follows links, so a link to a regular file passes and a dangling one fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && isRegular(st);
}

bool OpenRegularFile(QFile& file, const QString& path) {
    if (file.isOpen()) file.close();
    // The type is looked at before any open: a device is never opened at all.
    if (!IsRegularFile(path)) return false;
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !isRegular(st)) {
        ::close(fd);
        return false;
    }
    // Reads of a regular file never block; the flag only mattered for the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    // QFile owns the descriptor only once this open succeeds; until then each failing path has to
    // close it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString SpecialFileKind(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return QStringLiteral("フォルダ");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("名前付きパイプ（FIFO）");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("デバイス");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("ソケット");
    return {};
}

int SpecialFileErrorNumber(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISFIFO(st.st_mode)) return ESPIPE;
    if (S_ISREG(st.st_mode)) return 0;
    // Devices and sockets share this number; SpecialFileKind tells them apart.
    return ENODEV;
}
#else
QString SpecialFileKind(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() ? QStringLiteral("フォルダ") : QString();
}

int SpecialFileErrorNumber(const QString& path) {
    return QFileInfo(path).isDir() ? EISDIR : 0;
}

// Elsewhere the special files that block on open are not reached through a file path.
bool IsRegularFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool OpenRegularFile(QFile& file, const QString& path) {
    if (file.isOpen()) file.close();
    if (!IsRegularFile(path)) return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
}
#endif

std::optional<QByteArray> ReadRegularFile(const QString& path, FileFailure* failure) {
    const auto fail = [&](int errorNumber) -> std::optional<QByteArray> {
        if (failure)
            *failure = FileFailure{path, errorNumber, QString(), FileFailure::Action::Read};
        return std::nullopt;
    };
    QFile file;
    errno = 0;
    if (!OpenRegularFile(file, path)) {
        // Our own refusal of a folder or a special file leaves no error number behind.
        const int special = SpecialFileErrorNumber(path);
        // A missing file gives ENOENT from stat; a folder leaves errno at 0 and gives EISDIR; an
        // empty path gives 0 for both and ends as EINVAL.
        return fail(errno != 0 ? errno : special != 0 ? special : EINVAL);
    }
    const qint64 size = file.size();
    errno = 0;
    QByteArray bytes = file.readAll();
    // A file that grew or shrank after size() was taken counts as a failed read, reported as EIO
    // when errno is still 0.
    if (file.error() != QFileDevice::NoError || bytes.size() != size)
        return fail(errno != 0 ? errno : EIO);
    return bytes;
}
