/*
 * Reports what was missed while the user was away, as a count of rings or as the alarm's history
 * entry. Both concern the alarm at index 0.
 */
#include "core/engine/catch_up.h"

#include <QString>

#include "core/base/alarm_host.h"
#include "core/base/kuroba.h"
#include "core/base/sound_markers.h"
#include "core/notices/history.h"

namespace {

// Only ordinary alarms are reported; the check costs nothing when the caller already made it.
bool reportable(const Kuroba& k) {
    // The count is tested first, so that an empty table is never indexed.
    return k.AlarmCount() >= 1 && SoundMarkerKind(k.Alarms[0].Message) == 0;
}

void showAwayMark(Kuroba& k) {
    k.host->setMinimized(false);
    k.host->setMidokuVisible(true);
}

}  // namespace

void AwayReporter::IntervalRingsMissed(Kuroba& k, int64_t rings) {
    if (!reportable(k)) return;
    showAwayMark(k);
    // The text speaks of "the above alarm", so it relies on that alarm's own entry standing before
    // it.
    AppendAwayLine(k, QStringLiteral("上記のアラームは留守中に") + QString::number(rings) +
                          QStringLiteral("回鳴っています。"));
}

void AwayReporter::OccurrenceMissed(Kuroba& k) {
    if (!reportable(k)) return;
    showAwayMark(k);
    AppendAwayLine(k, HistoryEntryText(k.Alarms, k.settings, 0));
}
