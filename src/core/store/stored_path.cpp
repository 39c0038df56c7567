#include "core/store/stored_path.h"

#include <QFileInfo>

#include "core/base/cp932.h"

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString withSeparator(const QString& dir) {
    return dir.isEmpty() || isSeparator(dir.back()) ? dir : dir + QLatin1Char('/');
}

// "C:\..." and "\\server\..." paths of files written on Windows count as absolute too.
bool isRelative(const QString& path) {
    if (path.isEmpty() || isSeparator(path.front())) return false;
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
