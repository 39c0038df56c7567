// Shut-down saves that are killed half way or run out of disk space never leave a damaged
// settings file: it is always the old or the new complete file, and a failed save says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <random>
#include <thread>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"

namespace {

constexpr int kLargeTable = 6000;

// A table of `n` alarms of every kind plus the default alarm; `variant` changes every text so
// that two tables give two different files.
void fillLargeTable(Kuroba& k, int n, int variant) {
    k.Groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事"), QStringLiteral("家")};
    const double start = MakeDate(2030, 1, 1);
    for (int i = 0; i < n; ++i) {
        AlarmRecord& r = k.WorkAlarm;
        r = AlarmRecord{};
        r.RingTime = start + i * MakeTime(0, 7, 0);
        r.RepeatStep = (i % 3 == 0) ? 1 : (i % 3 == 1) ? 512 : 430;
        r.WeekdayMask = (i % 3 == 2) ? 4030 : 0;
        r.EndTime = MakeDate(9998, 11, 30);
        r.BulletinPeriod = i % 5;
        r.SoundFile = QStringLiteral("C:\\サウンド\\ベル%1.wav").arg(i % 17);
        r.Message = QStringLiteral("第%1版の予定 %2 ｶﾅ").arg(variant).arg(i);
        r.GroupIndex = i % 3;
        ASSERT_TRUE(AddAlarm(k));
    }
    k.WorkAlarm = AlarmRecord{};
    k.WorkAlarm.RingTime = k.WorkAlarm.EndTime = kLastDate;
    k.WorkAlarm.SoundFile = k.ProgramDir + QStringLiteral("default.wav");
    k.WorkAlarm.Message = QStringLiteral("#defaultbeep");
    ASSERT_TRUE(AddAlarm(k));
    for (int i = 0; i < 40; ++i)
        k.history.HistoryLines << QStringLiteral("履歴 %1 / %2").arg(i).arg(variant);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// One clock whose program directory is `dir`.
struct Clock {
    explicit Clock(const QString& dir) {
        k.host.use(host);
        k.prompter.use(prompter);
        k.ProgramDir = dir + QLatin1Char('/');
        k.SettingsPath = k.ProgramDir + QStringLiteral("zanbel.ini");
    }
    QString settingsFile() const { return k.SettingsPath; }
    FakeHost host;
    ScriptedPrompter prompter;
    Kuroba k;
};

// What the clock holds after reading the settings file in `dir`.
std::vector<AlarmRecord> recordsReadFrom(const QString& dir) {
    Clock c(dir);
    (void)LoadOwnSettingsFile(c.k);
    return {c.k.Alarms.begin(), c.k.Alarms.begin() + c.k.AlarmCount()};
}

std::vector<AlarmRecord> liveRecords(const Kuroba& k) {
    return {k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount()};
}

class CrashSafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(newDir.isValid());
        // The old file: what the last shut-down wrote.
        fillLargeTable(previous.k, kLargeTable, 0);
        ASSERT_TRUE(SaveSettingsFile(previous.k));
        oldRecords = liveRecords(previous.k);
        oldBytes = readAll(previous.settingsFile());
        // The new file, written once elsewhere to know its bytes.
        fillLargeTable(next.k, kLargeTable + 250, 1);
        Clock probe(newDir.path());
        probe.k.Alarms = next.k.Alarms;
        probe.k.Groups = next.k.Groups;
        probe.k.history.HistoryLines = next.k.history.HistoryLines;
        ASSERT_TRUE(SaveSettingsFile(probe.k));
        newRecords = liveRecords(probe.k);
        newBytes = readAll(probe.settingsFile());
        ASSERT_FALSE(oldBytes.isEmpty());
        ASSERT_GT(newBytes.size(), oldBytes.size());
        ASSERT_EQ(recordsReadFrom(dir.path()), oldRecords);
        ASSERT_EQ(recordsReadFrom(newDir.path()), newRecords);
    }

    QString settingsFile() const { return dir.path() + QStringLiteral("/zanbel.ini"); }

    QTemporaryDir dir;
    QTemporaryDir newDir;
    Clock previous{dir.path()};  // the clock that wrote the old file
    Clock next{dir.path()};      // the clock that shuts down, with its changed table
    QByteArray oldBytes, newBytes;
    std::vector<AlarmRecord> oldRecords, newRecords;
};

// The child saves the new table, then the old one, then the new one again and so on until it
// is killed, and reports on `fd` a byte 's' before and 'e' after every save.
[[noreturn]] void saveUntilKilled(Kuroba& newer, Kuroba& older, int fd) {
    alarm(60);  // never outlive a broken test
    for (int i = 0;; ++i) {
        if (write(fd, "s", 1) != 1) _exit(3);
        const bool ok = SaveSettingsFile(i % 2 == 0 ? newer : older);
        if (write(fd, ok ? "e" : "f", 1) != 1) _exit(3);
    }
}

TEST_F(CrashSafeSave, KilledSavesLeaveTheOldOrTheNewCompleteFile) {
    // How long one save takes here, so that the kills land inside saves.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveSettingsFile(next.k));
    const auto saveTime = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(readAll(settingsFile()), newBytes);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int64_t> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count());
    std::uniform_int_distribution<int> startsBeforeKill(1, 3);
    int killedInsideASave = 0;
    for (int round = 0; round < 50; ++round) {
        // Every round starts from the old file.
        {
            QFile f(settingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(oldBytes), oldBytes.size());
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveUntilKilled(next.k, previous.k, fds[1]);
        }
        close(fds[1]);
        const int starts = startsBeforeKill(random);
        int seenStarts = 0, seenEnds = 0;
        char c;
        while (seenStarts < starts && read(fds[0], &c, 1) == 1) {
            if (c == 's') ++seenStarts;
            if (c == 'e') ++seenEnds;
            ASSERT_NE(c, 'f') << "a save failed in the child";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        while (read(fds[0], &c, 1) == 1) {
            if (c == 's') ++seenStarts;
            if (c == 'e') ++seenEnds;
        }
        close(fds[0]);
        if (seenStarts > seenEnds) ++killedInsideASave;

        // The file is the one the last finished save wrote, or the one the killed save was
        // writing if it got as far as replacing the file.
        const auto writtenBy = [&](int save) { return save % 2 == 1 ? newBytes : oldBytes; };
        const QByteArray now = readAll(settingsFile());
        const bool lastFinished = now == writtenBy(seenEnds);
        const bool killedOne = seenStarts > seenEnds && now == writtenBy(seenStarts);
        ASSERT_TRUE(lastFinished || killedOne)
            << "round " << round << ": " << seenEnds << " of " << seenStarts
            << " saves finished, a file of " << now.size() << " bytes";
        // Exactly those bytes read back as the records they were written from.
        if (round % 10 == 0) {
            EXPECT_EQ(recordsReadFrom(dir.path()), now == oldBytes ? oldRecords : newRecords);
        }
    }
    EXPECT_GT(killedInsideASave, 0) << "no kill landed inside a save";
}

struct DiskFullCase {
    const char* name;
    // The largest file the saving process may write: this share of the new file's size plus
    // `extra` bytes.
    double share;
    qint64 extra;
    bool saves;
};
void PrintTo(const DiskFullCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskFull : public CrashSafeSave, public ::testing::WithParamInterface<DiskFullCase> {};

// The saving process may not write a file larger than the limit: writes past it fail with
// EFBIG, as on a full disk.
TEST_P(DiskFull, AFailedSaveReportsFailureAndKeepsTheOldFile) {
    const DiskFullCase& c = GetParam();
    const auto limit =
        static_cast<qint64>(c.share * static_cast<double>(newBytes.size())) + c.extra;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(3);
        // The shut-down save: a failure is told to the user.
        const bool ok = SaveAtShutDown(next.k);
        const QByteArray report =
            (ok ? "1" : "0") + next.prompter.shown.join(QLatin1Char('|')).toUtf8();
        if (write(fds[1], report.constData(), static_cast<size_t>(report.size())) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    QByteArray report;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_FALSE(report.isEmpty());

    EXPECT_EQ(report[0] == '1', c.saves);
    const QString told = QString::fromUtf8(report.mid(1));
    if (c.saves) {
        EXPECT_TRUE(told.isEmpty());
        EXPECT_EQ(readAll(settingsFile()), newBytes);
        EXPECT_EQ(recordsReadFrom(dir.path()), newRecords);
    } else {
        EXPECT_TRUE(told.startsWith(QStringLiteral("設定ファイルを保存できませんでした。\n")))
            << told.toStdString();
        EXPECT_EQ(readAll(settingsFile()), oldBytes);
        EXPECT_EQ(recordsReadFrom(dir.path()), oldRecords);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, DiskFull,
                         ::testing::Values(DiskFullCase{"NothingFits", 0, 0, false},
                                           DiskFullCase{"OneByte", 0, 1, false},
                                           DiskFullCase{"HeaderOnly", 0, 100, false},
                                           DiskFullCase{"Half", 0.5, 0, false},
                                           DiskFullCase{"OneByteShort", 1, -1, false},
                                           DiskFullCase{"ExactlyFits", 1, 0, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
