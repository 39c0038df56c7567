#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>

#include "core/base/desktop_notifier.h"

class QDBusPendingCallWatcher;

// Desktop notifications over the freedesktop notification service on the session bus. Every
// call is asynchronous: no bus, no service or a slow one never holds up a ring. Answers are
// taken only from the service's own signals about the notification shown last.
class DBusDesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    // `icon` names the program's icon, `desktopEntry` the id of its desktop entry.
    DBusDesktopNotifier(const QDBusConnection& bus, const QString& icon,
                        const QString& desktopEntry, QObject* parent = nullptr);

    void show(const DesktopNotice& notice, AnswerHandler answered) override;
    void withdraw() override;

    // The service's id of the notification shown last; 0 until the service has answered.
    uint32_t shownId() const { return m_id; }
    // Whether the service has said what it can (markup in the body or not).
    bool knowsCapabilities() const { return m_capabilitiesKnown; }

private slots:
    // D-Bus signals can only be connected by name.
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void onShown(QDBusPendingCallWatcher* call, uint64_t generation);
    void onCapabilities(QDBusPendingCallWatcher* call);
    void closeNotification(uint32_t id);
    void answer(Answer a);

    QDBusConnection m_bus;
    QString m_icon;
    QString m_desktopEntry;
    bool m_bodyMarkup = true;  // until the service says otherwise, markup is assumed
    bool m_capabilitiesKnown = false;
    uint64_t m_generation = 0;  // one more for every show and withdraw
    uint32_t m_id = 0;
    AnswerHandler m_answered;
};
