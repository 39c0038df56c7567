/*
 * Shows a ring as a desktop notification over D-Bus and reports the user's answer to a handler.
 * show() withdraws the previous notice, sends Notify without waiting, and onShown() stores the id
 * the service returns; the two signal slots compare against that id and pass matching events to
 * answer(). The generation counter, raised by each withdraw(), links a late reply to the show() it
 * belongs to. An id of 0 means that no notification is known to be on the desktop.
 */
#include "platform/dbus_desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QStringList>
#include <QVariantMap>

namespace {

Q_LOGGING_CATEGORY(lcNotify, "pellory.notify")

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kCloseAction = QStringLiteral("close");
const QString kSnoozeAction = QStringLiteral("snooze");
constexpr uchar kUrgencyCritical = 2;
constexpr uint kReasonDismissed = 2;  // the user closed it
constexpr int kServerTimeout = -1;    // the service's own

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// The message comes from an alarm, maybe from another user's shared file: never markup.
QString PlainBody(const QString& text, bool serviceReadsMarkup) {
    if (!serviceReadsMarkup) return text;
    QString body = text;
    // The ampersand goes first: done last, it would turn the &lt; made from a < into &amp;lt;.
    body.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    body.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    body.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return body;
}

}  // namespace

DBusDesktopNotifier::DBusDesktopNotifier(const QDBusConnection& bus, const QString& icon,
                                         const QString& desktopEntry, QObject* parent)
    : QObject(parent), m_bus(bus), m_icon(icon), m_desktopEntry(desktopEntry) {
    if (!m_bus.isConnected()) {
        qCInfo(lcNotify, "no session bus: rings show no desktop notification");
        return;
    }
    // Only signals sent by the owner of the service's name are delivered here.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    // Asked asynchronously, so construction does not wait for the notification service.
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &DBusDesktopNotifier::onCapabilities);
}

void DBusDesktopNotifier::onCapabilities(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QStringList> reply = *call;
    if (reply.isError()) return;  // no service yet: one that starts later is asked nothing
    // Decides whether show() escapes the body: a service that reads markup needs it, while another
    // would display the escapes literally.
    m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    m_capabilitiesKnown = true;
}

void DBusDesktopNotifier::show(const DesktopNotice& notice, AnswerHandler answered) {
    // Must come before the handler is stored, because withdraw() clears m_answered. It also runs
    // without a bus, where the new handler is not kept and will not be called.
    withdraw();
    if (!m_bus.isConnected()) return;
    m_answered = std::move(answered);
    // Taken after withdraw() has raised it, so it stands for this notice.
    const uint64_t generation = m_generation;

    QDBusMessage call = Call(QStringLiteral("Notify"));
    QVariantMap hints;
    // The specification wants a byte here; wrapping the uchar keeps that type on the wire, where a
    // plain int would be sent as a 32-bit integer.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
    hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    // Keys and labels alternate; the service sends the key back in ActionInvoked.
    const QStringList actions{kCloseAction, QStringLiteral("閉じる"), kSnoozeAction,
                              QStringLiteral("再通知")};
    // The 0 asks for a new notification instead of replacing an existing one.
    call << QStringLiteral("ペロリー") << uint{0} << m_icon << notice.summary
         << PlainBody(notice.body, m_bodyMarkup) << actions << hints << kServerTimeout;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* w) { onShown(w, generation); });
}

void DBusDesktopNotifier::onShown(QDBusPendingCallWatcher* call, uint64_t generation) {
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        qCInfo(lcNotify, "no desktop notification: %s", qPrintable(reply.error().message()));
        // m_id stays 0, so no signal can match and the handler is not called for this notice.
        return;
    }
    // Withdrawn while the service was still answering: it goes at once.
    if (generation != m_generation) return closeNotification(reply.value());
    // Until this point withdraw() has no id to close. If show() left the generation at 5 and a
    // withdraw() made it 6, the reply carrying 5 is closed above and its id is not stored.
    m_id = reply.value();
}

void DBusDesktopNotifier::withdraw() {
    // Raised even when nothing is shown, since a Notify call may still be on its way.
    ++m_generation;
    m_answered = nullptr;
    if (m_id != 0) closeNotification(m_id);
    m_id = 0;
}

void DBusDesktopNotifier::closeNotification(uint32_t id) {
    QDBusMessage call = Call(QStringLiteral("CloseNotification"));
    call << uint{id};
    // Nobody waits for the answer; a failure only goes to the log.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())
            qCInfo(lcNotify, "notification not withdrawn: %s", qPrintable(w->error().message()));
    });
}

void DBusDesktopNotifier::onActionInvoked(uint id, const QString& action) {
    // The service also signals about other programs' notifications, so ids that are not ours are
    // ignored.
    if (id == 0 || id != m_id) return;
    if (action == kSnoozeAction)
        answer(Answer::Snooze);
    else if (action == kCloseAction)
        answer(Answer::Close);
}

void DBusDesktopNotifier::onNotificationClosed(uint id, uint reason) {
    if (id == 0 || id != m_id) return;
    m_id = 0;  // gone from the desktop: nothing left to withdraw
    // Other reasons, such as expiry, are no answer from the user and leave the handler uncalled.
    if (reason == kReasonDismissed) answer(Answer::Dismissed);
}

void DBusDesktopNotifier::answer(Answer a) {
    // The handler may withdraw (the window closes): it is taken out first.
    AnswerHandler handler = std::move(m_answered);
    m_answered = nullptr;
    // Empty after a withdraw() or an earlier answer, so a button press followed by the closing
    // signal calls the handler once.
    if (handler) handler(a);
}
