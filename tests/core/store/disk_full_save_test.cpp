// The shut-down save on a disk that cannot take the new settings file, for tables of every
// size: the old file stays byte for byte and the failure is said once, in Japanese.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/child_process.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"

namespace {

// expectSaidOnce wants this sentence as the first line of the message and nowhere else in it.
const QString kFirstSentence = QStringLiteral("設定ファイルを保存できませんでした。");

// A file that can't be opened gives an empty array, the same as an empty file, so a vanished
// settings file shows up as a mismatch against the old bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A clock in `dir` holding `alarms` alarms (and the default alarm); `variant` changes every text.
struct Clock {
    // The host and prompter fakes are plugged in first. `dir` becomes the clock's own folder, so
    // two clocks built on the same `dir` save to the same settings file.
    Clock(const QString& dir, int alarms, int variant) {
        k.host.use(host);
        k.prompter.use(prompter);
        FixStartupPaths(k, dir);
        k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
        for (int i = 0; i < alarms; ++i) {
            k.WorkAlarm = AlarmRecord{};
            // Times count in days, so 0.25 puts the alarms six hours apart in rising order: alarm
            // 4 rings at midnight on 2 January 2031.
            k.WorkAlarm.RingTime = k.WorkAlarm.EndTime = MakeDate(2031, 1, 1) + i * 0.25;
            k.WorkAlarm.SoundFile = QStringLiteral("/home/user/音/ベル%1.wav").arg(i % 7);
            k.WorkAlarm.Message = QStringLiteral("第%1版 予定その%2").arg(variant).arg(i);
            k.WorkAlarm.GroupIndex = i % 2;
            AddAlarm(k);
        }
        // The table ends up with one record more than `alarms`, so even a clock asked for 0 alarms
        // has something to save.
        EnsureDefaultAlarm(k, dir);
    }
    // Gives the exact bytes a successful save of this clock would produce, without touching the
    // file in its own folder. SaveSettingsFile writes into ProgramDir, so that is pointed at a
    // temporary folder for one save and then put back; left there, the later shut-down save would
    // go to a folder that has been deleted.
    QByteArray bytesOfItsFile() {
        QTemporaryDir elsewhere;
        const QString own = k.ProgramDir;
        k.ProgramDir = elsewhere.path() + QLatin1Char('/');
        EXPECT_TRUE(SaveSettingsFile(k));
        k.ProgramDir = own;
        return readAll(elsewhere.filePath(QStringLiteral("zanbel.ini")));
    }
    FakeHost host;
    ScriptedPrompter prompter;
    Kuroba k;
};

// The records a fresh clock reads from `dir`.
std::vector<AlarmRecord> recordsIn(const QString& dir) {
    // The helper clock starts with a default alarm of its own. Clearing the table before the load
    // keeps that one out of the result, which then holds what came from the file.
    Clock c(dir, 0, 0);
    c.k.Alarms.clear();
    (void)LoadOwnSettingsFile(c.k);
    // The copy ends at AlarmCount(), the number of records in use, and not at the end of the
    // container.
    return {c.k.Alarms.begin(), c.k.Alarms.begin() + c.k.AlarmCount()};
}

// Checks one failure message as a whole: its first sentence, the reason, the file's path and the
// note that the data is still in memory. The fatal check inside ends this helper but not the
// calling test.
void expectSaidOnce(const QStringList& shown, const QString& path, const QString& reason) {
    // This has to be fatal, because front() below may not be called on an empty list.
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
    const QString& text = shown.front();
    EXPECT_TRUE(text.startsWith(kFirstSentence + QLatin1Char('\n'))) << text.toStdString();
    EXPECT_EQ(text.count(kFirstSentence), 1) << text.toStdString();
    // The first sentence already contains this ending once, so a count of 1 also shows that the
    // reason doesn't report the failure a second time.
    EXPECT_EQ(text.count(QStringLiteral("できませんでした")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("理由：") + reason)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ファイル：") + path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("メモリ上にあります"))) << text.toStdString();
    // The system's English wording never reaches the user.
    for (const char* english : {"File too large", "No space", "No such", "denied", "error"})
        EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << english;
}

struct TableCase {
    const char* name;
    int alarms;
    int minBytes, maxBytes;  // what the new file comes to, so that the sizes stay what they say
};
// The size limit for a case is share * new size + extra. For a new file of 12000 bytes, Half gives
// 6000, OneByteShort 11999 and ExactlyFits 12000, while HeaderOnly is 100 whatever the size.
struct LimitCase {
    const char* name;
    double share;  // of the new file's size
    int extra;     // bytes added to that
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of a dump of its bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskFullAtShutDown : public ::testing::TestWithParam<std::tuple<TableCase, LimitCase>> {};

// An older clock saves normally, then a newer one in the same folder saves under a file size
// limit. The result must be one whole file or the other: the new bytes if the limit allows them,
// otherwise the old bytes with one message.
TEST_P(DiskFullAtShutDown, TheOldFileStaysAndTheFailureIsSaidOnce) {
    const auto& [table, limitCase] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One alarm fewer and variant 0 make the old file differ from the new one in both count and
    // texts, so the two can't be mistaken for each other below.
    Clock previous(dir.path(), table.alarms - 1, 0);
    ASSERT_TRUE(SaveSettingsFile(previous.k));
    const QByteArray oldBytes = readAll(previous.k.SettingsPath);
    const std::vector<AlarmRecord> oldRecords = recordsIn(dir.path());
    ASSERT_FALSE(oldRecords.empty());

    Clock next(dir.path(), table.alarms, 1);
    // Worked out before the child starts, so this save runs without the limit that is derived from
    // its size.
    const QByteArray newBytes = next.bytesOfItsFile();
    ASSERT_GE(newBytes.size(), table.minBytes);
    ASSERT_LE(newBytes.size(), table.maxBytes);
    const auto limit = static_cast<qint64>(limitCase.share * static_cast<double>(newBytes.size())) +
                       limitCase.extra;
    // A limit equal to the size still fits. Of the five limits, ExactlyFits is the one that makes
    // this true.
    const bool fits = limit >= newBytes.size();

    // The limit is set inside the child, which leaves the parent free to read and write files
    // afterwards. The outcome travels back through the returned map.
    const ChildOutcome child = RunInChild([&] {
        // An empty map reads back as not saved and nothing shown. That fails the test in both
        // branches: `saved` differs where the file fits, and the message is missing where it
        // doesn't.
        if (!LimitFileSize(limit)) return QVariantMap{};
        const bool saved = SaveAtShutDown(next.k);
        return QVariantMap{{QStringLiteral("saved"), saved},
                           {QStringLiteral("shown"), next.prompter.shown}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    EXPECT_EQ(child.report[QStringLiteral("saved")].toBool(), fits);
    const QStringList shown = child.report[QStringLiteral("shown")].toStringList();
    if (fits) {
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(readAll(next.k.SettingsPath), newBytes);
        return;
    }
    EXPECT_EQ(readAll(next.k.SettingsPath), oldBytes);
    // Equal bytes alone don't show that the file loads, so the records are also read through the
    // loader and compared with those from before the failed save.
    EXPECT_EQ(recordsIn(dir.path()), oldRecords);
    expectSaidOnce(shown, next.k.SettingsPath,
                   QStringLiteral("ファイルが大きすぎて書き込めません。"));
    // Hidden files are listed too, so a leftover temporary file whose name begins with a dot would
    // be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("zanbel.ini")});
}

// Three tables times five limits give fifteen tests. The size bounds in each table case are
// checked in the test body, so a change to the file format that moves a table out of its size
// class fails there.
INSTANTIATE_TEST_SUITE_P(
    Tables, DiskFullAtShutDown,
    ::testing::Combine(::testing::Values(TableCase{"FewKilobytes", 30, 2000, 6000},
                                         TableCase{"JustUnderSixteenKiB", 150, 10000, 16383},
                                         TableCase{"Large", 5000, 200000, 600000}),
                       ::testing::Values(LimitCase{"NothingFits", 0, 0},
                                         LimitCase{"HeaderOnly", 0, 100}, LimitCase{"Half", 0.5, 0},
                                         LimitCase{"OneByteShort", 1, -1},
                                         LimitCase{"ExactlyFits", 1, 0})),
    [](const auto& test) {
        // GoogleTest takes letters, digits and underscores in these names; a result looks like
        // "Large_Half".
        return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
    });

// A real disk with no room left: a typical small settings file cannot be replaced, and the
// message says that the disk is full.
TEST(DiskFullAtShutDown, AFullSmallDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both clocks are built before the small disk is mounted over their folder. Neither has saved
    // yet, so no settings file is hidden beneath the mount.
    Clock previous(dir.path(), 40, 0);
    Clock next(dir.path(), 60, 1);
    const ChildOutcome child = RunInChild([&] {
        // A mount that isn't possible is reported under its own key, which lets the parent skip
        // the test. Other set-up failures return an empty map and fail at the check for "saved".
        if (!MountSmallDisk(dir.path(), 512 * 1024))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("no tmpfs")}};
        // The old file has to be on the small disk before FillDisk takes the remaining room.
        if (!SaveSettingsFile(previous.k)) return QVariantMap{};
        const QByteArray oldBytes = readAll(previous.k.SettingsPath);
        if (!FillDisk(dir.path())) return QVariantMap{};
        const bool saved = SaveAtShutDown(next.k);
        // The files are read here in the child, where the disk is mounted, and handed back as
        // plain bytes and names.
        return QVariantMap{{QStringLiteral("saved"), saved},
                           {QStringLiteral("shown"), next.prompter.shown},
                           {QStringLiteral("old"), oldBytes},
                           {QStringLiteral("now"), readAll(previous.k.SettingsPath)},
                           {QStringLiteral("entries"), QDir(dir.path()).entryList(QDir::Files)}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    if (child.report.contains(QStringLiteral("skip"))) GTEST_SKIP() << "a small disk needs root";
    ASSERT_TRUE(child.report.contains(QStringLiteral("saved")));
    EXPECT_FALSE(child.report[QStringLiteral("saved")].toBool());
    const QByteArray oldBytes = child.report[QStringLiteral("old")].toByteArray();
    // These bounds keep the old file a small one, above 2000 bytes and under 16 KiB, as the test
    // intends.
    EXPECT_GT(oldBytes.size(), 2000);
    EXPECT_LT(oldBytes.size(), 16384);
    EXPECT_EQ(child.report[QStringLiteral("now")].toByteArray(), oldBytes);
    expectSaidOnce(child.report[QStringLiteral("shown")].toStringList(), next.k.SettingsPath,
                   QStringLiteral("ディスクの空きが足りません。"));
    // The names come sorted. Beside the file that takes up the space there is just the old
    // settings file, so the failed save left no partial file behind.
    EXPECT_EQ(child.report[QStringLiteral("entries")].toStringList(),
              (QStringList{QStringLiteral("filler"), QStringLiteral("zanbel.ini")}));
}

}  // namespace
