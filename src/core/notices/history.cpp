#include "core/notices/history.h"

#include <algorithm>

#include "core/base/cp932.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "core/base/sound_markers.h"

namespace {

bool fits(const QString& text) {
    return EncodeCp932(text).size() <= kHistoryLineMaxBytes;
}

// Never ends a prefix between the two halves of a surrogate pair.
qsizetype characterBoundary(const QString& text, qsizetype length) {
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate() &&
        text.at(length).isLowSurrogate())
        return length - 1;
    return length;
}

}  // namespace

QString HistoryEntryText(const AlarmTable& alarms, const ClockSettings& settings, int16_t index) {
    const AlarmRecord& a = alarms[static_cast<size_t>(index)];
    int16_t kind = 0;
    const QString message = StripSoundMarker(a.Message, kind);
    return FormatAlarmTime(settings, a.RingTime) + QStringLiteral("  ") + SoundMarkerLabel(kind) +
           message + QStringLiteral("  ") + a.SoundFile;
}

QString FitHistoryLine(const QString& line) {
    if (fits(line)) return line;
    // Every character (at most two UTF-16 units) takes at least one byte, which bounds the
    // answer; the byte count grows with the prefix length, so a binary search finds it.
    qsizetype low = 0;
    qsizetype high = std::min<qsizetype>(line.size(), 2 * kHistoryLineMaxBytes);
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(line.left(characterBoundary(line, mid))))
            low = mid;
        else
            high = mid - 1;
    }
    return line.left(characterBoundary(line, low));
}

void AppendRingLine(Kuroba& k, const QString& line) {
    if (k.history.HistoryLines.size() > kHistoryRingLimit - 1) k.history.HistoryLines.removeFirst();
    AppendAwayLine(k, line);
}

void AppendAwayLine(Kuroba& k, const QString& line) {
    const qsizetype excess = k.history.HistoryLines.size() - (kHistoryMaxLines - 1);
    if (excess > 0) k.history.HistoryLines.remove(0, excess);
    k.history.HistoryLines.append(FitHistoryLine(line));
    k.stateChanged.notify();
}
