#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/command_wire.h"

class QSocketNotifier;
class QTimer;

// The running copy's end of the command socket, a Unix-domain stream socket (plain sockets:
// the clock needs no network library for it). Each connection brings one command and gets one
// answer; the handler runs in the event loop. Only the same user's connections are served: the
// socket is made for its owner alone, and the peer's user is checked besides. Nothing a client
// does can hold the event loop: answers are written without blocking, a client that does not
// take its answer is dropped, and only a few connections are open at once.
class CommandServer final : public QObject {
public:
    // The answer to a command, or nothing when it has to wait (it is asked again shortly).
    using Handler = std::function<std::optional<CommandAnswer>(const QStringList& words)>;

    // A command that keeps waiting this long is refused.
    static constexpr int kWaitLimitMs = 45000;
    // A connection that has not sent its whole command by then is dropped.
    static constexpr int kRequestLimitMs = 5000;
    // A client that takes no byte of its answer for this long is dropped.
    static constexpr int kStallLimitMs = 3000;
    // Connections served at once; more wait in the queue.
    static constexpr int kMaxConnections = 8;
    // While others wait, a connection that has not moved for this long gives up its place.
    static constexpr int kMakeRoomAfterMs = 250;

    explicit CommandServer(Handler handler, QObject* parent = nullptr);
    ~CommandServer() override;

    // Listens at `path`. A socket file left there by a copy that died is replaced: the caller
    // holds the lock, so no other copy serves it. A file of another user is never touched; a
    // runtime folder made for the socket is the user's alone.
    bool listen(const QString& path);
    QString serverPath() const { return m_path; }
    // After a failed listen(): in Japanese, where and why commands cannot reach this clock.
    QString listenProblemText() const;
    qsizetype openConnections() const { return m_connections.size(); }

private:
    class Connection;
    void onNewConnection();
    bool makeRoom();
    void sweep();
    void closed(Connection* connection);
    void answer(Connection* connection, const QStringList& words, int waitedMs);

    Handler m_handler;
    QString m_path;
    QString m_problem;
    int m_fd = -1;
    QList<Connection*> m_connections;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_sweep = nullptr;
};
