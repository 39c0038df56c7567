#include "core/calendar/calendar_look.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/base/calendar.h"
#include "core/base/regular_file.h"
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
    QByteArray bytes = file.read(kMaxCalendarBytes + 1);
    if (bytes.size() > kMaxCalendarBytes) {
        *why = QStringLiteral("カレンダーが大きすぎます（%1 MB まで）")
                   .arg(kMaxCalendarBytes / (1024 * 1024));
        return {};
    }
    if (bytes.isEmpty()) *why = QStringLiteral("ファイルが空です");
    return bytes;
}

void readCopy(const CalendarJob& job, CalendarLook& look) {
    if (job.haveCopy || job.cachePath.isEmpty()) return;
    QString why;
    const QByteArray bytes = readCalendarFile(job.cachePath, &why);
    if (bytes.isEmpty()) return;
    CalendarExpansion copy = ExpandCalendar(bytes, job.from, job.to);
    if (!copy.error.isEmpty()) return;
    look.expansion = std::move(copy);
    look.read = true;
    look.fromCopy = true;
}

}  // namespace

CalendarLook LookAtCalendar(const CalendarJob& job) {
    CalendarLook look;
    look.source = job.source;
    const QFileInfo info(job.source);
    if (info.exists() && info.lastModified().isValid())
        look.modified = DateFromQDateTime(info.lastModified());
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
    if (!job.cachePath.isEmpty() && job.cachePath != job.source) {
        // A copy that cannot be kept costs nothing now; only a later failure misses it.
        QDir().mkpath(QFileInfo(job.cachePath).absolutePath());
        (void)WriteWholeFile(job.cachePath, bytes);
    }
    return look;
}
