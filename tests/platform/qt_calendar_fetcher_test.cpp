#include "platform/qt_calendar_fetcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/calendar/calendar_watch.h"
#include "support/wait_limits.h"

namespace {

const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

// A small HTTP server on this machine, in this thread: `answer` gives the whole response to a
// request's head. A slow server sends its response a byte at a time.
class LocalServer {
public:
    std::function<QByteArray(const QByteArray& head)> answer;
    bool slow = false;
    QList<QByteArray> heads;

    LocalServer() {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) serve(s);
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void serve(QTcpSocket* s) {
        auto head = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
            *head += s->readAll();
            if (!head->contains("\r\n\r\n")) return;
            heads << *head;
            const QByteArray response = answer(*head);
            if (!slow) {
                s->write(response);
                s->disconnectFromHost();
                return;
            }
            auto* timer = new QTimer(s);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(timer, &QTimer::timeout, s, [s, response, sent] {
                if (*sent < response.size()) s->write(response.mid((*sent)++, 1));
            });
            timer->start(50);
        });
    }
    QTcpServer m_server;
};

QByteArray response(int status, const QByteArray& extraHeaders, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

TEST(QtCalendarFetcher, AnUnchangedCalendarCostsOneSmallRequest) {
    LocalServer server;
    server.answer = [](const QByteArray& head) {
        if (head.contains("If-None-Match: \"v1\"")) return response(304, "ETag: \"v1\"\r\n", {});
        return response(200, "ETag: \"v1\"\r\nContent-Type: text/calendar\r\n", kCalendar);
    };
    QtCalendarFetcher fetcher(std::chrono::seconds(20));
    const CalendarFetch first = fetcher.fetch(server.url("/team.ics"), QString(), {});
    ASSERT_EQ(first.outcome, CalendarFetch::Outcome::Fetched) << first.failure.toStdString();
    EXPECT_EQ(first.bytes, kCalendar);
    EXPECT_EQ(first.etag, QByteArray("\"v1\""));
    const CalendarFetch second = fetcher.fetch(server.url("/team.ics"), QString(), first.etag);
    EXPECT_EQ(second.outcome, CalendarFetch::Outcome::Unchanged);
    EXPECT_TRUE(second.bytes.isEmpty());
}

TEST(QtCalendarFetcher, FailuresAreToldInJapanese) {
    struct Case {
        const char* name;
        QByteArray reply;
        const char* told;
    };
    const Case cases[] = {
        {"not found", response(404, {}, "no"), "カレンダーが見つかりません（404）"},
        {"no password", response(401, "WWW-Authenticate: Basic realm=\"x\"\r\n", {}),
         "ユーザー名かパスワードが違います（401）"},
        {"server error", response(500, {}, "broken"), "サーバーがエラーを返しました（500）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server;
        server.answer = [&](const QByteArray&) { return c.reply; };
        QtCalendarFetcher fetcher(std::chrono::seconds(20));
        const CalendarFetch f = fetcher.fetch(server.url("/team.ics"), QString(), {});
        EXPECT_EQ(f.outcome, CalendarFetch::Outcome::Failed);
        EXPECT_EQ(f.failure, QString::fromUtf8(c.told));
    }
}

TEST(QtCalendarFetcher, ARedirectToAnotherHostIsNotFollowed) {
    LocalServer other;
    other.answer = [](const QByteArray&) { return response(200, {}, kCalendar); };
    LocalServer server;
    // 127.0.0.1 and localhost are two hosts to the redirect rule.
    server.answer = [&](const QByteArray&) {
        return response(
            302,
            "Location: http://localhost:" + QByteArray::number(other.port()) + "/elsewhere.ics\r\n",
            {});
    };
    QtCalendarFetcher fetcher(std::chrono::seconds(20));
    const CalendarFetch f = fetcher.fetch(server.url("/team.ics"), QString(), {});
    EXPECT_EQ(f.outcome, CalendarFetch::Outcome::Failed);
    EXPECT_TRUE(other.heads.isEmpty());
}

TEST(QtCalendarFetcher, AServerThatAnswersByteByByteIsGivenUp) {
    LocalServer server;
    server.slow = true;
    server.answer = [](const QByteArray&) {
        return response(200, {}, QByteArray(100000, 'x'));  // 50 ms a byte: over an hour
    };
    QtCalendarFetcher fetcher(std::chrono::milliseconds(500));
    const CalendarFetch f = fetcher.fetch(server.url("/team.ics"), QString(), {});
    EXPECT_EQ(f.outcome, CalendarFetch::Outcome::Failed);
    EXPECT_EQ(f.failure, QStringLiteral("サーバーが応答しません"));
}

// As the clock runs it: the look on the calendar's own thread, the fetcher made there too.
TEST(QtCalendarFetcher, ALookOnTheCalendarsThreadFetchesAndExpands) {
    LocalServer server;
    const QByteArray ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTART:20270301T100000Z\r\nSUMMARY:x\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
        "DESCRIPTION:r\r\nTRIGGER:PT0M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    server.answer = [&](const QByteArray&) { return response(200, "ETag: \"t\"\r\n", ics); };
    QTemporaryDir dir;
    CalendarJob job;
    job.source = server.url("/team.ics");
    job.cachePath = dir.filePath(QStringLiteral("copy.ics"));
    job.fetcher = std::make_shared<QtCalendarFetcher>();
    job.readAnyway = true;
    job.from = QDateTime(QDate(2027, 2, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    job.to = job.from + 60LL * 86400;
    CalendarWatch watch;
    ASSERT_TRUE(watch.ask(job));
    std::optional<CalendarLook> look;
    QElapsedTimer waited;
    waited.start();
    while (!(look = watch.collect()) && waited.elapsed() < kEventTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // the server's side
    ASSERT_TRUE(look.has_value());
    EXPECT_TRUE(look->failure.isEmpty()) << look->failure.toStdString();
    EXPECT_TRUE(look->read);
    EXPECT_EQ(look->etag, QByteArray("\"t\""));
    ASSERT_EQ(look->expansion.reminders.size(), 1u);
    QFile copy(job.cachePath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), ics);
}

}  // namespace
