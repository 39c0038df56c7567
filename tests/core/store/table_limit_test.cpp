// A settings file with more records than the table holds still leaves the default alarm as
// the table's last record, and the user hears about the alarms that were left out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/admin/alarm_list.h"
#include "core/base/alarm_table.h"
#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/program_start.h"
#include "core/store/read_problems.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/faked_kuroba.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture_file.h"

namespace {

// Differs from default.wav, so the test can tell a default alarm read from the file from one that
// start-up added.
const QString kOwnSound = QStringLiteral("/home/user/音/いつもの.wav");

// The alarms lie one minute apart (1 / 1440 of a day) and carry their index in the message, so
// file order is also ring-time order, and a message shows which records were kept.
QByteArray fileWith(int alarms, bool ownDefault) {
    FixtureFile f;
    f.records.reserve(static_cast<size_t>(alarms) + 1);
    for (int i = 0; i < alarms; ++i)
        f.records.push_back(
            FixtureAlarm(MakeDate(2031, 1, 1) + i / 1440.0, QStringLiteral("予定%1").arg(i)));
    if (ownDefault) {
        FixtureRecord d = FixtureDefaultAlarm();
        d.sound = kOwnSound;
        f.records.push_back(d);
    }
    f.groups = {QStringLiteral("一般のｱﾗｰﾑ")};
    return f.bytes();
}

// One place in the table belongs to the default alarm, so kMaxAlarms - 1 real alarms fit and
// leftOut is whatever exceeds that. With kMaxAlarms + 3000 alarms it is 3001, whether or not the
// file brings its own default alarm.
struct LimitCase {
    const char* name;
    int alarms;       // real alarms in the file
    bool ownDefault;  // the file ends with its default alarm
    int leftOut;      // alarms the table cannot take
};
// GoogleTest calls this to print the parameter by its name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class TableLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TableLimit, TheDefaultAlarmStaysLastAndTheLeftOutAlarmsAreTold) {
    const LimitCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = fileWith(c.alarms, c.ownDefault);
    {
        // The enclosing block closes the file, and so flushes it, before StartUp reads it.
        QFile f(dir.filePath(QStringLiteral("zanbel.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    FakedKuroba faked;
    Kuroba& k = faked.k;
    ScriptedPrompter& prompter = faked.prompter;
    // The tick ends catch-up at once without touching the table, so what is checked below is the
    // table as it was read and completed.
    StartUp(k, dir.path(), {1350, 2235, 60, 195}, [](Kuroba& kk) { kk.StartupCatchUp = false; });

    // For a file of kMaxAlarms alarms with one left out, kept is kMaxAlarms - 1, and the default
    // alarm brings the count to exactly kMaxAlarms.
    const int kept = c.alarms - c.leftOut;
    ASSERT_EQ(k.AlarmCount(), kept + 1);
    ASSERT_LE(k.AlarmCount(), kMaxAlarms);
    const AlarmRecord& last = k.Alarms[static_cast<size_t>(k.AlarmCount() - 1)];
    EXPECT_EQ(last.Message, QStringLiteral("#defaultbeep"));
    // The file's own default alarm stands behind all the records that were dropped, and its sound
    // must still be the one in use. Only a file without one gets default.wav.
    EXPECT_EQ(last.SoundFile,
              c.ownDefault ? kOwnSound : k.ProgramDir + QStringLiteral("default.wav"));
    // The alarms kept are the file's first ones; the one before the default alarm is real.
    EXPECT_EQ(k.Alarms[static_cast<size_t>(kept - 1)].Message,
              QStringLiteral("予定%1").arg(kept - 1));
    // The list shows every real alarm and never the default alarm.
    EXPECT_EQ(FillAlarmList(k, false).Lines.size(), kept);

    if (c.leftOut == 0) {
        EXPECT_TRUE(prompter.shown.isEmpty());
        // Nothing was lost, so no copy may appear beside the settings file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("zanbel.ini")});
        return;
    }
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(
        QStringLiteral("のうち %1 件を読み込めませんでした").arg(c.leftOut)))
        << prompter.shown[0].toStdString();
    // The whole file is kept beside the one the shut-down writes.
    const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("zanbel.ini.full-*")});
    ASSERT_EQ(copies.size(), 1);
    // The message has to name the copy by its full path, so that the user can find the alarms that
    // were left out.
    EXPECT_TRUE(prompter.shown[0].contains(dir.filePath(copies[0])));
    QFile copy(dir.filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Compared byte for byte: the copy holds the records beyond the limit too, which the table no
    // longer has.
    EXPECT_EQ(copy.readAll(), bytes);
}

// The prefix makes this suite Files/TableLimit, which is why the plain TEST below can use the name
// TableLimit without sharing the fixture.
INSTANTIATE_TEST_SUITE_P(
    Files, TableLimit,
    ::testing::Values(LimitCase{"FullTableWithItsDefaultAlarm", kMaxAlarms - 1, true, 0},
                      LimitCase{"NoDefaultAlarmButRoomForIt", kMaxAlarms - 1, false, 0},
                      LimitCase{"AsManyAlarmsAsTheTableHolds", kMaxAlarms, false, 1},
                      LimitCase{"OneTooManyBeforeItsDefaultAlarm", kMaxAlarms, true, 1},
                      LimitCase{"ManyMore", kMaxAlarms + 3000, true, 3001},
                      LimitCase{"ManyMoreWithoutDefaultAlarm", kMaxAlarms + 3000, false, 3001}),
    [](const auto& test) { return std::string(test.param.name); });

// The initial file is never written, so nothing of it is copied; its lost alarms are told.
TEST(TableLimit, AnInitialFileWithTooManyAlarmsIsToldButNotCopied) {
    QTemporaryDir dir;
    // No default alarm in the file, so kMaxAlarms - 1 of the kMaxAlarms + 4 alarms fit and 5 are
    // left out.
    const QByteArray bytes = fileWith(kMaxAlarms + 4, false);
    QFile f(dir.filePath(QStringLiteral("national.kra")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    // Closed by hand because f lives until the end of the test, and unflushed bytes would be
    // missing when StartUp reads the file.
    f.close();
    FakedKuroba faked;
    Kuroba& k = faked.k;
    ScriptedPrompter& prompter = faked.prompter;
    StartUp(k, dir.path(), {1350, 2235, 60, 195}, [](Kuroba& kk) { kk.StartupCatchUp = false; });
    ASSERT_EQ(k.AlarmCount(), kMaxAlarms);
    EXPECT_EQ(k.Alarms[kMaxAlarms - 1].Message, QStringLiteral("#defaultbeep"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("のうち 5 件を読み込めませんでした")))
        << prompter.shown[0].toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("national.kra")});
}

// A record of a group that does not exist rings and is saved; it has to be listed somewhere.
TEST(StrayGroupNumbers, RecordsOfNoGroupJoinGroupZeroWhenRead) {
    FixtureFile own;
    own.records = {FixtureAlarm(MakeDate(2031, 1, 1), QStringLiteral("仕事の"), 1),
                   FixtureAlarm(MakeDate(2031, 1, 2), QStringLiteral("先の番号"), 2),
                   FixtureAlarm(MakeDate(2031, 1, 3), QStringLiteral("負の番号"), -5),
                   FixtureAlarm(MakeDate(2031, 1, 4), QStringLiteral("巨大な番号"), 2147483647),
                   FixtureDefaultAlarm()};
    own.groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
    // An addition's groups go behind those already there, so its group 0 becomes 0 + 2 = 2. The
    // number -1 is the tricky one: checked only after that shift, it would pass as -1 + 2 = 1 and
    // put the alarm into an unrelated group.
    FixtureFile addition;
    addition.records = {FixtureAlarm(MakeDate(2031, 2, 1), QStringLiteral("追加の組の"), 0),
                        FixtureAlarm(MakeDate(2031, 2, 2), QStringLiteral("追加の先の番号"), 1),
                        FixtureAlarm(MakeDate(2031, 2, 3), QStringLiteral("追加の負の番号"), -1)};
    addition.groups = {QStringLiteral("追加")};

    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(QStringLiteral("zanbel.ini"), own.bytes());
    put(QStringLiteral("add.kra"), addition.bytes());
    FakedKuroba faked;
    Kuroba& k = faked.k;
    // Has to come first: the loader is given nothing but k, so it depends on the paths set here.
    FixStartupPaths(k, dir.path());
    (void)LoadOwnSettingsFile(k);
    const QString add = dir.filePath(QStringLiteral("add.kra"));
    TellReadProblems(k, LoadSettingsFile(k, SettingsFileKind::Addition, add, CatchUp::On));

    const auto groupOf = [&](const QString& message) {
        for (int32_t i = 0; i < k.AlarmCount(); ++i)
            if (k.Alarms[static_cast<size_t>(i)].Message == message)
                return k.Alarms[static_cast<size_t>(i)].GroupIndex;
        // A value no check expects, so a missing alarm fails the test and is not mistaken for one
        // in group 0.
        return -100;
    };
    EXPECT_EQ(k.Groups, (QStringList{QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事"),
                                     QStringLiteral("追加")}));
    EXPECT_EQ(groupOf(QStringLiteral("仕事の")), 1);
    EXPECT_EQ(groupOf(QStringLiteral("先の番号")), 0);
    EXPECT_EQ(groupOf(QStringLiteral("負の番号")), 0);
    EXPECT_EQ(groupOf(QStringLiteral("巨大な番号")), 0);
    EXPECT_EQ(groupOf(QStringLiteral("追加の組の")), 2);
    EXPECT_EQ(groupOf(QStringLiteral("追加の先の番号")), 0);
    EXPECT_EQ(groupOf(QStringLiteral("追加の負の番号")), 0);

    // The group view lists every real alarm under some group.
    const AlarmListContent view = FillAlarmList(k, true);
    int listed = 0;
    // Lines that stand for no alarm have a negative entry and are not counted.
    for (int32_t entry : view.LineMap) listed += entry >= 0;
    // Eight records were read, four alarms and the default alarm from the own file and three from
    // the addition; all but the default alarm are listed, which makes seven.
    EXPECT_EQ(listed, k.AlarmCount() - 1);
}

}  // namespace
