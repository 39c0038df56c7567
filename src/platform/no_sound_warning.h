#pragma once
#include <QString>

class Prompter;

// Tells the user, once per run, that sounds cannot be played and why: the multimedia module is
// missing or cannot be loaded. Until start() (the clock is up) reports are only kept, so that
// a second copy, which only beeps and ends, says nothing of it. The message box comes from the
// event loop, never from inside the ring that found the failure.
class NoSoundWarning final {
public:
    NoSoundWarning(Prompter& prompter, QString executableDir);

    // A failed load, with the reason (empty: the module file is not there).
    void report(const QString& failure);
    // From now on reports are told; one kept before is told now.
    void start();

    bool hasTold() const { return m_told; }

private:
    void tellLater();

    Prompter& m_prompter;
    QString m_executableDir;
    bool m_started = false;
    bool m_reported = false;
    bool m_told = false;
    QString m_failure;
};
