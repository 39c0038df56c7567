#include "platform/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "core/base/file_error_text.h"

QString SingleInstance::besideSettings(const QString& settingsPath, const QString& name) {
    const QFileInfo settings(settingsPath);
    return settings.absoluteDir().filePath(name);
}

QString SingleInstance::lockPathFor(const QString& settingsPath) {
    return besideSettings(settingsPath, QStringLiteral("zanbel.lock"));
}

QString SingleInstance::socketPathFor(const QString& settingsPath) {
    return besideSettings(settingsPath, QStringLiteral("zanbel.sock"));
}

SingleInstance::SingleInstance(const QString& settingsPath)
    : m_lock(lockPathFor(settingsPath)), m_folder(QFileInfo(settingsPath).absolutePath()) {
    // A running copy holds its lock for as long as it runs; only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::tryOnce() {
    errno = 0;
    if (m_lock.tryLock(0)) return true;
    m_errorNumber = errno;
    return false;
}

bool SingleInstance::acquire() {
    m_cannotLock = false;
    if (m_lock.isLocked()) return true;
    if (tryOnce()) return true;
    if (m_lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        // A lock that names no owner was left unfinished or spoilt. The removal is refused
        // while a running copy holds the file (the system keeps it locked for that copy), so
        // only a lock nobody holds is taken over.
        if (m_lock.getLockInfo(&pid, &host, &application)) return false;
        if (m_lock.removeStaleLockFile() && tryOnce()) return true;
        if (m_lock.error() == QLockFile::LockFailedError) return false;
    }
    m_cannotLock = true;
    return true;
}

void SingleInstance::release() {
    if (m_lock.isLocked()) m_lock.unlock();
}

QString SingleInstance::cannotLockText() const {
    if (!m_cannotLock) return {};
    return QStringLiteral(
               "フォルダ「%1」にロックファイルを作れないため、設定をここに保存できません"
               "（理由：%2）。\nペロリーはこのまま動きますが、終了するときに設定を保存できません。"
               "また、ペロリーが二重に起動していても気付けません。")
        .arg(QDir::toNativeSeparators(m_folder), FileWriteReasonText(m_errorNumber));
}
