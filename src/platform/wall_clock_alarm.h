#pragma once
#include <QObject>
#include <cstdint>

class QSocketNotifier;
class QTimer;

// A one-shot wake-up at a wall-clock time. It keeps to the wall clock across a suspend (it
// fires on resume when its time passed meanwhile) and tells when the clock is set, so that a
// timer sleeping for most of a minute never oversleeps the minute it waits for.
class WallClockAlarm final : public QObject {
    Q_OBJECT
public:
    explicit WallClockAlarm(QObject* parent = nullptr);
    ~WallClockAlarm() override;

    // Fires `due` at `epochMs` (milliseconds since 1970, UTC); replaces any earlier request.
    void wakeAt(int64_t epochMs);
    void cancel();
    bool isArmed() const { return m_armed; }

signals:
    void due();
    // The wall clock was set while the alarm waited; it is no longer armed.
    void clockSet();

private:
    void readable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_armed = false;
    // Without a timer descriptor (never on Linux) the request is served by a plain timer.
    QTimer* m_fallback = nullptr;
};
