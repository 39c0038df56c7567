#include "core/engine/clock_tick.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/base/alarm_host.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/display_formats.h"
#include "core/base/kuroba.h"
#include "core/base/sound_markers.h"
#include "core/calendar/calendar_check.h"
#include "core/engine/catch_up.h"
#include "core/engine/recurrence.h"
#include "core/engine/repeat_step.h"
#include "core/engine/snooze.h"
#include "core/engine/sound.h"
#include "core/notices/bulletin_board.h"
#include "core/notices/history.h"
#include "core/schedule/schedule_value.h"
#include "core/store/shared_alarms.h"

namespace {

constexpr int kTickInterval = 2000;
constexpr int kHeldBackInterval = 20000;

const QString kListOpenNote =
    QStringLiteral("アラーム予約を更新します.「予約」ウィンドウを閉じてください.");
const QString kBoardFullNote = QStringLiteral(
    "掲示欄に掲示する文が多すぎます。掲示欄をクリックして、必要のなくなったものを削除してください"
    "。");

// The notice for this tick; one notice per tick, an expired one shown a last time.
QString rotateNotices(Kuroba& k, double now) {
    if (k.board.BulletinCount <= 0) return {};
    if (k.board.BulletinRotation < 0 || k.board.BulletinRotation >= k.board.BulletinCount)
        k.board.BulletinRotation = 0;
    const QString text = k.board.BulletinText[k.board.BulletinRotation];
    if (now >= k.board.BulletinExpiry[k.board.BulletinRotation])
        RemoveBulletin(k.board, k.board.BulletinRotation);
    ++k.board.BulletinRotation;
    if (k.board.BulletinRotation > k.board.BulletinCount - 1) k.board.BulletinRotation = 0;
    return text;
}

// The title bar shown while the window is dragged goes once the window has stood still for a
// tick.
void resetCaptionAfterMove(Kuroba& k) {
    ClockDisplay& host = *k.host;
    if (host.windowCaption().isEmpty()) return;
    if (host.windowLeft() == k.LastLeft && host.windowTop() == k.LastTop) {
        host.setWindowCaption(QString());
        host.resizeWindow(k.FullWidth, host.isClockVisible() ? k.FullHeight : k.CompactHeight);
    }
    k.LastLeft = host.windowLeft();
    k.LastTop = host.windowTop();
}

void updateLabels(Kuroba& k, double now, const QString& notice) {
    ClockDisplay& host = *k.host;
    const QString clock = FormatClockTime(k.settings, now);
    if (host.isClockVisible()) {
        if (host.labelCaption(ClockLabel::AMPM) != clock) {
            host.setLabelCaption(ClockLabel::Date, FormatLongDate(now));
            host.setLabelCaption(ClockLabel::AMPM, clock);
        }
        if (host.labelCaption(ClockLabel::Disp) != notice)
            host.setLabelCaption(ClockLabel::Disp, notice);
        return;
    }
    const QString line =
        FormatMonthDayWeekday(now) + QLatin1Char(' ') + clock + QLatin1Char(' ') + notice;
    if (host.labelCaption(ClockLabel::Date) != line) host.setLabelCaption(ClockLabel::Date, line);
}

// The moment a notice of `alarm` expires: its ring time plus the notice period, a schedule
// schedule value (core/schedule/schedule_value.h).
double noticeExpiry(const AlarmRecord& alarm) {
    const double p = alarm.BulletinPeriod;
    const double r = alarm.RingTime;
    const double whole = std::floor(p);
    // A damaged period too long for any calendar is cut to one that still ends past its end.
    const auto months = static_cast<int64_t>(std::clamp(
        std::floor(whole / kMonthUnit), -double{kMonthCountLimit}, double{kMonthCountLimit}));
    const int64_t days = std::isfinite(whole)
                             ? static_cast<int64_t>(std::fmod(whole, kMonthUnit)) & kDayCodeBits
                             : 0;
    return MakeDate(YearOf(r), MonthOf(r) + months, DayOf(r) + days) +
           MakeTime(HourOf(r) + HourOf(p), MinuteOf(r) + MinuteOf(p), 0);
}

// A held-back alarm rings again on every 20-second tick and stays first in the table.
void holdBack(Kuroba& k, const AlarmRecord& alarm, const QString& text, const QString& note) {
    k.host->setTimerInterval(kHeldBackInterval);
    k.AlarmHeldBack = true;
    ShowAlarmMessage(k, alarm, text, note);
}

}  // namespace

void Timer_Timer(Kuroba& k) {
    const double now = k.host->Now();
    QString notice = rotateNotices(k, now);
    if (k.board.DispStop) notice = kBoardStoppedText;
    resetCaptionAfterMove(k);
    updateLabels(k, now, notice);

    if (k.AlarmCount() >= 1 && now >= k.Alarms[0].RingTime) {
        CheckAlarms(k);
    } else {
        const bool wasCatchingUp = k.StartupCatchUp;
        k.StartupCatchUp = false;
        // What was held back is no longer due (deleted or moved while the list was open): the
        // clock goes back to its normal pace.
        if (k.AlarmHeldBack) k.host->setTimerInterval(kTickInterval);
        k.AlarmHeldBack = false;
        // Nothing rings now and no message window is open: the moment to say which part a
        // sound lacked. A catch-up at start-up goes on without waiting for the user.
        if (!wasCatchingUp) TellMissingSoundParts(k);
    }
    if (CheckSharedAlarms(k)) RefreshNextAlarm(k);
    if (CheckCalendar(k)) RefreshNextAlarm(k);
}

void CheckAlarms(Kuroba& k) {
    // A copy: the table changes under the record while it is rescheduled.
    const AlarmRecord a = k.Alarms[0];
    int16_t kind = 0;
    const QString text = StripSoundMarker(a.Message, kind);
    const bool shared = a.GroupIndex == k.settings.SharedGroupIndex;
    if (shared && a.RingTime <= k.settings.SharedDoneTime) kind = -1;

    if (kind == 0 || !k.StartupCatchUp) {
        QString sound = a.SoundFile;  // the record keeps an empty name for the default sound
        PlayAlarmSound(k, sound);
    }

    if (k.host->isAlarmListVisible()) {
        holdBack(k, a, SoundMarkerLabel(kind) + text, kListOpenNote);
        return;
    }
    // Only an alarm that is going to post waits for room on the board: a silent catch-up
    // ring posts nothing, so holding it back would only stall the catch-up.
    const bool posts = a.BulletinPeriod > 0 && (kind == 0 || !k.StartupCatchUp);
    if (posts && k.board.BulletinCount >= kBulletinPostLimit) {
        holdBack(k, a, text, kBoardFullNote);
        return;
    }

    k.AlarmHeldBack = false;
    k.host->setTimerInterval(kTickInterval);
    k.host->restartTimer();

    int snoozeMinutes = 0;
    if (kind == 0) {
        snoozeMinutes = ShowAlarmMessage(k, a, text, QString());
        AppendRingLine(k, HistoryEntryText(k.Alarms, k.settings, 0));
    }
    if (posts) PostBulletin(k.board, *k.host, text, noticeExpiry(a));

    AwayReporter away;
    const double closedAt = k.host->Now();
    const double done = CatchUpMissedAlarms(k, closedAt, away);
    // Everything up to the done time counts as handled: the time never moves back, or shared
    // occurrences already handled would ring again at the next re-read.
    if (shared && !k.StartupCatchUp)
        k.settings.SharedDoneTime = std::max(k.settings.SharedDoneTime, done);
    // A calendar reminder rings once: the next read of the calendar leaves it out.
    if (IsCalendarGroup(k, a.GroupIndex))
        k.calendar.DoneTime = std::max(k.calendar.DoneTime, a.RingTime);

    RemoveAlarmAt(k, 0);
    // The rung alarm is rescheduled as ever; the snoozed copy is one more alarm.
    if (snoozeMinutes > 0) RegisterSnooze(k, a, closedAt, snoozeMinutes);
    SortAlarms(k);
    RefreshNextAlarm(k);
}

void RefreshNextAlarm(Kuroba& k) {
    for (int32_t i = 0; i < k.AlarmCount(); ++i) {
        const double ring = k.Alarms[static_cast<size_t>(i)].RingTime;
        if (SoundMarkerKind(k.Alarms[static_cast<size_t>(i)].Message) != 0) continue;
        k.host->setLabelCaption(ClockLabel::Next, FormatMonthDayWeekday(ring) + QLatin1Char(' ') +
                                                      FormatClockTime(k.settings, ring));
        return;
    }
    k.host->setLabelCaption(ClockLabel::Next, QStringLiteral("no alarm"));
}
