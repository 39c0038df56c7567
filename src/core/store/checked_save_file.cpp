#include "core/store/checked_save_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/base/file_error_text.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The rename that put the new file in place is itself on disk only once its folder is: after a
// power cut the folder could still name the old file, or none.
void syncFolderOf(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

// QSaveFile refuses some files by its own checks, which leave no error number behind.
int reasonOfRefusedOpen(const QString& path) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists()) return ENOENT;
    if (target.isDir()) return EISDIR;
    if (target.exists() && !target.isWritable()) return EACCES;
    return 0;
}

}  // namespace

CheckedSaveFile::CheckedSaveFile(const QString& path) : m_file(path) {
    m_failure.path = path;
}

CheckedSaveFile::~CheckedSaveFile() {
    cancel();
}

QString FailedSaveText(const FileFailure& failure) {
    return QStringLiteral(
               "設定ファイルを保存できませんでした。\n理由：%1\nファイル：%2\n"
               "アラームと設定はまだメモリ上にありますが、ファイルには保存されていません。"
               "元の設定ファイルは書き換えていません。")
        .arg(failure.reasonText(), failure.path);
}

bool CheckedSaveFile::fail(int errorNumber) {
    if (!m_failed) {
        m_failed = true;
        m_failure.errorNumber = errorNumber;
    }
    cancel();
    return false;
}

bool CheckedSaveFile::open() {
    errno = 0;
    // Unbuffered: a write that does not reach the file fails here, not at a flush nobody checks.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
    const int error = errno;
    return fail(error != 0 ? error : reasonOfRefusedOpen(m_file.fileName()));
}

bool CheckedSaveFile::writeChecked(const QByteArray& bytes) {
    if (m_failed || !m_file.isOpen()) return m_failed ? false : fail(EBADF);
    errno = 0;
    const qint64 done = m_file.write(bytes);
    if (done == bytes.size()) return true;
    // A short write leaves the reason of the call that stopped it, if the system gave one.
    return fail(errno);
}

bool CheckedSaveFile::write(const QByteArray& bytes) {
    if (!writeChecked(bytes)) return false;
    m_written += bytes.size();
    return true;
}

bool CheckedSaveFile::writeAt(qint64 offset, const QByteArray& bytes) {
    if (m_failed) return false;
    if (offset < 0 || offset > m_written) return fail(EINVAL);
    errno = 0;
    if (!m_file.seek(offset)) return fail(errno);
    if (!writeChecked(bytes)) return false;
    m_written = std::max(m_written, offset + bytes.size());
    errno = 0;
    if (!m_file.seek(m_written)) return fail(errno);
    return true;
}

bool CheckedSaveFile::commit() {
    if (m_failed || !m_file.isOpen()) return m_failed ? false : fail(EBADF);
    errno = 0;
    if (!m_file.flush()) return fail(errno);
    // What the file system holds, not what the writes claimed.
    if (m_file.size() != m_written) return fail(errno);
    errno = 0;
    if (m_file.commit()) {
        syncFolderOf(m_file.fileName());
        return true;
    }
    const int error = errno;
    m_failed = true;
    m_failure.errorNumber = error;
    return false;
}

void CheckedSaveFile::cancel() {
    if (m_file.isOpen()) m_file.cancelWriting();
    if (m_file.isOpen()) m_file.commit();  // closes; after cancelWriting it replaces nothing
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, FileFailure* failure) {
    CheckedSaveFile file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && failure) *failure = file.failure();
    return ok;
}

bool PutFinishedFileInPlace(const QString& finished, const QString& path, FileFailure* failure) {
    errno = 0;
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(path).constData()) !=
        0) {
        if (failure) *failure = FileFailure{path, errno, QString(), FileFailure::Action::Write};
        return false;
    }
    syncFolderOf(path);
    return true;
}
