#pragma once
#include <QString>

// Paths as the program joins and cuts them. Either separator counts, "\" as well as "/": files
// written on Windows carry "\" paths.

bool IsPathSeparator(QChar c);
bool EndsWithSeparator(const QString& path);
// `dir` with the platform's separator appended unless it already ends with one ("" becomes the
// separator alone).
QString DirectoryPrefix(const QString& dir);
// The part of `path` up to and including its last separator, or "" when it has none.
QString DirectoryOf(const QString& path);
