/*
 * Drives the shared alarm file with a clock set by hand: the file's modification time is set
 * relative to host.now, so each check sees a known age. CheckSharedAlarms, run as on a clock tick,
 * reads the file if it is newer than the copy read before and has settled; ReloadSharedAlarms
 * reads it without waiting for a new time. Both work on SharedAlarmFile, SharedFileTime and
 * SharedGroupIndex, with the shared group kept last in Groups. The rest covers dropping that
 * group, adding alarms from another file, and what a save then leaves out.
 */
#include "core/store/shared_alarms.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "core/base/calendar.h"
#include "support/scripted_prompter.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "support/table_messages.h"

namespace {

const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");
const QString kShared = QStringLiteral("共有ｱﾗｰﾑ");
const QString kUpdated = QStringLiteral("共有アラームが更新されました");
const QString kGivenUp = QStringLiteral(
    "共有アラームファイルを読み込めませんでした。共有アラームを取り消しますので、設定をやり直して"
    "下さい。");
constexpr double kSecond = 1.0 / 86400.0;
const QString kSharedName = QStringLiteral("shared.ini");

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void add(Kuroba& k, double ring, const QString& message, int32_t group = 0) {
    k.WorkAlarm = AlarmRecord{};
    k.WorkAlarm.RingTime = ring;
    k.WorkAlarm.EndTime = ring;
    k.WorkAlarm.Message = message;
    k.WorkAlarm.GroupIndex = group;
    ASSERT_TRUE(AddAlarm(k));
}

// A running clock with its own alarms, the given groups and the shared file configured.
struct SharedEnv : SettingsEnv {
    explicit SharedEnv(const QStringList& groups = {kGeneral}) {
        host.now = MakeDate(2031, 3, 4) + MakeTime(10, 0, 0);
        k.Groups = groups;
        // Five days ahead, behind the shared alarms, which ring from one day ahead. The expected
        // lists below rest on this order.
        add(k, host.now + 5, QStringLiteral("自分の"));
        add(k, kLastDate, QStringLiteral("#defaultbeep"));
        k.settings.SharedAlarmFile = sharedPath();
    }
    QString sharedPath() const { return path(kSharedName); }

    // Writes the shared file with these alarm messages (and the other copy's default alarm),
    // modified `age` seconds before the clock's now.
    void writeShared(const QStringList& alarms, double age) {
        FixtureFile f;
        for (int i = 0; i < alarms.size(); ++i) {
            f.records.push_back(FixtureAlarm(host.now + 1 + i, alarms[i], 0));
        }
        f.records.push_back(FixtureDefaultAlarm());
        // This name is not taken over: the clock lists the group as 共有ｱﾗｰﾑ.
        f.groups = {QStringLiteral("よその一般")};
        put(kSharedName, f.bytes());
        // Last, since put() writes the file and thereby stamps it with the real time.
        setModified(host.now - age * kSecond);
    }
    void setModified(double when) {
        QFile file(sharedPath());
        // ReadWrite keeps the content, where WriteOnly alone would truncate it, and setFileTime
        // needs an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QDateTime stamp = QDateTimeFromDate(when);
        // QDateTimeFromDate keeps whole seconds; keep the fraction too.
        stamp = stamp.addMSecs(qRound64((when - DateFromQDateTime(stamp)) * 86400000.0));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    QStringList shared() const { return AlarmMessagesInGroup(k, k.settings.SharedGroupIndex); }
};

TEST(SharedAlarms, AFileWhoseTimeDoesNotChangeIsReadOnce) {
    SharedEnv env;
    env.writeShared({s("朝礼"), s("昼休み")}, 60);
    CheckSharedAlarms(env.k);
    ASSERT_EQ(env.shared(), (QStringList{s("朝礼"), s("昼休み")}));
    const double readTime = env.k.settings.SharedFileTime;

    // New content, same modification time: not read again.
    env.writeShared({s("別の内容")}, 60);
    // host.now did not move between the two writes, so both got the same stamp; it is the stamp
    // that decides, not the content.
    for (int tick = 0; tick < 3; ++tick) {
        env.host.now += 2 * kSecond;
        CheckSharedAlarms(env.k);
    }
    EXPECT_EQ(env.shared(), (QStringList{s("朝礼"), s("昼休み")}));
    EXPECT_EQ(env.k.settings.SharedFileTime, readTime);
    EXPECT_TRUE(env.prompter.shown.isEmpty());
}

TEST(SharedAlarms, AnOlderCopyIsNotRead) {
    SharedEnv env;
    env.writeShared({s("新しい方")}, 60);
    CheckSharedAlarms(env.k);
    ASSERT_EQ(env.shared(), QStringList{s("新しい方")});

    // An hour old against one minute: a time that differs is not enough, it must be later than
    // that of the copy read before.
    env.writeShared({s("古い方")}, 3600);
    env.host.now += 2 * kSecond;
    CheckSharedAlarms(env.k);
    EXPECT_EQ(env.shared(), QStringList{s("新しい方")});
    EXPECT_FALSE(AlarmMessages(env.k).contains(kUpdated));
}

TEST(SharedAlarms, OnlyAChangeThatReplacesAlarmsPostsTheUpdateAlarm) {
    SharedEnv env;
    env.writeShared({s("朝礼"), s("昼休み")}, 60);
    CheckSharedAlarms(env.k);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));
    EXPECT_EQ(env.k.settings.SharedGroupIndex, 1);
    EXPECT_EQ(env.shared(), (QStringList{s("朝礼"), s("昼休み")}));
    EXPECT_FALSE(AlarmMessages(env.k).contains(kUpdated));

    env.host.now += 60 * kSecond;
    // Stamped 10 seconds before the new now, which is 110 seconds later than the first copy and
    // old enough to count as settled.
    env.writeShared({s("会議")}, 10);
    CheckSharedAlarms(env.k);
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{kUpdated, s("会議"), s("自分の"), QStringLiteral("#defaultbeep")}));
    // The update alarm rings at the current time and so stands first. It is a plain record without
    // repeat in group 0, outside the shared group.
    const AlarmRecord& update = env.k.Alarms[0];
    EXPECT_EQ(update.RingTime, env.host.now);
    EXPECT_EQ(update.EndTime, env.host.now);
    EXPECT_EQ(update.RepeatStep, 0);
    EXPECT_EQ(update.WeekdayMask, 0);
    EXPECT_EQ(update.BulletinPeriod, 0);
    EXPECT_EQ(update.SoundFile, QString());
    EXPECT_EQ(update.GroupIndex, 0);
    EXPECT_EQ(env.k.Alarms[1].GroupIndex, env.k.settings.SharedGroupIndex);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));

    // Nothing changed since: no second update alarm.
    env.host.now += 2 * kSecond;
    CheckSharedAlarms(env.k);
    EXPECT_EQ(AlarmMessages(env.k).count(kUpdated), 1);
}

// The default alarm of the shared file is not taken in, so the group appears empty. When the file
// gains 朝礼 a minute later, nothing was there to be replaced, hence no update alarm.
TEST(SharedAlarms, AFileWithOnlyItsDefaultAlarmMakesTheGroupAndGainingAlarmsPostsNoUpdate) {
    SharedEnv env;
    env.writeShared({}, 60);
    CheckSharedAlarms(env.k);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));
    EXPECT_EQ(env.k.settings.SharedGroupIndex, 1);
    EXPECT_EQ(AlarmMessages(env.k), (QStringList{s("自分の"), QStringLiteral("#defaultbeep")}));

    env.host.now += 60 * kSecond;
    env.writeShared({s("朝礼")}, 10);
    CheckSharedAlarms(env.k);
    EXPECT_EQ(env.shared(), QStringList{s("朝礼")});
    EXPECT_FALSE(AlarmMessages(env.k).contains(kUpdated));
}

TEST(SharedAlarms, AFileThatCannotBeReadIsGivenUpOnceAndItsAlarmsAreNotSaved) {
    const struct {
        const char* name;
        void (*spoil)(SharedEnv&);
    } cases[] = {
        {"deleted", [](SharedEnv& e) { QFile::remove(e.sharedPath()); }},
        {"replaced by a folder",
         [](SharedEnv& e) {
             // mkdir fails while a file of that name exists, so the file goes first. The path then
             // exists but cannot be read as a file.
             QFile::remove(e.sharedPath());
             QDir().mkdir(e.sharedPath());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedEnv env;
        env.writeShared({s("朝礼")}, 60);
        CheckSharedAlarms(env.k);
        ASSERT_EQ(env.shared(), QStringList{s("朝礼")});

        c.spoil(env);
        // The first failing check clears SharedAlarmFile; the next two find no path, so the
        // message is shown once.
        for (int tick = 0; tick < 3; ++tick) {
            env.host.now += 2 * kSecond;
            CheckSharedAlarms(env.k);
        }
        EXPECT_EQ(env.prompter.shown, QStringList{kGivenUp});
        EXPECT_EQ(env.k.settings.SharedAlarmFile, QString());
        // The shared alarms stay until the end ...
        EXPECT_EQ(env.shared(), QStringList{s("朝礼")});
        EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));

        // ... but are not saved.
        ASSERT_TRUE(SaveSettingsFile(env.k));
        SettingsEnv next;
        next.put(QStringLiteral("zanbel.ini"), env.get(QStringLiteral("zanbel.ini")));
        next.loadSettings();
        EXPECT_EQ(AlarmMessages(next.k),
                  (QStringList{s("自分の"), QStringLiteral("#defaultbeep")}));
        EXPECT_EQ(next.k.Groups, QStringList{kGeneral});
        EXPECT_EQ(next.k.settings.SharedAlarmFile, QString());
    }
}

TEST(SharedAlarms, AConfiguredFileThatNeverExistedIsGivenUpOnceWhileTheClockTicksOn) {
    SharedEnv env;
    ScriptedPrompter prompter;
    env.k.prompter.use(prompter);
    // The clock ticks on under the message box.
    prompter.whileShown = [&](const QString&) { CheckSharedAlarms(env.k); };
    // The prompter runs a nested check while the message is up. The file must be given up before
    // the prompt is shown, otherwise the inner check would fail on it again and show a second
    // message.
    CheckSharedAlarms(env.k);
    EXPECT_EQ(prompter.shown, QStringList{kGivenUp});
    EXPECT_EQ(env.k.settings.SharedAlarmFile, QString());
    EXPECT_EQ(env.k.settings.SharedGroupIndex, kNoSharedGroup);
    EXPECT_EQ(AlarmMessages(env.k), (QStringList{s("自分の"), QStringLiteral("#defaultbeep")}));
}

// Each step writes the shared file (alarm count, modification time in seconds from the first
// step's now), moves the clock to `at` seconds and runs one check.
struct SettleStep {
    int alarms;
    double modified;
    double at;
    bool read;
};

// A file already 5 seconds old at first sight is read at once. One first seen fresh is watched,
// and a new stamp starts the wait again: in the rewritten case the check at 10 s sees a stamp from
// 1 s, 9 seconds old, and still holds off until the check at 12 s finds it unchanged. A stamp
// ahead of the clock has no usable age, so it counts as settled once it has stayed the same
// between checks, here by 2.5 s.
TEST(SharedAlarms, AFileStillBeingWrittenIsReadOnlyOnceItSettles) {
    const struct {
        const char* name;
        std::vector<SettleStep> steps;
    } cases[] = {
        {"settled at once", {{2, 0, 5, true}}},
        {"written just now", {{2, 0, 0.5, false}, {2, 0, 1.9, false}, {2, 0, 2.5, true}}},
        {"growing between ticks",
         {{1, 0, 0.5, false}, {2, 1, 10, false}, {3, 2, 12, false}, {3, 2, 14, true}}},
        {"rewritten with a new time", {{2, 0, 0.5, false}, {2, 1, 10, false}, {2, 1, 12, true}}},
        {"time ahead of this clock", {{2, 600, 0, false}, {2, 600, 1, false}, {2, 600, 2.5, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedEnv env;
        const double start = env.host.now;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const SettleStep& step = c.steps[i];
            SCOPED_TRACE(i);
            QStringList alarms;
            for (int n = 0; n < step.alarms; ++n) alarms << QStringLiteral("共有%1").arg(n);
            // The clock goes back to the start for the write, so that the step's modified time
            // counts from one fixed moment; only then is it set to the step's own time.
            env.host.now = start;
            env.writeShared(alarms, -step.modified);
            env.host.now = start + step.at * kSecond;
            CheckSharedAlarms(env.k);
            if (step.read) {
                EXPECT_EQ(env.shared(), alarms);
                // The stamp passes through milliseconds on its way to the file, so it is compared
                // to within one millisecond.
                EXPECT_NEAR(env.k.settings.SharedFileTime, start + step.modified * kSecond,
                            0.001 * kSecond);
            } else {
                EXPECT_EQ(env.k.settings.SharedGroupIndex, kNoSharedGroup);
                EXPECT_EQ(env.k.settings.SharedFileTime, 0);
            }
        }
        EXPECT_TRUE(env.prompter.shown.isEmpty());
    }
}

TEST(SharedAlarms, ReloadWithoutAPathRemovesTheSharedGroupAndItsAlarms) {
    SharedEnv env({kGeneral, QStringLiteral("仕事")});
    env.writeShared({s("朝礼"), s("昼休み")}, 60);
    CheckSharedAlarms(env.k);
    ASSERT_EQ(env.k.settings.SharedGroupIndex, 2);

    env.k.settings.SharedAlarmFile.clear();
    // True as shared alarms were taken away; the second call below has none left to remove and
    // returns false.
    EXPECT_TRUE(ReloadSharedAlarms(env.k));
    EXPECT_EQ(AlarmMessages(env.k), (QStringList{s("自分の"), QStringLiteral("#defaultbeep")}));
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("仕事")}));
    EXPECT_EQ(env.k.GroupCount(), 2);
    EXPECT_EQ(env.k.settings.SharedGroupIndex, kNoSharedGroup);
    EXPECT_FALSE(ReloadSharedAlarms(env.k));
    EXPECT_EQ(env.k.GroupCount(), 2);
}

// Dropping the shared alarms keeps the shared file set: the next reload brings them back,
// last, behind a group made meanwhile.
TEST(SharedAlarms, DroppedSharedAlarmsComeBackLastAtTheNextReload) {
    SharedEnv env({kGeneral});
    env.writeShared({s("朝礼")}, 60);
    CheckSharedAlarms(env.k);
    ASSERT_EQ(env.k.settings.SharedGroupIndex, 1);
    const QString sharedFile = env.k.settings.SharedAlarmFile;

    DropSharedAlarms(env.k);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, sharedFile);
    EXPECT_EQ(env.k.settings.SharedGroupIndex, kNoSharedGroup);
    EXPECT_EQ(env.k.Groups, QStringList{kGeneral});
    EXPECT_EQ(AlarmMessages(env.k), (QStringList{s("自分の"), QStringLiteral("#defaultbeep")}));

    AddGroup(env.k);
    env.k.Groups[1] = QStringLiteral("新しい");
    // The file's time has not changed since it was read, yet a reload takes it in. It returns
    // false since no shared alarms were present to be replaced.
    EXPECT_FALSE(ReloadSharedAlarms(env.k));
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("新しい"), kShared}));
    EXPECT_EQ(env.k.settings.SharedGroupIndex, 2);
    EXPECT_EQ(AlarmMessagesInGroup(env.k, 2), QStringList{s("朝礼")});
}

// The path points at the file the clock itself saves to. Reloading from it must clear the path and
// take nothing in, neither the saved alarm 保存済み nor the texts, or the unsaved AmText would be
// lost.
TEST(SharedAlarms, TheClocksOwnSettingsFileIsNoSharedFile) {
    SharedEnv env;
    env.k.settings.AmText = QStringLiteral("まだ保存していない");
    env.k.settings.SharedAlarmFile = env.k.SettingsPath;
    FixtureFile own;
    own.records = {FixtureAlarm(1, s("保存済み")), FixtureDefaultAlarm()};
    own.groups = {kGeneral};
    env.put(QStringLiteral("zanbel.ini"), own.bytes());

    EXPECT_FALSE(ReloadSharedAlarms(env.k));
    EXPECT_EQ(env.k.settings.SharedAlarmFile, QString());
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("まだ保存していない"));
    EXPECT_EQ(AlarmMessages(env.k), (QStringList{s("自分の"), QStringLiteral("#defaultbeep")}));
}

// Three local groups with an alarm each and the shared group with two alarms.
struct AdditionEnv : SharedEnv {
    AdditionEnv() : SharedEnv({kGeneral, QStringLiteral("仕事"), QStringLiteral("家族")}) {
        add(k, host.now + 6, QStringLiteral("仕事の"), 1);
        add(k, host.now + 7, QStringLiteral("家族の"), 2);
        SortAlarms(k);
        writeShared({s("朝礼"), s("昼休み")}, 60);
        CheckSharedAlarms(k);
        FixtureFile f;
        // Groups are numbered within the file: 0 is 甲 and 1 is 乙. The am text is there to show up
        // if the file's settings were taken over along with its alarms.
        f.records = {FixtureAlarm(host.now + 3, QStringLiteral("追加甲"), 0),
                     FixtureAlarm(host.now + 4, QStringLiteral("追加乙"), 1),
                     FixtureDefaultAlarm()};
        f.groups = {QStringLiteral("甲"), QStringLiteral("乙")};
        f.am = QStringLiteral("よそ");
        put(QStringLiteral("add.kra"), f.bytes());
    }
};

// The new groups go in where the shared group stood: file group 0 becomes 3, file group 1 becomes
// 4, and the shared group moves from 3 to 5 with its alarms renumbered to match. Groups 0 to 2
// keep their numbers.
TEST(SharedAlarms, AnAdditionFileGoesBetweenTheLocalGroupsAndTheSharedGroup) {
    AdditionEnv env;
    ASSERT_EQ(env.k.settings.SharedGroupIndex, 3);
    AddAlarmsFromFile(env.k, env.path(QStringLiteral("add.kra")));

    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("仕事"), QStringLiteral("家族"),
                                         QStringLiteral("甲"), QStringLiteral("乙"), kShared}));
    EXPECT_EQ(env.k.GroupCount(), 6);
    EXPECT_EQ(env.k.settings.SharedGroupIndex, 5);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, env.sharedPath());
    EXPECT_EQ(env.shared(), (QStringList{s("朝礼"), s("昼休み")}));
    EXPECT_EQ(AlarmMessagesInGroup(env.k, 3), QStringList{QStringLiteral("追加甲")});
    EXPECT_EQ(AlarmMessagesInGroup(env.k, 4), QStringList{QStringLiteral("追加乙")});
    EXPECT_EQ(AlarmMessagesInGroup(env.k, 1), QStringList{QStringLiteral("仕事の")});
    EXPECT_EQ(AlarmMessagesInGroup(env.k, 2), QStringList{QStringLiteral("家族の")});
    EXPECT_EQ(AlarmMessages(env.k).last(), QStringLiteral("#defaultbeep"));
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("午前"));
    EXPECT_FALSE(AlarmMessages(env.k).contains(kUpdated));
}

TEST(SharedAlarms, ShutDownAfterAnAdditionSavesItsAlarmsAndGroups) {
    AdditionEnv env;
    AddAlarmsFromFile(env.k, env.path(QStringLiteral("add.kra")));
    ASSERT_TRUE(SaveSettingsFile(env.k));

    SettingsEnv next;
    next.put(QStringLiteral("zanbel.ini"), env.get(QStringLiteral("zanbel.ini")));
    next.loadSettings();
    EXPECT_EQ(next.k.Groups, (QStringList{kGeneral, QStringLiteral("仕事"), QStringLiteral("家族"),
                                          QStringLiteral("甲"), QStringLiteral("乙")}));
    // In order of ring time: 3 and 4 days ahead for the added alarms, then 5, 6 and 7 for the
    // local ones. There is one default alarm, so the addition file's own was not added as a
    // second.
    EXPECT_EQ(AlarmMessages(next.k),
              (QStringList{QStringLiteral("追加甲"), QStringLiteral("追加乙"), s("自分の"),
                           QStringLiteral("仕事の"), QStringLiteral("家族の"),
                           QStringLiteral("#defaultbeep")}));
    EXPECT_EQ(AlarmMessagesInGroup(next.k, 3), QStringList{QStringLiteral("追加甲")});
    EXPECT_EQ(AlarmMessagesInGroup(next.k, 4), QStringList{QStringLiteral("追加乙")});
    EXPECT_EQ(next.k.settings.SharedAlarmFile, env.sharedPath());
}

TEST(SharedAlarms, TheOwnSettingsFilePickedAsAdditionFileOnlyAddsItsAlarms) {
    SharedEnv env;
    env.k.settings.SharedAlarmFile.clear();
    env.k.settings.AmText = QStringLiteral("まだ保存していない");
    FixtureFile own;
    own.records = {FixtureAlarm(env.host.now + 2, s("保存済み")), FixtureDefaultAlarm()};
    own.groups = {kGeneral};
    env.put(QStringLiteral("zanbel.ini"), own.bytes());

    AddAlarmsFromFile(env.k, env.k.SettingsPath);
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("まだ保存していない"));
    EXPECT_EQ(env.k.SettingsPath, env.path(QStringLiteral("zanbel.ini")));
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{s("保存済み"), s("自分の"), QStringLiteral("#defaultbeep")}));
    // The added group gets an entry of its own even when a group of the same name exists; names
    // are not merged.
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kGeneral}));
}

}  // namespace
