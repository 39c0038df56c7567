/*
 * Relays logind's PrepareForSleep signal as aboutToSleep() and resumed(), and holds a delay lock
 * between sleeps. The constructor subscribes and, if that succeeds, asks for the first lock; each
 * wake-up asks for the next, since the old one was given up before sleeping. The lock is a file
 * descriptor, held for as long as m_delayLock keeps it open.
 */
#include "platform/sleep_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSleep, "pellory.sleep")

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SleepWatch::SleepWatch() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    // Qt D-Bus delivers bus signals to slots named by signature only.
    m_watching = bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
    if (m_watching) takeDelayLock();
}

void SleepWatch::takeDelayLock() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("ペロリー")
         << QStringLiteral("アラームを保存します") << QStringLiteral("delay");
    // Asynchronous, so the caller does not wait for logind; until the reply arrives no lock is
    // held.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError())
            qCWarning(lcSleep) << "no delay lock on sleep:" << reply.error().message();
        else
            m_delayLock = reply.value();
        w->deleteLater();
    });
}

void SleepWatch::prepareForSleep(bool sleeping) {
    if (sleeping) {
        // Receivers must be connected directly: a queued slot would run only after the lock is
        // gone.
        emit aboutToSleep();
        // Letting the lock go lets the machine sleep.
        m_delayLock = QDBusUnixFileDescriptor();
        return;
    }
    emit resumed();
    takeDelayLock();
}
