#include "platform/single_instance.h"

#include <QDir>
#include <QFileInfo>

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

SingleInstance::SingleInstance(const QString& settingsPath) : m_lock(lockPathFor(settingsPath)) {
    // A running copy holds its lock for as long as it runs; only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::acquire() {
    if (m_lock.isLocked()) return true;
    if (m_lock.tryLock(0)) return true;
    return m_lock.error() != QLockFile::LockFailedError;
}

void SingleInstance::release() {
    if (m_lock.isLocked()) m_lock.unlock();
}
