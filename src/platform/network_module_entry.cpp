// The entry point of the network module (see network_module.h).
#include <QtGlobal>

#include "platform/keychain_secret_store.h"
#include "platform/network_module.h"
#include "platform/qt_calendar_fetcher.h"

extern "C" Q_DECL_EXPORT CalendarFetcher* pellory_new_calendar_fetcher() {
    return new QtCalendarFetcher();
}

extern "C" Q_DECL_EXPORT SecretStore* pellory_new_secret_store() {
    return new KeychainSecretStore();
}
