/*
 * Emits due() when the wall clock reaches a given time, using a timerfd or, if none can be opened,
 * a QTimer. wakeAt() sets the timer, and readable() tells an expiry from a clock change by the
 * result of its read. m_armed is cleared before either signal goes out, so a slot may call
 * wakeAt() again.
 */
#include "platform/wall_clock_alarm.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>

WallClockAlarm::WallClockAlarm(QObject* parent) : QObject(parent) {
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WallClockAlarm::readable);
    } else {
        m_fallback = new QTimer(this);
        m_fallback->setSingleShot(true);
        m_fallback->setTimerType(Qt::PreciseTimer);
        connect(m_fallback, &QTimer::timeout, this, [this] {
            m_armed = false;
            emit due();
        });
    }
}

WallClockAlarm::~WallClockAlarm() {
    if (m_fd >= 0) close(m_fd);
}

void WallClockAlarm::wakeAt(int64_t epochMs) {
    m_armed = true;
    if (m_fd < 0) {
        const int64_t wait = epochMs - QDateTime::currentMSecsSinceEpoch();
        // The limits of 0 and 86400000 ms keep the cast within int and let a past time fire at
        // once.
        m_fallback->start(static_cast<int>(std::clamp<int64_t>(wait, 0, 24 * 3600 * 1000)));
        return;
    }
    itimerspec at{};
    // 1700000000250 gives 1700000000 s and 250000000 ns. -500 gives 0 s and -500000000 ns, which
    // the check below turns into 1 ns.
    at.it_value.tv_sec = static_cast<time_t>(epochMs / 1000);
    at.it_value.tv_nsec = static_cast<long>(epochMs % 1000) * 1000000L;
    // A time of zero would disarm: the earliest real one stands for "at once".
    if (at.it_value.tv_sec <= 0 && at.it_value.tv_nsec <= 0) at.it_value.tv_nsec = 1;
    // The cancel flag makes a read fail with ECANCELED once the clock is set; readable() depends
    // on it.
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) != 0) {
        // Could not be armed (a time before 1970): serve it at once rather than never.
        m_armed = false;
        // Going through the event loop keeps due() from arriving inside this call.
        QTimer::singleShot(0, this, &WallClockAlarm::due);
    }
}

void WallClockAlarm::cancel() {
    m_armed = false;
    if (m_fd < 0) {
        m_fallback->stop();
        return;
    }
    const itimerspec off{};
    timerfd_settime(m_fd, 0, &off, nullptr);
}

void WallClockAlarm::readable() {
    uint64_t expirations = 0;
    const ssize_t got = read(m_fd, &expirations, sizeof expirations);
    if (got == static_cast<ssize_t>(sizeof expirations)) {
        if (!m_armed) return;  // cancelled after it had fired
        m_armed = false;
        emit due();
        return;
    }
    if (got < 0 && errno == ECANCELED) {
        const bool waited = m_armed;
        m_armed = false;
        // The descriptor stays set to report the change until re-armed: disarm it.
        const itimerspec off{};
        timerfd_settime(m_fd, 0, &off, nullptr);
        if (waited) emit clockSet();
    }
}
