#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/dialogs/help_pages.h"

struct Kuroba;

// One entry of an open-file dialog's filter list: "WAVEサウンド" for "*.wav". Several patterns
// are separated by ";"; "*.*" is every file.
struct FileFilter {
    QString description;
    QString pattern;
};

// Shows the open-file dialog titled `title`, starting from `name`, offering `filters` in their
// order (the first selected). True with `name` set to the chosen file; false when nothing usable
// was chosen. Without an initial name a file that does not exist yet is accepted.
bool OpenFileDialog(Kuroba& k, const QString& title, const QList<FileFilter>& filters,
                    QString& name);
// The colour dialog starting at `colour` (0x00BBGGRR); -1 when cancelled or failed.
int32_t PickColor(Kuroba& k, int32_t colour);
// Opens the manual's page for a window (beside the help file k.HelpFile) with its associated
// program; the user is told when nothing opens it, at once or when the opener fails later.
void ShowHelp(Kuroba& k, HelpPage page);

// The filters as Qt name filters ("desc (*.x)"), in the same order. "*.*" means every file, so
// it becomes "*"; patterns separated by ";" become one filter with several patterns; a filter
// without a pattern is left out.
QStringList QtNameFilters(const QList<FileFilter>& filters);
