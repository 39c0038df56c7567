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

std::shared_ptr<CalendarFetcher> LoadNetworkFetcher(const QString& executableDir) {
    const QString name = QStringLiteral(PELLORY_NETWORK_MODULE);
    const QDir dir(executableDir);
    QStringList reasons;
    for (const QString& path :
         {QDir::cleanPath(dir.filePath(name)),
          QDir::cleanPath(dir.filePath(QStringLiteral(PELLORY_MODULE_DIR_FROM_BIN "/") + name))}) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: the fetcher it made lives on for the rest of the run.
        QLibrary module(path);
        if (const auto create = reinterpret_cast<CalendarFetcherFactoryFunction>(
                module.resolve(kCalendarFetcherFactory)))
            return std::shared_ptr<CalendarFetcher>(create());
        reasons << module.errorString();
    }
    if (reasons.isEmpty()) reasons << QStringLiteral("not found");
    qCWarning(lcPellory, "pellory: no network calendar: the network module cannot be used (%s)",
              qPrintable(reasons.join(QStringLiteral("; "))));
    return nullptr;
}
