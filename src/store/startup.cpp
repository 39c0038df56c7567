#include "store/startup.h"

#include <QDir>
#include <cmath>

#include "engine/calendar.h"
#include "store/alarm_table.h"
#include "store/kuroba.h"
#include "store/prompter.h"
#include "store/settings_file.h"
#include "store/stored_path.h"
#include "store/top_most.h"

namespace {

bool endsWithSeparator(const QString& dir) {
    return dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')) ||
           dir.endsWith(QDir::separator());
}

// The ring time of the first record, or +inf for an empty table: what the catch-up loop
// watches to see that the alarms move on.
double firstRingTime(const Kuroba& k) {
    return k.AlarmCount > 0 ? k.Alarms[0].RingTime : HUGE_VAL;
}

}  // namespace

QString DirectoryPrefix(const QString& programDir) {
    return endsWithSeparator(programDir) ? programDir : programDir + QDir::separator();
}

QString SettingsFileOf(const QString& programDir) {
    return DirectoryPrefix(programDir) + QStringLiteral("zanbel.ini");
}

void FixStartupPaths(Kuroba& k, const QString& programDir) {
    k.ProgramDir = DirectoryPrefix(programDir);
    k.HelpFile = k.ProgramDir + QStringLiteral("zanbel.hlp");
    k.SettingsPath = k.ProgramDir + QStringLiteral("zanbel.ini");
}

void StoreWindowMetrics(Kuroba& k, const ClockMetricsAtLoad& m) {
    k.FullHeight = m.height;
    k.FullWidth = m.width;
    k.CompactHeight = static_cast<int32_t>(std::nearbyint(m.dateTop * 2.1 + m.dateHeight));
}

void EnsureDefaultAlarm(Kuroba& k, const QString& programDir) {
    if (k.AlarmCount >= 1 && k.Alarms[k.AlarmCount - 1].Message == QStringLiteral("#defaultbeep"))
        return;
    AlarmRecord& a = k.WorkAlarm;
    a.RingTime = kLastDate;
    a.RepeatStep = 0;
    a.WeekdayMask = 0;
    a.EndTime = a.RingTime;
    a.BulletinPeriod = 0;
    QString dir = programDir;
    while (dir.size() > 1 && endsWithSeparator(dir)) dir.chop(1);
    a.SoundFile = StorablePath(dir + QDir::separator() + QStringLiteral("default.wav"), dir);
    a.Message = QStringLiteral("#defaultbeep");
    a.GroupIndex = 0;
    AddAlarm(k);
}

int64_t RunStartupCatchUp(Kuroba& k, const ClockTick& tick) {
    // Every record due at start-up rings once, and the first check of the shared file can
    // bring in up to a full table more; a sound table never needs more ticks than that.
    const int64_t limit = int64_t{k.AlarmCount} + kMaxAlarms + 1;
    int64_t ticks = 0;
    int64_t stalled = 0;
    while (k.StartupCatchUp && !k.AlarmHeldBack && ticks < limit) {
        const int32_t countBefore = k.AlarmCount;
        const double firstBefore = firstRingTime(k);
        tick(k);
        ++ticks;
        const bool movedOn = k.AlarmCount < countBefore || firstRingTime(k) > firstBefore;
        stalled = movedOn ? 0 : stalled + 1;
        // Records due at the same moment ring on consecutive ticks without the first ring
        // time moving; more such ticks than records means one record keeps coming back.
        if (stalled > k.AlarmCount) break;
    }
    return ticks;
}

void StartUp(Kuroba& k, const QString& programDir, const ClockMetricsAtLoad& metrics,
             const ClockTick& tick) {
    SetTopMost(k, true);
    FixStartupPaths(k, programDir);
    StoreWindowMetrics(k, metrics);
    LoadSettingsFile(k, k.SettingsPath);
    EnsureDefaultAlarm(k, programDir);
    RunStartupCatchUp(k, tick);
}

bool SaveAtShutDown(Kuroba& k) {
    QString error;
    if (SaveSettingsFile(k, &error)) return true;
    if (k.prompter) {
        QString text = QStringLiteral("設定ファイルを保存できませんでした。");
        if (!error.isEmpty()) text += QLatin1Char('\n') + error;
        k.prompter->tell(text, Prompter::Icon::Critical);
    }
    return false;
}
