#pragma once
#include <QString>

struct Kuroba;

// The freedesktop autostart entry <config>/autostart/<id>.desktop that starts the clock with
// the desktop session. Whether autostart is on is whether that file exists; it is no setting of
// the settings file.
QString AutostartFile();
bool AutostartEnabled();

// Writes the entry: a copy of the installed desktop entry k.ApplicationEntry, or for a copy run
// from a folder an entry that starts k.ExecutablePath. False with a reason when it cannot.
[[nodiscard]] bool EnableAutostart(const Kuroba& k, QString* error);
// Removes the entry; true when none is left.
[[nodiscard]] bool DisableAutostart(QString* error);

// A desktop entry that starts `executable`, skipped by the session once `executable` is gone;
// empty when the path cannot be written into one.
QString AutostartEntryFor(const QString& executable);
