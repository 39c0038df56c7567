/*
 * Answers notifications through the server's own command-line tool and watches its bus through a
 * dbus-monitor child process. The bus addresses come from environment variables, and an unset one
 * gives tests their reason to skip. The monitor's output gathers in one growing text that the
 * queries search from the start, so a message seen once stays findable. Wait for ready() before
 * causing traffic, since the monitor prints only what passes while it listens.
 */
#include "support/notification_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include "support/wait_limits.h"

QString NotificationBusAddress() {
    return qEnvironmentVariable("PELLORY_TEST_NOTIFY_BUS");
}

QString EmptyBusAddress() {
    return qEnvironmentVariable("PELLORY_TEST_EMPTY_BUS");
}

QString NotificationServerSkipReason() {
    if (NotificationBusAddress().isEmpty() || EmptyBusAddress().isEmpty() ||
        qEnvironmentVariable("PELLORY_TEST_NOTIFY_CHOICE").isEmpty())
        return QStringLiteral("no notification server: run scripts/test-services start");
    return {};
}

QDBusConnection ConnectToBus(const QString& address, const QString& name) {
    return QDBusConnection::connectToBus(address, name);
}

namespace {

QProcessEnvironment OnTheServersBus() {
    // Starts from the full environment, so that the child still has its PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), NotificationBusAddress());
    return env;
}

}  // namespace

bool InvokeNotificationAction(uint32_t id, const QString& key) {
    const QString choice = qEnvironmentVariable("PELLORY_TEST_NOTIFY_CHOICE");
    // One choice at a time across the test programs: the server's menu script takes the file
    // away once it has read it.
    QLockFile lock(choice + QStringLiteral(".lock"));
    // Turns off the age limit, so a program that holds the lock for long does not lose it to
    // another.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kEventTimeoutMs)) return false;
    {
        // This block closes the file before the menu starts, so the script finds the whole text:
        // id 7 with key "default" gives [7,default].
        QFile file(choice);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(QStringLiteral("[%1,%2]").arg(id).arg(key).toUtf8());
    }
    QProcess menu;
    menu.setProcessEnvironment(OnTheServersBus());
    menu.start(QStringLiteral("dunstctl"), {QStringLiteral("context")});
    if (!menu.waitForFinished(kEventTimeoutMs) || menu.exitCode() != 0) return false;
    // The command's exit code alone does not prove that the choice was taken; the file's
    // disappearance does.
    QElapsedTimer waited;
    waited.start();
    while (QFile::exists(choice) && waited.elapsed() < kEventTimeoutMs) QThread::msleep(20);
    return !QFile::exists(choice);
}

NotificationMonitor::NotificationMonitor(const QString& address) {
    // Error output joins the text, so a failed start message from dbus-monitor shows up there too.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("dbus-monitor"),
                    {QStringLiteral("--address"), address,
                     QStringLiteral("interface='org.freedesktop.Notifications'"),
                     QStringLiteral("type='method_return'"), QStringLiteral("type='error'")});
}

NotificationMonitor::~NotificationMonitor() {
    m_process.kill();
    m_process.waitForFinished(kExitTimeoutMs);
}

QString NotificationMonitor::text() {
    m_text += QString::fromUtf8(m_process.readAll());
    return m_text;
}

bool NotificationMonitor::waitFor(const std::function<bool(const QString&)>& seen) {
    QElapsedTimer waited;
    waited.start();
    while (!seen(text())) {
        // One last look takes in output that arrived after the loop's own check.
        if (waited.elapsed() > kEventTimeoutMs || m_process.state() == QProcess::NotRunning)
            return seen(text());
        // Keeps this process's event loop turning, so that objects living here can go on working
        // during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process.waitForReadyRead(20);
    }
    return true;
}

bool NotificationMonitor::ready() {
    // The monitor announces itself with the loss of its own name.
    return waitFor([](const QString& t) { return t.contains(QLatin1String("member=NameLost")); });
}

QStringList NotificationMonitor::notifyCalls(const QString& marker) {
    QStringList calls;
    const QString all = text();
    static const QRegularExpression start(
        QStringLiteral("^(method call|method return|signal|error) "),
        QRegularExpression::MultilineOption);
    QList<qsizetype> starts;
    for (auto it = start.globalMatch(all); it.hasNext();) starts << it.next().capturedStart();
    // The end of the text closes the last message: starts at 0 and 300 in 500 characters give the
    // pieces 0 to 300 and 300 to 500.
    starts << all.size();
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        const QString message = all.mid(starts[i], starts[i + 1] - starts[i]);
        if (message.startsWith(QLatin1String("method call")) &&
            message.contains(QLatin1String("member=Notify")) && message.contains(marker))
            calls << message;
    }
    return calls;
}

bool NotificationMonitor::sawClosed(uint32_t id, int reason) {
    // The whitespace after the id keeps 4 from matching 42, and the word boundary keeps reason 1
    // from matching 10.
    const QRegularExpression closed(
        QStringLiteral("member=NotificationClosed\\s+uint32 %1\\s+uint32 %2\\b")
            .arg(id)
            .arg(reason));
    return closed.match(text()).hasMatch();
}
