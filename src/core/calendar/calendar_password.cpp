/*
 * Puts a new calendar password to use, then tries to store it under a key made from user and
 * source. The running state is changed first, so the password serves this run whatever the store
 * answers.
 */
#include "core/calendar/calendar_password.h"

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/secret_store.h"

QString CalendarSecretKey(const QString& source, const QString& user) {
    // One arg() call fills both places in a single pass, so a "%1" inside the user name is not
    // taken for a place marker.
    return QStringLiteral("calendar %1 %2").arg(user, source);
}

QString NoSecretStoreText() {
    return QStringLiteral(
        "パスワードを保管する場所（Secret Service）がないため、パスワードを覚えておけません。"
        "このペロリーを終了するまでの間だけ使います。");
}

QString KeepCalendarPassword(Kuroba& k, const QString& password) {
    CalendarState& c = k.calendar;
    c.password = password;
    // The next tick fetches with it, and a refusal it meets is told again.
    c.lastLookAt = 0;
    c.failureTold = false;
    const QString& source = k.options.calendarSource;
    const QString& user = k.options.calendarUser;
    // The store is made on first need and then kept in the state.
    if (!c.secrets && c.makeSecrets) c.secrets = c.makeSecrets();
    if (!c.secrets) return NoSecretStoreText();
    const SecretAnswer kept = c.secrets->write(CalendarSecretKey(source, user), password);
    switch (kept.outcome) {
        case SecretAnswer::Outcome::Done:
            return QString();
        case SecretAnswer::Outcome::NoStore:
            return NoSecretStoreText();
        default:
            return QStringLiteral(
                       "パスワードを保管できませんでした（%1）。"
                       "このペロリーを終了するまでの間だけ使います。")
                .arg(kept.why);
    }
}
