#pragma once
#include <QString>
#include <QStringList>

// The form in which the settings file keeps a path the program made itself (the default sound,
// a voice message) inside the folder `base`: the path as it is when code page 932 can hold it,
// else its part below `base`, which the file can hold whatever the folder is called. A path
// outside `base` is returned as it is.
QString StorablePath(const QString& path, const QString& base);

// The file a stored sound path names. A relative path (one that starts with neither a separator
// nor a drive letter) was made by the program and is looked for below each of `bases` in turn;
// the first base is taken when none has it. Any other path is returned as it is.
QString ResolveSoundPath(const QString& stored, const QStringList& bases);
