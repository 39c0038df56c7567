#include "platform/multimedia_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

QFunctionPointer ResolveMultimediaFunction(const QString& executableDir, const char* name) {
    QStringList reasons;
    for (const QString& path : MultimediaModulePaths(executableDir)) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: what the module made lives on for the rest of the run. Loading the
        // same path again only finds the module already there.
        QLibrary module(path);
        if (QFunctionPointer function = module.resolve(name)) return function;
        reasons << module.errorString();
    }
    if (reasons.isEmpty()) reasons << QStringLiteral("not found");
    qWarning("pellory: no sound: the multimedia module cannot be used (%s)",
             qPrintable(reasons.join(QStringLiteral("; "))));
    return nullptr;
}

std::unique_ptr<MediaBackend> LoadMultimediaBackend(const QString& executableDir) {
    const auto create = reinterpret_cast<MediaBackendFactoryFunction>(
        ResolveMultimediaFunction(executableDir, kMediaBackendFactory));
    return std::unique_ptr<MediaBackend>(create ? create() : nullptr);
}

std::unique_ptr<Beeper> LoadMultimediaBeeper(const QString& executableDir) {
    const auto create = reinterpret_cast<BeeperFactoryFunction>(
        ResolveMultimediaFunction(executableDir, kBeeperFactory));
    return std::unique_ptr<Beeper>(create ? create() : nullptr);
}
