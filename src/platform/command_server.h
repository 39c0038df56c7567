#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/command_wire.h"

class QSocketNotifier;

// The running copy's end of the command socket, a Unix-domain stream socket (plain sockets:
// the clock needs no network library for it). Each connection brings one command and gets one
// answer; the handler runs in the event loop. Only the same user's connections are served: the
// socket is made for its owner alone, and the peer's user is checked besides.
class CommandServer final : public QObject {
public:
    // The answer to a command, or nothing when it has to wait (it is asked again shortly).
    using Handler = std::function<std::optional<CommandAnswer>(const QStringList& words)>;

    // A command that keeps waiting this long is refused.
    static constexpr int kWaitLimitMs = 45000;
    // A connection that has not sent its whole command by then is dropped.
    static constexpr int kRequestLimitMs = 5000;

    explicit CommandServer(Handler handler, QObject* parent = nullptr);
    ~CommandServer() override;

    // Listens at `path`. A socket file left there by a copy that died is replaced: the caller
    // holds the lock, so no other copy serves it.
    bool listen(const QString& path);
    QString serverPath() const { return m_path; }

private:
    class Connection;
    void onNewConnection();
    void answer(Connection* connection, const QStringList& words, int waitedMs);

    Handler m_handler;
    QString m_path;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
