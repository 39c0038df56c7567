#pragma once
#include <QString>

struct Kuroba;

// Beside the settings file the running clock keeps the recovery file: the settings file's
// format, rewritten shortly after every change, removed after a clean shut-down. One left at
// start-up means the last session did not end; it holds that session's state.
inline constexpr char kRecoverySuffix[] = ".session";

// The recovery file that belongs to `settingsFile`.
QString RecoveryFileOf(const QString& settingsFile);
// The recovery file of the state's program directory.
QString RecoveryFilePath(const Kuroba& k);

// What start-up found of a recovery file.
struct RecoveryTakeUp {
    enum class Outcome {
        None,       // no recovery file: the settings file is read
        TakenUp,    // read whole in place of the settings file
        KeptAside,  // damaged: moved aside, the settings file is read
        NotRead,    // not a plain file, or could not be moved aside: left alone, settings read
    };
    Outcome outcome = Outcome::None;
    QString path;   // the recovery file
    QString aside;  // KeptAside: where its bytes went
};

// Reads the recovery file in place of the settings file when one is there and whole. The state
// is then exactly as after reading a settings file (catch-up mode on, table sorted), and
// SettingsPath still names the settings file, so the next shut-down writes that. A damaged one
// is moved aside as "zanbel.ini.session.damaged-YYYYMMDD-HHMMSS" and the state is left for the
// settings file's read. Tells nothing: RecoveryNoticeText says what to tell.
[[nodiscard]] RecoveryTakeUp TakeUpRecoveryFile(Kuroba& k);

// The one message about a recovery file, in Japanese; empty when there was none.
QString RecoveryNoticeText(const RecoveryTakeUp& takeUp);

// Removes the recovery file after the state reached the settings file. True when none is left.
bool RemoveRecoveryFile(const Kuroba& k);

struct FileFailure;
// The one message of a failed recovery write: the clock goes on, the next change retries.
QString RecoveryWriteFailedText(const FileFailure& failure);
