#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/alarm_table.h"

struct Kuroba;
class CalendarWatch;
class CalendarFetcher;
class SecretStore;

// The read-only group of the calendar's reminders: last, after the shared group.
inline const QString kCalendarGroupName = QStringLiteral("ｶﾚﾝﾀﾞｰ");

// One reminder of the calendar as the group holds it.
struct CalendarRing {
    double RingTime = 0;  // a date value on a whole minute
    QString Message;

    bool operator==(const CalendarRing&) const = default;
};

// What the clock knows of its calendar between reads. Nothing of it is in the settings file.
struct CalendarState {
    int32_t GroupIndex = kNoSharedGroup;  // the group's place; kNoSharedGroup = none listed
    bool active = false;                  // a calendar was read: the group is listed
    std::vector<CalendarRing> rings;      // the last good read, in time order
    // Reminders up to here have rung (or were passed over): they never ring again. Kept in the
    // options file across runs.
    double DoneTime = 0;
    double savedDoneTime = 0;  // what the options file holds
    int asideDepth = 0;        // CalendarGroupAside guards open
    // Where the options file and the last good copy of the calendar are.
    QString optionsPath;
    QString cachePath;
    // The source the rings were read from, and a digest of its bytes and its time then.
    QString readSource;
    QByteArray digest;
    double readModified = 0;
    // The source and its time at the last look, read well or not: an unchanged file that could
    // not be read is not read again at every look.
    QString lookedSource;
    double lookedModified = 0;
    double expandedAt = 0;     // when the rings were worked out (a date value)
    double lastLookAt = 0;     // when the source was last looked at
    bool failureTold = false;  // a failure was told; the next success says nothing
    std::shared_ptr<CalendarWatch> watch;
    // A calendar on the network: the tag of the copy held, and who fetches it. The fetcher is
    // made (its module loaded) when the first such calendar is looked at.
    QByteArray etag;
    std::function<std::shared_ptr<CalendarFetcher>()> makeFetcher;
    std::shared_ptr<CalendarFetcher> fetcher;
    // The password of the calendar's user, in memory only: typed in, or read from the desktop's
    // secret store (made, like the fetcher, when first needed).
    QString password;
    std::function<std::shared_ptr<SecretStore>()> makeSecrets;
    std::shared_ptr<SecretStore> secrets;
};

bool IsCalendarGroup(const Kuroba& k, int32_t group);

// Puts the calendar group and its reminders that have not rung yet at the end of the group
// list, when a calendar was read. The table is sorted again.
void PutCalendarGroupBack(Kuroba& k);
// Takes the calendar's reminders and its group out of the table and the group list.
void TakeOutCalendarGroup(Kuroba& k);

// Keeps the calendar group out of the table while it lives, so that groups added meanwhile
// (a new group, an addition file's, the shared group) come before it; it comes back last.
class CalendarGroupAside final {
public:
    explicit CalendarGroupAside(Kuroba& k);
    ~CalendarGroupAside();
    CalendarGroupAside(const CalendarGroupAside&) = delete;
    CalendarGroupAside& operator=(const CalendarGroupAside&) = delete;

private:
    Kuroba& m_k;
};
