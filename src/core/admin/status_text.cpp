/*
 * Builds the --status lines from the program state: the running copy, the next alarm and, with a
 * clock window, the wake state.
 */
#include "core/admin/status_text.h"

#include <QCoreApplication>
#include <QDateTime>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/sound_markers.h"
#include "core/engine/wake_time.h"

namespace {

QString dateText(double date) {
    return QDateTimeFromDate(date).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

QString StatusText(const Kuroba& k) {
    QString text;
    const bool running = k.hasClockWindow();
    // The PID is that of the process running this code, so the text must be built inside the copy
    // it describes.
    text += running ? QStringLiteral("起動中のペロリー: あり（PID %1）\n")
                          .arg(QCoreApplication::applicationPid())
                    : QStringLiteral("起動中のペロリー: なし\n");
    if (const AlarmRecord* next = AlarmToWakeFor(k.Alarms)) {
        int16_t kind = 0;
        const QString message = StripSoundMarker(next->Message, kind);
        // Both values go into one arg call, so a "%1" typed in the message stays as it is.
        text += QStringLiteral("次のアラーム: %1 %2\n").arg(dateText(next->RingTime), message);
    } else {
        text += QStringLiteral("次のアラーム: なし\n");
    }
    if (running) text += kWakeStatusLabel + k.WakeState + QLatin1Char('\n');
    return text;
}

QString WakeArmedText(double wakeAt) {
    return QStringLiteral("%1 に起こすよう設定済み")
        .arg(QDateTimeFromDate(wakeAt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
