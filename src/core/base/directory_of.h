#pragma once
#include <QString>

// The part of `path` up to and including its last separator ("\" or "/"), or "" when it has
// none.
QString DirectoryOf(const QString& path);
