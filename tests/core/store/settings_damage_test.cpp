/*
 * Feeds the settings reader files that are cut short, random or carry false counts, and checks
 * that it takes just the whole fields and reserves no more than the file could hold. FixtureFile
 * writes a good file and reports in Ends where each field stops; completeBefore turns those
 * offsets into the number of items a cut file still holds. The loops over cuts and rounds share
 * one SettingsEnv, so restart must run before each load or alarms and messages of the previous one
 * would be counted again.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/base/calendar.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"

namespace {

// The name the reader gives group 0 when a settings file supplies no group.
const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");

// A fresh clock state in the same program directory.
void restart(SettingsEnv& env) {
    env.k = Kuroba{};
    env.host = FakeHost{};
    env.prompter.shown.clear();
    // Must follow the assignment of a new Kuroba above, which drops the earlier links to the host
    // and prompter.
    env.k.host.use(env.host);
    env.k.prompter.use(env.prompter);
    env.k.ProgramDir = env.dir.path() + QStringLiteral("/");
    env.k.SettingsPath = env.path(QStringLiteral("zanbel.ini"));
}

// Copies the fixture's fields into the record the reader should produce, so that a test can
// compare a whole AlarmRecord at once.
AlarmRecord asRecord(const FixtureRecord& r) {
    AlarmRecord a;
    a.RingTime = r.ring;
    a.RepeatStep = r.step;
    a.WeekdayMask = r.mask;
    a.EndTime = r.end;
    a.BulletinPeriod = r.period;
    a.GroupIndex = r.group;
    a.SoundFile = r.sound;
    a.Message = r.message;
    return a;
}

// An end is the offset just past an item, so an item is whole when its end is at or before the
// cut. With ends at 50 and 100, a cut at 99 gives 1 and a cut at 100 gives 2.
int completeBefore(const std::vector<qsizetype>& ends, qsizetype cut) {
    return static_cast<int>(
        std::count_if(ends.begin(), ends.end(), [&](qsizetype e) { return e <= cut; }));
}

// A file with something in each section. The options the cut test looks at differ from the
// defaults, so a field that was read can be told from one left alone.
FixtureFile richFile() {
    FixtureFile f;
    f.options = static_cast<int16_t>(0x8001);
    f.am = QStringLiteral("あさ");
    f.text = 0x00FFFF;
    f.sharedFile = QStringLiteral("/共有/zanbel.ini");
    f.beepOnce = 1;
    for (int i = 0; i < 4; ++i) {
        // The four records get groups 0, 1, 2, 0 and steps 0, 1.5, 3, 4.5. Records 1 and 3 have a
        // sound and the others an empty one, so both kinds of string are cut.
        FixtureRecord r = FixtureAlarm(100 + i, QStringLiteral("予定%1").arg(i), i % 3);
        r.step = i * 1.5;
        r.sound = i % 2 ? QStringLiteral("/音/%1.wav").arg(i) : QString();
        f.records.push_back(r);
    }
    f.records.push_back(FixtureDefaultAlarm());
    f.groups = {kGeneral, QStringLiteral("仕事"), QStringLiteral("家族")};
    f.history = {QStringLiteral("一行目"), QStringLiteral("二行目")};
    f.notices = {{QStringLiteral("お知らせ"), 7.25}, {QStringLiteral("回覧"), 8.5}};
    return f;
}

TEST(SettingsDamage, ASettingsFileCutAtAnyByteYieldsExactlyTheFieldsItHolds) {
    FixtureFile::Ends ends;
    const FixtureFile f = richFile();
    const QByteArray whole = f.bytes(&ends);
    // The Int32 group count lies right after the last record, and the Int16 history count right
    // after the last group name. Names and lines can be read once their count is whole.
    const qsizetype groupCountEnd = ends.records.back() + 4;
    const qsizetype historyCountEnd = ends.groups.back() + 2;
    SettingsEnv env;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        restart(env);
        env.put(QStringLiteral("zanbel.ini"), whole.left(cut));
        env.loadSettings();
        const Kuroba& k = env.k;
        SCOPED_TRACE(cut);
        // The header string ends at byte 31: an Int16, the string's two-byte count and 27
        // characters. A shorter file can't be recognised and is told once; from 31 on, a cut file
        // is read without a message.
        EXPECT_EQ(env.prompter.shown.size(), cut < 31 ? 1 : 0);
        // A text that is only partly there counts as absent, so the default stays until the cut
        // reaches the field's end.
        EXPECT_EQ(k.settings.AmText, cut >= ends.am ? f.am : QStringLiteral("午前"));
        EXPECT_EQ(k.settings.SharedAlarmFile, cut >= ends.sharedFile ? f.sharedFile : QString());
        EXPECT_EQ(k.settings.BeepOnce, cut >= ends.beepOnce ? 1 : 0);
        const int records = completeBefore(ends.records, cut);
        // ASSERT, because the loop below indexes Alarms up to this count.
        ASSERT_EQ(k.AlarmCount(), records);
        const int groups = cut >= groupCountEnd ? completeBefore(ends.groups, cut) : 0;
        // A record whose group was cut off joins group 0, where the group view shows it.
        for (int i = 0; i < records; ++i) {
            AlarmRecord expected = asRecord(f.records[i]);
            // With one group name read, records 1 and 2 (groups 1 and 2) move to group 0, while
            // records 0 and 3 are there already.
            if (expected.GroupIndex >= std::max(groups, 1)) expected.GroupIndex = 0;
            EXPECT_EQ(k.Alarms[i], expected);
        }
        // With no name read the reader still supplies group 0. The fixture's first group has that
        // same name, so a prefix of at least one fits both situations.
        EXPECT_EQ(k.Groups, f.groups.mid(0, std::max(groups, 1)));
        EXPECT_EQ(k.GroupCount(), std::max(groups, 1));
        EXPECT_EQ(k.history.HistoryLines,
                  f.history.mid(0, cut >= historyCountEnd ? completeBefore(ends.history, cut) : 0));
        EXPECT_EQ(k.board.BulletinCount, completeBefore(ends.notices, cut));
    }
}

TEST(SettingsDamage, AnAdditionFileCutAtAnyByteAddsOnlyWholeRecordsAndNames) {
    FixtureFile::Ends ends;
    const FixtureFile f = richFile();
    const QByteArray whole = f.bytes(&ends);
    SettingsEnv env;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        restart(env);
        // The clock's own default alarm at kLastDate goes in first, through WorkAlarm, which
        // AddAlarm takes its record from. The file's alarms must then line up before it.
        env.k.WorkAlarm = AlarmRecord{};
        env.k.WorkAlarm.RingTime = kLastDate;
        env.k.WorkAlarm.Message = QStringLiteral("#defaultbeep");
        ASSERT_TRUE(AddAlarm(env.k));
        env.k.Groups = {QStringLiteral("自分")};
        env.put(QStringLiteral("add.kra"), whole.left(cut));
        env.load(QStringLiteral("add.kra"));
        SCOPED_TRACE(cut);
        // The file's own default alarm, its last record, never joins.
        const int records = std::min(completeBefore(ends.records, cut), 4);
        // One more than the file's records, for the clock's own default alarm.
        ASSERT_EQ(env.k.AlarmCount(), records + 1);
        // No minimum of one here, unlike the settings file: the clock already has a group, so a
        // file cut before its names adds none.
        const QStringList names = f.groups.mid(0, completeBefore(ends.groups, cut));
        for (int i = 0; i < records; ++i) {
            AlarmRecord expected = asRecord(f.records[i]);
            // The file's groups follow the one there was; a record of a group cut off joins 0.
            expected.GroupIndex = expected.GroupIndex < names.size() ? expected.GroupIndex + 1 : 0;
            EXPECT_EQ(env.k.Alarms[i], expected);
        }
        EXPECT_EQ(env.k.Alarms[records].Message, QStringLiteral("#defaultbeep"));
        EXPECT_EQ(env.k.Groups, QStringList{QStringLiteral("自分")} + names);
        EXPECT_EQ(env.k.GroupCount(), 1 + names.size());
        // The file says あさ, but an addition file's options are not taken.
        EXPECT_EQ(env.k.settings.AmText, QStringLiteral("午前"));
    }
}

TEST(SettingsDamage, AnOldFormatFileCutAtAnyByteAddsOnlyWholeRecords) {
    FileBytes b;
    // The old format: its own header string, an Int16, three strings and the record count as an
    // Int16. The count says 3 at each cut, whatever is left of the records.
    b.i16(1).str("Kuroba-Clock V1.0L13 AlarmData").i16(0).str("").str("").str("").i16(3);
    std::vector<qsizetype> ends;
    // The three records start with 7, 5 and 2 and differ in the fields that follow, so the cuts go
    // through each of these layouts.
    b.i16(7).f64(10).i16(2).i16(1).i16(3).i32(20).i16(4).f32(0.5f).str("a.wav").str("x");
    ends.push_back(b.size());
    b.i16(5).f64(11).i16(5).f64(921).i16(7).f64(30).i16(2).i16(0).str("").text(
        QStringLiteral("曜日"));
    ends.push_back(b.size());
    b.i16(2).i16(12).i16(4).f32(2).i16(3).i32(40).i16(5).f64(0).str("").str("z");
    ends.push_back(b.size());
    SettingsEnv env;
    // Starts where the old header string ends: an Int16, a two-byte count and 30 characters. A
    // shorter cut would not be recognised and would bring a message, which the loop expects not to
    // see.
    for (qsizetype cut = 2 + 2 + 30; cut < b.size(); ++cut) {
        restart(env);
        env.put(QStringLiteral("zanbel.ini"), b.bytes().left(cut));
        env.loadSettings();
        EXPECT_EQ(env.k.AlarmCount(), completeBefore(ends, cut)) << cut;
        EXPECT_TRUE(env.prompter.shown.isEmpty());
    }
}

TEST(SettingsDamage, RandomBytesNeverAddMoreThanTheFileCanHold) {
    // A fixed seed gives the same bytes on each run with the same standard library, so a failing
    // round can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 700);
    const QByteArray current = FileBytes().i16(1).str("Kuroba-Clock 973a AlarmData");
    const QByteArray old = FileBytes().i16(1).str("Kuroba-Clock V1.0L13 AlarmData");
    SettingsEnv env;
    for (int round = 0; round < 300; ++round) {
        // Rounds 0, 1, 2 start with nothing, the current header and the old header, and so on in
        // turn. Without a header, random bytes would hardly ever get past the header check to the
        // code that reads counts and records.
        QByteArray bytes = round % 3 == 0 ? QByteArray() : round % 3 == 1 ? current : old;
        const int n = length(random);
        for (int i = 0; i < n; ++i) bytes.append(static_cast<char>(byte(random)));
        // The same bytes are read in both roles, as the settings file and as an addition.
        for (const QString& name : {QStringLiteral("zanbel.ini"), QStringLiteral("add.kra")}) {
            restart(env);
            env.put(name, bytes);
            env.load(name);
            const Kuroba& k = env.k;
            SCOPED_TRACE(round);
            // Counts a record as at least 20 bytes. With the longest body, 700 bytes behind the 31
            // of the current header, the limit is 731 / 20 = 36 alarms.
            EXPECT_LE(k.AlarmCount(), bytes.size() / 20);
            // The capacity shows what was reserved: room made for a random count would fail here
            // even if no record was then read.
            EXPECT_LE(static_cast<qsizetype>(k.Alarms.capacity()), bytes.size() / 20 + 1);
            // Even an empty name takes the two bytes of its count; the extra one is group 0.
            EXPECT_LE(k.GroupCount(), bytes.size() / 2 + 1);
            EXPECT_LE(k.history.HistoryLines.size(), bytes.size() / 2);
            EXPECT_GE(k.board.BulletinCount, 0);
            EXPECT_LE(k.board.BulletinCount, kBulletinSlots);
            EXPECT_LE(env.prompter.shown.size(), 1);
        }
    }
}

TEST(SettingsDamage, OversizedAndNegativeCountsAllocateNothingTheFileCannotHold) {
    FixtureFile::Ends ends;
    // Cut right after BeepOnce, the last field before the record count, so each case can go on
    // with counts of its own.
    const QByteArray header = FixtureFile{}.bytes(&ends).left(ends.beepOnce);
    const QByteArray oneRecord =
        FileBytes().f64(5).f64(0).f64(0).f64(5).f64(0).i32(0).str("").str("r");
    // Two rules are tried. A count larger than the file yields the items that are whole and then
    // stops. A negative count means no items, and reading goes on with the next field: after a
    // history count of -7, the one notice is still found.
    const struct {
        const char* name;
        QByteArray bytes;
        int alarms;
        QStringList groups, history;
        int notices;
    } cases[] = {
        {"huge record count, nothing after",
         FileBytes().raw(header).i32(INT32_MAX),
         0,
         {kGeneral},
         {},
         0},
        {"huge record count, one record",
         FileBytes().raw(header).i32(INT32_MAX).raw(oneRecord),
         1,
         {kGeneral},
         {},
         0},
        {"negative record count stays in step",
         FileBytes().raw(header).i32(-5).i32(1).str("g").i16(1).str("h").i16(0),
         0,
         {QStringLiteral("g")},
         {QStringLiteral("h")},
         0},
        {"huge group count",
         FileBytes().raw(header).i32(0).i32(INT32_MAX).str("a").str("b"),
         0,
         {QStringLiteral("a"), QStringLiteral("b")},
         {},
         0},
        {"negative group count stays in step",
         FileBytes().raw(header).i32(0).i32(-1).i16(1).str("h").i16(0),
         0,
         {kGeneral},
         {QStringLiteral("h")},
         0},
        {"huge history count",
         FileBytes().raw(header).i32(0).i32(0).i16(32767).str("h"),
         0,
         {kGeneral},
         {QStringLiteral("h")},
         0},
        {"negative history count stays in step",
         FileBytes().raw(header).i32(0).i32(0).i16(-7).i16(1).str("n").f64(1),
         0,
         {kGeneral},
         {},
         1},
        {"huge string count in a record",
         FileBytes().raw(header).i32(1).f64(5).f64(0).f64(0).f64(5).f64(0).i32(0).i16(32767).raw(
             {'x'}),
         0,
         {kGeneral},
         {},
         0},
        {"old format, huge Int16 record count",
         FileBytes()
             .i16(1)
             .str("Kuroba-Clock V1.0L13 AlarmData")
             .i16(0)
             .str("")
             .str("")
             .str("")
             .i16(32767),
         0,
         {kGeneral},
         {},
         0},
    };
    for (const auto& c : cases) {
        SettingsEnv env;
        env.put(QStringLiteral("zanbel.ini"), c.bytes);
        env.loadSettings();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(env.k.AlarmCount(), c.alarms);
        // At most one record is there to read, so a reserve made from the count of INT32_MAX would
        // stand out.
        EXPECT_LE(env.k.Alarms.capacity(), 2u);
        EXPECT_EQ(env.k.Groups, c.groups);
        EXPECT_LE(env.k.Groups.capacity(), 16);
        EXPECT_EQ(env.k.history.HistoryLines, c.history);
        EXPECT_EQ(env.k.board.BulletinCount, c.notices);
    }
}

TEST(SettingsDamage, TheTableNeverGrowsPastItsLimitAndTheFileStaysInStep) {
    SettingsEnv env;
    env.k.Groups = {kGeneral};
    // Fills the table to kMaxAlarms - 2; the default alarm added afterwards leaves room for
    // exactly one more.
    for (int i = 0; i < kMaxAlarms - 2; ++i) {
        env.k.WorkAlarm.RingTime = i;
        ASSERT_TRUE(AddAlarm(env.k));
    }
    env.k.WorkAlarm.RingTime = kLastDate;
    env.k.WorkAlarm.Message = QStringLiteral("#defaultbeep");
    ASSERT_TRUE(AddAlarm(env.k));
    FixtureFile f;
    // Three alarms for one free place. Their times put them behind the fillers and before the
    // default alarm, so the one that fits lands at kMaxAlarms - 2.
    f.records = {FixtureAlarm(1e6, QStringLiteral("入る")),
                 FixtureAlarm(1e6 + 1, QStringLiteral("溢れる")),
                 FixtureAlarm(1e6 + 2, QStringLiteral("溢れる")), FixtureDefaultAlarm()};
    f.groups = {QStringLiteral("追加")};
    env.put(QStringLiteral("add.kra"), f.bytes());
    env.load(QStringLiteral("add.kra"));
    ASSERT_EQ(env.k.AlarmCount(), kMaxAlarms);
    EXPECT_EQ(env.k.Alarms[kMaxAlarms - 2].Message, QStringLiteral("入る"));
    EXPECT_EQ(env.k.Alarms[kMaxAlarms - 1].Message, QStringLiteral("#defaultbeep"));
    // The group name lies after the records, so finding it proves that the records without a place
    // were still read through.
    EXPECT_EQ(env.k.Groups, (QStringList{kGeneral, QStringLiteral("追加")}));
    // The two that did not fit are told; the file's own default alarm was never wanted.
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].contains(QStringLiteral("のうち 2 件を読み込めませんでした")))
        << env.prompter.shown[0].toStdString();
    EXPECT_TRUE(env.prompter.shown[0].contains(env.path(QStringLiteral("add.kra"))));
}

}  // namespace
