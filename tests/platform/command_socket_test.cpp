/*
 * Checks how one program hands a command to the copy already running, first as bytes and then over
 * a real socket. The wire tests build frames with RequestFrame and AnswerFrame, cut them out of a
 * buffer with TakeFrame and decode the payload. The socket tests run a CommandServer on the test's
 * thread, and its handler is called from that thread's event loop. The client therefore blocks on
 * a thread of its own while the test keeps the loop turning.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <thread>

#include "platform/command_client.h"
#include "platform/command_server.h"
#include "platform/command_wire.h"
#include "platform/single_instance.h"

namespace {

TEST(CommandWire, FramesCarryWordsAndAnswersWhole) {
    // A tab, a line break, a NUL and an empty last word: a format that splits at separators would
    // lose or divide these.
    const QStringList words{QStringLiteral("--add"), QStringLiteral("+5"),
                            QStringLiteral("会議\t\n\0x"), QString()};
    QByteArray buffer = RequestFrame(words) + QByteArrayLiteral("next");
    // Starts with the opposite value, so that the check below shows TakeFrame has set it.
    bool broken = true;
    const auto payload = TakeFrame(buffer, &broken);
    ASSERT_TRUE(payload);
    EXPECT_FALSE(broken);
    EXPECT_EQ(buffer, QByteArrayLiteral("next"));  // only the one frame was taken
    EXPECT_EQ(RequestWords(*payload), words);
    EXPECT_FALSE(AnswerOf(*payload));  // a command is no answer

    const CommandAnswer answer{2, QStringLiteral("1\t一行\n"), QStringLiteral("pellory: だめ")};
    QByteArray reply = AnswerFrame(answer);
    const auto got = AnswerOf(*TakeFrame(reply, nullptr));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 2);
    EXPECT_EQ(got->out, answer.out);
    EXPECT_EQ(got->err, answer.err);
}

TEST(CommandWire, IncompleteOversizeAndForeignFramesAreNotRead) {
    const QByteArray whole = RequestFrame({QStringLiteral("--list")});
    // Stops one byte short of the whole frame and starts at 0, so an empty buffer and a partly
    // received length are covered too.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        QByteArray part = whole.left(cut);
        bool broken = true;
        EXPECT_FALSE(TakeFrame(part, &broken)) << cut;
        EXPECT_FALSE(broken) << cut;
        EXPECT_EQ(part.size(), cut);  // kept for the rest to arrive
    }
    // Only the four length bytes, in big-endian order, and no payload: the frame has to be refused
    // by its announced size, without waiting for the rest.
    QByteArray huge(4, '\0');
    qToBigEndian<quint32>(kMaxCommandFrame + 1, huge.data());
    bool broken = false;
    EXPECT_FALSE(TakeFrame(huge, &broken));
    EXPECT_TRUE(broken);

    // A field whose length runs past the payload, and a payload of another kind.
    QByteArray lying(4, '\0');
    // The field claims 1000 bytes while only the three of "abc" follow.
    qToBigEndian<quint32>(1000, lying.data());
    EXPECT_FALSE(RequestWords(lying + QByteArrayLiteral("abc")));
    EXPECT_FALSE(RequestWords(QByteArray()));
    QByteArray answerFrame = AnswerFrame({0, {}, {}});
    EXPECT_FALSE(RequestWords(*TakeFrame(answerFrame, nullptr)));
}

// A server in this thread and a client on its own thread, as two programs would be.
class CommandSocket : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = SingleInstance::socketPathFor(dir.filePath(QStringLiteral("zanbel.ini")));
    }
    // Joining the client straight away would deadlock: it waits for an answer that the server can
    // give only while this thread runs its event loop. The join still comes before the return,
    // because the client's lambda writes to local variables here.
    RunningCopyReply ask(const QStringList& words, int timeoutMs = 20000) {
        RunningCopyReply reply;
        std::atomic<bool> done = false;
        std::thread client([&] {
            reply = AskRunningCopy(path, words, timeoutMs);
            done = true;
        });
        // Waits longer than the client's own default limit of 20 seconds, so a client that times
        // out can still report what it reached.
        const bool finished = QTest::qWaitFor([&] { return done.load(); }, 60000);
        client.join();
        EXPECT_TRUE(finished);
        return reply;
    }
};

TEST_F(CommandSocket, TheSocketLiesBesideTheLockAndOnlyItsOwnerMayUseIt) {
    EXPECT_EQ(QFileInfo(path).absolutePath(),
              QFileInfo(SingleInstance::lockPathFor(dir.filePath(QStringLiteral("zanbel.ini"))))
                  .absolutePath());
    CommandServer server([](const QStringList&) { return CommandAnswer{}; });
    ASSERT_TRUE(server.listen(path));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // No permission bit for the group or for others may be set.
    EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST_F(CommandSocket, ACommandIsAnsweredInTheEventLoop) {
    QStringList seen;
    CommandServer server([&](const QStringList& words) {
        seen = words;
        return CommandAnswer{0, QStringLiteral("1\t会議\n"), QString()};
    });
    ASSERT_TRUE(server.listen(path));
    const RunningCopyReply r = ask({QStringLiteral("--list")});
    EXPECT_EQ(r.reach, RunningCopyReply::Reach::Answered);
    EXPECT_EQ(r.answer.out, QStringLiteral("1\t会議\n"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("--list")});
}

TEST_F(CommandSocket, ACommandThatMustWaitIsAnsweredOnceItMay) {
    int asked = 0;
    CommandServer server([&](const QStringList&) -> std::optional<CommandAnswer> {
        // An empty optional means "not yet", and the server asks the handler again later. Calls 1
        // to 3 are put off and call 4 answers, hence the count of 4 below.
        if (++asked < 4) return std::nullopt;  // a window is open
        return CommandAnswer{0, QStringLiteral("done"), QString()};
    });
    ASSERT_TRUE(server.listen(path));
    const RunningCopyReply r = ask({QStringLiteral("--add")});
    EXPECT_EQ(r.reach, RunningCopyReply::Reach::Answered);
    EXPECT_EQ(r.answer.out, QStringLiteral("done"));
    EXPECT_EQ(asked, 4);
}

TEST_F(CommandSocket, NothingServingThePathMeansNoCopy) {
    EXPECT_EQ(ask({QStringLiteral("--list")}).reach, RunningCopyReply::Reach::NoCopy);
    {
        // A copy that died leaves its socket file behind.
        CommandServer gone([](const QStringList&) { return CommandAnswer{}; });
        ASSERT_TRUE(gone.listen(path));
    }
    // If the server removed its socket file on the way out, an ordinary file takes its place, so
    // the path exists either way.
    QFile leftover(path);
    if (!leftover.exists()) {
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.close();
    }
    EXPECT_EQ(ask({QStringLiteral("--list")}).reach, RunningCopyReply::Reach::NoCopy);
    // The next copy takes the place over.
    CommandServer next([](const QStringList&) {
        return CommandAnswer{0, QStringLiteral("ok"), {}};
    });
    // Listening has to succeed although something already lies at the path.
    ASSERT_TRUE(next.listen(path));
    EXPECT_EQ(ask({QStringLiteral("--list")}).answer.out, QStringLiteral("ok"));
}

TEST_F(CommandSocket, AConnectionSendingSomethingElseIsDropped) {
    int handled = 0;
    CommandServer server([&](const QStringList&) {
        ++handled;
        return CommandAnswer{};
    });
    ASSERT_TRUE(server.listen(path));
    // Four 0xff bytes read as a length of 4294967295, the largest that the length field can hold.
    QByteArray garbage(4, '\xff');
    garbage += QByteArray(100, 'x');
    std::atomic<bool> closed = false;
    std::thread client([&] {
        QLocalSocket s;
        s.connectToServer(path);
        // The loop goes on reading until the socket is no longer connected, so a closed connection
        // is what lets the thread finish.
        if (s.waitForConnected(3000)) {
            s.write(garbage);
            s.waitForBytesWritten(3000);
            while (s.state() == QLocalSocket::ConnectedState) s.waitForReadyRead(200);
        }
        closed = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.load(); }, 20000));
    client.join();
    // The handler must not have seen the bytes as a command.
    EXPECT_EQ(handled, 0);
}

}  // namespace
