#include "core/store/startup.h"

#include <QDir>
#include <cmath>

#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/base/sound_markers.h"
#include "core/store/checked_save_file.h"
#include "core/store/damaged_settings.h"
#include "core/store/own_options_state.h"
#include "core/store/program_paths.h"
#include "core/store/read_problems.h"
#include "core/store/recovery_file.h"
#include "core/store/settings_file.h"
#include "core/store/settings_format.h"
#include "core/store/stored_path.h"
#include "core/window/settings_window.h"
#include "core/window/top_most.h"

namespace {

// The ring time of the first record, or +inf for an empty table: what the catch-up loop
// watches to see that the alarms move on.
double firstRingTime(const Kuroba& k) {
    return k.AlarmCount() > 0 ? k.Alarms[0].RingTime : HUGE_VAL;
}

}  // namespace

QString SettingsFileOf(const QString& programDir) {
    return DirectoryPrefix(programDir) + kSettingsFileName;
}

void FixStartupPaths(Kuroba& k, const ProgramPaths& paths) {
    k.ProgramDir = paths.writeDir();
    k.ShippedDir = paths.shippedDir();
    k.HelpFile = paths.helpFile();
    k.SettingsPath = paths.settingsFile();
    k.ExecutablePath = paths.executable();
    k.ApplicationEntry = paths.applicationEntry();
}

void FixStartupPaths(Kuroba& k, const QString& programDir) {
    FixStartupPaths(k, ProgramPaths::Beside(programDir));
}

void StoreWindowMetrics(Kuroba& k, const ClockMetricsAtLoad& m) {
    k.FullHeight = m.height;
    k.FullWidth = m.width;
    k.CompactHeight = static_cast<int32_t>(std::nearbyint(m.dateTop * 2.1 + m.dateHeight));
}

void EnsureDefaultAlarm(Kuroba& k, const QString& shippedDir) {
    if (k.AlarmCount() >= 1 && IsDefaultAlarmMessage(k.Alarms.back().Message)) return;
    AlarmRecord a;
    a.RingTime = kLastDate;
    a.RepeatStep = 0;
    a.WeekdayMask = 0;
    a.EndTime = a.RingTime;
    a.BulletinPeriod = 0;
    QString dir = shippedDir;
    while (dir.size() > 1 && EndsWithSeparator(dir)) dir.chop(1);
    a.SoundFile = StorablePath(dir + QDir::separator() + QStringLiteral("default.wav"), dir);
    a.Message = kDefaultBeepMarker;
    a.GroupIndex = 0;
    AddAlarm(k, a);
}

int64_t RunStartupCatchUp(Kuroba& k, const ClockTick& tick) {
    // Every record due at start-up rings once, and the first check of the shared file can
    // bring in up to a full table more; a sound table never needs more ticks than that.
    const int64_t limit = int64_t{k.AlarmCount()} + kMaxAlarms + 1;
    int64_t ticks = 0;
    int64_t stalled = 0;
    while (k.StartupCatchUp && !k.AlarmHeldBack && ticks < limit) {
        const int32_t countBefore = k.AlarmCount();
        const double firstBefore = firstRingTime(k);
        tick(k);
        ++ticks;
        const bool movedOn = k.AlarmCount() < countBefore || firstRingTime(k) > firstBefore;
        stalled = movedOn ? 0 : stalled + 1;
        // Records due at the same moment ring on consecutive ticks without the first ring
        // time moving; more such ticks than records means one record keeps coming back.
        if (stalled > k.AlarmCount()) break;
    }
    return ticks;
}

void ReadStartupSettings(Kuroba& k, const ProgramPaths& paths, const ClockMetricsAtLoad& metrics) {
    SetTopMost(k, true);
    FixStartupPaths(k, paths);
    StoreWindowMetrics(k, metrics);
    ReadSettingsOrRecovery(k);
    EnsureDefaultAlarm(k, paths.shippedDir());
    ReadOwnOptionsAtStart(k);
}

void ReadSettingsOrRecovery(Kuroba& k) {
    const RecoveryTakeUp up = TakeUpRecoveryFile(k);
    if (up.outcome != RecoveryTakeUp::Outcome::TakenUp) {
        const SettingsReadReport report = LoadOwnSettingsFile(k);
        TellReadProblems(k, report);
        KeepUnreadSettingsAside(k, report);
    }
    const QString notice = RecoveryNoticeText(up);
    if (!notice.isEmpty()) k.prompter->tell(notice, Prompter::Icon::Information);
}

void RestoreStartupState(Kuroba& k) {
    // The calendar's reminders come back after the file's groups.
    const CalendarGroupAside aside(k);
    TellReadProblems(k, LoadOwnSettingsFile(k));
    // As at start-up, the table ends with the default alarm whatever the file held.
    EnsureDefaultAlarm(k, k.ShippedDir);
    RestoreOwnOptionsAtStart(k);
    ApplySettingsToWindow(k);
}

bool SaveAtShutDown(Kuroba& k) {
    if (k.SettingsFileUnread) return SaveBesideUnreadSettings(k);
    FileFailure failure;
    if (WriteSettingsFile(k, &failure)) return true;
    k.prompter->tell(FailedShutDownSaveText(k, failure), Prompter::Icon::Critical);
    return false;
}
