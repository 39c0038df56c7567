#pragma once
#include <QLockFile>
#include <QString>

// Tells whether another copy of the program runs on the same settings file: a lock file next
// to it. A lock left behind by a copy that died is taken over.
class SingleInstance final {
public:
    explicit SingleInstance(const QString& settingsPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when a running copy holds the lock. A directory where no lock can be made
    // does not stop the program: it then runs without the guard.
    bool acquire();
    void release();
    bool holdsLock() const { return m_lock.isLocked(); }

    static QString lockPathFor(const QString& settingsPath);
    // The running copy's command socket lies beside its lock.
    static QString socketPathFor(const QString& settingsPath);

private:
    static QString besideSettings(const QString& settingsPath, const QString& name);

    QLockFile m_lock;
};
