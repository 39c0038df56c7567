#pragma once
#include <QString>

class QFile;

// True when `path` names a regular file (or a link to one). FIFOs, sockets and devices are not:
// opening one for reading can block for ever or have side effects.
bool IsRegularFile(const QString& path);

// Opens `path` for reading into `file` only when it is a regular file. The file is opened
// without blocking and its type checked again on the open descriptor, so a file swapped for a
// FIFO between the two steps cannot hang the caller. False (and `file` closed) otherwise.
bool OpenRegularFile(QFile& file, const QString& path);
