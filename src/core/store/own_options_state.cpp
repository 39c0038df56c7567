/*
 * Ties k.options to the options file in ProgramDir. ReadOwnOptionsAtStart has to run before
 * RestoreOwnOptionsAtStart, because it also takes the optionsAtStart snapshot that the restore
 * copies from.
 */
#include "core/store/own_options_state.h"

#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/store/checked_save_file.h"
#include "core/store/own_options_file.h"

namespace {

QString optionsPath(const Kuroba& k) {
    // Plain joining: ProgramDir must already end with a separator.
    return k.ProgramDir + kOwnOptionsFileName;
}

}  // namespace

void ReadOwnOptionsAtStart(Kuroba& k) {
    k.options = ReadOwnOptions(optionsPath(k));
    k.optionsAtStart = k.options;
}

bool SaveOwnOptions(Kuroba& k) {
    // A state with no folder of its own (no clock started it) keeps its options in memory.
    if (k.ProgramDir.isEmpty()) return true;
    FileFailure failure;
    if (WriteOwnOptions(optionsPath(k), k.options, &failure)) return true;
    k.prompter->tell(FailedSaveText(failure), Prompter::Icon::Critical);
    return false;
}

void RestoreOwnOptionsAtStart(Kuroba& k) {
    OwnOptions restored = k.options;
    restored.desktopNotifications = k.optionsAtStart.desktopNotifications;
    restored.repeatSound = k.optionsAtStart.repeatSound;
    restored.snoozeMinutes = k.optionsAtStart.snoozeMinutes;
    if (restored == k.options) return;
    k.options = restored;
    // The result can be dropped: a failed save has already told the user, and the restored options
    // stay in memory.
    SaveOwnOptions(k);
}
