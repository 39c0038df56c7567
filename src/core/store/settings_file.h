#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

#include "core/base/file_failure.h"

struct Kuroba;

// Which file of the settings-file format is read, and so what of it is taken.
enum class SettingsFileKind {
    Settings,  // the clock's own file: replaces the settings, the table, groups and notices
    Shared,    // the shared alarm file: its alarms fill the shared group, which comes last
    Addition,  // an alarm-addition file: its alarms and groups join those there are
    Initial,   // "national.kra", read in the settings file's place when that is missing
};

// Whether the alarms due while the clock was not looking ring once at the next ticks.
enum class CatchUp { Off, On };

// How far the read of one file got.
struct SettingsReadReport {
    enum class Outcome {
        Missing,       // no such file: nothing read
        Whole,         // read to its last field
        CannotOpen,    // there, but could not be opened: nothing read
        UnknownMagic,  // not a file of this format: nothing read
        Cut,           // ended or went wrong before its last field: read up to there
    };
    Outcome outcome = Outcome::Missing;
    SettingsFileKind kind =
        SettingsFileKind::Settings;  // Initial when the settings file was missing
    QString path;         // the file read (the initial file when the settings file was missing)
    FileFailure failure;  // CannotOpen: why
    int32_t recordsLeftOut = 0;  // records read but not taken: the table was full
};

// Reads `path` as a file of `kind`. When the settings file is missing, the initial file
// "national.kra" in the same directory is read in its place (the report's kind and path say
// so). Never fails towards its caller: a damaged or short file yields the fields it holds whole,
// and no record that was not read in full. After the settings file the group list always has
// group 0. The reader touches no window and tells the user nothing: its callers tell what the
// report says (TellReadProblems), apply the window settings (ApplySettingsToWindow) and refresh
// the next-alarm line once the table is complete. A record whose group does not exist joins
// group 0. The table keeps its last place for the default alarm: a settings file takes at most
// 32766 other records besides its own default alarm.
[[nodiscard]] SettingsReadReport LoadSettingsFile(Kuroba& k, SettingsFileKind kind,
                                                  const QString& path, CatchUp catchUp);
// Reads the state's own settings file, k.SettingsPath, with catch-up. When the initial file was
// read in its place, SettingsPath names that from then on, as the file start-up read.
[[nodiscard]] SettingsReadReport LoadOwnSettingsFile(Kuroba& k);

// Whether `size - consumed` bytes after the last field are a tail the format allows: the writer
// of other copies overwrites a file in place without shortening it, so an earlier, longer save
// may have left bytes behind. A tail larger than half of what was read means the reader went
// out of step and stopped early.
bool TailLeftByAnEarlierSave(qint64 consumed, qint64 size);
// "...件を読み込めませんでした..." for a read that left records out.
QString RecordsLeftOutText(const SettingsReadReport& report);

// Reads the shared alarm file from `bytes`, its content read off the user-interface thread,
// exactly as LoadSettingsFile reads SharedAlarmFile; `modified` is the file's time.
[[nodiscard]] SettingsReadReport LoadSharedAlarmBytes(Kuroba& k, const QByteArray& bytes,
                                                      const QDateTime& modified, CatchUp catchUp);

// Writes the settings file "zanbel.ini" in the program directory, atomically: the old file
// stays whole until the new one is complete. Returns false with a Japanese description in
// `error` when it could not be written. The option word, window position, colours and notice
// count are brought up to date in `k` first, whether or not the write succeeds.
[[nodiscard]] bool SaveSettingsFile(Kuroba& k, QString* error = nullptr);
// The same, with the failure as it happened (path and reason) in `failure`. Refused while
// `k.SettingsFileUnread` holds.
[[nodiscard]] bool WriteSettingsFile(Kuroba& k, FileFailure* failure);
// The file every save replaces: "zanbel.ini" in the program directory.
QString SettingsSaveTarget(const Kuroba& k);
// Writes the state as the settings file would hold it to `path`, whatever that is.
[[nodiscard]] bool WriteSettingsFileTo(Kuroba& k, const QString& path, FileFailure* failure);
