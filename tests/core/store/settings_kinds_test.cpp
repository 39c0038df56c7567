/*
 * Checks how loading depends on the part a file plays. The clock's own settings file, or the
 * initial file national.kra in its place, sets the options, table, groups and history. The shared
 * file, known by its path in SharedAlarmFile, and an addition file bring in alarms and groups but
 * leave the clock's settings, history and notices alone. Those tests set up a clock with
 * prepareRunningClock, set SharedAlarmFile before the load, read a foreignFile and end with
 * expectOwnSettingsKept.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "core/base/calendar.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "support/table_messages.h"

namespace {

const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");
const QString kShared = QStringLiteral("共有ｱﾗｰﾑ");
// The complete text, since the tests compare the whole list of messages with it.
const QString kBadMagicText = QStringLiteral("アラームファイルが古い形式のため読み込めません");

void add(Kuroba& k, double ring, const QString& message, int32_t group = 0) {
    // Cleared first, so that no field of the alarm added before is carried into this one.
    k.WorkAlarm = AlarmRecord{};
    k.WorkAlarm.RingTime = ring;
    k.WorkAlarm.EndTime = ring;
    k.WorkAlarm.Message = message;
    k.WorkAlarm.GroupIndex = group;
    ASSERT_TRUE(AddAlarm(k));
}

// A running clock: one own alarm, its default alarm, `groups` and some settings of its own.
void prepareRunningClock(Kuroba& k, const QStringList& groups) {
    // Rings at 100, between the 50 and the 200 or 300 of the files' alarms, so the tests can see
    // alarms sorted in on both sides of it.
    add(k, 100, QStringLiteral("自分の"));
    add(k, kLastDate, QStringLiteral("#defaultbeep"));
    k.Groups = groups;
    k.settings.AmText = QStringLiteral("自分");
    k.settings.OptionFlags = 0x0001;
    k.history.HistoryLines = {QStringLiteral("自分の履歴")};
    k.board.BulletinCount = 1;
    k.board.BulletinText[0] = QStringLiteral("自分のお知らせ");
}

// Another copy's file: its own settings, history and notices, which are never taken.
FixtureFile foreignFile(std::vector<FixtureRecord> records, QStringList groups) {
    // Its options, AM text, history, notice and BeepOnce differ from those of the prepared clock,
    // so a value wrongly taken over shows up.
    FixtureFile f;
    f.options = static_cast<int16_t>(0x8012);
    f.am = QStringLiteral("よそ");
    f.text = 0x0000FF;
    f.labelBack = 0x00FFFF;
    f.sharedFile = QStringLiteral("/elsewhere");
    f.beepOnce = 1;
    f.records = std::move(records);
    f.groups = std::move(groups);
    f.history = {QStringLiteral("よその履歴")};
    f.notices = {{QStringLiteral("よそのお知らせ"), 5.0}};
    return f;
}

// Expects a clock from prepareRunningClock whose SharedAlarmFile was set to other.ini, even in
// tests that load another file.
void expectOwnSettingsKept(const SettingsEnv& env) {
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("自分"));
    EXPECT_EQ(env.k.settings.OptionFlags, 0x0001);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, env.path(QStringLiteral("other.ini")));
    EXPECT_EQ(env.k.settings.BeepOnce, 0);
    EXPECT_EQ(env.k.history.HistoryLines, QStringList{QStringLiteral("自分の履歴")});
    EXPECT_EQ(env.k.board.BulletinCount, 1);
    EXPECT_EQ(env.k.board.BulletinText[0], QStringLiteral("自分のお知らせ"));
    EXPECT_TRUE(env.host.dateCaptions.isEmpty());
    // The calling tests don't set the host's colour, so this is the one it started with; the
    // foreign file's text colour would show as 255.
    EXPECT_EQ(env.host.fore, 65280);
    EXPECT_EQ(env.host.left, 1500);
    EXPECT_TRUE(env.k.StartupCatchUp);
}

TEST(SettingsKinds, ASharedFileWithOnlyItsDefaultAlarmAddsNothingButTheGroup) {
    SettingsEnv env;
    prepareRunningClock(env.k, {kGeneral});
    env.k.settings.SharedAlarmFile = env.path(QStringLiteral("other.ini"));
    env.put(QStringLiteral("other.ini"), foreignFile({FixtureDefaultAlarm()}, {kGeneral}).bytes());
    // A fixed time in whole seconds, so SharedFileTime can be compared exactly.
    const QDateTime stamp(QDate(2031, 5, 6), QTime(7, 8, 9));
    QFile touched(env.path(QStringLiteral("other.ini")));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. This comes after
    // the put, because writing would change the time again.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
    touched.close();

    env.load(QStringLiteral("other.ini"));
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{QStringLiteral("自分の"), QStringLiteral("#defaultbeep")}));
    // The shared group is made even though no alarm came with it. The file's own group name is not
    // added a second time.
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, kShared}));
    EXPECT_EQ(env.k.GroupCount(), 2);
    EXPECT_EQ(env.k.settings.SharedGroupIndex, 1);
    EXPECT_EQ(env.k.settings.SharedFileTime, DateFromQDateTime(stamp));
    expectOwnSettingsKept(env);
}

TEST(SettingsKinds, SharedAlarmsAllGoIntoTheExistingSharedGroup) {
    SettingsEnv env;
    prepareRunningClock(env.k, {kGeneral, QStringLiteral("仕事"), kShared});
    // Must point at the place of 共有ｱﾗｰﾑ in the list above; the load then uses that group and makes
    // no second one.
    env.k.settings.SharedGroupIndex = 2;
    env.k.settings.SharedAlarmFile = env.path(QStringLiteral("other.ini"));
    // The second alarm names group 7, which the file itself doesn't have. For shared alarms the
    // file's groups count for nothing, so groups 0 and 7 both become 2.
    env.put(QStringLiteral("other.ini"),
            foreignFile({FixtureAlarm(50, QStringLiteral("共有1"), 0),
                         FixtureAlarm(200, QStringLiteral("共有2"), 7), FixtureDefaultAlarm()},
                        {QStringLiteral("x"), QStringLiteral("y")})
                .bytes());
    env.load(QStringLiteral("other.ini"));
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{QStringLiteral("共有1"), QStringLiteral("自分の"),
                           QStringLiteral("共有2"), QStringLiteral("#defaultbeep")}));
    EXPECT_EQ(env.k.Alarms[0].GroupIndex, 2);
    EXPECT_EQ(env.k.Alarms[1].GroupIndex, 0);
    EXPECT_EQ(env.k.Alarms[2].GroupIndex, 2);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("仕事"), kShared}));
    EXPECT_EQ(env.k.settings.SharedGroupIndex, 2);
    // The file was written just now, so its time can't be known beforehand; any time above 0 shows
    // that it was noted.
    EXPECT_GT(env.k.settings.SharedFileTime, 0);
    expectOwnSettingsKept(env);
}

TEST(SettingsKinds, AnAdditionFileShiftsItsGroupsPastTheExistingOnes) {
    SettingsEnv env;
    prepareRunningClock(env.k, {kGeneral, QStringLiteral("仕事"), QStringLiteral("家族")});
    env.k.settings.SharedAlarmFile = env.path(QStringLiteral("other.ini"));
    env.put(QStringLiteral("add.kra"),
            foreignFile({FixtureAlarm(300, QStringLiteral("追加0"), 0),
                         FixtureAlarm(50, QStringLiteral("追加1"), 1), FixtureDefaultAlarm()},
                        {QStringLiteral("甲"), QStringLiteral("乙")})
                .bytes());
    env.load(QStringLiteral("add.kra"));
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{QStringLiteral("追加1"), QStringLiteral("自分の"),
                           QStringLiteral("追加0"), QStringLiteral("#defaultbeep")}));
    // The file's groups move up by the three there were: 追加1 goes from 1 to 4, and 追加0 from 0 to
    // 3.
    EXPECT_EQ(env.k.Alarms[0].GroupIndex, 4);
    EXPECT_EQ(env.k.Alarms[2].GroupIndex, 3);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("仕事"), QStringLiteral("家族"),
                                         QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_EQ(env.k.GroupCount(), 5);
    // The path is not the one in SharedAlarmFile, so no shared group comes into being.
    EXPECT_EQ(env.k.settings.SharedGroupIndex, kNoSharedGroup);
    expectOwnSettingsKept(env);
}

TEST(SettingsKinds, OnlyTheFilesOwnTrailingDefaultAlarmsAreDropped) {
    // Both alarms at the end of "two trailing" go, including the one with "(2)" after the name.
    // The one in the middle rings at 20 with another alarm behind it, so it stays like any other.
    const struct {
        const char* name;
        std::vector<FixtureRecord> records;
        QStringList added;
    } cases[] = {
        {"none", {}, {}},
        {"only default", {FixtureDefaultAlarm()}, {}},
        {"two trailing",
         {FixtureAlarm(10, QStringLiteral("a")), FixtureDefaultAlarm(),
          FixtureAlarm(kLastDate, QStringLiteral("#defaultbeep(2)"))},
         {QStringLiteral("a")}},
        {"one in the middle",
         {FixtureAlarm(10, QStringLiteral("a")), FixtureAlarm(20, QStringLiteral("#defaultbeep")),
          FixtureAlarm(30, QStringLiteral("b"))},
         {QStringLiteral("a"), QStringLiteral("#defaultbeep"), QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        SettingsEnv env;
        env.k.Groups = {kGeneral};
        add(env.k, kLastDate, QStringLiteral("#defaultbeep"));  // the table's own: always kept
        FixtureFile f;
        f.records = c.records;
        env.put(QStringLiteral("add.kra"), f.bytes());
        env.load(QStringLiteral("add.kra"));
        QStringList expected = c.added;
        // The clock's own default alarm rings at kLastDate and so comes after whatever was added.
        expected << QStringLiteral("#defaultbeep");
        EXPECT_EQ(AlarmMessages(env.k), expected) << c.name;
    }
}

TEST(SettingsKinds, NoSettingsFileAndNoInitialFileGiveTheDefaults) {
    SettingsEnv env;
    Kuroba& k = env.k;
    prepareRunningClock(k, {});
    // These values differ from the defaults, so each reset can be seen.
    k.settings.PmText = QStringLiteral("PM");
    k.settings.Hour24Text = QStringLiteral("H");
    k.settings.TextColor = 1;
    k.settings.WindowBackColor = 2;
    k.settings.SharedGroupIndex = 4;
    k.settings.BeepOnce = 1;
    env.host.left = 4500;
    env.host.top = 600;
    env.host.fore = 7;
    const QString path = env.load(QStringLiteral("zanbel.ini"));

    // The initial file's path is returned and kept in SettingsPath although no such file exists,
    // and its absence is not told to the user.
    EXPECT_EQ(path, env.path(QStringLiteral("national.kra")));
    EXPECT_EQ(k.SettingsPath, path);
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    EXPECT_EQ(k.AlarmCount(), 0);
    EXPECT_EQ(k.settings.OptionFlags, 0);
    EXPECT_EQ(k.settings.AmText, QStringLiteral("午前"));
    EXPECT_EQ(k.settings.PmText, QStringLiteral("午後"));
    EXPECT_EQ(k.settings.Hour24Text, QString());
    // No file gives a position, so the settings take the one the window has now.
    EXPECT_EQ(k.settings.WindowLeft, 4500.0f);
    EXPECT_EQ(k.settings.WindowTop, 600.0f);
    EXPECT_EQ(k.settings.TextColor, 65280);
    EXPECT_EQ(k.settings.LabelBackColor, 0);
    EXPECT_EQ(k.settings.WindowBackColor, 4144959);
    EXPECT_EQ(k.settings.SharedGroupIndex, kNoSharedGroup);
    EXPECT_EQ(k.settings.BeepOnce, 0);
    EXPECT_EQ(k.Groups, QStringList{kGeneral});
    EXPECT_EQ(k.GroupCount(), 1);
    EXPECT_TRUE(k.StartupCatchUp);
    EXPECT_EQ(env.host.fore, 65280);
    EXPECT_EQ(env.host.back, 0);
    EXPECT_EQ(env.host.windowBack, 4144959);
    EXPECT_EQ(env.host.left, 4500);
    EXPECT_TRUE(env.host.dateCaptions.isEmpty());
}

TEST(SettingsKinds, TheInitialFileTakesTheDirectoryOfTheSettingsPath) {
    const struct {
        // The first pair asks for a backslash to be taken as a separator on any platform, and the
        // last for a bare name to stay bare. The files must not exist, or they would be read
        // instead.
        QString settings, initial;
    } cases[] = {
        {QStringLiteral("C:\\ペロリー\\zanbel.ini"), QStringLiteral("C:\\ペロリー\\national.kra")},
        {QStringLiteral("/no/such/dir/zanbel.ini"), QStringLiteral("/no/such/dir/national.kra")},
        {QStringLiteral("zanbel.ini"), QStringLiteral("national.kra")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        Kuroba k;
        k.SettingsPath = c.settings;
        const SettingsReadReport report = LoadOwnSettingsFile(k);
        EXPECT_EQ(report.kind, SettingsFileKind::Initial);
        EXPECT_EQ(report.path, c.initial);
        EXPECT_EQ(k.SettingsPath, c.initial);
        EXPECT_EQ(k.GroupCount(), 1);
    }
}

TEST(SettingsKinds, TheInitialFileIsReadAsTheSettingsFile) {
    SettingsEnv env;
    FixtureFile f;
    f.am = QStringLiteral("朝");
    // Group 1 stays 1, because the initial file's groups become the list itself and are not put
    // behind others.
    f.records = {FixtureAlarm(10, QStringLiteral("初期"), 1), FixtureDefaultAlarm()};
    f.groups = {kGeneral, QStringLiteral("祝日")};
    f.history = {QStringLiteral("初期の履歴")};
    env.put(QStringLiteral("national.kra"), f.bytes());
    env.loadSettings();
    EXPECT_EQ(env.k.SettingsPath, env.path(QStringLiteral("national.kra")));
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("朝"));
    EXPECT_EQ(AlarmMessages(env.k),
              (QStringList{QStringLiteral("初期"), QStringLiteral("#defaultbeep")}));
    EXPECT_EQ(env.k.Alarms[0].GroupIndex, 1);
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("祝日")}));
    EXPECT_EQ(env.k.history.HistoryLines, QStringList{QStringLiteral("初期の履歴")});
}

TEST(SettingsKinds, AnUnknownMagicIsToldOnceAndReadsNothing) {
    FixtureFile good;
    good.am = QStringLiteral("よそ");
    good.records = {FixtureAlarm(10, QStringLiteral("読まない"))};
    good.groups = {QStringLiteral("読まない")};
    // Drops the Int16, the string count and the 27 characters of the header. What remains is a
    // good body, so the changed header alone must stop the reading.
    const QByteArray body = good.bytes().mid(2 + 2 + 27);
    // One letter changed, another case, an empty string, half of the first Int16 and an empty
    // file: the header has to match exactly, and a file too short to hold one counts as unknown.
    const QByteArray files[] = {
        FileBytes().i16(1).str("Kuroba-Clock 973b AlarmData").raw(body),
        FileBytes().i16(1).str("kuroba-clock 973a alarmdata").raw(body),
        FileBytes().i16(1).str("").raw(body),
        FileBytes().raw({0x01}),
        QByteArray(),
    };
    for (const QByteArray& bytes : files) {
        // The settings file: empty table, defaults, group 0.
        SettingsEnv settings;
        // Starts from a clock in use, to show that an unreadable settings file still clears the
        // table and sets the defaults.
        prepareRunningClock(settings.k, {});
        settings.put(QStringLiteral("zanbel.ini"), bytes);
        settings.loadSettings();
        EXPECT_EQ(settings.prompter.shown, QStringList{kBadMagicText}) << bytes.toHex().data();
        EXPECT_EQ(settings.k.AlarmCount(), 0);
        EXPECT_EQ(settings.k.settings.AmText, QStringLiteral("午前"));
        EXPECT_EQ(settings.k.Groups, QStringList{kGeneral});
        EXPECT_EQ(settings.host.fore, 65280);

        // An addition file: the table as it was.
        SettingsEnv addition;
        prepareRunningClock(addition.k, {kGeneral});
        // Names a file other than the one loaded, so add.kra is read as an addition;
        // expectOwnSettingsKept also looks for this path.
        addition.k.settings.SharedAlarmFile = addition.path(QStringLiteral("other.ini"));
        addition.put(QStringLiteral("add.kra"), bytes);
        addition.load(QStringLiteral("add.kra"));
        EXPECT_EQ(addition.prompter.shown, QStringList{kBadMagicText});
        EXPECT_EQ(AlarmMessages(addition.k),
                  (QStringList{QStringLiteral("自分の"), QStringLiteral("#defaultbeep")}));
        EXPECT_EQ(addition.k.Groups, QStringList{kGeneral});
        expectOwnSettingsKept(addition);
    }
}

TEST(SettingsKinds, WithoutMessageBoxesOrWindowAnUnknownMagicStillReadsNothing) {
    SettingsEnv env;
    // Replaces the prompter and host that SettingsEnv connected. Refusing the file must not depend
    // on a message being shown or a window being there.
    env.k.prompter.useQuiet();
    env.k.host.useQuiet();
    env.put(QStringLiteral("zanbel.ini"), FileBytes().i16(1).str("something else"));
    env.loadSettings();
    EXPECT_EQ(env.k.AlarmCount(), 0);
    EXPECT_EQ(env.k.GroupCount(), 1);
}

}  // namespace
