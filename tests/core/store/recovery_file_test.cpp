// Start-up after a session that did not end: the recovery file it left is read in place of the
// settings file, a damaged one is kept aside, and the user is told once either way.
#include "core/store/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/engine/program_start.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture_file.h"

namespace {

const QString kSettings = QStringLiteral("zanbel.ini");
const QString kRecovery = QStringLiteral("zanbel.ini.session");
// Looked for as a part of a shown text, so the notice may say more around this sentence without
// failing the tests.
const QString kNotEnded = QStringLiteral("前回のペロリーは正常に終了しませんでした。");

// A file that is missing or can't be opened reads as an empty array, the same as an empty file.
// Comparisons with QByteArray() therefore hold for both, and existence has to be checked apart.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves just this helper; the calling test is marked failed but runs on. The
// QFile closes on return, so the bytes are in place before a start-up reads them.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file of `count` alarms named "<prefix>N" from 2031-05-01 on, one a day, with a history line.
QByteArray fileWith(const QString& prefix, int count) {
    FixtureFile f;
    for (int i = 0; i < count; ++i)
        f.records.push_back(FixtureAlarm(MakeDate(2031, 5, 1) + i, prefix + QString::number(i), 0));
    f.records.push_back(FixtureDefaultAlarm());
    f.groups = {QStringLiteral("一般のｱﾗｰﾑ")};
    f.history = {prefix + QStringLiteral("の履歴")};
    return f.bytes();
}

// One session of the clock over a folder. Each run has its own Kuroba, host and prompter, so a
// second run on the same folder knows nothing but what the files hold. k is declared last and so
// destroyed first, while the host and prompter it was given still exist.
struct ClockRun {
    explicit ClockRun(const QString& folder) : dir(folder) {
        k.host.use(host);
        k.prompter.use(prompter);
    }
    void startUp() {
        StartUp(k, dir, {1350, 2235, 60, 195}, [](Kuroba& kk) { kk.StartupCatchUp = false; });
    }
    // Messages in table order, the default alarm included, so comparing the list checks order and
    // count as well as content.
    QStringList messages() const {
        QStringList m;
        for (const AlarmRecord& a : k.Alarms) m << a.Message;
        return m;
    }
    QString dir;
    FakeHost host;
    ScriptedPrompter prompter;
    Kuroba k;
};

int countContaining(const QStringList& texts, const QString& part) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const QString& t) { return t.contains(part); }));
}

// Returns bare names, which the caller joins with the folder again. QDir::System makes the listing
// include FIFOs and other special files on Unix.
QStringList filesIn(const QString& dir, const QString& pattern) {
    return QDir(dir).entryList({pattern}, QDir::Files | QDir::System, QDir::Name);
}

TEST(RecoveryFileAtStartUp, IsReadInPlaceOfTheSettingsFileAndToldOnce) {
    const struct {
        const char* name;
        bool settingsFile;  // an older zanbel.ini beside it
        bool initialFile;   // a national.kra beside it
    } cases[] = {
        {"beside an older settings file", true, false},
        {"a first session that never saved", false, false},
        {"beside the initial file only", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Two alarms under one prefix here, three under another in the recovery file: an alarm
        // taken from the wrong file shows by its name and by the count.
        const QByteArray older = fileWith(QStringLiteral("古い"), 2);
        if (c.settingsFile) put(dir.filePath(kSettings), older);
        if (c.initialFile) put(dir.filePath(QStringLiteral("national.kra")), older);
        put(dir.filePath(kRecovery), fileWith(QStringLiteral("新しい"), 3));

        ClockRun run(dir.path());
        run.startUp();
        EXPECT_EQ(run.messages(),
                  (QStringList{QStringLiteral("新しい0"), QStringLiteral("新しい1"),
                               QStringLiteral("新しい2"), QStringLiteral("#defaultbeep")}));
        EXPECT_EQ(run.k.history.HistoryLines, QStringList{QStringLiteral("新しいの履歴")});
        // One text with the notice and one text in all: together the two checks rule out a
        // repeated notice and any other message beside it.
        EXPECT_EQ(countContaining(run.prompter.shown, kNotEnded), 1)
            << run.prompter.shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(run.prompter.shown.size(), 1);
        // The next shut-down writes the settings file, not the recovery file or the initial file.
        EXPECT_EQ(run.k.SettingsPath, dir.filePath(kSettings));
        // Start-up by itself must not write the settings file. Where there was none, readAll gives
        // an empty array, which matches the second branch.
        EXPECT_EQ(readAll(dir.filePath(kSettings)), c.settingsFile ? older : QByteArray());
        // The save comes before the removal: until it has succeeded, the recovery file is the one
        // place that holds the newer alarms.
        ASSERT_TRUE(SaveAtShutDown(run.k));
        EXPECT_TRUE(RemoveRecoveryFile(run.k));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(kRecovery)));

        // With the recovery file gone, the same table must now come from the settings file, and
        // without a notice.
        ClockRun next(dir.path());
        next.startUp();
        EXPECT_EQ(next.messages(), run.messages());
        EXPECT_TRUE(next.prompter.shown.isEmpty());
    }
}

TEST(RecoveryFileAtStartUp, ADamagedOneIsKeptAsideAndTheSettingsFileRead) {
    // Forty alarms make the records the bulk of the file. Each takes at least 48 bytes (five
    // doubles, an Int32 and two string counts), over 1900 in all, so a cut at half the size lands
    // among them. A cut at 12 bytes falls inside the header string, which ends at byte 31.
    const QByteArray whole = fileWith(QStringLiteral("新しい"), 40);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the header", whole.left(12)},
        {"cut in the records", whole.left(whole.size() / 2)},
        {"cut before its last field", whole.left(whole.size() - 1)},
        {"another program's file", QByteArray("[Settings]\nfoo=bar\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        put(dir.filePath(kSettings), fileWith(QStringLiteral("保存済み"), 2));
        put(dir.filePath(kRecovery), c.bytes);

        ClockRun run(dir.path());
        run.startUp();
        // Nothing of the damaged file is taken: the table is the settings file's.
        EXPECT_EQ(run.messages(),
                  (QStringList{QStringLiteral("保存済み0"), QStringLiteral("保存済み1"),
                               QStringLiteral("#defaultbeep")}));
        EXPECT_EQ(run.k.history.HistoryLines, QStringList{QStringLiteral("保存済みの履歴")});
        // The pattern leaves the end of the name open, since what follows ".damaged-" is not fixed
        // here.
        const QStringList aside = filesIn(dir.path(), kRecovery + QStringLiteral(".damaged-*"));
        ASSERT_EQ(aside.size(), 1);
        // Moved aside byte for byte, even when a single byte was missing at the end.
        EXPECT_EQ(readAll(dir.filePath(aside.front())), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(kRecovery)));
        EXPECT_EQ(run.prompter.shown.size(), 1);
        // The one message has to give the full path of the kept file, so that the user can find
        // it.
        EXPECT_EQ(countContaining(run.prompter.shown, dir.filePath(aside.front())), 1)
            << run.prompter.shown.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(RecoveryFileAtStartUp, ASpecialFileAtItsNameIsNeitherOpenedNorMoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    put(dir.filePath(kSettings), fileWith(QStringLiteral("保存済み"), 1));
    const QString recovery = dir.filePath(kRecovery);
    // Opening a FIFO for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recovery).constData(), 0600), 0);

    ClockRun run(dir.path());
    run.startUp();
    EXPECT_EQ(run.messages(),
              (QStringList{QStringLiteral("保存済み0"), QStringLiteral("#defaultbeep")}));
    // The notice depends on something being there under the recovery name, not on its having been
    // read.
    EXPECT_EQ(countContaining(run.prompter.shown, kNotEnded), 1);
    EXPECT_TRUE(QFileInfo(recovery).exists());
    // False here because the FIFO stays where it is; with nothing at that name the same call
    // returns true, as the last test of this group expects.
    EXPECT_FALSE(RemoveRecoveryFile(run.k));  // not ours to remove
    EXPECT_TRUE(QFileInfo(recovery).exists());
}

TEST(RecoveryFileAtStartUp, NoneMeansNothingToTell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    put(dir.filePath(kSettings), fileWith(QStringLiteral("保存済み"), 1));
    ClockRun run(dir.path());
    run.startUp();
    EXPECT_TRUE(run.prompter.shown.isEmpty());
    // A default-made RecoveryTakeUp stands for "no recovery file found" and must give no text to
    // show.
    EXPECT_TRUE(RecoveryNoticeText(RecoveryTakeUp{}).isEmpty());
    EXPECT_TRUE(RemoveRecoveryFile(run.k));
}

}  // namespace
