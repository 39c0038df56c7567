/*
 * Tests, joins and cuts paths as plain text, without looking at the disk.
 */
#include "core/base/directory_of.h"

#include <QDir>
#include <algorithm>

bool IsPathSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QDir::separator();
}

bool EndsWithSeparator(const QString& path) {
    return !path.isEmpty() && IsPathSeparator(path.back());
}

QString DirectoryPrefix(const QString& dir) {
    return EndsWithSeparator(dir) ? dir : dir + QDir::separator();
}

QString DirectoryOf(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    // The separator stays in the result: "a/b\c" gives "a/b\", and "/x", with cut 0, gives "/".
    return cut < 0 ? QString() : path.left(cut + 1);
}
