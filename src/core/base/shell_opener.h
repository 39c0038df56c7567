#pragma once
#include <QString>

// Opens a file with its associated program. The path is passed as one argument, never as
// part of a command line.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void Open(const QString& path, const QString& workingDirectory) = 0;
};
