/*
 * Tells from a message's prefix what kind of alarm it is, and cuts that prefix off.
 * SoundMarkerKind alone decides the kind that StripSoundMarker acts on.
 */
#include "core/base/sound_markers.h"

bool IsDefaultAlarmMessage(const QString& message) {
    return message == kDefaultBeepMarker;
}

bool StartsWithDefaultMarker(const QString& message) {
    return message.startsWith(kDefaultBeepMarker);
}

int16_t SoundMarkerKind(const QString& message) {
    if (message.startsWith(kTimeSignalMarker)) return -1;
    if (StartsWithDefaultMarker(message)) return 2;
    return 0;
}

// Only one marker is cut: "#timesignal#defaultbeep" gives kind -1 and leaves "#defaultbeep".
QString StripSoundMarker(const QString& message, int16_t& kind) {
    kind = SoundMarkerKind(message);
    if (kind == -1) return message.mid(kTimeSignalMarker.size());
    if (kind == 2) return message.mid(kDefaultBeepMarker.size());
    return message;
}

QString SoundMarkerLabel(int16_t kind) {
    if (kind == -1) return QStringLiteral("時報: ");
    if (kind == 2) return QStringLiteral("DefaultBeep");
    return {};
}
