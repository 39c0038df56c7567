/*
 * Runs a one-shot wall-clock timer on a timerfd of the chosen clock, or on a QTimer when the
 * constructor gets no descriptor. arm() records the time in m_armedFor and sets the timer;
 * readable() then handles either an expiry or a clock change. m_armedFor is the request itself: it
 * decides whether an expiry is reported and supplies the time to set again after a clock change.
 */
#include "platform/wall_clock_timer.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcTimer, "pellory.wake")

namespace {

QString reasonOf(int errorNumber) {
    switch (errorNumber) {
        case EPERM:
            return QStringLiteral(
                "この実行ファイルには CAP_WAKE_ALARM の権限がありません"
                "（setcap cap_wake_alarm+ep で与えられます）");
        case EINVAL:
        case ENODEV:
        case ENOTSUP:
            return QStringLiteral("このシステムはスリープからの復帰用のタイマーに対応していません");
        default:
            return QStringLiteral("スリープからの復帰用のタイマーを作れませんでした（%1）")
                .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

// A descriptor of a timer on `clock`, or -1 with the reason in `errorNumber`.
int openTimer(clockid_t clock, int& errorNumber) {
#ifdef Q_OS_LINUX
    errno = 0;
    const int fd = ::timerfd_create(clock, TFD_NONBLOCK | TFD_CLOEXEC);
    errorNumber = fd < 0 ? errno : 0;
    return fd;
#else
    Q_UNUSED(clock);
    errorNumber = ENOTSUP;
    return -1;
#endif
}

}  // namespace

// Makes a timer only to see whether the system allows it, then closes it.
QString WallClockTimer::ProbeUnavailableReason(clockid_t clock) {
    int errorNumber = 0;
    const int fd = openTimer(clock, errorNumber);
    if (fd < 0) return reasonOf(errorNumber);
#ifdef Q_OS_LINUX
    ::close(fd);
#endif
    return {};
}

WallClockTimer::WallClockTimer(clockid_t clock, QObject* parent) : QObject(parent), m_clock(clock) {
    // Must come first: the fallback is built only when this leaves m_fd at -1.
    open();
    if (m_fd >= 0) return;
    m_fallback = new QTimer(this);
    m_fallback->setSingleShot(true);
    m_fallback->setTimerType(Qt::PreciseTimer);
    connect(m_fallback, &QTimer::timeout, this, [this] {
        // Cleared before the signal, so that a slot calling arm() does not lose its new time.
        m_armedFor.reset();
        emit due();
    });
}

WallClockTimer::~WallClockTimer() {
    // The notifier must be gone before the descriptor it watches is closed.
    m_notifier.reset();
#ifdef Q_OS_LINUX
    if (m_fd >= 0) ::close(m_fd);
#endif
}

// Shared by the constructor and disarm(), which needs a fresh descriptor with a new notifier. On
// failure m_fd is -1 and m_reason says why.
void WallClockTimer::open() {
    int errorNumber = 0;
    m_fd = openTimer(m_clock, errorNumber);
    if (m_fd < 0) {
        m_reason = reasonOf(errorNumber);
        return;
    }
    // An expiry makes the descriptor readable until it is read: read it, or it stays so.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WallClockTimer::readable);
}

bool WallClockTimer::setTime(qint64 epochMs) {
#ifdef Q_OS_LINUX
    // The absolute time 0 would disarm: a time already past fires at the next moment instead.
    const qint64 at = std::max<qint64>(epochMs, 1);
    itimerspec spec{};
    // 1700000000250 becomes 1700000000 s and 250000000 ns; 0 or less becomes 1 ms after the epoch.
    spec.it_value.tv_sec = static_cast<time_t>(at / 1000);
    spec.it_value.tv_nsec = static_cast<long>((at % 1000) * 1000000);
    // The cancel flag, which needs an absolute time, makes a pending read fail with ECANCELED when
    // the clock is set.
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) ==
           0;
#else
    Q_UNUSED(epochMs);
    return false;
#endif
}

bool WallClockTimer::arm(qint64 epochMs) {
    if (m_fd < 0) {
        if (!m_fallback) return false;
        m_armedFor = epochMs;
        // A QTimer counts a duration, so the wall-clock time is turned into one here. Limiting it
        // to 0 to 86400000 ms keeps the cast within int.
        const qint64 wait = epochMs - QDateTime::currentMSecsSinceEpoch();
        m_fallback->start(static_cast<int>(std::clamp<qint64>(wait, 0, 24 * 3600 * 1000)));
        return false;
    }
    if (!setTime(epochMs)) {
        qCWarning(lcTimer) << "timer not armed:" << std::strerror(errno);
        m_armedFor.reset();
        // Queued rather than emitted here, so the caller sees the false result before due()
        // arrives.
        QTimer::singleShot(0, this, &WallClockTimer::due);
        return false;
    }
    m_armedFor = epochMs;
    return true;
}

void WallClockTimer::disarm() {
    // Cleared first, so isArmed() is false whichever way the function returns.
    m_armedFor.reset();
    if (m_fd < 0) {
        if (m_fallback) m_fallback->stop();
        return;
    }
#ifdef Q_OS_LINUX
    const itimerspec none{};
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &none, nullptr);
    // Some kernels keep an alarm timer running after a zero time: a new descriptor replaces it.
    itimerspec left{};
    // Both fields at zero mean the timer is really off, and the descriptor can be kept.
    if (::timerfd_gettime(m_fd, &left) == 0 && left.it_value.tv_sec == 0 &&
        left.it_value.tv_nsec == 0)
        return;
    // Removed before the close, because open() may get the same descriptor number back.
    m_notifier.reset();
    ::close(m_fd);
    open();
#endif
}

void WallClockTimer::readable() {
#ifdef Q_OS_LINUX
    uint64_t expirations = 0;
    // An expiry yields an 8-byte count; a clock change yields an error instead.
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    if (got == static_cast<ssize_t>(sizeof expirations)) {
        if (!m_armedFor) return;  // disarmed after it had fired
        m_armedFor.reset();
        emit due();
        return;
    }
    if (got < 0 && errno == ECANCELED) {
        // The descriptor reports the change until it is set again: set it to the same time.
        if (!m_armedFor) {
            const itimerspec off{};
            ::timerfd_settime(m_fd, 0, &off, nullptr);
            return;
        }
        // The time is set again before the signal goes out, so a slot that arms another time has
        // the last word. If the clock has jumped past the time, the timer expires at once and
        // due() follows.
        if (!setTime(*m_armedFor)) m_armedFor.reset();
        emit clockSet();
    }
#endif
}
