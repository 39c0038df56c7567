/*
 * Carries out one look at a calendar and answers with a CalendarLook. A network source is fetched
 * with its login and tag, while a file is first compared by its modification time. Fresh bytes
 * that expand over the job's window are digested and kept as the copy; a source that fails leaves
 * a failure text and may fall back to that copy. Nothing is remembered here between looks: the
 * known time, the tag and whether rings are held all come in with the job.
 */
#include "core/calendar/calendar_look.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/base/calendar.h"
#include "core/base/calendar_fetcher.h"
#include "core/base/pellory_log.h"
#include "core/base/regular_file.h"
#include "core/base/secret_store.h"
#include "core/calendar/calendar_source.h"
#include "core/store/checked_save_file.h"

namespace {

QString failureText(const QString& source, const QString& why) {
    return QStringLiteral("カレンダーを読み込めませんでした。前に読んだ予定で鳴らします。\n%1\n%2")
        .arg(source, why);
}

// The bytes of a regular file no larger than a calendar may be; an explanation otherwise.
QByteArray readCalendarFile(const QString& path, QString* why) {
    if (!QFileInfo::exists(path)) {
        *why = QStringLiteral("ファイルがありません");
        return {};
    }
    QFile file;
    if (!OpenRegularFile(file, path)) {
        *why = QStringLiteral("ファイルを開けません");
        return {};
    }
    if (file.size() > kMaxCalendarBytes) {
        *why = QStringLiteral("カレンダーが大きすぎます（%1 MB まで）")
                   .arg(kMaxCalendarBytes / (1024 * 1024));
        return {};
    }
    // Asking for one byte more than the limit reveals a file that grew after the size check: it is
    // refused instead of being expanded cut short.
    QByteArray bytes = file.read(kMaxCalendarBytes + 1);
    if (bytes.size() > kMaxCalendarBytes) {
        *why = QStringLiteral("カレンダーが大きすぎます（%1 MB まで）")
                   .arg(kMaxCalendarBytes / (1024 * 1024));
        return {};
    }
    // Every empty result comes with a reason in `why`, so callers need to test only the bytes.
    if (bytes.isEmpty()) *why = QStringLiteral("ファイルが空です");
    return bytes;
}

// Fills the look from the kept copy. Rings the caller already holds win over it, so with haveCopy
// set nothing is read unless copyOnly asks for it. A copy that is missing or does not expand
// leaves the look untouched, and its reason is dropped. Neither digest nor etag is set, since
// these bytes did not come from the source.
void readCopy(const CalendarJob& job, CalendarLook& look) {
    if ((job.haveCopy && !job.copyOnly) || job.cachePath.isEmpty()) return;
    QString why;
    const QByteArray bytes = readCalendarFile(job.cachePath, &why);
    if (bytes.isEmpty()) return;
    CalendarExpansion copy = ExpandCalendar(bytes, job.from, job.to);
    if (!copy.error.isEmpty()) return;
    look.expansion = std::move(copy);
    look.read = true;
    look.fromCopy = true;
}

void keepCopy(const CalendarJob& job, const QByteArray& bytes) {
    // When the cache path is the source itself, writing the copy would overwrite the user's
    // calendar.
    if (job.cachePath.isEmpty() || job.cachePath == job.source) return;
    // A copy that cannot be kept costs nothing now; only a later failure misses it.
    const QString folder = QFileInfo(job.cachePath).absolutePath();
    if (!QDir().mkpath(folder))
        qCWarning(lcPellory, "cannot make the folder %s", qUtf8Printable(folder));
    FileFailure failure;
    if (!WriteWholeFile(job.cachePath, bytes, &failure))
        qCWarning(lcPellory, "cannot keep the calendar's copy in %s: %s",
                  qUtf8Printable(job.cachePath), qUtf8Printable(failure.reasonText()));
}

// Expands fetched or copied bytes into the look; false (with the failure) when they are no
// calendar.
bool expandInto(const CalendarJob& job, const QByteArray& bytes, CalendarLook& look) {
    CalendarExpansion expansion = ExpandCalendar(bytes, job.from, job.to);
    if (!expansion.error.isEmpty()) {
        look.failure = failureText(job.source, expansion.error);
        return false;
    }
    look.expansion = std::move(expansion);
    look.read = true;
    look.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return true;
}

CalendarLook lookAtAddress(const CalendarJob& job) {
    CalendarLook look;
    look.source = job.source;
    if (job.copyOnly) {
        readCopy(job, look);
        return look;
    }
    if (!job.fetcher) {
        look.failure = failureText(job.source, QStringLiteral("ネットワークを使えません"));
        readCopy(job, look);
        return look;
    }
    CalendarLogin login{job.user, job.password};
    if (!login.user.isEmpty() && login.password.isEmpty() && job.secrets) {
        // Nothing kept is no failure: the server says whether it wants a password.
        const SecretAnswer kept = job.secrets->read(job.secretKey);
        // Also put into the look, before the fetch, so that the caller gets the password back even
        // when the fetch fails.
        if (kept.outcome == SecretAnswer::Outcome::Done)
            login.password = look.password = kept.secret;
    }
    const CalendarFetch fetched = job.fetcher->fetch(job.source, login, job.etag);
    switch (fetched.outcome) {
        case CalendarFetch::Outcome::Unchanged: {
            // Nothing new and the same window: the look goes back with neither `read` nor
            // `failure` set.
            if (!job.readAnyway) return look;
            // The window moved on: the copy held is worked out again.
            QString why;
            const QByteArray copy = readCalendarFile(job.cachePath, &why);
            // The tag is given back only together with rings worked out from the copy; otherwise
            // look.etag stays empty.
            if (!copy.isEmpty() && expandInto(job, copy, look)) look.etag = job.etag;
            return look;
        }
        case CalendarFetch::Outcome::Failed:
            look.failure = failureText(job.source, fetched.failure);
            readCopy(job, look);
            return look;
        case CalendarFetch::Outcome::Fetched:
            break;
    }
    // Bytes that are no calendar, such as an error page sent as a normal answer, never reach
    // keepCopy, so the last good copy survives them.
    if (!expandInto(job, fetched.bytes, look)) {
        readCopy(job, look);
        return look;
    }
    look.etag = fetched.etag;
    keepCopy(job, fetched.bytes);
    return look;
}

}  // namespace

CalendarLook LookAtCalendar(const CalendarJob& job) {
    if (IsCalendarAddress(job.source)) return lookAtAddress(job);
    CalendarLook look;
    look.source = job.source;
    const QFileInfo info(job.source);
    // Taken before the bytes are read: if the file is rewritten meanwhile, the look carries the
    // older time, and the next comparison finds a difference and reads again.
    if (info.exists() && info.lastModified().isValid())
        look.modified = DateFromQDateTime(info.lastModified());
    // Time 0 means unknown, so a file whose time cannot be seen is read at every look. With
    // knownModified 45000.5 and the same time now, the look ends here unread, unless readAnyway is
    // set.
    if (look.modified != 0 && look.modified == job.knownModified && !job.readAnyway) return look;

    QString why;
    const QByteArray bytes = readCalendarFile(job.source, &why);
    if (bytes.isEmpty()) {
        look.failure = failureText(job.source, why);
        readCopy(job, look);
        return look;
    }
    CalendarExpansion expansion = ExpandCalendar(bytes, job.from, job.to);
    if (!expansion.error.isEmpty()) {
        look.failure = failureText(job.source, expansion.error);
        readCopy(job, look);
        return look;
    }
    look.expansion = std::move(expansion);
    look.read = true;
    look.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    keepCopy(job, bytes);
    return look;
}
