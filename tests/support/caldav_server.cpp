/*
 * Talks to the test CalDAV server with blocking HTTP requests and starts or stops it through a
 * script. The address, user and password are read from the environment at each call, so nothing is
 * kept here. A test asks for the problem first, then makes a calendar and puts events under the
 * address it got back.
 */
#include "support/caldav_server.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include "support/wait_limits.h"

namespace {

int send(const QString& url, const QByteArray& verb, const QByteArray& body,
         const QByteArray& type) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", "Basic " + (CaldavServer::User() + QLatin1Char(':') +
                                                      CaldavServer::Password())
                                                         .toUtf8()
                                                         .toBase64());
    if (!type.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    // A silent server ends in a finished reply too, so the loop below cannot wait forever.
    request.setTransferTimeout(kEventTimeoutMs);
    QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would not come again and the loop would not
    // end.
    if (!reply->isFinished()) loop.exec();
    // Without an HTTP answer the attribute is empty and the status is 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

bool services(const char* what) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script gets the directory under this name; the rest of the environment is passed on
    // unchanged.
    env.insert(QStringLiteral("PELLORY_SERVICES_DIR"),
               qEnvironmentVariable("PELLORY_TEST_SERVICES_DIR"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PELLORY_SOURCE_DIR "/scripts/test-services"),
            {QString::fromLatin1(what)});
    // False when the script cannot start, takes too long or returns an error.
    return p.waitForFinished(kEventTimeoutMs) && p.exitCode() == 0;
}

}  // namespace

QString CaldavServer::Problem() {
    if (qEnvironmentVariable("PELLORY_TEST_CALDAV_URL").isEmpty() ||
        qEnvironmentVariable("PELLORY_TEST_SERVICES_DIR").isEmpty())
        return QStringLiteral("no CalDAV server (PELLORY_TEST_CALDAV_URL)");
    if (Password().isEmpty()) return QStringLiteral("the CalDAV server's password is missing");
    return QString();
}

QString CaldavServer::User() {
    return qEnvironmentVariable("PELLORY_TEST_CALDAV_USER");
}

QString CaldavServer::Password() {
    QFile f(qEnvironmentVariable("PELLORY_TEST_CALDAV_PASSWORD_FILE"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    // Trims the line end that a text file usually has; a file that cannot be read gives an empty
    // password, which Problem reports.
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString CaldavServer::MakeCalendar(const QString& name) {
    // The user name is appended directly, so the configured address has to end with "/". The
    // random part keeps calendars with the same name apart.
    const QString url = qEnvironmentVariable("PELLORY_TEST_CALDAV_URL") + User() +
                        QLatin1Char('/') + name + QLatin1Char('-') +
                        QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('/');
    // Only 201 (Created) counts; any other status gives an empty address.
    return send(url, "MKCALENDAR", {}, {}) == 201 ? url : QString();
}

int CaldavServer::Put(const QString& calendar, const QString& name, const QByteArray& ics) {
    return send(calendar + name + QStringLiteral(".ics"), "PUT", ics, "text/calendar");
}

bool CaldavServer::Stop() {
    return services("caldav-stop");
}

bool CaldavServer::Start() {
    return services("caldav-start");
}
