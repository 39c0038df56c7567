#include "platform/qt_calendar_fetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// The size a calendar may have (the reader refuses more).
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

QString failureOf(QNetworkReply& reply, bool tooLarge) {
    if (tooLarge) return QStringLiteral("カレンダーが大きすぎます（16 MB まで）");
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply.error()) {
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
    if (status != 0) return QStringLiteral("サーバーがエラーを返しました（%1）").arg(status);
    return QStringLiteral("ネットワークのエラーです");
}

}  // namespace

QtCalendarFetcher::QtCalendarFetcher(std::chrono::milliseconds stall) : m_stall(stall) {}

CalendarFetch QtCalendarFetcher::fetch(const QString& url, const QString& user,
                                       const QByteArray& etag) {
    CalendarFetch result;
    // Made on the calling thread, which runs its own loop for the request.
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QUrl address(url);
    if (!user.isEmpty()) address.setUserName(user);
    QNetworkRequest request(address);
    request.setTransferTimeout(static_cast<int>(m_stall.count()));
    request.setRawHeader("Accept", "text/calendar, */*;q=0.5");
    if (!etag.isEmpty()) request.setRawHeader("If-None-Match", etag);
    QNetworkReply* reply = network.get(request);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, &tooLarge](qint64 received, qint64) {
                         if (received > kMaxBytes) {
                             tooLarge = true;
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
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 304) {
        result.outcome = CalendarFetch::Outcome::Unchanged;
    } else if (reply->error() == QNetworkReply::NoError && !tooLarge) {
        result.outcome = CalendarFetch::Outcome::Fetched;
        result.bytes = reply->readAll();
        result.etag = reply->rawHeader("ETag");
    } else {
        result.failure = failureOf(*reply, tooLarge);
    }
    delete reply;
    return result;
}
