#pragma once
#include <QByteArray>
#include <QString>
#include <string>

// What the settings-file fuzz target does with one input, shared with the regression tests
// that replay the inputs it found. Uses only QtCore and the core library, no test framework.

enum class FuzzFileKind { Settings, Shared, Addition };

// The parts of one fuzz input: the first byte chooses the kind of file and the clock's time,
// the rest is the file.
struct SettingsFuzzInput {
    FuzzFileKind kind = FuzzFileKind::Settings;
    double now = 0;
    QByteArray file;
};
SettingsFuzzInput SplitSettingsFuzzInput(const QByteArray& input);
// The first byte that selects `kind` and the time with index `nowIndex` (0..3).
char SettingsFuzzSelector(FuzzFileKind kind, int nowIndex);

// Reads `input.file` as a file of its kind into a fresh clock (which already holds a few
// alarms and groups for the shared and addition kinds, and a shared group beside an addition
// file), then does with the records what the clock does: sorts them, lets a few due alarms
// catch up, describes and lists them, ticks, saves the settings file into `scratchDir` and
// reads it back into a second clock. A shared file is read twice and must give the same table
// both times; after an addition file the shared group must still be last and hold only its own
// alarms. Returns an empty text when all that holds, otherwise a description of the first
// difference.
std::string ExerciseSettingsInput(const SettingsFuzzInput& input, const QString& scratchDir);
