// A settings file that start-up could not read whole is never replaced unseen: its bytes are
// kept beside it (or, when they cannot be read, the file is not written at all), and the user
// is told once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/program_start.h"
#include "core/store/damaged_settings.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/child_process.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture_file.h"

namespace {

const QString kSettings = QStringLiteral("zanbel.ini");

// A file that cannot be opened reads as empty, so comparing the result with known, non-empty
// content also fails when the file is missing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A settings file with a few alarms in two groups, history and a notice.
QByteArray typicalFile() {
    // Twelve alarms, alternating between groups 0 and 1, and the default alarm as the last record:
    // 13 in all, the count that the test of the intact file expects.
    FixtureFile f;
    for (int i = 0; i < 12; ++i)
        f.records.push_back(
            FixtureAlarm(MakeDate(2031, 5, 1) + i, QStringLiteral("会議%1").arg(i), i % 2));
    f.records.push_back(FixtureDefaultAlarm());
    f.groups = {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")};
    f.history = {QStringLiteral("昨日の会議")};
    f.notices = {{QStringLiteral("回覧"), MakeDate(2031, 6, 1)}};
    return f.bytes();
}

// One run of the program in `dir`: start-up, then shut-down.
struct ClockRun {
    // The fakes must be in place before startUp, which may already show messages. They are also
    // declared before k, so k is destroyed first and never holds on to a fake that is gone.
    explicit ClockRun(const QString& folder) : dir(folder) {
        k.host.use(host);
        k.prompter.use(prompter);
    }
    void startUp() {
        // Ends catch-up on the first tick and leaves the table alone, so a run keeps exactly the
        // alarms it read.
        StartUp(k, dir, {1350, 2235, 60, 195}, [](Kuroba& kk) { kk.StartupCatchUp = false; });
    }
    bool shutDown() { return SaveAtShutDown(k); }
    QString dir;
    FakeHost host;
    ScriptedPrompter prompter;
    Kuroba k;
};

// The part after the tag varies from copy to copy, hence the wildcard; sorting by name lets two
// listings be compared directly.
QStringList copiesIn(const QString& dir, const QString& tag) {
    return QDir(dir).entryList({kSettings + QLatin1Char('.') + tag + QStringLiteral("-*")},
                               QDir::Files, QDir::Name);
}

bool isSettingsFile(const QByteArray& bytes) {
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. The byte 0x1b is 27, the length of the name that follows, and 4 + 27 = 31.
    return bytes.startsWith(QByteArray("\x01\x00\x1b\x00Kuroba-Clock 973a AlarmData", 31));
}

// Counts messages, not occurrences: a text that holds the part twice counts once.
int countContaining(const QStringList& texts, const QString& part) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const QString& t) { return t.contains(part); }));
}

// The damage function gets the bytes of an intact file and returns what is put on disk; it may
// also ignore them and build a file of its own.
struct DamageCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
    QString said;  // what the message says happened
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSettingsFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSettingsFile, SurvivesStartUpAndShutDownAsAnExactCopyBesideTheNewFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray damaged = GetParam().damage(typicalFile());
    const QString settings = dir.filePath(kSettings);
    put(settings, damaged);

    ClockRun run(dir.path());
    run.startUp();
    const QStringList copies = copiesIn(dir.path(), QStringLiteral("damaged"));
    ASSERT_EQ(copies.size(), 1)
        << QDir(dir.path()).entryList().join(QLatin1Char(' ')).toStdString();
    const QString copy = dir.filePath(copies.front());
    EXPECT_EQ(readAll(copy), damaged);
    // Told once, with what happened and where the copy is.
    EXPECT_EQ(countContaining(run.prompter.shown, copy), 1)
        << run.prompter.shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(countContaining(run.prompter.shown, GetParam().said), 1);
    // With an exact copy on disk the file no longer counts as unread, and shut-down is free to
    // replace it.
    EXPECT_FALSE(run.k.SettingsFileUnread);
    ASSERT_GE(run.k.AlarmCount(), 1);
    // However little could be read, the table still ends with the default alarm.
    EXPECT_EQ(run.k.Alarms[run.k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep"));

    // Taken before shut-down, so that a repeated message at the end would show as a larger count.
    const qsizetype toldAtStart = run.prompter.shown.size();
    EXPECT_TRUE(run.shutDown());
    EXPECT_EQ(run.prompter.shown.size(), toldAtStart);  // nothing more at the end
    EXPECT_EQ(readAll(copy), damaged);
    EXPECT_TRUE(isSettingsFile(readAll(settings)));

    // The file written at shut-down is whole: the next run keeps no copy and says nothing.
    ClockRun next(dir.path());
    next.startUp();
    EXPECT_TRUE(next.prompter.shown.isEmpty())
        << next.prompter.shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(next.shutDown());
    // Same list as after the first run: neither the save nor the second start added or removed a
    // copy.
    EXPECT_EQ(copiesIn(dir.path(), QStringLiteral("damaged")), copies);
}

// Two reasons are told apart: a file that opens like one of this clock's but cannot be read to its
// end, and a file that does not open like one at all.
const QString kCutSaid = QStringLiteral("途中で切れているか壊れているため");
const QString kMagicSaid = QStringLiteral("この時計の設定ファイルの形式ではないため");

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedSettingsFile,
    ::testing::Values(
        DamageCase{"OneFlippedMagicByte",
                   [](QByteArray b) {
                       // Index 10 lies within the 31 opening bytes that isSettingsFile compares,
                       // so one changed bit there is enough for the file not to be taken as this
                       // clock's.
                       b[10] = static_cast<char>(b[10] ^ 0x20);
                       return b;
                   },
                   kMagicSaid},
        DamageCase{"AnotherProgramsFile",
                   [](const QByteArray&) { return QByteArray("[Settings]\nA=1\n"); }, kMagicSaid},
        DamageCase{"CutInTheHeader", [](const QByteArray& b) { return b.left(40); }, kCutSaid},
        DamageCase{"CutInTheRecords", [](const QByteArray& b) { return b.left(b.size() / 2); },
                   kCutSaid},
        DamageCase{"CutAtTheLastByte", [](const QByteArray& b) { return b.left(b.size() - 1); },
                   kCutSaid},
        DamageCase{"CutAfterTheMagic", [](const QByteArray& b) { return b.left(31); }, kCutSaid},
        DamageCase{"UnknownNumberTypeInAnOldFile",
                   [](const QByteArray&) {
                       // The header names an older version and still counts as this clock's own,
                       // so reading goes on until the number of type 9. That is why the message is
                       // kCutSaid and not kMagicSaid.
                       FileBytes f;
                       f.i16(1).str("Kuroba-Clock V1.0L13 AlarmData").i16(0).str("").str("");
                       f.str("").i16(1).i16(9).f64(1);
                       return f.bytes();
                   },
                   kCutSaid}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DamagedSettingsFile, AnIntactFileLeavesNoCopyAndSaysNothing) {
    QTemporaryDir dir;
    put(dir.filePath(kSettings), typicalFile());
    ClockRun run(dir.path());
    run.startUp();
    EXPECT_TRUE(run.prompter.shown.isEmpty());
    // The twelve alarms and the file's own default alarm; start-up adds no second one.
    EXPECT_EQ(run.k.AlarmCount(), 13);
    EXPECT_TRUE(run.shutDown());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{kSettings});
    EXPECT_TRUE(run.prompter.shown.isEmpty());
}

TEST(DamagedSettingsFile, NoSettingsFileAndADamagedInitialFileLeaveNoCopy) {
    QTemporaryDir dir;
    // With no zanbel.ini, start-up turns to this initial file. The program does not write it, so
    // damage to it puts nothing of the user's at risk and needs neither a copy nor a message.
    put(dir.filePath(QStringLiteral("national.kra")), typicalFile().left(100));
    ClockRun run(dir.path());
    run.startUp();
    EXPECT_TRUE(run.prompter.shown.isEmpty());
    EXPECT_TRUE(run.shutDown());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("national.kra"), kSettings}));
}

TEST(DamagedSettingsFile, AnEarlierCopyIsNeverOverwritten) {
    QTemporaryDir dir;
    // A fixed time makes the name predictable: 3 February 2031, 04:05:06 becomes 20310203-040506.
    // When that name is taken a counter follows, starting at 2, so after the two files below the
    // next free name ends in -3.
    const QDateTime at(QDate(2031, 2, 3), QTime(4, 5, 6));
    const QString settings = dir.filePath(kSettings);
    EXPECT_EQ(FreeNameBeside(settings, QStringLiteral("damaged"), at),
              settings + QStringLiteral(".damaged-20310203-040506"));
    put(settings + QStringLiteral(".damaged-20310203-040506"), "first");
    put(settings + QStringLiteral(".damaged-20310203-040506-2"), "second");
    EXPECT_EQ(FreeNameBeside(settings, QStringLiteral("damaged"), at),
              settings + QStringLiteral(".damaged-20310203-040506-3"));

    // Two damaged starts in a row, however close: two copies, each of its own file.
    const QByteArray first = typicalFile().left(300);
    const QByteArray second = typicalFile().left(200);
    // The runs end without a shut-down, so no save comes between them. Both starts may fall within
    // the same second, and then only the counter keeps the second copy off the first.
    for (const QByteArray& bytes : {first, second}) {
        put(settings, bytes);
        ClockRun run(dir.path());
        run.startUp();
    }
    QList<QByteArray> kept;
    for (const QString& name : copiesIn(dir.path(), QStringLiteral("damaged")))
        kept << readAll(dir.filePath(name));
    // The two files put there by hand match the same pattern, so 2 + 2 copies are expected; the
    // checks on content show that none took another's place.
    EXPECT_EQ(kept.size(), 4);
    EXPECT_TRUE(kept.contains(first));
    EXPECT_TRUE(kept.contains(second));
    EXPECT_TRUE(kept.contains(QByteArray("first")));
    EXPECT_TRUE(kept.contains(QByteArray("second")));
}

// Mode 0200: the user may write the file but not read it. As root the test runs as another user.
TEST(UnreadableSettingsFile, IsNeitherReadNorOverwrittenAndTheStateIsSavedBesideIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath(kSettings);
    const QByteArray original = typicalFile();
    put(settings, original);
    // Giving up rights cannot be undone within a process, so this happens in a child; what it saw
    // comes back in a map and is checked here.
    const ChildOutcome child = RunInChild([&] {
        // Must come before the mode is set, because root can read a file whatever its mode. An
        // empty map tells the parent that the set-up failed.
        if (!BecomeUnprivileged({dir.path(), settings})) return QVariantMap{};
        if (chmod(QFile::encodeName(settings).constData(), 0200) != 0) return QVariantMap{};
        ClockRun run(dir.path());
        run.startUp();
        // A copy of the list, whose size later splits off the messages that shut-down adds.
        const QStringList atStart = run.prompter.shown;
        const bool unread = run.k.SettingsFileUnread;
        // A change during the run, which must not be lost either.
        run.k.WorkAlarm = AlarmRecord{};
        run.k.WorkAlarm.RingTime = run.k.WorkAlarm.EndTime = MakeDate(2032, 1, 1);
        run.k.WorkAlarm.Message = QStringLiteral("今日の予定");
        AddAlarm(run.k);
        // The new alarm was added behind the default alarm; sorting by ring time brings the
        // default alarm back to the end.
        SortAlarms(run.k);
        const bool saved = run.shutDown();
        return QVariantMap{
            {QStringLiteral("atStart"), QVariant(atStart)},
            {QStringLiteral("atEnd"), QVariant(run.prompter.shown.mid(atStart.size()))},
            {QStringLiteral("unread"), unread},
            {QStringLiteral("saved"), saved}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    // Separates a set-up that failed from a wrong result, since an empty report has no such entry.
    ASSERT_TRUE(child.report.contains(QStringLiteral("saved"))) << "could not set up the user";
    EXPECT_TRUE(child.report[QStringLiteral("unread")].toBool());
    // The save counts as done although zanbel.ini was not written, because the state went into a
    // file beside it.
    EXPECT_TRUE(child.report[QStringLiteral("saved")].toBool());
    // An ordinary user could not read the file back under mode 0200, and readAll would return
    // nothing.
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readAll(settings), original);

    const QStringList atStart = child.report[QStringLiteral("atStart")].toStringList();
    // One message has to carry it all: the path, the reason, and that the file will not be
    // overwritten.
    ASSERT_EQ(atStart.size(), 1);
    EXPECT_TRUE(atStart[0].contains(settings));
    EXPECT_TRUE(atStart[0].contains(QStringLiteral("読み取る権限がありません。")))
        << atStart[0].toStdString();
    EXPECT_TRUE(atStart[0].contains(QStringLiteral("上書きせず")));

    const QStringList unsaved = copiesIn(dir.path(), QStringLiteral("unsaved"));
    ASSERT_EQ(unsaved.size(), 1);
    const QString beside = dir.filePath(unsaved.front());
    const QStringList atEnd = child.report[QStringLiteral("atEnd")].toStringList();
    ASSERT_EQ(atEnd.size(), 1);
    EXPECT_TRUE(atEnd[0].contains(beside)) << atEnd[0].toStdString();
    EXPECT_TRUE(atEnd[0].contains(QStringLiteral("上書きしていません")));

    // What was saved beside is a settings file holding the run's alarm and the default alarm.
    ClockRun reader(dir.path());
    // Read as an addition file: only its alarms.
    (void)LoadSettingsFile(reader.k, SettingsFileKind::Addition, beside, CatchUp::On);
    // An addition does not bring in its default alarm, and the twelve alarms of the unreadable
    // file were never in memory, so the run's own alarm is the only one.
    ASSERT_EQ(reader.k.AlarmCount(), 1);
    EXPECT_EQ(reader.k.Alarms[0].Message, QStringLiteral("今日の予定"));
    EXPECT_TRUE(isSettingsFile(readAll(beside)));
}

// When even the copy cannot be written, the damaged file is the only record of the alarms: it
// is left alone, and the state goes beside it.
TEST(DamagedSettingsFile, ACopyThatCannotBeWrittenKeepsTheFileFromBeingReplaced) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(kSettings);
    QByteArray damaged = typicalFile();
    // These 6000 bytes put the file above the 4000 that the child may write, so an exact copy must
    // fail, while the state, which holds little more than the default alarm, still fits.
    damaged.append(QByteArray(6000, '\x55'));
    // Index 12 is within the opening bytes, so the file is refused as a whole and none of its
    // alarms enter the state.
    damaged[12] = 'x';
    put(settings, damaged);
    const ChildOutcome child = RunInChild([&] {
        // The limit applies to the whole process, so it is set in a child and leaves the other
        // tests alone.
        if (!LimitFileSize(4000)) return QVariantMap{};
        ClockRun run(dir.path());
        run.startUp();
        const QStringList atStart = run.prompter.shown;
        const bool saved = run.shutDown();
        return QVariantMap{
            {QStringLiteral("atStart"), QVariant(atStart)},
            {QStringLiteral("atEnd"), QVariant(run.prompter.shown.mid(atStart.size()))},
            {QStringLiteral("saved"), saved}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    EXPECT_EQ(readAll(settings), damaged);
    // The failed attempt leaves no partial copy that could be taken for a complete one.
    EXPECT_TRUE(copiesIn(dir.path(), QStringLiteral("damaged")).isEmpty());
    const QStringList atStart = child.report[QStringLiteral("atStart")].toStringList();
    EXPECT_EQ(countContaining(atStart, QStringLiteral("写し")), 1)
        << atStart.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(countContaining(atStart, QStringLiteral("ファイルが大きすぎて書き込めません。")), 1);
    EXPECT_TRUE(child.report[QStringLiteral("saved")].toBool());
    // Exactly one file with the state stands beside the damaged one, which keeps its bytes.
    EXPECT_EQ(copiesIn(dir.path(), QStringLiteral("unsaved")).size(), 1);
}

}  // namespace
