#include "platform/multimedia_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

#ifndef PELLORY_MULTIMEDIA_MODULE
#error "the build names the multimedia module (PELLORY_MULTIMEDIA_MODULE)"
#endif
#ifndef PELLORY_MODULE_DIR_FROM_BIN
#define PELLORY_MODULE_DIR_FROM_BIN "../lib/pellory"
#endif

QStringList MultimediaModulePaths(const QString& executableDir) {
    const QString name = QStringLiteral(PELLORY_MULTIMEDIA_MODULE);
    const QDir dir(executableDir);
    return {QDir::cleanPath(dir.filePath(name)),
            QDir::cleanPath(dir.filePath(QStringLiteral(PELLORY_MODULE_DIR_FROM_BIN "/") + name))};
}

std::unique_ptr<MediaBackend> LoadMultimediaBackend(const QString& executableDir) {
    QStringList reasons;
    for (const QString& path : MultimediaModulePaths(executableDir)) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: the backend's code lives in it for the rest of the run.
        QLibrary module(path);
        auto create =
            reinterpret_cast<MediaBackendFactoryFunction>(module.resolve(kMediaBackendFactory));
        if (create) {
            if (MediaBackend* backend = create()) return std::unique_ptr<MediaBackend>(backend);
        }
        reasons << module.errorString();
    }
    if (reasons.isEmpty()) reasons << QStringLiteral("not found");
    qWarning("pellory: no sound: the multimedia module cannot be loaded (%s)",
             qPrintable(reasons.join(QStringLiteral("; "))));
    return nullptr;
}
