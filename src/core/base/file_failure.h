#pragma once
#include <QString>

// Why a file could not be read or written: the one failure every file operation reports.
struct FileFailure {
    enum class Action { Write, Read };
    QString path;
    int errorNumber = 0;  // the system's errno; 0 when a write only came up short
    QString explanation;  // a reason of the program's own, in place of the system's
    Action action = Action::Write;

    // The reason in Japanese ("ディスクの空きが足りません。" ...).
    QString reasonText() const;
};
