#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QUuid>
#include <optional>

#include "platform/dbus_desktop_notifier.h"
#include "support/notification_server.h"

// A desktop notifier of its own on the test services' notification server, under the
// program's id, with a monitor of everything said on that bus. Skips without the services.
class NotifierOnServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = NotificationServerSkipReason();
        if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
        monitor.emplace(NotificationBusAddress());
        ASSERT_TRUE(monitor->ready()) << monitor->text().toStdString();
        const QString id = QStringLiteral(PELLORY_APP_ID);
        notifier.emplace(ConnectToBus(NotificationBusAddress(), QUuid::createUuid().toString()), id,
                         id);
    }

    std::optional<NotificationMonitor> monitor;
    std::optional<DBusDesktopNotifier> notifier;
};
