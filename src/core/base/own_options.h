#pragma once
#include <QString>

// Options the settings file has no room for without breaking what other copies read: they are
// kept in a small per-user options file of our own beside it.
struct OwnOptions {
    static constexpr int kMinSnoozeMinutes = 1;
    static constexpr int kMaxSnoozeMinutes = 60;
    static constexpr int kDefaultSnoozeMinutes = 5;

    bool desktopNotifications = true;           // "デスクトップ通知を出す"
    bool repeatSound = false;                   // "アラーム音を閉じるまで繰り返す"
    int snoozeMinutes = kDefaultSnoozeMinutes;  // the message window's 再通知 box
    // The calendar rung as a read-only group: an .ics path, a feed URL or a CalDAV collection
    // URL; empty when none is set. The password is never kept here.
    QString calendarSource;
    QString calendarUser;
    // The calendar's reminders up to this date value have rung: they do not ring again.
    double calendarDoneTime = 0;

    bool operator==(const OwnOptions&) const = default;
};
