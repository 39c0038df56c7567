#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QSocketNotifier;

// One timer on the wall clock that wakes a sleeping machine (a timerfd on
// CLOCK_REALTIME_ALARM). Only a process holding CAP_WAKE_ALARM may make one; without it the
// timer is not available and says why. A copy run from a folder works the same without it.
class WakeAlarmTimer final : public QObject {
    Q_OBJECT
public:
    WakeAlarmTimer();
    ~WakeAlarmTimer() override;

    bool isAvailable() const { return m_fd >= 0; }
    // Why waking is not available, in Japanese; empty when it is.
    QString unavailableReason() const { return m_reason; }

    // Arms the timer for `epochMs` (wall-clock milliseconds), replacing any earlier time; a time
    // already past wakes at once. False when the system refused.
    bool arm(qint64 epochMs);
    void disarm();
    std::optional<qint64> armedFor() const { return m_armedFor; }

    // Why a timer of this kind cannot be made by this process, or empty when it can.
    static QString ProbeUnavailableReason();

private:
    void drain();
    void reopen();

    int m_fd = -1;
    QString m_reason;
    std::optional<qint64> m_armedFor;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
