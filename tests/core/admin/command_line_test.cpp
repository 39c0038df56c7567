/*
 * Takes command lines from words to a changed or refused table. ParseCommandLine turns the words
 * and the caller's folder into a ParsedCommand without seeing a table; BuildAddedAlarm then
 * settles times and groups against a table and a given `now`, and RunAlarmCommand carries a
 * command out and words the reply. The current time is passed in as an argument, so results do not
 * depend on when the tests run. Expected records come from the same NewAlarmRecord a new alarm
 * starts from, and expected repeat rules from the schedule dialog driven by clicks, which ties the
 * command line to what the windows store.
 */
#include "core/admin/command_line.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "core/admin/alarm_commands.h"
#include "core/admin/alarm_commit.h"
#include "core/schedule/rule_encoding.h"
#include "support/alarm_fields.h"
#include "support/fake_host.h"
#include "support/table_builder.h"
#include "support/time_dialog_driver.h"
#include "ui/schedule_editor/frm_edit_rule.h"
#include "ui/schedule_editor/frm_time_dialog.h"

namespace {

// A moment is a single double, the date plus the time of day, so the two parts can simply be
// added.
double at(int y, int mo, int d, int h, int mi, int s = 0) {
    return MakeDate(y, mo, d) + MakeTime(h, mi, s);
}

// The literals hold Japanese text, hence the decoding as UTF-8. An empty literal stays a word of
// its own, which the case of an empty --sound value needs.
QStringList words(std::initializer_list<const char*> list) {
    QStringList w;
    for (const char* s : list) w << QString::fromUtf8(s);
    return w;
}

// A table as start-up leaves it: two groups, two alarms and the default alarm.
struct Table {
    Kuroba k;
    Table() {
        // The number beside each message is its group index: 会議 is in 仕事, 歯医者 in the first group.
        // No shared group is given here; tests that need one fill their own table.
        FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事")},
                  {{"会議", 1}, {"歯医者", 0}});
    }
};

// What the registration form stores for a new alarm at `now` with the rule, message and group
// of `fields` (the sound and the notice stay the form's own).
AlarmRecord formRecord(const Kuroba& k, double now, const AlarmFields& fields) {
    const AlarmRecord given = MakeAlarm(fields);
    // Starting from NewAlarmRecord and copying over six fields keeps the sound and the other
    // defaults out of MakeAlarm's hands. Comparing with `given` itself would test the helper's
    // defaults instead of the form's.
    AlarmRecord a = NewAlarmRecord(k, now);
    a.RingTime = given.RingTime;
    a.RepeatStep = given.RepeatStep;
    a.WeekdayMask = given.WeekdayMask;
    a.EndTime = given.EndTime;
    a.Message = given.Message;
    a.GroupIndex = given.GroupIndex;
    return a;
}

std::optional<AlarmRecord> built(const Kuroba& k, const QStringList& w, double now,
                                 QString* error = nullptr) {
    // A failed parse is reported but does not stop the helper: the ASSERT macros return without a
    // value, which a function with a result cannot do. Callers therefore check the optional before
    // they use it.
    const ParsedCommand c = ParseCommandLine(w, QStringLiteral("/home/user"));
    EXPECT_EQ(c.kind, CommandKind::Add) << c.error.toStdString();
    return BuildAddedAlarm(k, c.add, now, error);
}

// Covers dates, bare times and offsets, each with its own `now`. An offset counts from the start
// of the current minute: +5 at 10:41:35 rings at 10:46:00, not at 10:46:35. Both +90 at 23:00 and
// a bare 07:00 at 08:00 on 31 December have to carry over into the next year.
TEST(CommandLine, EveryTimeFormGivesTheRingTimeOfARecordAsTheFormWouldStoreIt) {
    const struct {
        QStringList words;
        double now;
        double ring;
    } cases[] = {
        {words({"--add", "2030-03-04 07:05", "点検"}), at(2030, 1, 1, 10, 0), at(2030, 3, 4, 7, 5)},
        {words({"--add", "2030-03-04", "07:05", "点検"}), at(2030, 1, 1, 10, 0),
         at(2030, 3, 4, 7, 5)},
        {words({"--add", "2032-02-29 23:59", "点検"}), at(2030, 1, 1, 10, 0),
         at(2032, 2, 29, 23, 59)},
        {words({"--add", "9:30", "点検"}), at(2030, 1, 1, 8, 0, 10), at(2030, 1, 1, 9, 30)},
        // A minute that has begun already is tomorrow's.
        {words({"--add", "08:00", "点検"}), at(2030, 1, 1, 8, 0, 10), at(2030, 1, 2, 8, 0)},
        {words({"--add", "07:00", "点検"}), at(2030, 12, 31, 8, 0), at(2031, 1, 1, 7, 0)},
        {words({"--add", "+5", "点検"}), at(2030, 1, 1, 10, 41, 35), at(2030, 1, 1, 10, 46)},
        {words({"--add", "+90", "点検"}), at(2030, 12, 31, 23, 0), at(2031, 1, 1, 0, 30)},
    };
    Table t;
    for (const auto& c : cases) {
        QString error;
        const std::optional<AlarmRecord> a = built(t.k, c.words, c.now, &error);
        ASSERT_TRUE(a) << c.words.join(QLatin1Char(' ')).toStdString() << error.toStdString();
        // The whole record is compared, so a stray repeat step, weekday mask or end time on a
        // one-time alarm would fail here too.
        EXPECT_EQ(*a,
                  formRecord(t.k, c.now, {.ringTime = c.ring, .message = QStringLiteral("点検")}))
            << c.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(a->SoundFile, QStringLiteral("/prog/default.wav"));  // the default sound
    }
}

// Sets a plain interval on the dialog's rows with arrow steps.
void stepTo(frmTimeDialog& d, int months, int days, int hours, int minutes) {
    // The arguments are numbers of arrow presses, not target values. They equal the interval
    // because the dialog is opened with zeros; from another starting value the result would be off
    // by that value.
    Press(d.scrMonth, Arrow::Up, months);
    Press(d.scrDay, Arrow::Up, days);
    Press(d.scrHour, Arrow::Up, hours);
    Press(d.scrMinute, Arrow::Up, minutes);
}

// The expected step and mask are read from the dialog and not written as constants, so a change to
// the editor's encoding that the parser does not follow shows up here. Mixed lengths are split
// over the rows: every:90m is one hour and thirty minutes, every:36h is one day and twelve hours.
TEST(CommandLine, EveryRuleIsEncodedAsTheScheduleEditorEncodesIt) {
    const double base = at(2030, 1, 17, 10, 0);  // a Thursday
    const struct {
        const char* rule;
        std::function<void(frmTimeDialog&)> drive;  // the same rule set in the editor
    } cases[] = {
        {"daily", [](frmTimeDialog& d) { stepTo(d, 0, 1, 0, 0); }},
        {"weekly", [](frmTimeDialog& d) { stepTo(d, 0, 7, 0, 0); }},
        {"monthly", [](frmTimeDialog& d) { stepTo(d, 1, 0, 0, 0); }},
        {"weekdays",
         [](frmTimeDialog& d) {
             // Weekdays are set by clicks on the dialog's own controls, so the mask comes from its
             // handlers and is not assigned by the test.
             QTest::mouseClick(d.chkYobi, Qt::LeftButton);
             QTest::mouseClick(d.cmd5Weekday, Qt::LeftButton);
             QTest::mouseClick(d.cmdAllTurn, Qt::LeftButton);
         }},
        {"every:45m", [](frmTimeDialog& d) { stepTo(d, 0, 0, 0, 45); }},
        {"every:90m", [](frmTimeDialog& d) { stepTo(d, 0, 0, 1, 30); }},
        {"every:6h", [](frmTimeDialog& d) { stepTo(d, 0, 0, 6, 0); }},
        {"every:36h", [](frmTimeDialog& d) { stepTo(d, 0, 1, 12, 0); }},
        {"every:3d", [](frmTimeDialog& d) { stepTo(d, 0, 3, 0, 0); }},
        {"every:365d", [](frmTimeDialog& d) { stepTo(d, 0, 365, 0, 0); }},
    };
    Table t;
    FakeHost host;
    t.k.host.use(host);
    for (const auto& c : cases) {
        // A new edit starts from zeros for each rule, so nothing set for one case carries over
        // into the next. The callback sets the rule first and clicks OK last, since the choice is
        // read from the finished dialog.
        const std::optional<IntervalChoice> edited = EditIntervalDriven(
            t.k, QStringLiteral("鳴らす間隔"), 0, 0, base, [&](frmTimeDialog& d) {
                c.drive(d);
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            });
        ASSERT_TRUE(edited.has_value()) << c.rule;
        const double step = edited->step;
        const double mask = edited->mask;
        QString error;
        const std::optional<RepeatRule> rule = ParseRepeatRule(QString::fromUtf8(c.rule), &error);
        ASSERT_TRUE(rule) << c.rule << error.toStdString();
        EXPECT_EQ(rule->step, step) << c.rule;
        EXPECT_EQ(rule->mask, mask) << c.rule;

        // The whole record: a rule without an end repeats for ever, as the editor writes it.
        const double now = at(2030, 1, 17, 9, 0);
        // The alarm starts at the same moment as `base`, which the dialog was given, so both sides
        // encode the rule for the same Thursday. `now` lies an hour earlier because a start that
        // has passed would be refused.
        const std::optional<AlarmRecord> a = built(
            t.k, words({"--add", "2030-01-17 10:00", "点検", "--repeat", c.rule}), now, &error);
        ASSERT_TRUE(a) << error.toStdString();
        EXPECT_EQ(*a, formRecord(t.k, now,
                                 {.ringTime = base,
                                  .message = QStringLiteral("点検"),
                                  .repeatStep = step,
                                  .weekdayMask = mask,
                                  .endTime = MakeDate(9999, 0, 0)}))
            << c.rule;
    }
    // This pins the mask to a number, independent of the dialog: 62 sets bits 1 to 5 and 3968 sets
    // bits 7 to 11, together 4030, the value expected in the next test.
    EXPECT_EQ(ParseRepeatRule(QStringLiteral("weekdays"), nullptr)->mask, 62 + 3968);
}

TEST(CommandLine, EndSoundAndGroupGoIntoTheRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file has to exist, because a --sound that names no file is refused. It can stay empty:
    // this path does not need playable contents.
    QFile sound(dir.filePath(QStringLiteral("鐘.wav")));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.close();
    Table t;
    const double now = at(2030, 1, 1, 8, 0);
    const ParsedCommand c =
        ParseCommandLine(words({"--add", "09:00", "朝会", "--repeat", "weekdays", "--until",
                                "2030-06-30 09:00", "--group", "仕事", "--sound", "鐘.wav"}),
                         dir.path());
    ASSERT_EQ(c.kind, CommandKind::Add) << c.error.toStdString();
    EXPECT_EQ(c.add.sound, sound.fileName());  // a relative name is taken from the caller's folder
    QString error;
    const std::optional<AlarmRecord> a = BuildAddedAlarm(t.k, c.add, now, &error);
    ASSERT_TRUE(a) << error.toStdString();
    // At 08:00 the time 09:00 is still ahead, so the first ring is on the same day. Group 1 is the
    // position of 仕事 in the table, which the command gave by name.
    AlarmRecord expected = formRecord(t.k, now,
                                      {.ringTime = at(2030, 1, 1, 9, 0),
                                       .message = QStringLiteral("朝会"),
                                       .repeatStep = 430,
                                       .weekdayMask = 4030,
                                       .endTime = at(2030, 6, 30, 9, 0),
                                       .group = 1});
    expected.SoundFile = sound.fileName();
    EXPECT_EQ(*a, expected);

    // A running copy gets the same command in words that need no working folder.
    const ParsedCommand again = ParseCommandLine(CommandWords(c), QString());
    ASSERT_EQ(again.kind, CommandKind::Add) << again.error.toStdString();
    EXPECT_EQ(BuildAddedAlarm(t.k, again.add, now, nullptr), a);
}

// These words are refused by the parser alone, with no table or current time at hand. In "--add
// 2030-03-04 07:05" the two words are joined into one time, so the complaint is about the absent
// message and 07:05 is not taken as the message. For --delete, "x" and "-1" are not read as a
// number at all, while "0" is read as one and refused because no alarm has it.
TEST(CommandLine, MalformedWordsAreRefusedWithTheirMessage) {
    const struct {
        QStringList words;
        const char* message;
    } cases[] = {
        {words({"--add", "25:00", "x"}), "時刻「25:00」はありえない時刻です"},
        {words({"--add", "12:60", "x"}), "時刻「12:60」はありえない時刻です"},
        {words({"--add", "2030-02-30 10:00", "x"}), "時刻「2030-02-30 10:00」はありえない日時です"},
        {words({"--add", "2030-13-01 10:00", "x"}), "時刻「2030-13-01 10:00」はありえない日時です"},
        {words({"--add", "9000-01-01 10:00", "x"}), "時刻「9000-01-01 10:00」はありえない日時です"},
        {words({"--add", "tomorrow", "x"}),
         "時刻「tomorrow」が読めません（YYYY-MM-DD HH:MM、HH:MM、+分 のどれかで指定して下さい）"},
        {words({"--add", "+0", "x"}), "時刻「+0」: 1分以上先を指定して下さい"},
        {words({"--add", "+5"}), "--add には時刻と伝言文が必要です（--add 時刻 伝言文）"},
        {words({"--add", "2030-03-04", "07:05"}), "--add に伝言文がありません"},
        {words({"--add", "+5", "x", "--repeat", "hourly"}),
         "繰り返し「hourly」が読めません（daily、weekly、weekdays、monthly、every:Nm/h/d "
         "のどれかで指定して下さい）"},
        {words({"--add", "+5", "x", "--repeat", "every:5w"}),
         "繰り返し「every:5w」が読めません（daily、weekly、weekdays、monthly、every:Nm/h/d "
         "のどれかで指定して下さい）"},
        {words({"--add", "+5", "x", "--repeat", "every:0m"}),
         "間隔「every:0m」は1分から365日23時間59分までにして下さい"},
        {words({"--add", "+5", "x", "--repeat", "every:366d"}),
         "間隔「every:366d」は1分から365日23時間59分までにして下さい"},
        {words({"--add", "+5", "x", "--until", "24:00"}), "時刻「24:00」はありえない時刻です"},
        {words({"--add", "+5", "x", "--colour", "red"}), "不明なオプションです: --colour"},
        {words({"--add", "+5", "x", "--sound"}), "--sound の値がありません"},
        {words({"--add", "+5", "x", "--sound", ""}), "--sound の値が空です"},
        {words({"--add", "+5", "x", "--group", "a", "--group", "b"}),
         "--group が二度指定されています"},
        {words({"--add", "+5", "x", "--repeat", "daily", "--repeat", "weekly"}),
         "--repeat が二度指定されています"},
        {words({"--frobnicate"}), "不明なオプションです: --frobnicate"},
        {words({"stray"}), "不明なオプションです: stray"},
        {words({"--list", "extra"}), "余分な引数があります: extra"},
        {words({"--version", "2"}), "余分な引数があります: 2"},
        {words({"--delete"}), "--delete には --list が表示した番号を一つ指定して下さい"},
        {words({"--delete", "x"}), "--delete には --list が表示した番号を一つ指定して下さい"},
        {words({"--delete", "-1"}), "--delete には --list が表示した番号を一つ指定して下さい"},
        {words({"--delete", "0"}), "番号 0 のアラームはありません"},
    };
    for (const auto& c : cases) {
        const ParsedCommand p = ParseCommandLine(c.words, QStringLiteral("/home/user"));
        EXPECT_EQ(p.kind, CommandKind::Invalid) << c.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.error, QString::fromUtf8(c.message));
        // The text goes into a single error line, so a line break inside it would split the
        // report.
        EXPECT_FALSE(p.error.contains(QLatin1Char('\n')));
    }
    // A running copy never resolves a relative path against its own folder.
    EXPECT_EQ(ParseCommandLine(words({"--add", "+5", "x", "--sound", "a.wav"}), QString()).error,
              QStringLiteral("--sound には絶対パスが必要です"));
}

// Here parsing and running are tested as one path, so it does not matter which of the two notices
// the problem. A time equal to `now` already counts as past: 08:00 is refused at 08:00. Where a
// text cannot be stored, the expected wording is taken from UnstorableTextReason, so the test
// holds whatever reason that function gives.
TEST(CommandLine, ValuesTheTableOrTheFileCannotTakeAreRefusedAndNothingChanges) {
    const double now = at(2030, 1, 1, 8, 0);
    const struct {
        QStringList words;
        QString message;
    } cases[] = {
        {words({"--add", "2029-12-31 10:00", "x"}),
         QStringLiteral("時刻「2029-12-31 10:00」はもう過ぎています")},
        {words({"--add", "2030-01-01 08:00", "x"}),
         QStringLiteral("時刻「2030-01-01 08:00」はもう過ぎています")},
        {words({"--add", "+5", "x", "--group", "趣味"}),
         QStringLiteral("グループ「趣味」はありません")},
        {words({"--add", "+5", "x", "--group", "共有ｱﾗｰﾑ"}),
         QStringLiteral("グループ「共有ｱﾗｰﾑ」はありません")},
        {words({"--add", "+5", "絵文字😀"}),
         UnstorableTextReason(QStringLiteral("絵文字😀"), QStringLiteral("伝言文"))},
        {{QStringLiteral("--add"), QStringLiteral("+5"), QString(1100, QLatin1Char('a'))},
         UnstorableTextReason(QString(1100, QLatin1Char('a')), QStringLiteral("伝言文"))},
        {words({"--add", "+5", "x", "--sound", "/nonexistent/鐘.wav"}),
         QStringLiteral("音のファイルが見つかりません: /nonexistent/鐘.wav")},
        {words({"--add", "+5", "x", "--sound", "/tmp/ŋ.wav"}),
         UnstorableTextReason(QStringLiteral("/tmp/ŋ.wav"), QStringLiteral("音のファイル名"))},
        {words({"--add", "10:00", "x", "--repeat", "daily", "--until", "2030-01-01 09:00"}),
         QStringLiteral("終わりの時刻が鳴らしはじめの時刻より前です")},
        {words({"--add", "10:00", "x", "--until", "2030-01-02 09:00"}),
         QStringLiteral("--until は --repeat と一緒に指定して下さい")},
        {words({"--add", "+5", "#defaultbeep"}),
         QStringLiteral("伝言文を「#defaultbeep」で始めることはできません")},
        {words({"--delete", "9"}), QStringLiteral("番号 9 のアラームはありません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Kuroba k;
        // The third group is marked as the shared one. That is why --group 共有ｱﾗｰﾑ is answered with
        // "no such group" although the name is in the list.
        FillTable(
            k, {QStringLiteral("一般のｱﾗｰﾑ"), QStringLiteral("仕事"), QStringLiteral("共有ｱﾗｰﾑ")},
            {{"会議", 1}, {"歯医者", 0}}, 2);
        const std::vector<AlarmRecord> before(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount());
        // Set to true beforehand, so the check below passes only if RunAlarmCommand itself writes
        // false.
        bool changed = true;
        const CommandReply r =
            RunAlarmCommand(k, ParseCommandLine(c.words, QStringLiteral("/")), now, &changed);
        // One case holds a message of 1100 letters; cutting the text at 60 keeps failure output
        // readable.
        const std::string what = c.words.join(QLatin1Char(' ')).left(60).toStdString();
        EXPECT_EQ(r.status, kCommandBadInput) << what;
        EXPECT_EQ(r.err, QStringLiteral("pellory: ") + c.message + kHelpHint) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_FALSE(changed) << what;
        EXPECT_EQ(std::vector<AlarmRecord>(k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount()),
                  before)
            << what;
    }
}

// No words at all means an ordinary start of the clock. The folder can be empty in these calls
// because none of the words names a file.
TEST(CommandLine, HelpVersionAndTheClockItself) {
    EXPECT_EQ(ParseCommandLine({}, QString()).kind, CommandKind::RunClock);
    // The toolkit's own options still start the clock.
    EXPECT_EQ(ParseCommandLine(words({"-platform", "offscreen"}), QString()).kind,
              CommandKind::RunClock);
    EXPECT_EQ(ParseCommandLine(words({"--help"}), QString()).kind, CommandKind::Help);
    EXPECT_EQ(ParseCommandLine(words({"--version"}), QString()).kind, CommandKind::Version);
    EXPECT_TRUE(CommandHelpText().contains(QStringLiteral("--add")));
    // GNU form: the program's name and version alone on the first line.
    const QString version = CommandVersionText();
    // The pattern asks for at least one dot in the version and a line break right after it:
    // "pellory 1.2" fits, "pellory 1" or a line with further words does not.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^pellory \\d+(\\.\\d+)+\n")).match(version).hasMatch())
        << version.toStdString();
    // section(…, 1) is the text after the first line break, so the Japanese name has to stand
    // below the version line.
    EXPECT_TRUE(version.section(QLatin1Char('\n'), 1).contains(QStringLiteral("ペロリー")));
}

// An attached value is split off before the option is looked up, so --colour=red is reported as
// --colour. Options without a value refuse one instead of ignoring it, and -h or -V with a further
// word is refused as well. A word with a single dash that is none of the short options is left
// whole: -style=fusion starts the clock.
TEST(CommandLine, ShortOptionsAndAttachedValuesFollowTheConventions) {
    const struct {
        QStringList words;
        CommandKind kind;
        const char* error;  // Invalid only
    } cases[] = {
        {words({"-h"}), CommandKind::Help, ""},
        {words({"-V"}), CommandKind::Version, ""},
        {words({"-v"}), CommandKind::Version, ""},
        {words({"-h", "extra"}), CommandKind::Invalid, "余分な引数があります: extra"},
        {words({"-V", "--list"}), CommandKind::Invalid, "余分な引数があります: --list"},
        {words({"--list=3"}), CommandKind::Invalid, "--list は値を取りません"},
        {words({"--help=all"}), CommandKind::Invalid, "--help は値を取りません"},
        {words({"--delete=3"}), CommandKind::Delete, ""},
        {words({"--delete="}), CommandKind::Invalid,
         "--delete には --list が表示した番号を一つ指定して下さい"},
        {words({"--add=+5", "x"}), CommandKind::Add, ""},
        {words({"--add", "+5", "x", "--sound="}), CommandKind::Invalid, "--sound の値が空です"},
        {words({"--add", "+5", "x", "--colour=red"}), CommandKind::Invalid,
         "不明なオプションです: --colour"},
        {words({"--frobnicate=1"}), CommandKind::Invalid, "不明なオプションです: --frobnicate"},
        // The toolkit's single-dash options still start the clock.
        {words({"-platform", "offscreen"}), CommandKind::RunClock, ""},
        {words({"-style=fusion"}), CommandKind::RunClock, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const ParsedCommand p = ParseCommandLine(c.words, QStringLiteral("/home/user"));
        EXPECT_EQ(p.kind, c.kind);
        // Cases that parse have "" here, so this also checks that no error text is set along with
        // a usable command.
        EXPECT_EQ(p.error, QString::fromUtf8(c.error));
    }
    EXPECT_EQ(ParseCommandLine(words({"--delete=3"}), QString()).number, 3);
}

// The split is at the first equals sign, which keeps a=b whole in --group=a=b. An attached date
// can still take its time from the next word, as --until=2030-06-30 09:00 shows. The groups a=b
// and -x need not exist, because parsing does not look at a table.
TEST(CommandLine, EveryOptionWithAValueTakesItAfterAnEqualsSign) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile sound(dir.filePath(QStringLiteral("鐘.wav")));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.close();
    const struct {
        QStringList spaced;
        QStringList attached;
    } cases[] = {
        {words({"--add", "+5", "x", "--repeat", "every:90m"}),
         words({"--add", "+5", "x", "--repeat=every:90m"})},
        {words({"--add", "09:00", "朝会", "--repeat", "weekdays", "--until", "2030-06-30 09:00",
                "--group", "仕事", "--sound", "鐘.wav"}),
         words({"--add=09:00", "朝会", "--repeat=weekdays", "--until=2030-06-30 09:00",
                "--group=仕事", "--sound=鐘.wav"})},
        // A value may itself hold an equals sign or start with a dash.
        {words({"--add", "+5", "x", "--group", "a=b"}), words({"--add", "+5", "x", "--group=a=b"})},
        {words({"--add", "+5", "x", "--group", "-x"}), words({"--add", "+5", "x", "--group=-x"})},
        {words({"--add", "+5", "x", "--until", "2030-06-30", "09:00"}),
         words({"--add", "+5", "x", "--until=2030-06-30", "09:00"})},
        {words({"--delete", "12"}), words({"--delete=12"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attached.join(QLatin1Char(' ')).toStdString());
        // Both spellings are parsed against the same folder, so 鐘.wav becomes the same absolute
        // path in each.
        const ParsedCommand spaced = ParseCommandLine(c.spaced, dir.path());
        const ParsedCommand attached = ParseCommandLine(c.attached, dir.path());
        // Without this check two commands that both failed to parse could pass as equal.
        EXPECT_NE(spaced.kind, CommandKind::Invalid) << spaced.error.toStdString();
        EXPECT_EQ(attached.kind, spaced.kind) << attached.error.toStdString();
        // CommandWords writes a command back in one uniform spelling, so equal words mean that the
        // values agree and not just the kind.
        EXPECT_EQ(CommandWords(attached), CommandWords(spaced));
    }
}

// The expected lines are written out in full, which pins the wording of the hint; the tests that
// compare with kHelpHint would accept a changed one.
TEST(CommandLine, OnlyLinesAboutUnusableWordsEndWithTheHelpHint) {
    EXPECT_EQ(CommandErrorLine(kCommandBadInput, QStringLiteral("不明なオプションです: --x")),
              QStringLiteral("pellory: 不明なオプションです: --x（詳しくは pellory --help）"));
    // A refusal is no matter of how the words go: the help would not help.
    EXPECT_EQ(CommandErrorLine(kCommandRefused, QStringLiteral("共有ｱﾗｰﾑは削除できません")),
              QStringLiteral("pellory: 共有ｱﾗｰﾑは削除できません"));
}

}  // namespace
