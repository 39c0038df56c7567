#pragma once
#include <QString>
#include <cstdint>
#include <functional>

struct Kuroba;
class ProgramPaths;
struct FileFailure;

// The program directory with a separator appended unless it already ends with one.
QString DirectoryPrefix(const QString& programDir);
// The settings file "zanbel.ini" of a program directory.
QString SettingsFileOf(const QString& programDir);

// Fixes ProgramDir, ShippedDir, HelpFile, SettingsPath and what autostart names.
void FixStartupPaths(Kuroba& k, const ProgramPaths& paths);
// The same for a copy that keeps everything in `programDir`.
void FixStartupPaths(Kuroba& k, const QString& programDir);

// The clock window as it stands at load, in twips: what its compact form is measured from.
struct ClockMetricsAtLoad {
    int32_t height = 0;
    int32_t width = 0;
    int32_t dateTop = 0;     // top of lblDate
    int32_t dateHeight = 0;  // height of lblDate
};
// FullHeight, FullWidth and CompactHeight (= round(top of lblDate * 2.1 + its height)).
void StoreWindowMetrics(Kuroba& k, const ClockMetricsAtLoad& m);

// Appends the default alarm unless the table already ends with it; its sound is the
// "default.wav" of `shippedDir`.
void EnsureDefaultAlarm(Kuroba& k, const QString& shippedDir);

// Runs `tick` while catch-up mode is on and no due alarm is held back. A table whose first
// alarm keeps coming due without moving on (a damaged record) cannot keep start-up waiting:
// the loop also ends after as many ticks in a row without progress as there are records.
// Returns the number of ticks run.
using ClockTick = std::function<void(Kuroba&)>;
int64_t RunStartupCatchUp(Kuroba& k, const ClockTick& tick);

// The reading part of start-up: top-most, paths, metrics, the settings file (a damaged one kept
// aside) and the default alarm. The table is complete and sorted when it returns; the window
// settings are not applied yet.
void ReadStartupSettings(Kuroba& k, const ProgramPaths& paths, const ClockMetricsAtLoad& metrics);

// Start-up's read of the state: the recovery file of a session that did not end when there is a
// whole one, else the settings file (a damaged one kept aside); the user is told once about a
// recovery file found.
void ReadSettingsOrRecovery(Kuroba& k);

// The restore command's read: the settings file as it was at start-up, then the default alarm
// when the file did not end with one (a first start, a file that could not be read), then the
// window settings. The caller refreshes the next-alarm line.
void RestoreStartupState(Kuroba& k);

// Writes the settings file. A failure is told to the user and reported as false. A settings file
// that could not be read at start-up is not replaced: the state goes to a file beside it.
[[nodiscard]] bool SaveAtShutDown(Kuroba& k);
