/*
 * Drives a clock's calendar group from start-up through ticks and checks the alarm table, the
 * prompts shown and the options file. A test writes a calendar and options, starts the calendar,
 * then calls CheckCalendar again and again while moving a simulated clock forward. Reading happens
 * off the ticking thread, so the waiting loops advance simulated time to make looks due and also
 * sleep in real time to let them finish. Network tests swap in a scripted fetcher and, where
 * passwords matter, a fake secret store. Clocks are restarted by building a second environment on
 * the first one's options or cached copy.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <mutex>

#include "core/admin/alarm_commands.h"
#include "core/admin/alarm_groups.h"
#include "core/base/calendar.h"
#include "core/base/calendar_fetcher.h"
#include "core/base/secret_store.h"
#include "core/calendar/calendar_check.h"
#include "core/calendar/calendar_password.h"
#include "core/calendar/calendar_text.h"
#include "core/calendar/calendar_watch.h"
#include "core/engine/clock_tick.h"
#include "core/store/own_options_file.h"
#include "core/store/settings_save.h"
#include "core/store/shared_alarms.h"
#include "support/fake_secret_store.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "support/table_messages.h"
#include "support/wait_limits.h"

namespace {

// Group 0 of each environment, and the default group in addOwn, so the calendar's group gets index
// 1 when nothing else is added.
const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");
// Clock times are doubles counted in days, so one second is 1/86400 and a bare `+ 5` means five
// days.
constexpr double kSecond = 1.0 / 86400.0;

// An event at local `hh:mm` on `date` with a reminder at its start.
QStringList eventAt(const QString& name, const QDate& date, int hh, int mm) {
    // The text has no zone suffix, which iCalendar reads as local time: 4 March 2031 at 11:00
    // gives 20310304T110000.
    const QString at = QDateTime(date, QTime(hh, mm)).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    return IcsEvent(name, QStringLiteral("DTSTART:") + at, QStringLiteral(":PT0M"));
}

// A running clock with its own alarm, the default alarm and a calendar file in its folder.
struct CalendarEnv : SettingsEnv {
    // Must stay the same day as host.now in the constructor. The tests rely on the first event, at
    // 11:00, lying one hour after the clock's 10:00 start.
    QDate today{2031, 3, 4};

    CalendarEnv() {
        host.now = MakeDate(2031, 3, 4) + MakeTime(10, 0, 0);
        k.Groups = {kGeneral};
        // Five days ahead, so this alarm does not come due in any test. It gives the table an own
        // alarm that must survive beside the reminders.
        addOwn(host.now + 5, QStringLiteral("自分の"));
        // At kLastDate the default alarm sorts behind everything else, which the first test checks
        // again once reminders are in the table.
        addOwn(kLastDate, QStringLiteral("#defaultbeep"));
    }
    // AddAlarm takes its input from k.WorkAlarm, so the record is reset first and nothing from the
    // previous call leaks in. A failed ASSERT_TRUE leaves only this function; the constructor
    // carries on.
    void addOwn(double ring, const QString& message, int32_t group = 0) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = ring;
        k.WorkAlarm.EndTime = ring;
        k.WorkAlarm.Message = message;
        k.WorkAlarm.GroupIndex = group;
        ASSERT_TRUE(AddAlarm(k));
    }
    QString icsPath() const { return path(QStringLiteral("team.ics")); }
    QString optionsPath() const { return path(QStringLiteral("pellory.conf")); }
    QString cachePath() const { return path(QStringLiteral("cache/calendar.ics")); }

    // Writes the calendar file with events at 11:00, 12:00 ... today, named as given.
    void writeCalendar(const QStringList& names, int secondsAgo = 60) {
        QStringList body;
        // The hour is 11 plus the position, so names[0] is at 11:00 and names[1] at 12:00. More
        // than 13 names would pass 23:00 and give an invalid time.
        for (int i = 0; i < names.size(); ++i) body << eventAt(names[i], today, 11 + i, 0);
        put(QStringLiteral("team.ics"), IcsCalendar(body));
        // setFileTime needs an open file, and ReadWrite opens it without truncating, so the
        // calendar just written stays intact.
        QFile f(icsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A new look recognises a change by the file's time. Two writes in one test can fall
        // within the same moment, so each must pass a different secondsAgo to be noticed.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                  QFileDevice::FileModificationTime));
    }
    // Must run before start(), which reads these options. doneTime is the moment up to which
    // reminders count as already rung; a later one that is past due is put in the table as missed.
    void configure(double doneTime = 0) {
        OwnOptions o;
        o.calendarSource = icsPath();
        o.calendarDoneTime = doneTime;
        ASSERT_TRUE(WriteOwnOptions(optionsPath(), o));
    }
    // A calendar file is read before this returns, so tests look at the reminders, or at the
    // failure prompt, without a single tick.
    void start() { StartCalendar(k, optionsPath(), cachePath()); }
    // Looks the group up by its present index, so it follows the group when others are inserted
    // before it. Once the group is gone the index is kNoSharedGroup and the tests expect an empty
    // list.
    QStringList calendar() const { return AlarmMessagesInGroup(k, k.calendar.GroupIndex); }
    // Ticks the calendar check (five seconds apart) until it changes the table.
    bool checkUntilChanged() {
        QElapsedTimer waited;
        waited.start();
        // The limit is in real time, while host.now moves five simulated seconds every 10 ms or
        // so. Returns false on a time-out, so callers must check the result.
        while (waited.elapsed() < kEventTimeoutMs) {
            host.now += 5 * kSecond;
            if (CheckCalendar(k)) return true;
            QThread::msleep(10);
        }
        return false;
    }
    int updateAlarms() const {
        // Counts the update alarms waiting in the table, so a second one posted for the same
        // change would show up as 2.
        return static_cast<int>(AlarmMessages(k).count(kCalendarUpdatedMessage));
    }
};

// Builds the message expected for an event: 朝会 on 4 March 2031 with hh = 11 gives "朝会 (2031/03/04
// 11:00)". The minutes are fixed at 00 because the events here start on the hour.
QString reminder(const QString& name, const QDate& d, int hh) {
    return QStringLiteral("%1 (%2 %3:00)")
        .arg(name, d.toString(QStringLiteral("yyyy/MM/dd")))
        .arg(hh, 2, 10, QLatin1Char('0'));
}

TEST(CalendarGroup, RemindersFormALastGroupThatIsNeverSaved) {
    CalendarEnv env;
    CalendarEnv plain;  // the same clock without a calendar
    env.writeCalendar({QStringLiteral("朝会"), QStringLiteral("昼会")});
    env.configure();
    env.start();
    ASSERT_EQ(env.k.Groups.names(), (QStringList{kGeneral, kCalendarGroupName}));
    // Indexes count from zero: the own group is 0 and the calendar's is 1.
    EXPECT_EQ(env.k.calendar.GroupIndex, 1);
    EXPECT_EQ(env.calendar(), (QStringList{reminder(QStringLiteral("朝会"), env.today, 11),
                                           reminder(QStringLiteral("昼会"), env.today, 12)}));
    // The calendar's group counts as shared, like that of a shared alarm file, although
    // settings.SharedGroupIndex does not point to it.
    EXPECT_TRUE(IsSharedGroup(env.k, env.k.calendar.GroupIndex));
    // The default alarm stays last.
    EXPECT_EQ(env.k.Alarms.back().Message, QStringLiteral("#defaultbeep"));
    // Byte for byte what the clock without the calendar writes.
    EXPECT_EQ(SettingsFileBytes(env.k), SettingsFileBytes(plain.k));
}

TEST(CalendarGroup, GroupsAddedLaterComeBeforeItAndItIsNotCounted) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")});
    env.configure();
    env.start();
    // Fifteen more groups of the user's own: sixteen in all, the calendar's not counted.
    for (int i = 0; i < kMaxGroups - 1; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(MakeGroup(env.k, QStringLiteral("g%1").arg(i)));
        EXPECT_EQ(env.k.Groups.last(), kCalendarGroupName);
        EXPECT_EQ(env.k.calendar.GroupIndex, env.k.GroupCount() - 1);
        // The lookup uses the index that has just moved up by one, so it finds the reminder only
        // if the reminder's own GroupIndex was moved along with the group.
        EXPECT_EQ(env.calendar().size(), 1);
    }
    EXPECT_EQ(OwnGroupCount(env.k), kMaxGroups);
    EXPECT_FALSE(MakeGroup(env.k, QStringLiteral("one too many")));

    // A shared file comes before the calendar too.
    FixtureFile shared;
    // Group 0 here is the shared file's own numbering. After loading, the alarm must be found
    // under SharedGroupIndex in the clock's numbering.
    shared.records.push_back(FixtureAlarm(env.host.now + 1, QStringLiteral("共有の"), 0));
    shared.records.push_back(FixtureDefaultAlarm());
    shared.groups = {QStringLiteral("よそ")};
    env.put(QStringLiteral("shared.ini"), shared.bytes());
    env.k.settings.SharedAlarmFile = env.path(QStringLiteral("shared.ini"));
    ReloadSharedAlarms(env.k);
    // With sixteen own groups at 0 to 15, the shared group is 16 and the calendar's 17, out of 18
    // in all. The limit on own groups holds back neither of them.
    EXPECT_EQ(env.k.settings.SharedGroupIndex, env.k.GroupCount() - 2);
    EXPECT_EQ(env.k.Groups.last(), kCalendarGroupName);
    EXPECT_EQ(env.calendar().size(), 1);
    EXPECT_EQ(AlarmMessagesInGroup(env.k, env.k.settings.SharedGroupIndex),
              QStringList{QStringLiteral("共有の")});
}

TEST(CalendarGroup, ItsRemindersAreRefusedForDeletionFromTheCommandLine) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")});
    env.configure();
    env.start();
    int32_t index = -1;
    // Finds the reminder by its group and not by a fixed position, since the table also holds the
    // clock's own alarms.
    for (int32_t i = 0; i < env.k.AlarmCount(); ++i)
        if (env.k.Alarms[i].GroupIndex == env.k.calendar.GroupIndex) index = i;
    ASSERT_GE(index, 0);
    ParsedCommand del;
    del.kind = CommandKind::Delete;
    // Command numbers start at 1 while table indexes start at 0, so the alarm at index 0 is
    // deleted as number 1.
    del.number = index + 1;
    const CommandReply reply = RunAlarmCommand(env.k, del, env.host.now, nullptr);
    EXPECT_EQ(reply.status, kCommandRefused);
    EXPECT_EQ(reply.err, QStringLiteral("pellory: ｶﾚﾝﾀﾞｰのｱﾗｰﾑは削除できません"));
    EXPECT_EQ(env.calendar().size(), 1);
    // --list shows it among the others.
    EXPECT_TRUE(ListedAlarmsText(env.k).contains(QStringLiteral("朝会")));
}

TEST(CalendarGroup, AChangedFilePostsOneUpdateAlarmAndAnUnchangedOneNone) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")}, 120);
    env.configure();
    env.start();
    ASSERT_EQ(env.calendar().size(), 1);
    EXPECT_EQ(env.updateAlarms(), 0);

    // The same bytes with a new time: read again, but nothing changed.
    env.writeCalendar({QStringLiteral("朝会")}, 60);
    // The check reports true although the reminders are the same, so true means that a new reading
    // was taken in, not that its content differs. The update alarm depends on the content alone.
    ASSERT_TRUE(env.checkUntilChanged());
    EXPECT_EQ(env.updateAlarms(), 0);

    env.writeCalendar({QStringLiteral("朝会"), QStringLiteral("夕会")}, 30);
    ASSERT_TRUE(env.checkUntilChanged());
    EXPECT_EQ(env.calendar().size(), 2);
    EXPECT_EQ(env.updateAlarms(), 1);
    // A change is announced by an alarm in the table; the prompter is kept for failures.
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST(CalendarGroup, AFailureIsToldOnceAndTheRemindersKeepRinging) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")}, 120);
    env.configure();
    env.start();
    ASSERT_EQ(env.calendar().size(), 1);

    env.put(QStringLiteral("team.ics"), QByteArray("this is no calendar"));
    QFile f(env.icsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The good file was dated 120 seconds back, so the present time makes the damaged one count as
    // changed and gets it read.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
    f.close();
    // Several looks: the failure is told at the first only.
    QElapsedTimer waited;
    waited.start();
    while (env.prompter.shown.isEmpty() && waited.elapsed() < kEventTimeoutMs) {
        env.host.now += 5 * kSecond;
        CheckCalendar(env.k);
        QThread::msleep(10);
    }
    // Twenty more ticks cover 100 simulated seconds. The sleeps leave real time for further looks
    // to finish, so a repeated message would have a chance to appear.
    for (int i = 0; i < 20; ++i) {
        env.host.now += 5 * kSecond;
        CheckCalendar(env.k);
        QThread::msleep(20);
    }
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(
        env.prompter.shown.first().startsWith(QStringLiteral("カレンダーを読み込めませんでした")));
    EXPECT_EQ(env.calendar().size(), 1);

    // A clock started while the file is gone rings the last good copy.
    QFile::remove(env.icsPath());
    CalendarEnv next;
    // The second clock has a folder of its own; pointing it at the first one's folder, options and
    // cached copy makes it a restart of the same clock.
    next.k.ProgramDir = env.k.ProgramDir;
    StartCalendar(next.k, env.optionsPath(), env.cachePath());
    EXPECT_EQ(next.calendar(), QStringList{reminder(QStringLiteral("朝会"), env.today, 11)});
    // No tick has run in this clock, so the message comes from StartCalendar itself. Telling a
    // failure once holds per run: a restart tells it again.
    EXPECT_EQ(next.prompter.shown.size(), 1);
}

TEST(CalendarGroup, AReminderRingsOnceEvenAcrossARestart) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")});
    env.configure();
    env.start();
    ASSERT_EQ(env.calendar().size(), 1);
    env.host.now = MakeDate(2031, 3, 4) + MakeTime(11, 0, 0);
    // The earliest alarm is at index 0. The 11:00 reminder is due at exactly 11:00 because the
    // comparison includes equality; once it has rung, the own alarm five days ahead comes first
    // and ends the loop.
    while (env.k.Alarms[0].RingTime <= env.host.now &&
           env.k.Alarms[0].Message != QStringLiteral("#defaultbeep"))
        CheckAlarms(env.k);
    EXPECT_TRUE(env.calendar().isEmpty());
    CheckCalendar(env.k);  // keeps the time in the options file
    EXPECT_GE(ReadOwnOptions(env.optionsPath()).calendarDoneTime,
              MakeDate(2031, 3, 4) + MakeTime(11, 0, 0));

    // Started again later the same day: the reminder that rang is not there again.
    CalendarEnv again;
    // At 11:30 the 11:00 reminder is past due, and without the stored done time it would come back
    // as missed, as in the next test.
    again.host.now = MakeDate(2031, 3, 4) + MakeTime(11, 30, 0);
    StartCalendar(again.k, env.optionsPath(), env.cachePath());
    EXPECT_TRUE(again.calendar().isEmpty());
}

TEST(CalendarGroup, AReminderMissedWhileTheClockWasOffIsInTheTableAtStart) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会"), QStringLiteral("昼会")});
    // The clock was last running at 10:00; it starts again at 11:30.
    env.configure(MakeDate(2031, 3, 4) + MakeTime(10, 0, 0));
    env.host.now = MakeDate(2031, 3, 4) + MakeTime(11, 30, 0);
    env.start();
    ASSERT_EQ(env.calendar(), (QStringList{reminder(QStringLiteral("朝会"), env.today, 11),
                                           reminder(QStringLiteral("昼会"), env.today, 12)}));
    EXPECT_LT(env.k.Alarms[0].RingTime, env.host.now);  // due: the catch-up rings it
}

TEST(CalendarGroup, RemovingTheSourceTakesTheGroupAway) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")});
    env.configure();
    env.start();
    ASSERT_EQ(env.k.GroupCount(), 2);
    QString error;
    ASSERT_TRUE(SetCalendarSource(env.k, QString(), QString(), &error));
    CheckCalendar(env.k);
    EXPECT_EQ(env.k.Groups.names(), QStringList{kGeneral});
    // With one group left, an index still at 1 would point past the end of the list.
    // kNoSharedGroup marks that there is no calendar group.
    EXPECT_EQ(env.k.calendar.GroupIndex, kNoSharedGroup);
    EXPECT_TRUE(ReadOwnOptions(env.optionsPath()).calendarSource.isEmpty());
}

}  // namespace

namespace {

TEST(CalendarGroup, ANewSourceThatFailsNeverRingsTheCopyOfTheOldOne) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")});
    env.configure();
    env.start();
    ASSERT_EQ(env.calendar().size(), 1);
    QString error;
    // The new source names a file that does not exist. The cached copy still holds the old
    // calendar, which must not stand in for the new one.
    ASSERT_TRUE(SetCalendarSource(env.k, env.path(QStringLiteral("gone.ics")), QString(), &error));
    QElapsedTimer waited;
    waited.start();
    while (env.prompter.shown.isEmpty() && waited.elapsed() < kEventTimeoutMs) {
        env.host.now += 5 * kSecond;
        CheckCalendar(env.k);
        QThread::msleep(10);
    }
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // Unlike a failure of the same source, where the reminders stay, a change of source drops them
    // even though nothing replaces them.
    EXPECT_TRUE(env.calendar().isEmpty());
    EXPECT_EQ(env.k.calendar.GroupIndex, kNoSharedGroup);
    // The new source stays in the options although it could not be read, so later looks go on
    // trying it.
    EXPECT_EQ(ReadOwnOptions(env.optionsPath()).calendarSource,
              env.path(QStringLiteral("gone.ics")));
}

}  // namespace

namespace {

// A look that takes as long as the test wants: the clock's tick goes on meanwhile.
TEST(CalendarGroup, TheTickGoesOnWhileALookIsUnderWay) {
    CalendarEnv env;
    env.writeCalendar({QStringLiteral("朝会")});
    env.configure();
    env.start();
    ASSERT_EQ(env.calendar().size(), 1);
    std::promise<void> release;
    // Shared, so that the look can hold its own copy and wait on it in each run. Once released it
    // stays ready, and later looks pass straight through.
    std::shared_future<void> released = release.get_future().share();
    // Released whatever happens: the watch waits for its look when the state goes.
    struct Releaser {
        std::promise<void>& promise;
        bool done = false;
        void now() {
            // A promise throws if its value is set twice. The flag lets the test call now() itself
            // and the destructor call it again.
            if (!done) promise.set_value();
            done = true;
        }
        ~Releaser() { now(); }
    } releaser{release};
    std::atomic<int> looks{0};
    // Replaces the watch after start-up, so the first reading has gone through the ordinary path
    // and only later looks hang. After the wait the real LookAtCalendar does the work.
    env.k.calendar.watch = std::make_shared<CalendarWatch>([&, released](const CalendarJob& job) {
        ++looks;
        released.wait();
        return LookAtCalendar(job);
    });
    env.writeCalendar({QStringLiteral("朝会"), QStringLiteral("夕会")}, 10);
    // Ticks until the look has begun, then a hundred more while it hangs: each returns, and
    // none starts a second look.
    QElapsedTimer waited;
    waited.start();
    while (looks.load() == 0 && waited.elapsed() < kEventTimeoutMs) {
        env.host.now += 5 * kSecond;
        EXPECT_FALSE(CheckCalendar(env.k));
        QThread::msleep(10);
    }
    ASSERT_EQ(looks.load(), 1);
    // A hundred ticks are 500 simulated seconds, enough for many looks to fall due while the first
    // is still running.
    for (int i = 0; i < 100; ++i) {
        env.host.now += 5 * kSecond;
        EXPECT_FALSE(CheckCalendar(env.k));
    }
    EXPECT_EQ(looks.load(), 1);
    EXPECT_EQ(env.calendar().size(), 1);  // the reminders read before go on ringing
    // Has to come before checkUntilChanged, which would otherwise tick until its time-out with the
    // look still blocked.
    releaser.now();
    EXPECT_TRUE(env.checkUntilChanged());
    EXPECT_EQ(env.calendar().size(), 2);
}

}  // namespace

namespace {

// A damaged file whose time stays the same is looked at but not read and parsed again.
TEST(CalendarGroup, AnUnchangedDamagedFileIsNotReadAgain) {
    CalendarEnv env;
    // The calendar is opened but has no closing line, so parsing fails and StartCalendar already
    // shows the one prompt.
    env.put(QStringLiteral("team.ics"), QByteArray("BEGIN:VCALENDAR\r\nno end"));
    env.configure();
    env.start();
    ASSERT_EQ(env.prompter.shown.size(), 1);
    // The look records its jobs away from the test's thread, so `jobs` is touched only under this
    // lock.
    std::mutex lock;
    std::vector<CalendarJob> jobs;
    env.k.calendar.watch = std::make_shared<CalendarWatch>([&](const CalendarJob& job) {
        const std::lock_guard<std::mutex> hold(lock);
        jobs.push_back(job);
        return LookAtCalendar(job);
    });
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        {
            // Held only for the comparison. Keeping it through the tick and the sleep would stop
            // the look from recording its job, and the count would not grow.
            const std::lock_guard<std::mutex> hold(lock);
            if (jobs.size() >= 3 || waited.elapsed() > kEventTimeoutMs) break;
        }
        env.host.now += 5 * kSecond;
        CheckCalendar(env.k);
        QThread::msleep(10);
    }
    const std::lock_guard<std::mutex> hold(lock);
    ASSERT_GE(jobs.size(), 3u);
    // A job that carries the file's present time and no readAnyway lets the look leave the content
    // unread. So the failed reading at start-up must have kept the file's time as well.
    const double modified = DateFromQDateTime(QFileInfo(env.icsPath()).lastModified());
    for (const CalendarJob& job : jobs) {
        EXPECT_EQ(job.knownModified, modified);
        EXPECT_FALSE(job.readAnyway);
    }
    EXPECT_EQ(env.prompter.shown.size(), 1);
}

}  // namespace

namespace {

// A server's answers, in order; the last one stays.
class ScriptedFetcher final : public CalendarFetcher {
public:
    void answer(CalendarFetch a) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_answers.push_back(std::move(a));
    }
    // Every later request gets this answer.
    void fromNowOn(CalendarFetch a) {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Replaces the whole queue. Adding v2 behind a remaining Unchanged with answer() would
        // hand out Unchanged once more before v2.
        m_answers = {std::move(a)};
    }
    int calls() {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Each fetch pushes exactly one tag, even an empty one, so the length of the list is the
        // number of requests.
        return static_cast<int>(m_etags.size());
    }
    QByteArray lastEtag() {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Empty before the first request and also after one sent without a tag; calls() tells the
        // two apart.
        return m_etags.empty() ? QByteArray() : m_etags.back();
    }
    // The login of the last request.
    CalendarLogin lastLogin() {
        const std::lock_guard<std::mutex> hold(m_lock);
        return m_login;
    }
    CalendarFetch fetch(const QString&, const CalendarLogin& login,
                        const QByteArray& etag) override {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_etags.push_back(etag);
        m_login = login;
        // An answer is removed only while another follows it. With A and B queued, three requests
        // get A, B, B.
        if (m_answers.size() > 1) {
            CalendarFetch a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return m_answers.empty() ? CalendarFetch{} : m_answers.front();
    }

private:
    // Guards all the members below: fetch() runs in the watch's look while the test queues answers
    // and reads the counters.
    std::mutex m_lock;
    std::deque<CalendarFetch> m_answers;
    std::vector<QByteArray> m_etags;
    CalendarLogin m_login;
};

// The tag given here is what the clock should send with its next request; the inner quotes belong
// to it, as in an HTTP ETag.
CalendarFetch fetched(const QByteArray& bytes, const QByteArray& etag) {
    return {CalendarFetch::Outcome::Fetched, bytes, etag, QString()};
}
CalendarFetch failed(const QString& why) {
    return {CalendarFetch::Outcome::Failed, {}, {}, why};
}

struct NetworkEnv : CalendarEnv {
    std::shared_ptr<ScriptedFetcher> server = std::make_shared<ScriptedFetcher>();
    const QString address = QStringLiteral("https://cal.example.org/team.ics");
    // Writes the options itself, so no configure() is needed. The argument is the path of a cached
    // copy, normally another environment's cachePath(), to act out a restart.
    explicit NetworkEnv(const QString& cacheDir = QString()) {
        // The lambda keeps `this`, so the environment must stay where it was built.
        k.calendar.makeFetcher = [this] { return server; };
        OwnOptions o;
        o.calendarSource = address;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(WriteOwnOptions(optionsPath(), o));
        if (!cacheDir.isEmpty()) m_cache = cacheDir;
    }
    QString cache() const { return m_cache.isEmpty() ? cachePath() : m_cache; }
    // Used instead of start(), which would ignore a cached copy taken over from another
    // environment.
    void startHere() { StartCalendar(k, optionsPath(), cache()); }
    QByteArray calendarOf(const QStringList& names) const {
        QStringList body;
        for (int i = 0; i < names.size(); ++i) body << eventAt(names[i], today, 11 + i, 0);
        return IcsCalendar(body);
    }
    // Ticks on until the server has been asked `calls` times and its answer is taken.
    void tickUntilAsked(int calls) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kEventTimeoutMs) {
            host.now += 5 * kSecond;
            CheckCalendar(k);
            // The request is counted as fetch() begins its work, before the answer has passed
            // through the look. Waiting until the watch is no longer busy makes sure there is a
            // result to take.
            if (server->calls() >= calls && !k.calendar.watch->busy()) break;
            QThread::msleep(10);
        }
        CheckCalendar(k);  // takes the answer
    }

private:
    QString m_cache;
};

TEST(CalendarGroup, ANetworkCalendarIsFetchedEveryFiveMinutesAndAChangeRingsOnce) {
    NetworkEnv env;
    env.server->answer(fetched(env.calendarOf({QStringLiteral("朝会")}), "\"v1\""));
    env.server->answer({CalendarFetch::Outcome::Unchanged, {}, {}, {}});
    env.startHere();
    EXPECT_EQ(env.server->calls(), 0);  // the start-up rings the copy only
    env.tickUntilAsked(1);              // the first tick fetches
    ASSERT_EQ(env.calendar().size(), 1);
    EXPECT_TRUE(env.server->lastEtag().isEmpty());

    // Nothing for the next four minutes; then one small request with the tag.
    for (int i = 0; i < 48; ++i) {
        env.host.now += 5 * kSecond;
        CheckCalendar(env.k);
    }
    EXPECT_EQ(env.server->calls(), 1);
    // 240 + 60 seconds make the five minutes full, so the next tick may ask again.
    env.host.now += 60 * kSecond;
    env.tickUntilAsked(2);
    EXPECT_EQ(env.server->lastEtag(), QByteArray("\"v1\""));
    // Covers both answers so far: neither the first fetch into an empty calendar nor an unchanged
    // reply counts as an update.
    EXPECT_EQ(env.updateAlarms(), 0);

    // The server has a new calendar: one update alarm.
    env.server->fromNowOn(
        fetched(env.calendarOf({QStringLiteral("朝会"), QStringLiteral("夕会")}), "\"v2\""));
    // Jumps over a whole interval at once, so the third request is due on the first tick.
    env.host.now += 5 * 60 * kSecond;
    env.tickUntilAsked(3);
    EXPECT_EQ(env.calendar().size(), 2);
    EXPECT_EQ(env.updateAlarms(), 1);
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST(CalendarGroup, AServerThatFailsIsToldOnceAndTheCopyKeepsRinging) {
    NetworkEnv env;
    env.server->answer(fetched(env.calendarOf({QStringLiteral("朝会")}), "\"v1\""));
    env.startHere();
    env.tickUntilAsked(1);
    ASSERT_EQ(env.calendar().size(), 1);
    env.server->fromNowOn(failed(QStringLiteral("サーバーにつながりません")));
    // Two failed requests, five minutes apart, must leave a single prompt.
    for (int calls = 2; calls <= 3; ++calls) {
        env.host.now += 5 * 60 * kSecond;
        env.tickUntilAsked(calls);
    }
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(
        env.prompter.shown[0].startsWith(QStringLiteral("カレンダーを読み込めませんでした")));
    EXPECT_TRUE(env.prompter.shown[0].contains(QStringLiteral("サーバーにつながりません")));
    EXPECT_EQ(env.calendar().size(), 1);

    // Started again while the server is away: the copy rings from the start.
    NetworkEnv again(env.cachePath());
    again.server->fromNowOn(failed(QStringLiteral("サーバーにつながりません")));
    again.startHere();
    // Checked before any tick: the reminder can only have come from the copy, as no request has
    // been made yet.
    EXPECT_EQ(again.calendar().size(), 1);
    again.tickUntilAsked(1);
    EXPECT_EQ(again.prompter.shown.size(), 1);
    EXPECT_EQ(again.calendar().size(), 1);
}

// Every file under `dir` that holds `text`.
QStringList filesHolding(const QString& dir, const QString& text) {
    QStringList found;
    // Goes through subfolders and hidden files too, so that the cache folder and any dot file are
    // searched.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Compares raw bytes with the UTF-8 form of the text. A file that cannot be opened is
        // passed over.
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
            found << f.fileName();
    }
    return found;
}

TEST(CalendarGroup, AKeptPasswordIsReadFromTheStoreAndSentWithTheUser) {
    NetworkEnv env;
    auto store = std::make_shared<FakeSecretStore>();
    // The entry is filed under address and user together, so SetCalendarSource must name this same
    // pair for it to be found.
    ASSERT_EQ(store
                  ->write(CalendarSecretKey(env.address, QStringLiteral("hanako")),
                          QStringLiteral("s3cret-kept"))
                  .outcome,
              SecretAnswer::Outcome::Done);
    env.k.calendar.makeSecrets = [store] { return store; };
    env.server->answer(fetched(env.calendarOf({QStringLiteral("朝会")}), "\"v1\""));
    env.startHere();
    ASSERT_TRUE(SetCalendarSource(env.k, env.address, QStringLiteral("hanako"), nullptr));
    env.tickUntilAsked(1);
    EXPECT_EQ(env.server->lastLogin().user, QStringLiteral("hanako"));
    EXPECT_EQ(env.server->lastLogin().password, QStringLiteral("s3cret-kept"));
    EXPECT_EQ(env.calendar().size(), 1);
    EXPECT_TRUE(filesHolding(env.path(QString()), QStringLiteral("s3cret-kept")).isEmpty());
}

TEST(CalendarGroup, ATypedPasswordIsKeptInTheStoreOrForThisRunOnly) {
    struct Case {
        const char* name;
        bool store;                                    // a store is there at all
        std::optional<SecretAnswer::Outcome> answers;  // how it answers; none: it keeps
        bool kept;
        const char* told;  // the start of what the user is told; empty: nothing
    };
    const Case cases[] = {
        {"a working store", true, std::nullopt, true, ""},
        {"no store at all", false, std::nullopt, false, "パスワードを保管する場所"},
        {"no store on the bus", true, SecretAnswer::Outcome::NoStore, false,
         "パスワードを保管する場所"},
        {"a store that refuses", true, SecretAnswer::Outcome::Failed, false,
         "パスワードを保管できませんでした（refused）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkEnv env;
        auto store = std::make_shared<FakeSecretStore>();
        // With no value the fake store keeps what it is given; with one it answers with that
        // outcome and keeps nothing.
        store->outcome = c.answers;
        if (c.store) env.k.calendar.makeSecrets = [store] { return store; };
        env.server->fromNowOn(fetched(env.calendarOf({QStringLiteral("朝会")}), "\"v1\""));
        env.startHere();
        ASSERT_TRUE(SetCalendarSource(env.k, env.address, QStringLiteral("taro"), nullptr));
        const QString told = KeepCalendarPassword(env.k, QStringLiteral("typed-pw-1"));
        // An empty reply means the password was kept; any text is the reason to show the user.
        EXPECT_EQ(told.isEmpty(), c.kept) << told.toStdString();
        if (!c.kept) {
            EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.told))) << told.toStdString();
        }
        // Where no store was connected the fake one exists but stays unused, so zero is right
        // there too.
        EXPECT_EQ(store->secrets().size(), c.kept ? 1u : 0u);
        // Kept or not, this run fetches with it.
        env.tickUntilAsked(1);
        EXPECT_EQ(env.server->lastLogin().password, QStringLiteral("typed-pw-1"));
        EXPECT_EQ(env.calendar().size(), 1);
        EXPECT_TRUE(filesHolding(env.path(QString()), QStringLiteral("typed-pw-1")).isEmpty());
    }
}

TEST(CalendarGroup, APasswordBelongsToOneUserOfOneCalendar) {
    NetworkEnv env;
    auto store = std::make_shared<FakeSecretStore>();
    env.k.calendar.makeSecrets = [store] { return store; };
    env.server->fromNowOn(fetched(env.calendarOf({QStringLiteral("朝会")}), "\"v1\""));
    env.startHere();
    ASSERT_TRUE(SetCalendarSource(env.k, env.address, QStringLiteral("taro"), nullptr));
    EXPECT_TRUE(KeepCalendarPassword(env.k, QStringLiteral("pw-of-taro")).isEmpty());
    // Setting the same address and user again must not drop the password or store it twice.
    ASSERT_TRUE(SetCalendarSource(env.k, env.address, QStringLiteral("taro"), nullptr));
    EXPECT_EQ(env.k.calendar.password, QStringLiteral("pw-of-taro"));
    EXPECT_EQ(store->secrets().size(), 1u);
    // Another user at the same address counts as a different login: both the password in memory
    // and the stored entry go.
    ASSERT_TRUE(SetCalendarSource(env.k, env.address, QStringLiteral("jiro"), nullptr));
    EXPECT_TRUE(env.k.calendar.password.isEmpty());
    EXPECT_TRUE(store->secrets().empty());  // taro's is forgotten
    // The first tick comes after all the changes, so the only request made carries the last login,
    // jiro without a password.
    env.tickUntilAsked(1);
    EXPECT_EQ(env.server->lastLogin().user, QStringLiteral("jiro"));
    EXPECT_TRUE(env.server->lastLogin().password.isEmpty());

    // Removing the calendar forgets the password kept for it.
    EXPECT_TRUE(KeepCalendarPassword(env.k, QStringLiteral("pw-of-jiro")).isEmpty());
    EXPECT_EQ(store->secrets().size(), 1u);
    ASSERT_TRUE(SetCalendarSource(env.k, QString(), QString(), nullptr));
    EXPECT_TRUE(store->secrets().empty());
}

// A password comes to a running clock after its own word on the socket; typed among the
// command's words it is refused, and nothing changes.
TEST(CalendarGroup, APasswordReachesARunningClockOnlyAfterItsOwnWord) {
    NetworkEnv env;
    env.startHere();
    const QStringList words{QStringLiteral("--calendar"), env.address, QStringLiteral("--user"),
                            QStringLiteral("taro")};
    // The option is refused even though the rest of the command is valid, and the checks below
    // make sure the user name was not taken over on its own.
    const std::optional<CommandReply> typed = AnswerRunningCopyCommand(
        env.k, words + QStringList{QStringLiteral("--password"), QStringLiteral("pw-typed")},
        false);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->status, kCommandBadInput);
    EXPECT_TRUE(env.k.options.calendarUser.isEmpty());
    EXPECT_TRUE(env.k.calendar.password.isEmpty());

    const std::optional<CommandReply> passed = AnswerRunningCopyCommand(
        env.k, words + QStringList{kCalendarPasswordWord, QStringLiteral("pw-from-stdin")}, false);
    ASSERT_TRUE(passed.has_value());
    // A missing store does not make the command fail: the password serves for this run, and the
    // notice travels in err beside a successful status.
    EXPECT_EQ(passed->status, kCommandDone);
    EXPECT_EQ(env.k.options.calendarUser, QStringLiteral("taro"));
    EXPECT_EQ(env.k.calendar.password, QStringLiteral("pw-from-stdin"));
    // No store here: the command is told so.
    EXPECT_TRUE(passed->err.contains(NoSecretStoreText())) << passed->err.toStdString();
    EXPECT_TRUE(filesHolding(env.path(QString()), QStringLiteral("pw-from-stdin")).isEmpty());
}

}  // namespace
