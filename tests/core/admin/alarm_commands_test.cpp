/*
 * Checks the alarm commands at three levels: run directly on a table in memory, answered by a
 * running copy, and applied to a settings file on disk. The first two share the Clock table and
 * compare replies with the list's own text. The file tests start from a saved file in a temporary
 * folder and judge the result by its bytes or by loading it afresh. Throughout, a refused command
 * must leave the table or the file as it was.
 */
#include "core/admin/alarm_commands.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/admin/alarm_list.h"
#include "core/base/display_formats.h"
#include "core/store/program_paths.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/fake_host.h"
#include "support/table_builder.h"

namespace {

QStringList words(std::initializer_list<const char*> list) {
    QStringList w;
    for (const char* s : list) w << QString::fromUtf8(s);
    return w;
}

CommandReply run(Kuroba& k, const QStringList& w, double now, bool* changed = nullptr) {
    return RunAlarmCommand(k, ParseCommandLine(w, QStringLiteral("/")), now, changed);
}

// A clock with three alarms of its own, one shared alarm and the default alarm.
struct Clock {
    Kuroba k;
    FakeHost host;
    Clock() {
        FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("共有ｱﾗｰﾑ")},
                  {{"会議", 0}, {"共有の点検", 1}, {"歯医者", 0}, {"散髪", 0}}, 1);
        k.host.use(host);
        // Tests pass this same time to the commands, so an offset such as +30 counts from 08:00 on
        // day 1 and gives 08:30.
        host.now = DayAt(1, 8, 0);
    }
};

TEST(AlarmCommands, ListPrintsTheListLinesNumberedAndDeleteTakesThoseNumbers) {
    Clock c;
    const AlarmListContent list = FillAlarmList(c.k, false);
    const QStringList printed = ListedAlarmsText(c.k).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), 4);  // never the default alarm
    // Rows count from 0 and the printed numbers from 1: the first line is 1, a tab and the text of
    // list row 0.
    for (int i = 0; i < printed.size(); ++i)
        EXPECT_EQ(printed[i], QString::number(i + 1) + QLatin1Char('\t') + list.Lines[i]);

    // Starts false, so the check further down shows that the command itself set it.
    bool changed = false;
    const CommandReply r = run(c.k, words({"--delete", "3"}), c.host.now, &changed);
    EXPECT_EQ(r.status, kCommandDone) << r.err.toStdString();
    // The reply repeats the deleted alarm's line under the number it had before the deletion.
    EXPECT_EQ(r.out, printed[2] + QLatin1Char('\n'));
    EXPECT_TRUE(changed);
    // Number 3 was 歯医者. The shared alarm counts in the numbering, so 会議 is 1 and 共有の点検 is 2.
    EXPECT_EQ(Messages(c.k), (QStringList{QStringLiteral("会議"), QStringLiteral("共有の点検"),
                                          QStringLiteral("散髪"), QStringLiteral("#defaultbeep")}));
}

TEST(AlarmCommands, DeleteRefusesTheDefaultAlarmAndSharedAlarmsAsTheListDoes) {
    const struct {
        const char* number;
        int status;
        QString err;
    } cases[] = {
        // The hidden default alarm's place is no number the list shows.
        {"5", kCommandBadInput,
         QStringLiteral("pellory: 番号 5 のアラームはありません") + kHelpHint},
        {"2", kCommandRefused, QStringLiteral("pellory: 共有ｱﾗｰﾑは削除できません")},
        {"6", kCommandBadInput,
         QStringLiteral("pellory: 番号 6 のアラームはありません") + kHelpHint},
    };
    // The table holds four listed alarms and the default alarm in fifth place, so 5 exists in the
    // table but not in the list, while 6 exists in neither. Both get the same kind of answer; only
    // the shared alarm, which is listed, is refused by name.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.number);
        Clock c;
        const QStringList before = Messages(c.k);
        // Starts true, so the check below fails unless the refusal sets it to false.
        bool changed = true;
        const CommandReply r = run(c.k, words({"--delete", t.number}), c.host.now, &changed);
        EXPECT_EQ(r.status, t.status) << t.number;
        EXPECT_EQ(r.err, t.err);
        EXPECT_FALSE(changed);
        EXPECT_EQ(Messages(c.k), before);
    }
}

TEST(AlarmCommands, ListOfATableWithOnlyTheDefaultAlarmSaysThereAreNone) {
    Kuroba k;
    FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ")}, {});
    ASSERT_EQ(k.AlarmCount(), 1);  // the default alarm alone
    const CommandReply r = run(k, words({"--list"}), DayAt(1, 8, 0));
    EXPECT_EQ(r.status, kCommandDone);
    EXPECT_EQ(r.out, QStringLiteral("アラームはありません\n"));
    EXPECT_TRUE(r.err.isEmpty());
    // Place 1 in this table is the default alarm. Since the list shows no number for it, deleting
    // 1 is bad input and the record stays.
    const CommandReply gone = run(k, words({"--delete", "1"}), DayAt(1, 8, 0));
    EXPECT_EQ(gone.status, kCommandBadInput);
    EXPECT_EQ(k.AlarmCount(), 1);
}

TEST(AlarmCommands, AnAddedAlarmIsSortedInAndShownOnTheNextAlarmLine) {
    Clock c;
    // A marker text that the command has to replace; without it a line that was never refreshed
    // could go unnoticed.
    c.host.next = QStringLiteral("before");
    const CommandReply r = run(c.k, words({"--add", "+30", "電話"}), c.host.now);
    ASSERT_EQ(r.status, kCommandDone) << r.err.toStdString();
    // The new alarm is expected ahead of the others and the default alarm still at the end, the
    // place other code looks for it.
    EXPECT_EQ(c.k.Alarms[0].Message, QStringLiteral("電話"));
    EXPECT_EQ(c.k.Alarms[c.k.AlarmCount() - 1].Message, QStringLiteral("#defaultbeep"));
    const double ring = DayAt(1, 8, 30);
    EXPECT_EQ(c.k.Alarms[0].RingTime, ring);
    EXPECT_EQ(c.host.next,
              FormatMonthDayWeekday(ring) + QLatin1Char(' ') + FormatClockTime(c.k, ring));
    // The reply is the new alarm's list line with its number, so the user can pass that number
    // straight to --delete.
    EXPECT_EQ(r.out,
              QStringLiteral("1\t") + FillAlarmList(c.k, false).Lines[0] + QLatin1Char('\n'));
}

TEST(AlarmCommands, ARunningCopyWaitsWhileAWindowIsOpenAndTakesOnlyItsCommands) {
    Clock c;
    const QStringList before = Messages(c.k);
    // The last argument says that a window is open. A command that would change the table then
    // gets no reply object at all, which is different from a reply with an error, and the table
    // stays untouched.
    EXPECT_FALSE(AnswerRunningCopyCommand(c.k, words({"--add", "+30", "電話"}), true));
    EXPECT_FALSE(AnswerRunningCopyCommand(c.k, words({"--delete", "1"}), true));
    EXPECT_EQ(Messages(c.k), before);

    // Listing changes nothing, so it is answered even while a window is open.
    const auto listed = AnswerRunningCopyCommand(c.k, words({"--list"}), true);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->out, ListedAlarmsText(c.k));

    // These are turned down with no window open too, so it is the command that is refused and not
    // the moment. The empty list stands for a call without arguments.
    for (const QStringList& w : {words({"--help"}), words({"--version"}), QStringList()}) {
        const auto refused = AnswerRunningCopyCommand(c.k, w, false);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, kCommandBadInput);
    }
    // A malformed time gets a reply with an error status, not the empty result that means waiting.
    const auto bad = AnswerRunningCopyCommand(c.k, words({"--add", "99:99", "x"}), false);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, kCommandBadInput);

    const auto added = AnswerRunningCopyCommand(c.k, words({"--add", "+30", "電話"}), false);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, kCommandDone);
    // Five records from the Clock table and the one just added: the unanswered and refused
    // commands before it left nothing behind.
    EXPECT_EQ(c.k.AlarmCount(), 6);
}

class SettingsFileCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("zanbel.ini")); }

    // Saves a valid file with two groups, one alarm and a history line before each test. The table
    // used for it ends here, so the tests depend on what is on disk.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Kuroba k;
        FixStartupPaths(k, dir.path());
        FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")}, {{"会議", 1}});
        k.history.HistoryLines << QStringLiteral("鳴った記録");
        ASSERT_TRUE(SaveSettingsFile(k));
    }
    QByteArray bytes() const {
        QFile f(path());
        // A file that cannot be opened reads as empty, so a vanished file shows up as a difference
        // from the saved bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the file into a new table each time, so a comparison shows what was really written.
    Kuroba loaded() const {
        Kuroba k;
        FixStartupPaths(k, dir.path());
        (void)LoadOwnSettingsFile(k);
        return k;
    }
};

TEST_F(SettingsFileCommand, AnAddIsSavedWithEverythingElseKept) {
    const QByteArray before = bytes();
    const Kuroba old = loaded();
    const CommandReply r = ApplyCommandToSettingsFile(
        ProgramPaths::Beside(dir.path()),
        ParseCommandLine(words({"--add", "+10", "電話", "--group", "仕事"}), dir.path()),
        DayAt(1, 8, 0));
    ASSERT_EQ(r.status, kCommandDone) << r.err.toStdString();
    EXPECT_NE(bytes(), before);
    const Kuroba now = loaded();
    ASSERT_EQ(now.AlarmCount(), old.AlarmCount() + 1);
    EXPECT_EQ(now.Alarms[0].Message, QStringLiteral("電話"));
    // 仕事 is the second group in the file, index 1: the name given on the command line was looked
    // up in the saved groups.
    EXPECT_EQ(now.Alarms[0].GroupIndex, 1);
    EXPECT_EQ(now.Alarms[0].RingTime, DayAt(1, 8, 10));
    // Saving writes the whole file anew, so groups and history, which the command does not touch,
    // have to survive the round trip.
    EXPECT_EQ(now.Groups, old.Groups);
    EXPECT_EQ(now.history.HistoryLines, old.history.HistoryLines);
}

TEST_F(SettingsFileCommand, AddingAndDeletingAgainGivesBackTheSameBytes) {
    const QByteArray before = bytes();
    const double now = DayAt(1, 8, 0);
    ASSERT_EQ(ApplyCommandToSettingsFile(
                  ProgramPaths::Beside(dir.path()),
                  ParseCommandLine(words({"--add", "+10", "電話"}), dir.path()), now)
                  .status,
              kCommandDone);
    // Proves that the add reached the disk; otherwise the equality at the end would hold even if
    // neither command wrote anything.
    ASSERT_NE(bytes(), before);
    // The added alarm rings first and so has number 1; deleting 1 takes away that alarm and not
    // the saved one.
    ASSERT_EQ(
        ApplyCommandToSettingsFile(ProgramPaths::Beside(dir.path()),
                                   ParseCommandLine(words({"--delete", "1"}), dir.path()), now)
            .status,
        kCommandDone);
    EXPECT_EQ(bytes(), before);
}

TEST_F(SettingsFileCommand, ARefusedOrReadingCommandLeavesTheFileByteForByte) {
    const QByteArray before = bytes();
    // 無い is no group of this file, and 2 is the hidden default alarm's place behind the single
    // listed alarm. The last command only reads.
    for (const QStringList& w :
         {words({"--add", "31:00", "x"}), words({"--add", "+5", "x", "--group", "無い"}),
          words({"--delete", "2"}), words({"--list"})}) {
        // The reply is dropped on purpose: only the file's bytes count here.
        ApplyCommandToSettingsFile(ProgramPaths::Beside(dir.path()),
                                   ParseCommandLine(w, dir.path()), DayAt(1, 8, 0));
        EXPECT_EQ(bytes(), before) << w.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(SettingsFileCommand, AFileThatIsNoSettingsFileIsNotReplaced) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The literal contains zero bytes; QByteArrayLiteral takes the length from the array, so the
    // text after them is kept.
    const QByteArray foreign = QByteArrayLiteral("\x01\x00\x05\x00Other program's data");
    f.write(foreign);
    // Closing writes out the buffered bytes before the command opens the same path.
    f.close();
    const CommandReply r = ApplyCommandToSettingsFile(
        ProgramPaths::Beside(dir.path()),
        ParseCommandLine(words({"--add", "+10", "電話"}), dir.path()), DayAt(1, 8, 0));
    EXPECT_EQ(r.status, kCommandRefused);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("pellory: "))) << r.err.toStdString();
    EXPECT_EQ(bytes(), foreign);
}

TEST_F(SettingsFileCommand, ACutSettingsFileIsNotReplaced) {
    QByteArray cut = bytes();
    // Drops the last third, so 300 bytes would become 200. What remains is exactly as saved, and
    // only the missing end gives the damage away.
    cut.chop(cut.size() / 3);
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cut);
    f.close();
    const CommandReply r = ApplyCommandToSettingsFile(
        ProgramPaths::Beside(dir.path()),
        ParseCommandLine(words({"--add", "+10", "電話"}), dir.path()), DayAt(1, 8, 0));
    EXPECT_EQ(r.status, kCommandRefused);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("pellory: "))) << r.err.toStdString();
    // The cut file is kept as it is, so whatever can still be read from it is not lost to a new
    // save.
    EXPECT_EQ(bytes(), cut);
}

}  // namespace
