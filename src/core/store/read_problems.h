#pragma once
#include <QStringList>

struct Kuroba;
struct SettingsReadReport;

// What the user is told after a read of a file of the settings-file format, one text per
// trouble: a file not of this format, and records a shared or addition file could not bring in.
// The settings file's own left-out records are told by start-up, with where its copy went.
[[nodiscard]] QStringList ReadProblemTexts(const SettingsReadReport& report);

// Tells the user ReadProblemTexts, each in the message box it has always had.
void TellReadProblems(Kuroba& k, const SettingsReadReport& report);
