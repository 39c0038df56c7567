// Files that once crashed the clock or lost records on the way through a save, found by the
// settings-file fuzz target, and the behaviours they pinned down.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/shared_alarms.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"
#include "support/settings_round_trip.h"

namespace {

// PELLORY_SOURCE_DIR has to be defined by the build as a string literal, because QStringLiteral
// accepts nothing else.
QString regressionsDir() {
    return QStringLiteral(PELLORY_SOURCE_DIR) + QStringLiteral("/tests/core/store/regressions");
}

// Sorted by name, so the tests run in the same order whatever the file system returns. The folder
// is listed when the program runs: a new .bin file becomes a test with no change here.
std::vector<std::string> regressionFiles() {
    std::vector<std::string> names;
    for (const QString& name :
         QDir(regressionsDir()).entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

class SettingsRegression : public ::testing::TestWithParam<std::string> {};

// Each input goes the whole way again: read, catch up, describe, save, read back.
TEST_P(SettingsRegression, ReadsSavesAndReadsBackTheSameTable) {
    QFile f(regressionsDir() + QLatin1Char('/') + QString::fromStdString(GetParam()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    ASSERT_FALSE(input.isEmpty());
    // The saves go into a temporary folder, so the stored inputs stay as they are.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    EXPECT_EQ(ExerciseSettingsInput(SplitSettingsFuzzInput(input), scratch.path()), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, SettingsRegression, ::testing::ValuesIn(regressionFiles()),
                         [](const auto& test) {
                             // Drops the four characters of ".bin" and turns hyphens into
                             // underscores, because gtest takes only letters, digits and
                             // underscores in a test name: "a-b.bin" becomes "a_b". Names must
                             // also be unique, so two files may not differ in just that character.
                             std::string name = test.param.substr(0, test.param.size() - 4);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// With an empty or misplaced folder the suite above would have no inputs, and this test makes that
// a failure of its own.
TEST(SettingsRegressionFiles, AreThere) {
    EXPECT_FALSE(regressionFiles().empty());
}

struct GroupCase {
    const char* name;
    int32_t group;
};
// gtest finds this by argument type, so it must stay in the namespace of GroupCase. Without it a
// failure would show the raw bytes of the struct, pointer included.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedGroupIndex : public ::testing::TestWithParam<GroupCase> {};

// Without a shared group, no group number takes a record out of the file; a number that names no
// group brings the record into group 0 at the first read, where the group view lists it.
TEST_P(DamagedGroupIndex, SurvivesSavesWhenThereIsNoSharedGroup) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeHost host;
    Kuroba k;
    k.host.use(host);
    k.ProgramDir = dir.path() + QLatin1Char('/');
    k.SettingsPath = k.ProgramDir + QStringLiteral("zanbel.ini");
    k.Groups = {QStringLiteral("一般のｱﾗｰﾑ")};
    k.WorkAlarm.RingTime = MakeDate(2030, 1, 1);
    k.WorkAlarm.EndTime = k.WorkAlarm.RingTime;
    k.WorkAlarm.Message = QStringLiteral("壊れた番号");
    k.WorkAlarm.GroupIndex = GetParam().group;
    ASSERT_TRUE(AddAlarm(k));
    // The premise of the test: no shared group exists, so SharedGroupIndex holds the marker. In
    // the case NoSharedGroupNumber the record carries that same number, and a bare comparison of
    // the two would take it for a shared alarm and leave it out of the save.
    ASSERT_EQ(k.settings.SharedGroupIndex, kNoSharedGroup);

    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(SaveSettingsFile(k));
        // A fresh state, so the record can come from nowhere but the file just saved.
        Kuroba again;
        again.host.use(host);
        again.ProgramDir = k.ProgramDir;
        again.SettingsPath = k.SettingsPath;
        (void)LoadOwnSettingsFile(again);
        ASSERT_EQ(again.AlarmCount(), 1) << "save " << save;
        EXPECT_EQ(again.Alarms[0].Message, k.Alarms[0].Message);
        EXPECT_EQ(again.Alarms[0].GroupIndex, 0) << "save " << save;
        // The next pass saves what was read, so the first save starts from the damaged number and
        // the second from the corrected group 0.
        k = again;
        k.host.use(host);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, DamagedGroupIndex,
                         ::testing::Values(GroupCase{"NoSharedGroupNumber", kNoSharedGroup},
                                           GroupCase{"BeyondIt", kNoSharedGroup + 1},
                                           GroupCase{"Largest", 2147483647},
                                           GroupCase{"Negative", -3}),
                         [](const auto& test) { return std::string(test.param.name); });

// Runs with numbers around 2, the index the shared group gets when it is appended to the two
// groups of the clock under test.
class DamagedGroupBesideSharedFile : public ::testing::TestWithParam<GroupCase> {};

// A record naming the place where the shared group is appended is no shared alarm: it stays
// through the first read of the shared file, every save and every start.
TEST_P(DamagedGroupBesideSharedFile, IsNeitherTakenForASharedAlarmNorLost) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString programDir = dir.path() + QStringLiteral("/clock/");
    const QString sharedDir = dir.path() + QStringLiteral("/other/");
    ASSERT_TRUE(QDir().mkpath(programDir) && QDir().mkpath(sharedDir));
    FakeHost host;
    ScriptedPrompter prompter;
    // Stands for a new start of the program: all state is dropped, and what the run knows
    // afterwards has to come from the files in its folder. Host and prompter belong to the test
    // and are connected again each time.
    const auto start = [&](Kuroba& k, const QString& dirPath) {
        k = Kuroba{};
        k.host.use(host);
        k.prompter.use(prompter);
        k.ProgramDir = dirPath;
        k.SettingsPath = dirPath + QStringLiteral("zanbel.ini");
    };
    // WorkAlarm is cleared first so that nothing of an earlier alarm slips into the new one. The
    // lambda must return void, as ASSERT_TRUE leaves it with a plain return.
    const auto add = [](Kuroba& k, const QString& message, int32_t group) {
        k.WorkAlarm = AlarmRecord{};
        k.WorkAlarm.RingTime = MakeDate(2030, 1, 1);
        k.WorkAlarm.EndTime = k.WorkAlarm.RingTime;
        k.WorkAlarm.Message = message;
        k.WorkAlarm.GroupIndex = group;
        ASSERT_TRUE(AddAlarm(k));
    };

    // A second clock with its own folder writes one alarm in its group 0. Its settings file then
    // serves as the shared file of the clock under test.
    Kuroba other;
    start(other, sharedDir);
    add(other, QStringLiteral("共有の予定"), 0);
    ASSERT_TRUE(SaveSettingsFile(other));

    Kuroba k;
    start(k, programDir);
    k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
    k.settings.SharedAlarmFile = other.SettingsPath;
    add(k, QStringLiteral("壊れた番号"), GetParam().group);
    ASSERT_TRUE(SaveSettingsFile(k));

    // Two runs are needed: the first reads a file saved before the shared file was ever loaded,
    // the second one saved while the shared group was in the table.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        start(k, programDir);
        (void)LoadOwnSettingsFile(k);
        // Has to follow the load of the own file, which brings back the shared file's path and the
        // two groups. The shared group is then appended behind them as number 2.
        ReloadSharedAlarms(k);  // the first tick's read of the shared file
        ASSERT_EQ(k.AlarmCount(), 2);
        ASSERT_EQ(k.settings.SharedGroupIndex, 2);
        // Shared alarms are counted by group and the damaged one by message. If the damaged record
        // slipped into the shared group, shared would be 2 and its message would not match; if a
        // save kept the shared alarm as an own one, the table would hold three.
        int shared = 0, damaged = 0;
        for (int i = 0; i < k.AlarmCount(); ++i) {
            const AlarmRecord& r = k.Alarms[static_cast<size_t>(i)];
            if (r.GroupIndex == k.settings.SharedGroupIndex) {
                ++shared;
                EXPECT_EQ(r.Message, QStringLiteral("共有の予定"));
            }
            if (r.Message == QStringLiteral("壊れた番号")) ++damaged;
        }
        EXPECT_EQ(shared, 1);
        EXPECT_EQ(damaged, 1);
        ASSERT_TRUE(SaveSettingsFile(k));
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, DamagedGroupBesideSharedFile,
                         ::testing::Values(GroupCase{"WhereTheSharedGroupGoes", 2},
                                           GroupCase{"BeyondThat", 3}, GroupCase{"Negative", -1}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
