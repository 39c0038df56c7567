#include "platform/network_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "core/base/pellory_log.h"

#ifndef PELLORY_NETWORK_MODULE
#error "the build names the network module (PELLORY_NETWORK_MODULE)"
#endif
#ifndef PELLORY_MODULE_DIR_FROM_BIN
#define PELLORY_MODULE_DIR_FROM_BIN "../lib/pellory"
#endif

namespace {

// The module's function `symbol`, looked for next to the executable, then in the module folder
// of an installed copy; null, with the reasons, when there is none.
QFunctionPointer resolveInModule(const QString& executableDir, const char* symbol,
                                 QStringList& reasons) {
    const QString name = QStringLiteral(PELLORY_NETWORK_MODULE);
    const QDir dir(executableDir);
    for (const QString& path :
         {QDir::cleanPath(dir.filePath(name)),
          QDir::cleanPath(dir.filePath(QStringLiteral(PELLORY_MODULE_DIR_FROM_BIN "/") + name))}) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: what it made lives on for the rest of the run.
        QLibrary module(path);
        if (const QFunctionPointer f = module.resolve(symbol)) return f;
        reasons << module.errorString();
    }
    if (reasons.isEmpty()) reasons << QStringLiteral("not found");
    return nullptr;
}

}  // namespace

std::shared_ptr<CalendarFetcher> LoadNetworkFetcher(const QString& executableDir) {
    QStringList reasons;
    if (const auto create = reinterpret_cast<CalendarFetcherFactoryFunction>(
            resolveInModule(executableDir, kCalendarFetcherFactory, reasons)))
        return std::shared_ptr<CalendarFetcher>(create());
    qCWarning(lcPellory, "pellory: no network calendar: the network module cannot be used (%s)",
              qPrintable(reasons.join(QStringLiteral("; "))));
    return nullptr;
}

std::shared_ptr<SecretStore> LoadSecretStore(const QString& executableDir) {
    QStringList reasons;
    if (const auto create = reinterpret_cast<SecretStoreFactoryFunction>(
            resolveInModule(executableDir, kSecretStoreFactory, reasons)))
        return std::shared_ptr<SecretStore>(create());
    qCWarning(lcPellory, "pellory: no secret store: the network module cannot be used (%s)",
              qPrintable(reasons.join(QStringLiteral("; "))));
    return nullptr;
}
