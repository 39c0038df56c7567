#pragma once
#include <QDBusUnixFileDescriptor>
#include <QObject>

// logind's word that the machine is about to sleep and that it woke up again, on the system
// bus where it exists. While it watches, it holds a "delay" lock on sleep, so that what has to
// reach the disk before the machine sleeps is written before logind lets it go.
class SleepWatch final : public QObject {
    Q_OBJECT
public:
    SleepWatch();
    // Whether logind could be reached (a machine or container without it has no sleep to watch).
    bool isWatching() const { return m_watching; }

signals:
    // The machine is about to sleep: the receivers finish their writes before returning.
    void aboutToSleep();
    // The machine is awake again.
    void resumed();

private slots:
    void prepareForSleep(bool sleeping);

private:
    void takeDelayLock();

    bool m_watching = false;
    QDBusUnixFileDescriptor m_delayLock;
};
