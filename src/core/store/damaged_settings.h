#pragma once
#include <QDateTime>
#include <QString>

struct Kuroba;
struct SettingsReadReport;
struct FileFailure;

// Start-up's answer to a settings file that was there but not read whole (not of this format,
// cut short or damaged, more alarms than the table holds): before anything can be saved over
// it, its bytes are copied beside it ("zanbel.ini.damaged-YYYYMMDD-HHMMSS", never over an
// earlier copy) and the user is told once what happened and where the copy is. When its bytes
// cannot be read or copied, it is marked so that no save replaces it (SettingsFileUnread). A
// file read whole, a missing one and the initial file are left alone. Returns the copy's path,
// empty when none was made.
QString KeepUnreadSettingsAside(Kuroba& k, const SettingsReadReport& report);

// The shut-down save while the settings file may not be replaced: the state goes to a new file
// beside it ("zanbel.ini.unsaved-YYYYMMDD-HHMMSS") and the user is told so, and where.
// Returns whether the state reached a file.
[[nodiscard]] bool SaveBesideUnreadSettings(Kuroba& k);

// Writes the session's state to "zanbel.ini.unsaved-YYYYMMDD-HHMMSS" in the temporary folder;
// the path, or empty when that failed too.
QString SaveSessionInTemporaryFolder(Kuroba& k);
// The failed shut-down save's message, after the session was kept in the temporary folder
// where that worked, saying where.
QString FailedShutDownSaveText(Kuroba& k, const FileFailure& failure);

// `path` + "." + `tag` + "-YYYYMMDD-HHMMSS" of `at`, with "-2", "-3" ... added while a file of
// that name exists.
QString FreeNameBeside(const QString& path, const QString& tag, const QDateTime& at);
