// What the command line refuses before it touches the table, and what --list says about a
// settings file it could not read whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/admin/alarm_commands.h"
#include "core/admin/command_line.h"
#include "core/base/calendar.h"
#include "core/store/program_paths.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/table_builder.h"

namespace {

// Takes QString elements, so that a word can hold control characters or a path that is known only
// at run time.
QStringList words(std::initializer_list<QString> list) {
    return QStringList(list);
}

// Three limits are checked: no control characters in a message, years from 1990 to 2200, and a
// sound that is neither a FIFO, a folder nor a device.
TEST(CommandRefusals, WhatTheRestOfTheProgramCannotHoldIsBadInput) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("鐘.fifo"));
    // Opening a FIFO for reading normally blocks until a writer appears. Code that opened the
    // sound before looking at its kind would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const double now = MakeDate(2030, 1, 1) + MakeTime(8, 0, 0);
    // The year limit applies to the resulting moment, not to the form it was typed in: +100000000
    // minutes is about 69444 days, which leads from 2030 into 2220. It holds for --until as well
    // as for the start. 0x85 is a control character above the ASCII range, so a test for codes
    // below 0x20 alone would let it through.
    const struct {
        QStringList words;
        QString message;
    } cases[] = {
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("一行目\n二行目")}),
         QStringLiteral("伝言文に改行や制御文字は使えません")},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("タブ\tあり")}),
         QStringLiteral("伝言文に改行や制御文字は使えません")},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("復帰\r")}),
         QStringLiteral("伝言文に改行や制御文字は使えません")},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("ベル\x07")}),
         QStringLiteral("伝言文に改行や制御文字は使えません")},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QString(QChar(0x85))}),
         QStringLiteral("伝言文に改行や制御文字は使えません")},
        {words({QStringLiteral("--add"), QStringLiteral("2201-01-01 10:00"), QStringLiteral("x")}),
         QStringLiteral("時刻「2201-01-01 10:00」の年は 1990 年から 2200 年までにして下さい")},
        {words({QStringLiteral("--add"), QStringLiteral("8999-12-31 10:00"), QStringLiteral("x")}),
         QStringLiteral("時刻「8999-12-31 10:00」の年は 1990 年から 2200 年までにして下さい")},
        {words({QStringLiteral("--add"), QStringLiteral("+100000000"), QStringLiteral("x")}),
         QStringLiteral("時刻「+100000000」の年は 1990 年から 2200 年までにして下さい")},
        {words({QStringLiteral("--add"), QStringLiteral("10:00"), QStringLiteral("x"),
                QStringLiteral("--repeat"), QStringLiteral("daily"), QStringLiteral("--until"),
                QStringLiteral("2300-01-01 00:00")}),
         QStringLiteral("時刻「2300-01-01 00:00」の年は 1990 年から 2200 年までにして下さい")},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("x"),
                QStringLiteral("--sound"), fifo}),
         QStringLiteral("音のファイルではなく名前付きパイプ（FIFO）です: ") + fifo},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("x"),
                QStringLiteral("--sound"), dir.path()}),
         QStringLiteral("音のファイルではなくフォルダです: ") + dir.path()},
        {words({QStringLiteral("--add"), QStringLiteral("+5"), QStringLiteral("x"),
                QStringLiteral("--sound"), QStringLiteral("/dev/null")}),
         QStringLiteral("音のファイルではなくデバイスです: /dev/null")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        Kuroba k;
        FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ")}, {{"会議", 0}});
        const std::vector<AlarmRecord> before(k.Alarms.begin(), k.Alarms.end());
        // Starts as true so that a refusal has to clear it.
        bool changed = true;
        const CommandReply r =
            RunAlarmCommand(k, ParseCommandLine(c.words, QStringLiteral("/")), now, &changed);
        EXPECT_EQ(r.status, kCommandBadInput);
        EXPECT_EQ(r.err, QStringLiteral("pellory: ") + c.message + kHelpHint);
        EXPECT_FALSE(changed);
        EXPECT_EQ(std::vector<AlarmRecord>(k.Alarms.begin(), k.Alarms.end()), before);
    }
    // The edges of the range are taken.
    for (const char* time : {"2200-12-31 23:59"}) {
        Kuroba k;
        FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ")}, {});
        // The last minute of 2200 is still accepted. The flag for a changed table is optional, and
        // nullptr leaves it out.
        const CommandReply r = RunAlarmCommand(
            k,
            ParseCommandLine(
                words({QStringLiteral("--add"), QString::fromLatin1(time), QStringLiteral("x")}),
                QStringLiteral("/")),
            now, nullptr);
        EXPECT_EQ(r.status, kCommandDone) << r.err.toStdString();
    }
}

// Runs --list against a real settings file in a temporary folder. A test first puts a file in
// place, with savedTable for a whole one or put for chosen bytes, and then calls list, which reads
// it from disk. The table that savedTable fills is gone by then, so the listing can come only from
// the file. The test framework builds a new fixture for each test, which gives each its own empty
// folder.
class UnreadList : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("zanbel.ini")); }
    CommandReply list() const {
        return ApplyCommandToSettingsFile(ProgramPaths::Beside(dir.path()),
                                          ParseCommandLine({QStringLiteral("--list")}, dir.path()),
                                          MakeDate(2030, 1, 1) + MakeTime(8, 0, 0));
    }
    QByteArray savedTable() {
        Kuroba k;
        // The paths have to be set before saving, since SaveSettingsFile is given only the table
        // and has to end up at the file that path() names.
        FixStartupPaths(k, dir.path());
        FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ")}, {{"会議", 0}, {"歯医者", 0}, {"電話", 0}});
        EXPECT_TRUE(SaveSettingsFile(k));
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Truncating matters when a shorter file replaces a longer one, as the old tail would
    // otherwise remain. The QFile closes at the end of the function, so the bytes are written out
    // before list reads them.
    void put(const QByteArray& bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(UnreadList, AWholeFileIsListedWithExitZero) {
    savedTable();
    const CommandReply r = list();
    EXPECT_EQ(r.status, kCommandDone) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_TRUE(r.out.contains(QStringLiteral("電話")));
}

TEST_F(UnreadList, ADamagedOrCutFileShowsWhatWasReadAndSaysSo) {
    const QByteArray whole = savedTable();
    // The default alarm is stored last, so the last occurrence of its message lies in the final
    // record. Cutting there leaves the three listed alarms whole. A result of -1 would mean the
    // text was not found, which the next check rules out.
    const int withoutLastRecord = static_cast<int>(whole.lastIndexOf("#defaultbeep"));
    ASSERT_GT(withoutLastRecord, 0);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut in the last record", whole.left(withoutLastRecord)},
        {"random bytes after it", whole + QByteArray(whole.size(), '\x5a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        const CommandReply r = list();
        // The alarms that could be read are still printed, and the failure shows in the status and
        // the error line. A script can thus tell a partial list from a whole one.
        EXPECT_EQ(r.status, kCommandRefused);
        EXPECT_TRUE(r.out.contains(QStringLiteral("会議"))) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("pellory: 設定ファイル「")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("全部は読み込めませんでした")));
        EXPECT_FALSE(r.err.contains(QLatin1Char('\n')));
    }
}

TEST_F(UnreadList, AFifoInPlaceOfTheFileIsNamedAsOne) {
    // No table is saved first, because mkfifo fails if the name is already taken.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    const CommandReply r = list();
    EXPECT_EQ(r.status, kCommandRefused);
    EXPECT_TRUE(r.err.contains(QStringLiteral("名前付きパイプ（FIFO）"))) << r.err.toStdString();
    // The text must not blame permissions (権限), since changing them would not make a FIFO readable
    // as a settings file.
    EXPECT_FALSE(r.err.contains(QStringLiteral("権限")));
}

// The reason given is the settings file's own: another file's trouble met while listing (a
// shared file of another format) is not passed off as the reason the settings file was cut.
TEST_F(UnreadList, TheReasonGivenIsTheSettingsFilesOwn) {
    const QString shared = dir.filePath(QStringLiteral("shared.ini"));
    {
        // The block ends the life of the QFile, which closes it, so the shared file is fully
        // written before anything reads it.
        QFile f(shared);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x01\x00\x05\x00Other"));
    }
    const QString notThisFormat = QStringLiteral("アラームファイルが古い形式のため読み込めません");
    Kuroba k;
    FixStartupPaths(k, dir.path());
    FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ")}, {{"会議", 0}, {"電話", 0}});
    // Set before saving, so that the path becomes part of the settings file. This is why the table
    // is built here and not by savedTable.
    k.settings.SharedAlarmFile = shared;
    ASSERT_TRUE(SaveSettingsFile(k));
    QFile saved(path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray whole = saved.readAll();
    saved.close();

    // In the first case the other-format message could only be about the shared file, so it must
    // not appear. In the second the settings file itself is replaced and no longer names a shared
    // file, so the same message is now the right reason.
    const struct {
        const char* name;
        QByteArray bytes;
        bool namesOtherFormat;
    } cases[] = {
        {"cut in the last record", whole.left(whole.lastIndexOf("#defaultbeep")), false},
        {"another program's file", QByteArray("\x01\x00\x05\x00Other"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        const CommandReply r = list();
        EXPECT_EQ(r.status, kCommandRefused);
        EXPECT_TRUE(r.err.contains(QStringLiteral("全部は読み込めませんでした")))
            << r.err.toStdString();
        // Comparing with the flag checks both directions: the message is absent in the first case
        // and present in the second.
        EXPECT_EQ(r.err.contains(notThisFormat), c.namesOtherFormat) << r.err.toStdString();
    }
}

}  // namespace
