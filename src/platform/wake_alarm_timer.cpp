/*
 * Wakes the machine through a timerfd set to absolute times. arm() sets it; on expiry the notifier
 * calls drain(), which empties the descriptor and forgets the time without emitting anything. When
 * no descriptor can be opened, m_fd is -1, m_reason holds the text and arm() returns false;
 * outside Linux that is always so.
 */
#include "platform/wake_alarm_timer.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcWake, "pellory.wake")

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

#ifdef Q_OS_LINUX
int openAlarmTimer(int& errorNumber) {
    errno = 0;
    const int fd = ::timerfd_create(CLOCK_REALTIME_ALARM, TFD_NONBLOCK | TFD_CLOEXEC);
    errorNumber = fd < 0 ? errno : 0;
    return fd;
}
#endif

}  // namespace

// Opens a timer and closes it at once, so the answer comes from the system itself and needs no
// object.
QString WakeAlarmTimer::ProbeUnavailableReason() {
#ifdef Q_OS_LINUX
    int errorNumber = 0;
    const int fd = openAlarmTimer(errorNumber);
    if (fd < 0) return reasonOf(errorNumber);
    ::close(fd);
    return {};
#else
    return reasonOf(ENOTSUP);
#endif
}

WakeAlarmTimer::WakeAlarmTimer() {
#ifdef Q_OS_LINUX
    int errorNumber = 0;
    m_fd = openAlarmTimer(errorNumber);
    if (m_fd < 0) {
        m_reason = reasonOf(errorNumber);
        return;
    }
    // An expiry makes the descriptor readable until it is read: read it, or it stays so.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WakeAlarmTimer::drain);
#else
    m_reason = reasonOf(ENOTSUP);
#endif
}

WakeAlarmTimer::~WakeAlarmTimer() {
    // The notifier must stop watching before its descriptor is closed.
    m_notifier.reset();
#ifdef Q_OS_LINUX
    if (m_fd >= 0) ::close(m_fd);
#endif
}

bool WakeAlarmTimer::arm(qint64 epochMs) {
#ifdef Q_OS_LINUX
    if (m_fd < 0) return false;
    // The absolute time 0 would disarm: a time already past wakes at the next moment instead.
    const qint64 at = std::max<qint64>(epochMs, 1);
    itimerspec spec{};
    // Splits the time into seconds and nanoseconds: 1700000000250 gives 1700000000 and 250000000.
    // The lower limit of 1 also keeps both parts from being negative.
    spec.it_value.tv_sec = static_cast<time_t>(at / 1000);
    spec.it_value.tv_nsec = static_cast<long>((at % 1000) * 1000000);
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0) {
        qCWarning(lcWake) << "wake timer not armed:" << std::strerror(errno);
        m_armedFor.reset();
        return false;
    }
    // Keeps the time as asked for, not the raised one, so armedFor() returns what the caller
    // passed.
    m_armedFor = epochMs;
    return true;
#else
    Q_UNUSED(epochMs);
    return false;
#endif
}

void WakeAlarmTimer::disarm() {
#ifdef Q_OS_LINUX
    if (m_fd < 0) return;
    const itimerspec none{};
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &none, nullptr);
    // Some kernels keep an alarm timer running after a zero time: a new descriptor replaces it.
    itimerspec left{};
    // A failed query counts as still running, so the descriptor is replaced then too.
    if (::timerfd_gettime(m_fd, &left) != 0 || left.it_value.tv_sec != 0 ||
        left.it_value.tv_nsec != 0)
        reopen();
#endif
    m_armedFor.reset();
}

void WakeAlarmTimer::reopen() {
#ifdef Q_OS_LINUX
    // The old notifier goes before the close, since the new timer may be given the same descriptor
    // number.
    m_notifier.reset();
    ::close(m_fd);
    int errorNumber = 0;
    m_fd = openAlarmTimer(errorNumber);
    // From here on isAvailable() is false for good: disarm() returns early without a descriptor,
    // so nothing tries again.
    if (m_fd < 0) {
        m_reason = reasonOf(errorNumber);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WakeAlarmTimer::drain);
#endif
}

void WakeAlarmTimer::drain() {
#ifdef Q_OS_LINUX
    uint64_t expirations = 0;
    // Reads until nothing is left; TFD_NONBLOCK makes the last read fail instead of blocking the
    // event loop.
    while (::read(m_fd, &expirations, sizeof expirations) > 0) {
    }
    // The clock's own tick rings the alarm; the timer only woke the machine.
    m_armedFor.reset();
#endif
}
