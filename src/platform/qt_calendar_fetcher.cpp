#include "platform/qt_calendar_fetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/caldav_answers.h"

struct QtCalendarFetcher::Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool tooLarge = false;
    QByteArray body;
    QByteArray etag;
    QString failure;  // empty when the server answered in full
};

namespace {

// The size a calendar may have (the reader refuses more).
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

// The prefix of the tag kept for a CalDAV collection, so that it is never sent as a feed's ETag.
const QByteArray kCtagPrefix = "ctag:";

QString failureOf(QNetworkReply::NetworkError error, int status, bool tooLarge) {
    if (tooLarge) return QStringLiteral("カレンダーが大きすぎます（16 MB まで）");
    switch (error) {
        case QNetworkReply::AuthenticationRequiredError:
            return QStringLiteral("ユーザー名かパスワードが違います（401）");
        case QNetworkReply::ContentNotFoundError:
            return QStringLiteral("カレンダーが見つかりません（404）");
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            return QStringLiteral("サーバーが応答しません");
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("サーバーの証明書を確かめられません");
        case QNetworkReply::InsecureRedirectError:
        case QNetworkReply::TooManyRedirectsError:
            return QStringLiteral("ほかのサーバーへの転送は受け付けません");
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return QStringLiteral("サーバーにつながりません");
        default:
            break;
    }
    if (status == 401) return QStringLiteral("ユーザー名かパスワードが違います（401）");
    if (status != 0) return QStringLiteral("サーバーがエラーを返しました（%1）").arg(status);
    return QStringLiteral("ネットワークのエラーです");
}

CalendarFetch failed(const QtCalendarFetcher::Answer& a) {
    CalendarFetch f;
    f.failure = a.failure;
    f.loginRefused = a.status == 401 || a.error == QNetworkReply::AuthenticationRequiredError;
    return f;
}

const QByteArray kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">"
    "<d:prop><d:resourcetype/><cs:getctag/><d:getetag/></d:prop></d:propfind>";

const QByteArray kReportBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
    "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
    "<c:filter><c:comp-filter name=\"VCALENDAR\"/></c:filter></c:calendar-query>";

}  // namespace

QtCalendarFetcher::QtCalendarFetcher(std::chrono::milliseconds stall) : m_stall(stall) {}

QtCalendarFetcher::Answer QtCalendarFetcher::send(QNetworkAccessManager& network,
                                                  const QNetworkRequest& request,
                                                  const QByteArray& verb, const QByteArray& body) {
    QNetworkReply* reply =
        verb == "GET" ? network.get(request) : network.sendCustomRequest(request, verb, body);
    Answer a;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, &a](qint64 received, qint64) {
                         if (received > kMaxBytes) {
                             a.tooLarge = true;
                             reply->abort();
                         }
                     });
    // A server that keeps sending a byte now and then never stalls: it is given up in the end.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(m_stall * 6);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.error = reply->error();
    if (a.error == QNetworkReply::NoError && !a.tooLarge) {
        a.body = reply->readAll();
        a.etag = reply->rawHeader("ETag");
    } else if (a.status != 304) {
        a.failure = failureOf(a.error, a.status, a.tooLarge);
    }
    delete reply;
    return a;
}

CalendarFetch QtCalendarFetcher::fetchFeed(QNetworkAccessManager& network, QNetworkRequest request,
                                           const QByteArray& etag) {
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    if (!etag.isEmpty() && !etag.startsWith(kCtagPrefix))
        request.setRawHeader("If-None-Match", etag);
    const Answer a = send(network, request, "GET", {});
    CalendarFetch result;
    if (a.status == 304) {
        result.outcome = CalendarFetch::Outcome::Unchanged;
    } else if (a.failure.isEmpty()) {
        result.outcome = CalendarFetch::Outcome::Fetched;
        result.bytes = a.body;
        result.etag = a.etag;
    } else {
        result = failed(a);
    }
    return result;
}

CalendarFetch QtCalendarFetcher::fetch(const QString& url, const CalendarLogin& login,
                                       const QByteArray& etag) {
    // A thread that Qt did not start gets its event dispatcher from the first loop made on it,
    // which must come before any timer or network object.
    const QEventLoop firstLoop;
    // Made on the calling thread, which runs its own loop for each request.
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(static_cast<int>(m_stall.count()));
    // Sent from the first request: the address never carries the login, and Qt never keeps it.
    if (!login.user.isEmpty())
        request.setRawHeader(
            "Authorization",
            "Basic " + (login.user + QLatin1Char(':') + login.password).toUtf8().toBase64());
    if (m_feeds.contains(url)) return fetchFeed(network, request, etag);

    QNetworkRequest ask = request;
    ask.setRawHeader("Depth", "0");
    ask.setHeader(QNetworkRequest::ContentTypeHeader,
                  QByteArrayLiteral("application/xml; charset=utf-8"));
    const Answer found = send(network, ask, "PROPFIND", kPropfindBody);
    if (found.status == 401 || found.error == QNetworkReply::AuthenticationRequiredError)
        return failed(found);
    const std::optional<CollectionTag> collection =
        found.status == 207 ? ReadCollectionTag(found.body) : std::nullopt;
    if (!collection) {
        // A plain server answers PROPFIND with an error or the file itself: a feed. A server
        // that could not be reached or never finished is not asked twice.
        const bool unanswered = found.error == QNetworkReply::OperationCanceledError ||
                                found.error == QNetworkReply::TimeoutError || found.tooLarge;
        if (!found.failure.isEmpty() && (found.status == 0 || unanswered)) return failed(found);
        m_feeds.insert(url);
        return fetchFeed(network, request, etag);
    }
    const QByteArray tag = kCtagPrefix + collection->tag;
    if (!collection->tag.isEmpty() && tag == etag) {
        CalendarFetch unchanged;
        unchanged.outcome = CalendarFetch::Outcome::Unchanged;
        return unchanged;
    }
    QNetworkRequest report = request;
    report.setRawHeader("Depth", "1");
    report.setHeader(QNetworkRequest::ContentTypeHeader,
                     QByteArrayLiteral("application/xml; charset=utf-8"));
    const Answer events = send(network, report, "REPORT", kReportBody);
    if (!events.failure.isEmpty()) return failed(events);
    CalendarFetch result;
    if (events.status != 207) {
        result.failure = failureOf(QNetworkReply::NoError, events.status, false);
        return result;
    }
    const std::optional<QByteArray> calendars = ReadCalendarData(events.body);
    if (!calendars) {
        result.failure = QStringLiteral("サーバーの答えが読めません");
        return result;
    }
    result.outcome = CalendarFetch::Outcome::Fetched;
    result.bytes = *calendars;
    // Without a ctag every look reads the calendar again, which the digest then compares.
    if (!collection->tag.isEmpty()) result.etag = tag;
    return result;
}
