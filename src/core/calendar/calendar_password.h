#pragma once
#include <QString>

struct Kuroba;

// Under this key the desktop's secret store keeps the password of `user` at `source`.
QString CalendarSecretKey(const QString& source, const QString& user);

// Takes the password of the calendar's user for this run and keeps it in the desktop's secret
// store. Empty when it was kept; otherwise what to tell the user (no store, or the store
// refused): the password is then used until the clock ends, and never written anywhere. The
// next tick fetches the calendar with it.
QString KeepCalendarPassword(Kuroba& k, const QString& password);

// The text told when there is no secret store.
QString NoSecretStoreText();
