/*
 * Runs the calendar fetcher against a scripted HTTP server on this machine and, where one is
 * available, against a real CalDAV server. A test sets the server's `answer`, calls fetch(), and
 * then checks both the result and the request heads the server kept. The etag of one fetch is
 * passed to the next, which is how an unchanged calendar is recognised. The scripted server lives
 * in the test's thread and answers only while events are processed there. Two tests therefore run
 * the fetcher through CalendarWatch on another thread and keep this thread's events going while
 * they wait.
 */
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

#include "core/calendar/calendar_expansion.h"
#include "core/calendar/calendar_watch.h"
#include "support/caldav_server.h"
#include "support/wait_limits.h"

namespace {

// It has no events: the tests that serve it compare bytes and never expand it.
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

// A small HTTP server on this machine, in this thread: `answer` gives the whole response to a
// request's head. A slow server sends its response a byte at a time.
class LocalServer {
public:
    // Must be set before the first request arrives, since calling an empty std::function throws.
    std::function<QByteArray(const QByteArray& head)> answer;
    bool slow = false;
    // One entry per answered request, in order of arrival. Tests count requests and check methods
    // and headers through it.
    QList<QByteArray> heads;

    LocalServer() {
        // With no port given, the system picks a free one, so several servers can run side by
        // side; url() and port() tell which it was.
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
        // Shared with the handler, which runs after serve() has returned. The head may come in
        // several pieces, so they are gathered until the blank line that ends it.
        auto head = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
            *head += s->readAll();
            if (!head->contains("\r\n\r\n")) return;
            heads << *head;
            const QByteArray response = answer(*head);
            if (!slow) {
                s->write(response);
                // Qt closes the connection only after the bytes already written have gone out, so
                // the response is not cut short.
                s->disconnectFromHost();
                return;
            }
            // The timer is a child of the socket and goes with it. `sent` is the index of the next
            // byte; once it reaches the size, nothing more is written, but the connection stays
            // open.
            auto* timer = new QTimer(s);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(timer, &QTimer::timeout, s, [s, response, sent] {
                if (*sent < response.size()) s->write(response.mid((*sent)++, 1));
            });
            // At 50 ms a byte, 20 bytes go out in a second. The connection is never idle for long,
            // so a limit that starts anew with each arrival would not catch this server.
            timer->start(50);
        });
    }
    QTcpServer m_server;
};

// `extraHeaders` is either empty or whole lines that each end in \r\n, because the blank line that
// closes the head follows directly. Content-Length is taken from the body, so an empty body gives
// 0.
QByteArray response(int status, const QByteArray& extraHeaders, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

TEST(QtCalendarFetcher, AnUnchangedCalendarCostsOneSmallRequest) {
    LocalServer server;
    server.answer = [](const QByteArray& head) {
        // The quotes are part of the tag. The first fetch must return "v1" with them, and the
        // second must send it back unaltered for this test to match.
        if (head.contains("If-None-Match: \"v1\"")) return response(304, "ETag: \"v1\"\r\n", {});
        return response(200, "ETag: \"v1\"\r\nContent-Type: text/calendar\r\n", kCalendar);
    };
    QtCalendarFetcher fetcher(std::chrono::seconds(20));
    const CalendarFetch first = fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, {});
    // An ASSERT, because the second fetch depends on the etag from this one.
    ASSERT_EQ(first.outcome, CalendarFetch::Outcome::Fetched) << first.failure.toStdString();
    EXPECT_EQ(first.bytes, kCalendar);
    EXPECT_EQ(first.etag, QByteArray("\"v1\""));
    const CalendarFetch second =
        fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, first.etag);
    EXPECT_EQ(second.outcome, CalendarFetch::Outcome::Unchanged);
    EXPECT_TRUE(second.bytes.isEmpty());
}

TEST(QtCalendarFetcher, FailuresAreToldInJapanese) {
    struct Case {
        const char* name;
        QByteArray reply;
        const char* told;
    };
    // The same reply is given whatever the method, so the text told must follow from the status,
    // no matter which request of the fetcher meets it first.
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
        const CalendarFetch f = fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, {});
        EXPECT_EQ(f.outcome, CalendarFetch::Outcome::Failed);
        EXPECT_EQ(f.failure, QString::fromUtf8(c.told));
    }
}

TEST(QtCalendarFetcher, ARedirectToAnotherHostIsNotFollowed) {
    // Declared before `server`, whose answer refers to it, so it is destroyed after it.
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
    const CalendarFetch f = fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, {});
    EXPECT_EQ(f.outcome, CalendarFetch::Outcome::Failed);
    // `other` would serve a valid calendar, so a failed fetch alone would not be enough: the empty
    // list shows that it was not even asked.
    EXPECT_TRUE(other.heads.isEmpty());
}

TEST(QtCalendarFetcher, AServerThatAnswersByteByByteIsGivenUp) {
    LocalServer server;
    server.slow = true;
    server.answer = [](const QByteArray&) {
        return response(200, {}, QByteArray(100000, 'x'));  // 50 ms a byte: over an hour
    };
    // The status line `HTTP/1.1 200 X` with its line end is 16 bytes, or 800 ms at this pace, so
    // the limit of 500 ms runs out before even that line is complete.
    QtCalendarFetcher fetcher(std::chrono::milliseconds(500));
    const CalendarFetch f = fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, {});
    EXPECT_EQ(f.outcome, CalendarFetch::Outcome::Failed);
    EXPECT_EQ(f.failure, QStringLiteral("サーバーが応答しません"));
}

// As the clock runs it: the look on the calendar's own thread, the fetcher made there too.
TEST(QtCalendarFetcher, ALookOnTheCalendarsThreadFetchesAndExpands) {
    LocalServer server;
    // One event on 1 March 2027 with one alarm at its very start (PT0M), so the expansion must
    // give exactly one reminder.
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
    // The window runs from 1 February 2027 for 60 days, to 2 April; the event lies 28 days into
    // it.
    job.from = QDateTime(QDate(2027, 2, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    job.to = job.from + 60LL * 86400;
    CalendarWatch watch;
    ASSERT_TRUE(watch.ask(job));
    std::optional<CalendarLook> look;
    QElapsedTimer waited;
    waited.start();
    // collect() is polled, and its result is kept in `look` as soon as there is one. Between polls
    // this thread must process events, or the server would never answer the fetcher on the other
    // thread. If the time runs out, `look` stays empty and the ASSERT below fails.
    while (!(look = watch.collect()) && waited.elapsed() < kEventTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // the server's side
    ASSERT_TRUE(look.has_value());
    EXPECT_TRUE(look->failure.isEmpty()) << look->failure.toStdString();
    EXPECT_TRUE(look->read);
    EXPECT_EQ(look->etag, QByteArray("\"t\""));
    ASSERT_EQ(look->expansion.reminders.size(), 1u);
    QFile copy(job.cachePath);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy on disk must match the served bytes exactly, \r\n line ends included.
    EXPECT_EQ(copy.readAll(), ics);
}

// On the calendar's own thread, which Qt did not start, the time limits hold too.
TEST(QtCalendarFetcher, AByteByByteServerIsGivenUpOnTheCalendarsThread) {
    LocalServer server;
    server.slow = true;
    server.answer = [](const QByteArray&) {
        return response(200, {}, QByteArray(100000, 'x'));  // 50 ms a byte: over an hour
    };
    CalendarJob job;
    job.source = server.url("/team.ics");
    // The limit is far below kEventTimeoutMs's role as a guard for the whole wait: the fetcher has
    // to give up by itself for a look to arrive at all.
    job.fetcher = std::make_shared<QtCalendarFetcher>(std::chrono::milliseconds(500));
    job.readAnyway = true;
    CalendarWatch watch;
    ASSERT_TRUE(watch.ask(job));
    std::optional<CalendarLook> look;
    QElapsedTimer waited;
    waited.start();
    while (!(look = watch.collect()) && waited.elapsed() < kEventTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);  // the server's side
    ASSERT_TRUE(look.has_value());
    EXPECT_FALSE(look->read);
    // Looks for the fetcher's message within the text, which leaves room for the look to add words
    // of its own.
    EXPECT_TRUE(look->failure.contains(QStringLiteral("サーバーが応答しません")))
        << look->failure.toStdString();
}

QByteArray multistatus(const QByteArray& responses) {
    // DAV: is the default namespace, so `responses` can use plain names for its elements; the
    // prefixes C and CS are declared here for the calendar data and the ctag.
    const QByteArray body =
        "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:caldav\" "
        "xmlns:CS=\"http://calendarserver.org/ns/\">" +
        responses + "</multistatus>";
    return response(207, "Content-Type: application/xml\r\n", body);
}

// A complete calendar with one event, and `uid` serving as its summary too. The text is put into
// XML without escaping, so `uid` must not contain characters such as < or &.
QByteArray event(const char* uid) {
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:") + uid +
           "\r\nDTSTART:20270301T100000Z\r\nSUMMARY:" + uid +
           "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:r\r\nTRIGGER:PT0M\r\nEND:VALARM\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A calendar collection of two events whose tag is `ctag`.
QByteArray collectionAnswer(const QByteArray& head, const QByteArray& ctag) {
    // Answers with the resource type, which marks the address as a calendar, and with the tag, but
    // without any events.
    if (head.startsWith("PROPFIND "))
        return multistatus(
            "<response><href>/c/</href><propstat><prop><resourcetype><collection/>"
            "<C:calendar/></resourcetype><CS:getctag>" +
            ctag + "</CS:getctag></prop><status>HTTP/1.1 200 OK</status></propstat></response>");
    // Event b is listed before a on purpose of the check on `first.bytes`, which expects a before
    // b whatever order the server used.
    if (head.startsWith("REPORT "))
        return multistatus("<response><href>/c/b.ics</href><propstat><prop><C:calendar-data>" +
                           event("b") +
                           "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat>"
                           "</response><response><href>/c/a.ics</href><propstat><prop>"
                           "<C:calendar-data>" +
                           event("a") +
                           "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status>"
                           "</propstat></response>");
    // A plain GET ends here, so a collection can only be read by PROPFIND and REPORT.
    return response(405, {}, {});
}

TEST(QtCalendarFetcher, ACalendarCollectionIsReadByReportAndItsCtagSparesTheNextRead) {
    LocalServer server;
    QByteArray ctag = "\"c1\"";
    // `ctag` is captured by reference: assigning to it later in the test changes what the server
    // answers from then on.
    server.answer = [&](const QByteArray& head) { return collectionAnswer(head, ctag); };
    QtCalendarFetcher fetcher(std::chrono::seconds(20));
    const CalendarFetch first = fetcher.fetch(server.url("/c/"), CalendarLogin{}, {});
    ASSERT_EQ(first.outcome, CalendarFetch::Outcome::Fetched) << first.failure.toStdString();
    ASSERT_EQ(server.heads.size(), 2);
    EXPECT_TRUE(server.heads[0].startsWith("PROPFIND /c/ "));
    EXPECT_TRUE(server.heads[0].contains("Depth: 0\r\n"));
    EXPECT_TRUE(server.heads[1].startsWith("REPORT /c/ "));
    EXPECT_TRUE(server.heads[1].contains("Depth: 1\r\n"));
    // The events come out as a, then b, although the server sent b first. An XML parser turns \r\n
    // into \n, so the expected bytes are converted in the same way.
    EXPECT_EQ(first.bytes, QByteArray(event("a") + event("b")).replace("\r\n", "\n"));
    // The bytes are two whole calendars one after the other, and the expansion must read both: one
    // reminder from each makes 2.
    const CalendarExpansion both = ExpandCalendar(first.bytes, 0, 4102444800LL);
    EXPECT_TRUE(both.error.isEmpty()) << both.error.toStdString();
    EXPECT_EQ(both.reminders.size(), 2u);

    // Unchanged: one PROPFIND and nothing else.
    const CalendarFetch second = fetcher.fetch(server.url("/c/"), CalendarLogin{}, first.etag);
    EXPECT_EQ(second.outcome, CalendarFetch::Outcome::Unchanged);
    EXPECT_EQ(server.heads.size(), 3);

    // Only the tag changes while the events stay the same, so the tag alone must lead to a new
    // read.
    ctag = "\"c2\"";
    const CalendarFetch third = fetcher.fetch(server.url("/c/"), CalendarLogin{}, first.etag);
    EXPECT_EQ(third.outcome, CalendarFetch::Outcome::Fetched);
    EXPECT_NE(third.etag, first.etag);
    // The three requests so far, plus a PROPFIND that shows the new tag and a REPORT that reads
    // the events.
    EXPECT_EQ(server.heads.size(), 5);
}

TEST(QtCalendarFetcher, AFeedThatRefusesPropfindIsFetchedAndLaterAskedWithGetAlone) {
    LocalServer server;
    server.answer = [](const QByteArray& head) {
        if (!head.startsWith("GET ")) return response(405, {}, {});
        if (head.contains("If-None-Match: \"v1\"")) return response(304, {}, {});
        return response(200, "ETag: \"v1\"\r\n", kCalendar);
    };
    QtCalendarFetcher fetcher(std::chrono::seconds(20));
    const CalendarFetch first = fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, {});
    ASSERT_EQ(first.outcome, CalendarFetch::Outcome::Fetched) << first.failure.toStdString();
    EXPECT_EQ(first.bytes, kCalendar);
    // The number of requests the first fetch needed is left open; what counts is that the second
    // adds exactly one, a GET.
    const qsizetype asked = server.heads.size();
    const CalendarFetch second =
        fetcher.fetch(server.url("/team.ics"), CalendarLogin{}, first.etag);
    EXPECT_EQ(second.outcome, CalendarFetch::Outcome::Unchanged);
    ASSERT_EQ(server.heads.size(), asked + 1);
    EXPECT_TRUE(server.heads.last().startsWith("GET "));
}

TEST(QtCalendarFetcher, TheLoginGoesInABasicHeaderAndARefusalSaysSo) {
    struct Case {
        const char* name;
        CalendarLogin login;
        bool refused;
    };
    // The right password holds a colon and a letter outside ASCII. In Basic authentication the
    // first colon ends the user name, so later ones belong to the password.
    const Case cases[] = {
        {"right", {QStringLiteral("hanako"), QStringLiteral("pä:ss")}, false},
        {"wrong password", {QStringLiteral("hanako"), QStringLiteral("nope")}, true},
        {"no login", {}, true},
    };
    // ä is spelled as its two UTF-8 bytes, c3 a4, which fixes the encoding used before base64. The
    // line end is included, so a longer value does not match.
    const QByteArray wanted =
        "Authorization: Basic " + QByteArray("hanako:p\xc3\xa4:ss").toBase64() + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server;
        server.answer = [&](const QByteArray& head) {
            if (!head.contains(wanted))
                return response(401, "WWW-Authenticate: Basic realm=\"x\"\r\n", {});
            // The login is checked for every request, so the good case passes only if PROPFIND and
            // REPORT both carry the header.
            return collectionAnswer(head, "\"c1\"");
        };
        QtCalendarFetcher fetcher(std::chrono::seconds(20));
        const CalendarFetch f = fetcher.fetch(server.url("/c/"), c.login, {});
        EXPECT_EQ(f.loginRefused, c.refused);
        EXPECT_EQ(f.outcome,
                  c.refused ? CalendarFetch::Outcome::Failed : CalendarFetch::Outcome::Fetched);
        if (c.refused) {
            EXPECT_EQ(f.failure, QStringLiteral("ユーザー名かパスワードが違います（401）"));
        }
        // Only the request line, up to the first \r\n, is searched: the user name must not show up
        // in the address.
        for (const QByteArray& head : server.heads) {
            // The address never carries the login.
            EXPECT_FALSE(head.left(head.indexOf("\r\n")).contains("hanako")) << head.constData();
        }
    }
}

// The same against a real CalDAV server.
TEST(QtCalendarFetcher, ARadicaleCalendarIsReadAndAnUnchangedOneAnswersUnchanged) {
    if (const QString why = CaldavServer::Problem(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QString calendar = CaldavServer::MakeCalendar(QStringLiteral("fetcher"));
    ASSERT_FALSE(calendar.isEmpty());
    // 201 means that the event was newly created, so the collection holds exactly one when it is
    // first read.
    ASSERT_EQ(CaldavServer::Put(calendar, QStringLiteral("a"), event("a")), 201);
    const CalendarLogin login{CaldavServer::User(), CaldavServer::Password()};
    QtCalendarFetcher fetcher(std::chrono::seconds(20));
    const CalendarFetch first = fetcher.fetch(calendar, login, {});
    ASSERT_EQ(first.outcome, CalendarFetch::Outcome::Fetched) << first.failure.toStdString();
    EXPECT_EQ(ExpandCalendar(first.bytes, 0, 4102444800LL).reminders.size(), 1u);
    // Nothing was put since the first fetch, so its etag must still be current. After b is added,
    // the same etag must lead to a full read with 2 reminders.
    EXPECT_EQ(fetcher.fetch(calendar, login, first.etag).outcome,
              CalendarFetch::Outcome::Unchanged);
    ASSERT_EQ(CaldavServer::Put(calendar, QStringLiteral("b"), event("b")), 201);
    const CalendarFetch changed = fetcher.fetch(calendar, login, first.etag);
    ASSERT_EQ(changed.outcome, CalendarFetch::Outcome::Fetched);
    EXPECT_EQ(ExpandCalendar(changed.bytes, 0, 4102444800LL).reminders.size(), 2u);
    // The user name is right and only the password is wrong, and no etag is sent, so the refusal
    // can come only from the login.
    const CalendarFetch refused =
        fetcher.fetch(calendar, CalendarLogin{login.user, QStringLiteral("wrong")}, {});
    EXPECT_TRUE(refused.loginRefused);
}

}  // namespace
