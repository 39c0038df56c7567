#pragma once
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The notification server of the test services (dunst on a private session bus) and a bus
// without any server, as scripts/test-services starts them.

// Why the tests against the server cannot run (no services started); empty when they can.
QString NotificationServerSkipReason();
QString NotificationBusAddress();
QString EmptyBusAddress();
// A connection of this process to the bus at `address`, under a name of its own.
QDBusConnection ConnectToBus(const QString& address, const QString& name);

// Invokes the action `key` of the notification `id` as the user does, through the server's
// context menu; true once the server has taken the choice.
bool InvokeNotificationAction(uint32_t id, const QString& key);

// Everything the notification interface carries on the server's bus (calls, answers and
// signals), as dbus-monitor prints it.
class NotificationMonitor final {
public:
    explicit NotificationMonitor(const QString& address);
    ~NotificationMonitor();
    // Whether the monitor listens (it does once it has printed its own start).
    bool ready();
    // Waits until `seen` holds for what was printed so far; false at the limit.
    bool waitFor(const std::function<bool(const QString&)>& seen);
    QString text();
    // The printed Notify calls whose text contains `marker`, each from its first line to the
    // message after it.
    QStringList notifyCalls(const QString& marker);
    // Whether the server said that notification `id` closed, with that reason (3: withdrawn).
    bool sawClosed(uint32_t id, int reason);

private:
    QProcess m_process;
    QString m_text;
};
