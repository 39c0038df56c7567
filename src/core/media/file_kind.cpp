#include "core/media/file_kind.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include "core/base/regular_file.h"

namespace {

bool IsMediaType(const QMimeType& type) {
    if (!type.isValid()) return false;
    QStringList names = type.allAncestors();
    names.prepend(type.name());
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/")))
            return true;
    }
    // Containers that the shared MIME database files under application/.
    for (const char* container : {"application/ogg", "application/vnd.ms-asf",
                                  "application/vnd.rn-realmedia", "application/x-matroska"}) {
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
    if (file.size() == 0) return FileKind::Empty;

    const QMimeDatabase db;
    const QMimeType byName = db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A sound or video name is the player's whatever the bytes hold: a damaged one fails to
    // play (and beeps), it never goes to another program.
    if (IsMediaType(byName)) return FileKind::Media;
    const QMimeType byContent = db.mimeTypeForData(&file);
    if (IsProgramType(byContent) || IsProgramType(byName) || info.isExecutable())
        return FileKind::Program;
    // Any other known name belongs to its associated program; only a name that says nothing
    // lets the content decide.
    if (!IsUnknown(byName)) return FileKind::Other;
    if (IsMediaType(byContent)) return FileKind::Media;
    return FileKind::Other;
}
