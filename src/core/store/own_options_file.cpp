/*
 * Reads and writes the program's options as an INI file, with the same key constants for both
 * directions. Reading starts from a default OwnOptions and replaces one field at a time, so a bad
 * number or flag costs only its own field. Writing never lets QSettings touch the target path: it
 * fills a draft in a temporary folder, reads the bytes back and hands them to WriteWholeFile.
 */
#include "core/store/own_options_file.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

#include "core/base/calendar.h"
#include "core/base/regular_file.h"

namespace {

const QString kNotifications = QStringLiteral("notifications/desktop");
const QString kRepeatSound = QStringLiteral("sound/repeatUntilClosed");
const QString kSnoozeMinutes = QStringLiteral("snooze/minutes");
const QString kCalendarSource = QStringLiteral("calendar/source");
const QString kCalendarUser = QStringLiteral("calendar/user");
const QString kCalendarDoneTime = QStringLiteral("calendar/doneTime");

// Stricter than QVariant's own conversion, which takes most non-empty text as true: " TRUE " is
// accepted, but "1", "yes" or a missing key gives the fallback.
bool readBool(const QSettings& ini, const QString& key, bool fallback) {
    const QVariant value = ini.value(key);
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return fallback;
}

}  // namespace

OwnOptions ReadOwnOptions(const QString& path) {
    OwnOptions options;
    // A FIFO or a device in its place is never opened: it could block the start-up.
    if (!IsRegularFile(path)) return options;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return options;
    options.desktopNotifications = readBool(ini, kNotifications, options.desktopNotifications);
    options.repeatSound = readBool(ini, kRepeatSound, options.repeatSound);
    bool ok = false;
    const int minutes = ini.value(kSnoozeMinutes).toInt(&ok);
    // A missing or non-numeric value leaves ok false. Both limits are themselves allowed, and a
    // number outside them is dropped, not clamped.
    if (ok && minutes >= OwnOptions::kMinSnoozeMinutes && minutes <= OwnOptions::kMaxSnoozeMinutes)
        options.snoozeMinutes = minutes;
    options.calendarSource = ini.value(kCalendarSource).toString();
    options.calendarUser = ini.value(kCalendarUser).toString();
    const double done = ini.value(kCalendarDoneTime).toDouble(&ok);
    if (ok && std::isfinite(done) && done >= 0 && done < kForeverDate)
        options.calendarDoneTime = done;
    return options;
}

bool WriteOwnOptions(const QString& path, const OwnOptions& options, FileFailure* failure) {
    // QSettings lays the text out; the checked save puts it in place.
    QTemporaryDir scratch;
    QByteArray bytes;
    if (scratch.isValid()) {
        const QString draft = scratch.filePath(QStringLiteral("options.conf"));
        {
            QSettings ini(draft, QSettings::IniFormat);
            ini.setValue(kNotifications, options.desktopNotifications);
            ini.setValue(kRepeatSound, options.repeatSound);
            ini.setValue(kSnoozeMinutes, options.snoozeMinutes);
            ini.setValue(kCalendarSource, options.calendarSource);
            ini.setValue(kCalendarUser, options.calendarUser);
            // Written in full: the seconds of a date value are in its last digits.
            if (options.calendarDoneTime > 0)
                ini.setValue(kCalendarDoneTime, QString::number(options.calendarDoneTime, 'g', 17));
            // The draft must be on disk before it is read back below.
            ini.sync();
        }
        // An unreadable draft ends up as empty bytes, the same as a scratch folder that could not
        // be made, so one check covers both.
        bytes = ReadRegularFile(draft).value_or(QByteArray());
    }
    if (bytes.isEmpty()) {
        if (failure)
            *failure = FileFailure{path, 0, QStringLiteral("一時ファイルを作れませんでした。")};
        return false;
    }
    return WriteWholeFile(path, bytes, failure);
}
