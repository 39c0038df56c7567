#include "core/store/stored_path.h"

#include <QFileInfo>

#include "core/base/cp932.h"
#include "core/base/directory_of.h"

namespace {

// An empty base names no folder: paths below it are taken as they are.
QString withSeparator(const QString& dir) {
    return dir.isEmpty() ? dir : DirectoryPrefix(dir);
}

// "C:\..." and "\\server\..." paths of files written on Windows count as absolute too.
bool isRelative(const QString& path) {
    if (path.isEmpty() || IsPathSeparator(path.front())) return false;
    return !(path.size() >= 2 && path[1] == QLatin1Char(':'));
}

}  // namespace

QString StorablePath(const QString& path, const QString& base) {
    if (FitsCp932(path)) return path;
    const QString prefix = withSeparator(base);
    if (prefix.isEmpty() || !path.startsWith(prefix) || path.size() == prefix.size()) return path;
    return path.mid(prefix.size());
}

QString ResolveSoundPath(const QString& stored, const QStringList& bases) {
    if (!isRelative(stored) || bases.isEmpty()) return stored;
    for (const QString& base : bases) {
        const QString candidate = withSeparator(base) + stored;
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return withSeparator(bases.front()) + stored;
}
