#include "platform/command_server.h"

#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr int kRetryMs = 250;
const char* const kBufferProperty = "pelloryCommandBuffer";
const char* const kReceivedProperty = "pelloryCommandReceived";

bool sameUser(const QLocalSocket* socket) {
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto fd = static_cast<int>(socket->socketDescriptor());
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

}  // namespace

CommandServer::CommandServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CommandServer::onNewConnection);
}

CommandServer::~CommandServer() {
    m_server.close();
}

bool CommandServer::listen(const QString& path) {
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void CommandServer::onNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        QTimer::singleShot(kRequestLimitMs, socket, [socket] {
            if (!socket->property(kReceivedProperty).toBool()) socket->abort();
        });
        if (socket->bytesAvailable() > 0) onReadyRead(socket);
    }
}

void CommandServer::onReadyRead(QLocalSocket* socket) {
    if (socket->property(kReceivedProperty).toBool()) {
        socket->readAll();  // one command per connection
        return;
    }
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    bool broken = false;
    const std::optional<QByteArray> payload = TakeFrame(buffer, &broken);
    if (broken) return socket->abort();
    if (!payload) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kReceivedProperty, true);
    socket->setProperty(kBufferProperty, QVariant());
    const std::optional<QStringList> words = RequestWords(*payload);
    if (!words) return socket->abort();
    answer(socket, *words, 0);
}

void CommandServer::answer(QLocalSocket* socket, const QStringList& words, int waitedMs) {
    if (socket->state() != QLocalSocket::ConnectedState) return;
    if (const std::optional<CommandAnswer> a = m_handler(words)) return reply(socket, *a);
    if (waitedMs >= kWaitLimitMs) {
        return reply(socket, {1, QString(),
                              QStringLiteral("pellory: ペロリーのウィンドウが開いているため変更"
                                             "できません。閉じてからもう一度実行して下さい")});
    }
    QTimer::singleShot(kRetryMs, socket, [this, socket, words, waitedMs] {
        answer(socket, words, waitedMs + kRetryMs);
    });
}

void CommandServer::reply(QLocalSocket* socket, const CommandAnswer& answer) {
    socket->write(AnswerFrame(answer));
    socket->flush();
    socket->disconnectFromServer();
}
