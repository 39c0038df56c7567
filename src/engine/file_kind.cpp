/*
 * Sorts a path into one FileKind by a chain of tests in which the first match wins. Cheap checks
 * on existence, folder and size come before the MIME lookups. The content's type is then weighed
 * before the name's, so the order of the tests decides mixed cases.
 */
#include "engine/file_kind.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include "store/regular_file.h"

namespace {

bool IsMediaType(const QMimeType& type) {
    if (!type.isValid()) return false;
    // allAncestors leaves out the type itself, so its own name is added in front.
    QStringList names = type.allAncestors();
    names.prepend(type.name());
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/")))
            return true;
    }
    // Containers that the shared MIME database files under application/.
    for (const char* container : {"application/ogg", "application/vnd.ms-asf",
                                  "application/vnd.rn-realmedia", "application/x-matroska"}) {
        // inherits also matches the types derived from a container, not just the container's own
        // name.
        if (type.inherits(QLatin1String(container))) return true;
    }
    return false;
}

bool IsProgramType(const QMimeType& type) {
    if (!type.isValid()) return false;
    for (const char* program :
         {"application/x-executable", "application/x-sharedlib", "application/x-desktop",
          "application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi",
          "application/x-ms-shortcut", "application/x-shellscript", "application/x-bat",
          "application/x-java-archive", "application/x-mswinurl"}) {
        if (type.inherits(QLatin1String(program))) return true;
    }
    return false;
}

bool IsUnknown(const QMimeType& type) {
    return !type.isValid() || type.isDefault() ||
           type.name() == QLatin1String("application/octet-stream");
}

}  // namespace

FileKind ClassifyFile(const QString& path) {
    if (path.isEmpty()) return FileKind::Missing;
    const QFileInfo info(path);
    if (!info.exists()) return FileKind::Missing;
    if (info.isDir()) return FileKind::Unreadable;
    QFile file;
    if (!OpenRegularFile(file, path)) return FileKind::Unreadable;
    // An empty file has no content to judge, so it is settled before the MIME lookup.
    if (file.size() == 0) return FileKind::Empty;

    const QMimeDatabase db;
    const QMimeType byContent = db.mimeTypeForData(&file);
    // Matches on the name alone, which keeps this answer independent of the content's.
    const QMimeType byName = db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // Comes before the program test: a sound file that merely has its execute bit set is still
    // Media.
    if (IsMediaType(byContent)) return FileKind::Media;
    if (IsProgramType(byContent) || IsProgramType(byName) || info.isExecutable())
        return FileKind::Program;
    // The name counts only when the content is unrecognised: plain text called "a.mp3" ends as
    // Other.
    if (IsUnknown(byContent) && IsMediaType(byName)) return FileKind::Media;
    return FileKind::Other;
}
