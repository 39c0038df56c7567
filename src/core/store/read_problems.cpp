/*
 * Turns the report of a settings-format read into messages, either as a list or as boxes shown
 * through the prompter. Both functions test the same conditions in the same order, so a change to
 * one belongs in the other too.
 */
#include "core/store/read_problems.h"

#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/store/settings_file.h"
#include "core/store/settings_format.h"

namespace {

// Initial counts as well, because LoadSettingsFile falls back to that file when the settings file
// is missing.
bool isOwnFile(const SettingsReadReport& report) {
    return report.kind == SettingsFileKind::Settings || report.kind == SettingsFileKind::Initial;
}

}  // namespace

QStringList ReadProblemTexts(const SettingsReadReport& report) {
    QStringList texts;
    if (report.outcome == SettingsReadReport::Outcome::UnknownMagic) texts << kUnknownMagicText;
    if (!isOwnFile(report) && report.recordsLeftOut > 0) texts << RecordsLeftOutText(report);
    return texts;
}

void TellReadProblems(Kuroba& k, const SettingsReadReport& report) {
    // A file of another format is a plain notice; alarms that did not fit are a warning.
    if (report.outcome == SettingsReadReport::Outcome::UnknownMagic)
        k.prompter->tell(kUnknownMagicText);
    if (!isOwnFile(report) && report.recordsLeftOut > 0)
        k.prompter->tell(RecordsLeftOutText(report), Prompter::Icon::Exclamation);
}
