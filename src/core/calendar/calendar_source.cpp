/*
 * Tells network calendars from files by the "://" in the text, and says why an address is refused.
 * The checks run in order: readable with a host, no login inside, then the scheme, where http
 * passes only for loopback hosts.
 */
#include "core/calendar/calendar_source.h"

#include <QRegularExpression>
#include <QUrl>

bool IsCalendarAddress(const QString& source) {
    return source.contains(QStringLiteral("://"));
}

QString CalendarAddressProblem(const QString& source) {
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("カレンダーのアドレスが読めません: %1").arg(source);
    if (!url.userInfo().isEmpty())
        return QStringLiteral("アドレスにユーザー名やパスワードを入れないで下さい");
    if (scheme == QLatin1String("https")) return QString();
    if (scheme == QLatin1String("http")) {
        const QString host = url.host().toLower();
        // Anchored at both ends, so a longer host name that merely begins like a loopback address
        // is refused.
        static const QRegularExpression loopback4(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
        if (host == QLatin1String("localhost") || host == QLatin1String("::1") ||
            loopback4.match(host).hasMatch())
            return QString();
        return QStringLiteral(
            "http:// のカレンダーはこの機械のものだけです（https:// を使って下さい）");
    }
    return QStringLiteral("https:// のアドレスか .ics ファイルを指定して下さい: %1").arg(source);
}
