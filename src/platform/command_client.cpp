#include "platform/command_client.h"

#include <QElapsedTimer>
#include <QLocalSocket>

namespace {
constexpr int kConnectMs = 3000;
}

RunningCopyReply AskRunningCopy(const QString& path, const QStringList& words,
                                int answerTimeoutMs) {
    RunningCopyReply result;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs)) return result;

    result.reach = RunningCopyReply::Reach::NoAnswer;
    socket.write(RequestFrame(words));
    if (!socket.waitForBytesWritten(kConnectMs)) return result;
    QByteArray buffer;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        buffer += socket.readAll();
        bool broken = false;
        if (const auto payload = TakeFrame(buffer, &broken)) {
            if (const auto answer = AnswerOf(*payload)) {
                result.reach = RunningCopyReply::Reach::Answered;
                result.answer = *answer;
            }
            return result;
        }
        const qint64 left = answerTimeoutMs - waited.elapsed();
        if (broken || left <= 0 || socket.state() != QLocalSocket::ConnectedState) return result;
        socket.waitForReadyRead(static_cast<int>(left));
    }
}
