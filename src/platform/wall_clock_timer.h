#pragma once
#include <QObject>
#include <QString>
#include <ctime>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

// A one-shot timer at a wall-clock time, on a timerfd of the clock it is made for:
// CLOCK_REALTIME for the clock's sleep between minutes, CLOCK_REALTIME_ALARM to wake a sleeping
// machine (only a process holding CAP_WAKE_ALARM may make one of those; without it the timer is
// not available and says why). It keeps to the wall clock across a suspend (it fires on resume
// when its time passed meanwhile) and tells when the clock is set, so that a timer sleeping for
// most of a minute never oversleeps the minute it waits for.
class WallClockTimer final : public QObject {
    Q_OBJECT
public:
    explicit WallClockTimer(clockid_t clock, QObject* parent = nullptr);
    ~WallClockTimer() override;

    bool isAvailable() const { return m_fd >= 0; }
    // Why this timer is not available, in Japanese; empty when it is.
    QString unavailableReason() const { return m_reason; }
    // Why a timer on `clock` cannot be made by this process, or empty when it can.
    static QString ProbeUnavailableReason(clockid_t clock);

    // Fires `due` at `epochMs` (milliseconds since 1970, UTC), replacing any earlier time; a
    // time already past fires at once. False when the timer could not be set: without a
    // descriptor `due` still comes, from a plain timer that a suspend holds back; a time the
    // system refused is served at once rather than never.
    bool arm(qint64 epochMs);
    void disarm();
    std::optional<qint64> armedFor() const { return m_armedFor; }
    bool isArmed() const { return m_armedFor.has_value(); }

signals:
    void due();
    // The wall clock was set while the timer waited; it keeps its time.
    void clockSet();

private:
    void open();
    void readable();
    bool setTime(qint64 epochMs);

    clockid_t m_clock;
    int m_fd = -1;
    QString m_reason;
    std::optional<qint64> m_armedFor;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Without a descriptor the request is served by a plain timer.
    QTimer* m_fallback = nullptr;
};
