#include "core/calendar/calendar_check.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QStandardPaths>
#include <algorithm>

#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/base/pellory_log.h"
#include "core/base/prompter.h"
#include "core/base/secret_store.h"
#include "core/calendar/calendar_password.h"
#include "core/calendar/calendar_source.h"
#include "core/calendar/calendar_watch.h"
#include "core/store/own_options_file.h"

namespace {

// How often the calendar file is looked at, and a calendar on the network.
constexpr double kLookEveryDays = 5.0 / 86400.0;
constexpr double kFetchEveryDays = 5.0 / 1440.0;
// The reminders are worked out again at least this often, so that the window moves on.
constexpr double kExpandEveryDays = 1.0;
constexpr double kOneMinute = 1.0 / 1440.0;

int64_t secondsOf(double date) {
    return QDateTimeFromDate(date).toSecsSinceEpoch();
}

// The window of rings: from the time up to which reminders have rung (at most as far back as
// the window reaches ahead), 35 days on.
// The last good copy of one source: a new source never rings the copy of another.
QString copyPathFor(const QString& cachePath, const QString& source) {
    if (cachePath.isEmpty()) return QString();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    QString path = cachePath;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > path.lastIndexOf(QLatin1Char('/')) ? path.insert(dot, QLatin1Char('-') + digest)
                                                    : path + QLatin1Char('-') + digest;
}

CalendarJob jobFor(Kuroba& k, double now) {
    CalendarJob job;
    job.source = k.options.calendarSource;
    if (IsCalendarAddress(job.source)) {
        if (!k.calendar.fetcher && k.calendar.makeFetcher)
            k.calendar.fetcher = k.calendar.makeFetcher();
        job.fetcher = k.calendar.fetcher;
        job.user = k.options.calendarUser;
        job.password = k.calendar.password;
        if (!job.user.isEmpty() && job.password.isEmpty()) {
            if (!k.calendar.secrets && k.calendar.makeSecrets)
                k.calendar.secrets = k.calendar.makeSecrets();
            job.secrets = k.calendar.secrets;
            job.secretKey = CalendarSecretKey(job.source, job.user);
        }
    }
    job.cachePath = copyPathFor(k.calendar.cachePath, job.source);
    job.knownModified = k.calendar.lookedSource == job.source ? k.calendar.lookedModified : 0;
    job.haveCopy = k.calendar.active && k.calendar.readSource == job.source;
    job.readAnyway = job.haveCopy ? now - k.calendar.expandedAt >= kExpandEveryDays
                                  : k.calendar.lookedSource != job.source;
    if (job.haveCopy) job.etag = k.calendar.etag;
    const double from = std::max(k.calendar.DoneTime, now - kCalendarDaysAhead);
    job.from = secondsOf(from) + 1;
    job.to = secondsOf(now + kCalendarDaysAhead);
    return job;
}

void postUpdateAlarm(Kuroba& k, double now) {
    AlarmRecord notice;
    notice.RingTime = now;
    notice.EndTime = now;
    notice.Message = kCalendarUpdatedMessage;
    notice.GroupIndex = 0;
    AddAlarm(k, notice);
    SortAlarms(k);
}

void forgetCalendar(Kuroba& k) {
    TakeOutCalendarGroup(k);
    k.calendar.active = false;
    k.calendar.rings.clear();
    k.calendar.readSource.clear();
    k.calendar.digest.clear();
    k.calendar.readModified = 0;
    k.calendar.lookedSource.clear();
    k.calendar.lookedModified = 0;
    k.calendar.etag.clear();
    k.calendar.failureTold = false;
}

// Takes what a look found; true when the table changed.
bool takeLook(Kuroba& k, const CalendarLook& look, double now) {
    CalendarState& c = k.calendar;
    if (look.source != k.options.calendarSource) return false;  // the source changed meanwhile
    c.lookedSource = look.source;
    c.lookedModified = look.modified;
    if (!look.password.isEmpty() && c.password.isEmpty()) c.password = look.password;
    if (!look.failure.isEmpty()) {
        if (!c.failureTold) {
            // First: the clock keeps ticking under the message box.
            c.failureTold = true;
            k.prompter->tell(look.failure, Prompter::Icon::Exclamation);
        }
    } else {
        c.failureTold = false;
    }
    if (!look.read) return false;
    const bool changed = c.active && c.readSource == look.source && !c.digest.isEmpty() &&
                         !look.fromCopy && look.digest != c.digest;
    c.rings.clear();
    c.rings.reserve(look.expansion.reminders.size());
    for (const CalendarReminder& r : look.expansion.reminders) {
        c.rings.push_back({DateFromQDateTime(QDateTime::fromSecsSinceEpoch(r.ringAt)), r.message});
    }
    c.readSource = look.source;
    if (!look.fromCopy) {
        c.digest = look.digest;
        c.readModified = look.modified;
        c.etag = look.etag;
    }
    c.expandedAt = now;
    c.active = true;
    PutCalendarGroupBack(k);
    if (changed) postUpdateAlarm(k, now);
    return true;
}

void saveDoneTime(Kuroba& k) {
    CalendarState& c = k.calendar;
    if (c.DoneTime <= c.savedDoneTime || c.optionsPath.isEmpty()) return;
    k.options.calendarDoneTime = c.DoneTime;
    c.savedDoneTime = c.DoneTime;  // tried once: a folder that refuses it is not asked each tick
    FileFailure failure;
    if (!WriteOwnOptions(c.optionsPath, k.options, &failure))
        qCWarning(lcPellory, "cannot keep the calendar's done time in %s: %s",
                  qUtf8Printable(c.optionsPath), qUtf8Printable(failure.reasonText()));
}

CalendarWatch& watchOf(Kuroba& k) {
    if (!k.calendar.watch) k.calendar.watch = std::make_shared<CalendarWatch>();
    return *k.calendar.watch;
}

// Reads the calendar on this thread, for the start-up and for a new source.
void readNow(Kuroba& k, double now) {
    if (k.options.calendarSource.isEmpty()) return;
    // A look still under way was asked for an older state.
    if (k.calendar.watch) (void)k.calendar.watch->wait();
    k.calendar.lastLookAt = now;
    const bool address = IsCalendarAddress(k.options.calendarSource);
    CalendarJob job = jobFor(k, now);
    // A calendar on the network rings its last good copy until the first tick fetches it.
    job.copyOnly = address;
    (void)takeLook(k, LookAtCalendar(job), now);
    if (address) k.calendar.lastLookAt = 0;
}

}  // namespace

QString CalendarCacheFile() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (dir.isEmpty()) return QString();
    return dir + QStringLiteral("/pellory/calendar.ics");
}

void StartCalendar(Kuroba& k, const QString& optionsPath, const QString& cachePath) {
    k.options = ReadOwnOptions(optionsPath);
    CalendarState& c = k.calendar;
    c.optionsPath = optionsPath;
    c.cachePath = cachePath;
    c.DoneTime = c.savedDoneTime = k.options.calendarDoneTime;
    const double now = k.host->Now();
    // A first start rings nothing from before this minute.
    if (c.DoneTime <= 0) c.DoneTime = DateOfMinuteNumber(MinuteNumber(now)) - kOneMinute / 60;
    readNow(k, now);
}

bool CheckCalendar(Kuroba& k) {
    if (k.options.calendarSource.isEmpty()) {
        if (!k.calendar.active) return false;
        forgetCalendar(k);
        return true;
    }
    saveDoneTime(k);
    const double now = k.host->Now();
    CalendarWatch& watch = watchOf(k);
    bool changed = false;
    if (std::optional<CalendarLook> look = watch.collect()) changed = takeLook(k, *look, now);
    const double every =
        IsCalendarAddress(k.options.calendarSource) ? kFetchEveryDays : kLookEveryDays;
    if (!watch.busy() && now - k.calendar.lastLookAt >= every) {
        if (watch.ask(jobFor(k, now))) k.calendar.lastLookAt = now;
    }
    return changed;
}

bool SetCalendarSource(Kuroba& k, const QString& source, const QString& user, QString* error) {
    OwnOptions next = k.options;
    next.calendarSource = source;
    next.calendarUser = source.isEmpty() ? QString() : user;
    if (!k.calendar.optionsPath.isEmpty()) {
        FileFailure failure;
        if (!WriteOwnOptions(k.calendar.optionsPath, next, &failure)) {
            if (error) *error = FailedSaveText(failure);
            return false;
        }
    }
    const bool sameSource = next.calendarSource == k.options.calendarSource;
    // A password belongs to one user of one calendar; the store forgets that of one given up.
    if (!sameSource || next.calendarUser != k.options.calendarUser) {
        k.calendar.password.clear();
        if (!k.options.calendarUser.isEmpty() && IsCalendarAddress(k.options.calendarSource)) {
            if (!k.calendar.secrets && k.calendar.makeSecrets)
                k.calendar.secrets = k.calendar.makeSecrets();
            if (k.calendar.secrets)
                (void)k.calendar.secrets->remove(
                    CalendarSecretKey(k.options.calendarSource, k.options.calendarUser));
        }
    }
    k.options = next;
    if (sameSource) return true;
    // The new calendar is read by the next tick's look, off the user-interface thread.
    forgetCalendar(k);
    k.calendar.lastLookAt = 0;
    return true;
}
