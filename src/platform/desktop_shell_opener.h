#pragma once
#include "core/base/shell_opener.h"

// Opens a file with the desktop's associated program. The desktop chooses the program's
// working folder; the path is handed over as a file URL, never through a command line.
class DesktopShellOpener final : public ShellOpener {
public:
    void Open(const QString& path, const QString& workingDirectory) override;
};
