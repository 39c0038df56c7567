/*
 * Builds the candidate paths of a shared library, loads the first one that yields the wanted
 * factory function, and wraps what that factory returns in a unique_ptr. Loading and the cheap
 * presence check take their paths from the same function, so both look in the same places. The
 * reason for a failed load travels as text: it is logged, handed to the caller and can then be
 * worded for the user.
 */
#include "platform/multimedia_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>

#include "core/base/pellory_log.h"

#ifndef PELLORY_MULTIMEDIA_MODULE
#error "the build names the multimedia module (PELLORY_MULTIMEDIA_MODULE)"
#endif
#ifndef PELLORY_MODULE_DIR_FROM_BIN
#define PELLORY_MODULE_DIR_FROM_BIN "../lib/pellory"
#endif

QStringList MultimediaModulePaths(const QString& executableDir) {
    const QString name = QStringLiteral(PELLORY_MULTIMEDIA_MODULE);
    const QDir dir(executableDir);
    // With "/opt/app/bin" and the default folder, cleanPath folds the ".." and the second path
    // lies in "/opt/app/lib/pellory".
    return {QDir::cleanPath(dir.filePath(name)),
            QDir::cleanPath(dir.filePath(QStringLiteral(PELLORY_MODULE_DIR_FROM_BIN "/") + name))};
}

QFunctionPointer ResolveMultimediaFunction(const QString& executableDir, const char* name,
                                           QString* failure) {
    QStringList reasons;
    for (const QString& path : MultimediaModulePaths(executableDir)) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: what the module made lives on for the rest of the run. Loading the
        // same path again only finds the module already there.
        QLibrary module(path);
        // A file that fails to load or lacks the function only adds its reason; the next path is
        // still tried.
        if (QFunctionPointer function = module.resolve(name)) return function;
        reasons << module.errorString();
    }
    // Still empty only when no candidate file exists. NoSoundText compares against this exact
    // text, so both must change together.
    if (reasons.isEmpty()) reasons << QStringLiteral("not found");
    qCWarning(lcPellory, "pellory: no sound: the multimedia module cannot be used (%s)",
              qPrintable(reasons.join(QStringLiteral("; "))));
    // Written on failure only: after a success the caller's string keeps its old value.
    if (failure) *failure = reasons.join(QStringLiteral("; "));
    return nullptr;
}

std::unique_ptr<MediaBackend> LoadMultimediaBackend(const QString& executableDir,
                                                    QString* failure) {
    const auto create = reinterpret_cast<MediaBackendFactoryFunction>(
        ResolveMultimediaFunction(executableDir, kMediaBackendFactory, failure));
    return std::unique_ptr<MediaBackend>(create ? create() : nullptr);
}

std::unique_ptr<Beeper> LoadMultimediaBeeper(const QString& executableDir, QString* failure) {
    const auto create = reinterpret_cast<BeeperFactoryFunction>(
        ResolveMultimediaFunction(executableDir, kBeeperFactory, failure));
    return std::unique_ptr<Beeper>(create ? create() : nullptr);
}

bool MultimediaModuleFilePresent(const QString& executableDir) {
    const QStringList paths = MultimediaModulePaths(executableDir);
    return std::any_of(paths.begin(), paths.end(),
                       [](const QString& path) { return QFileInfo::exists(path); });
}

QString NoSoundText(const QString& executableDir, const QString& failure) {
    // An empty reason means that no load was tried, only the presence check.
    const QString why = failure.isEmpty() || failure == QLatin1String("not found")
                            ? QStringLiteral("サウンド用の部品 %1 が見つかりません。")
                                  .arg(MultimediaModulePaths(executableDir).constFirst())
                            : QStringLiteral("サウンド用の部品を読み込めません: %1").arg(failure);
    return QStringLiteral(
               "音を鳴らせません。\n%1\n"
               "アラームはブザーとデスクトップ通知でお知らせします。")
        .arg(why);
}
