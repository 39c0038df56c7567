#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/dialogs/help_pages.h"

struct Kuroba;

// Appends "description(pattern)|pattern|" to the filter list of the next open-file dialog.
void AddFileFilter(Kuroba& k, const QString& description, const QString& pattern);
// Shows the open-file dialog titled `title`, starting from `name`, with the pending filters
// (which it uses up). True with `name` set to the chosen file; false when nothing usable was
// chosen. Without an initial name a file that does not exist yet is accepted.
bool OpenFileDialog(Kuroba& k, const QString& title, QString& name);
// The colour dialog starting at `colour` (0x00BBGGRR); -1 when cancelled or failed.
int32_t PickColor(Kuroba& k, int32_t colour);
// Opens the manual's page for a window (beside the help file k.HelpFile) with its associated
// program; the user is told when nothing opens it, at once or when the opener fails later.
void ShowHelp(Kuroba& k, HelpPage page);

// "desc(*.x)|*.x|..." as Qt name filters ("desc (*.x)"), in the same order. "*.*" means every
// file, so it becomes "*"; patterns separated by ";" become one filter with several patterns.
QStringList QtNameFilters(const QString& filterText);
