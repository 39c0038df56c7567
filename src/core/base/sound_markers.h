#pragma once
#include <QString>
#include <cstdint>

// Markers at the start of a Message.
inline const QString kTimeSignalMarker = QStringLiteral("#timesignal");
inline const QString kDefaultBeepMarker = QStringLiteral("#defaultbeep");

// The default alarm's own message: exactly the marker, nothing after it.
bool IsDefaultAlarmMessage(const QString& message);
// Any message that begins with the default alarm's marker, whatever follows.
bool StartsWithDefaultMarker(const QString& message);

// -1 time signal, 2 default alarm, 0 ordinary alarm (exact, case-sensitive prefixes).
int16_t SoundMarkerKind(const QString& message);
// The message without its marker; `kind` receives SoundMarkerKind(message).
QString StripSoundMarker(const QString& message, int16_t& kind);
// "時報: " for -1, "DefaultBeep" for 2, "" otherwise.
QString SoundMarkerLabel(int16_t kind);
