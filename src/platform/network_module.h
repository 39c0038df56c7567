#pragma once
#include <QString>
#include <memory>

#include "core/base/calendar_fetcher.h"
#include "core/base/secret_store.h"

// Qt Network lives in a module of its own, loaded when the first calendar on the network is
// looked at: a clock without one never loads it. The module exports this function, which
// returns a new fetcher the caller owns.
inline constexpr char kCalendarFetcherFactory[] = "pellory_new_calendar_fetcher";
using CalendarFetcherFactoryFunction = CalendarFetcher* (*)();
// And this one, which returns the desktop's secret store (passwords of calendars).
inline constexpr char kSecretStoreFactory[] = "pellory_new_secret_store";
using SecretStoreFactoryFunction = SecretStore* (*)();

// The module's fetcher, looked for next to the executable, then in the module folder of an
// installed copy; null when there is none (the reason goes to the warnings).
std::shared_ptr<CalendarFetcher> LoadNetworkFetcher(const QString& executableDir);

// The module's secret store, found as the fetcher is; null when there is none.
std::shared_ptr<SecretStore> LoadSecretStore(const QString& executableDir);
