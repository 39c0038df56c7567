/*
 * Keeps the wake timer and the recovery file in step with the clock across a suspend. A state
 * change makes the wake time be worked out again from the alarm table, the sleep signal forces a
 * recovery write, and the resume signal goes straight to the clock window. WakeState carries the
 * result as text.
 */
#include "app/suspend_support.h"

#include <QDateTime>

#include "core/admin/status_text.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/recovery_keeper.h"
#include "core/engine/wake_time.h"
#include "ui/clock_window/frm_kuroba.h"

namespace {

QString unavailableText(const QString& reason) {
    return QStringLiteral("使えません（%1）").arg(reason);
}

}  // namespace

SuspendSupport::SuspendSupport(Kuroba& k, RecoveryKeeper& recovery, frmKuroba& clock) : m_k(k) {
    QObject::connect(&m_sleep, &SleepWatch::aboutToSleep, &clock,
                     [&recovery] { recovery.writeNow(); });
    QObject::connect(&m_sleep, &SleepWatch::resumed, &clock, &frmKuroba::Resumed);
    m_connection = m_k.stateChanged.connect([this] { followNextAlarm(); });
    // stateChanged reports later changes only, so the alarms already in the table are taken up
    // here.
    followNextAlarm();
}

SuspendSupport::~SuspendSupport() {
    // The connected lambda holds `this`, so it has to go before the members it uses.
    m_k.stateChanged.disconnect(m_connection);
}

void SuspendSupport::followNextAlarm() {
    if (!m_wake.isAvailable()) {
        m_k.WakeState = unavailableText(m_wake.unavailableReason());
        return;
    }
    const std::optional<double> wakeAt = WakeTimeOf(m_k.Alarms);
    if (!wakeAt) {
        m_wake.disarm();
        m_k.WakeState = QStringLiteral("設定なし（次のアラームがありません）");
        return;
    }
    const qint64 ms = QDateTimeFromDate(*wakeAt).toMSecsSinceEpoch();
    // A state change that leaves the wake time as it was ends here, without arming the timer
    // again.
    if (m_wake.armedFor() == ms) return;
    m_k.WakeState = m_wake.arm(ms)
                        ? WakeArmedText(*wakeAt)
                        : unavailableText(QStringLiteral("タイマーを設定できませんでした"));
}

QString WakeStateWithoutRunningCopy() {
    const QString reason = WallClockTimer::ProbeUnavailableReason(CLOCK_REALTIME_ALARM);
    if (!reason.isEmpty()) return unavailableText(reason);
    return QStringLiteral("時計が起動していないため設定されていません（起動すれば使えます）");
}
