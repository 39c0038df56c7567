#pragma once
#include <QLockFile>
#include <QString>

// Tells whether another copy of the program runs on the same settings file: a lock file next
// to it. A lock left behind by a copy that died is taken over, and so is one whose owner cannot
// be read (empty or garbage): only a copy that runs keeps the lock.
class SingleInstance final {
public:
    explicit SingleInstance(const QString& settingsPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when a running copy holds the lock. A directory where no lock can be made
    // does not stop the program: it then runs without the guard, and cannotLockText() says why
    // the user should know.
    bool acquire();
    void release();
    bool holdsLock() const { return m_lock.isLocked(); }
    // After acquire() made no lock: in Japanese, that the settings cannot be saved in that
    // folder, and why. Empty otherwise.
    QString cannotLockText() const;

    static QString lockPathFor(const QString& settingsPath);
    // The running copy's command socket lies beside its lock.
    static QString socketPathFor(const QString& settingsPath);

private:
    bool tryOnce();
    static QString besideSettings(const QString& settingsPath, const QString& name);

    QLockFile m_lock;
    QString m_folder;
    bool m_cannotLock = false;
    int m_errorNumber = 0;
};
