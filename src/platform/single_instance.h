#pragma once
#include <QString>
#include <optional>

#include "platform/lock_owner.h"

// Tells whether another copy of the program works on the same settings file: a lock file next
// to it, held with a kernel lock for as long as its holder runs. A holder that dies lets go by
// itself, so no lock is ever taken over from anyone; the file's text only says who holds it: a
// clock or a short command, on which machine.
class SingleInstance final {
public:
    enum class Holder { None, Clock, Command, Starting, OtherMachine };

    explicit SingleInstance(const QString& settingsPath,
                            LockOwner::Kind kind = LockOwner::Kind::Clock);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another process holds the lock (holder() says who). A folder where no
    // lock can be made does not stop the program: it then runs without the guard, and
    // cannotLockText() says why the user should know. While a command holds the lock, or a
    // copy is just taking it, it is tried again for up to `commandWaitMs`.
    bool acquire(int commandWaitMs = 0);
    void release();
    bool holdsLock() const { return m_fd >= 0; }
    // Who held the lock at the last refusal.
    Holder holder() const { return m_holder; }
    const std::optional<LockOwner>& lastOwner() const { return m_owner; }
    // After acquire() made no lock: in Japanese, that the settings cannot be saved in that
    // folder, and why. Empty otherwise.
    QString cannotLockText() const;
    // After a refusal by a lock of another machine: which machine, and the lock's path to
    // remove when that copy no longer runs.
    QString otherMachineText() const;

    static QString lockPathFor(const QString& settingsPath);
    // The running copy's command socket: beside its lock, or under the user's runtime folder
    // when that path is too long for a socket address.
    static QString socketPathFor(const QString& settingsPath);
    // An installed copy keeps its socket under the user's runtime folder.
    static QString socketPathFor(const QString& settingsPath, bool installed);

private:
    enum class Try { Held, Refused, CannotLock };
    Try tryOnce();
    Try withoutKernelLock(int fd, int why);

    QString m_path;
    QString m_folder;
    LockOwner::Kind m_kind;
    int m_fd = -1;
    Holder m_holder = Holder::None;
    std::optional<LockOwner> m_owner;
    bool m_cannotLock = false;
    int m_errorNumber = 0;
};
