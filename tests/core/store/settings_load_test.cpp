/*
 * Writes settings files byte by byte, loads them into a fresh state and checks what arrives in the
 * settings, the alarm table and the window. FixtureFile builds a whole file from its fields, and
 * FileBytes appends loose values where a test needs bytes the fixture would not write. SettingsEnv
 * holds the state, the fake window and the folder, so a test first sets what was there before,
 * then puts the file, then loads. Values set beforehand show which fields a read replaces and
 * which it leaves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/calendar.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"

namespace {

// The name given to group 0 when a file brings no groups. The katakana are half-width, and the
// comparisons are exact, so full-width letters would fail the tests.
const QString kGeneral = QStringLiteral("一般のｱﾗｰﾑ");

// 0x0011 has bit 15 clear, so the file carries neither position nor colours. The settings then
// take the position from the window itself, 4000/900, which stays where it stands, and the colours
// get their defaults. A missing shared file path leaves the old one in place, while BeepOnce goes
// back to 0.
TEST(SettingsLoad, AnOptionWordWithoutBit15HasNoWindowBlock) {
    SettingsEnv env;
    env.k.settings.SharedAlarmFile = QStringLiteral("/kept");
    env.k.settings.BeepOnce = 1;
    env.host.left = 4000;
    env.host.top = 900;
    FixtureFile f;
    f.options = 0x0011;
    f.records = {FixtureAlarm(10, QStringLiteral("直後"))};
    f.groups = {kGeneral};
    const QByteArray bytes = f.bytes();
    // The record count follows the hour prefixes directly.
    ASSERT_EQ(bytes.mid(2 + 29 + 2 + 6 + 6 + 2, 4), QByteArray("\x01\x00\x00\x00", 4));
    env.put(QStringLiteral("zanbel.ini"), bytes);
    env.loadSettings();
    EXPECT_EQ(env.k.settings.OptionFlags, 0x0011);
    ASSERT_EQ(env.k.AlarmCount(), 1);
    EXPECT_EQ(env.k.Alarms[0].Message, QStringLiteral("直後"));
    EXPECT_EQ(env.k.settings.WindowLeft, 4000.0f);
    EXPECT_EQ(env.k.settings.WindowTop, 900.0f);
    EXPECT_EQ(env.k.settings.TextColor, 65280);
    EXPECT_EQ(env.k.settings.LabelBackColor, 0);
    // 4144959 is 0x3F3F3F, a dark grey, and the text colour 65280 is 0x00FF00.
    EXPECT_EQ(env.k.settings.WindowBackColor, 4144959);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, QStringLiteral("/kept"));
    EXPECT_EQ(env.k.settings.BeepOnce, 0);
    EXPECT_EQ(env.host.dateCaptions, QStringList{QStringLiteral("MINI")});
    EXPECT_EQ(env.host.left, 4000);
}

// Text in the colour of its label could not be read, so equality of those two replaces all three
// colours, even a window colour that differs from both. In the last case text and label differ and
// everything is kept. The window must show the same colours as the settings hold.
TEST(SettingsLoad, TextColourEqualToLabelColourResetsAllThreeColours) {
    const struct {
        int32_t text, label, window;
        int32_t textAfter, labelAfter, windowAfter;
    } cases[] = {
        {0, 0, 0x777777, 65280, 0, 4144959},
        {0xFFFFFF, 0xFFFFFF, 0, 65280, 0, 4144959},
        {0xFFFFFF, 0x000080, 0x101010, 0xFFFFFF, 0x000080, 0x101010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        SettingsEnv env;
        FixtureFile f;
        f.text = c.text;
        f.labelBack = c.label;
        f.windowBack = c.window;
        env.put(QStringLiteral("zanbel.ini"), f.bytes());
        env.loadSettings();
        EXPECT_EQ(env.k.settings.TextColor, c.textAfter);
        EXPECT_EQ(env.k.settings.LabelBackColor, c.labelAfter);
        EXPECT_EQ(env.k.settings.WindowBackColor, c.windowAfter);
        EXPECT_EQ(env.host.fore, c.textAfter);
        EXPECT_EQ(env.host.back, c.labelAfter);
        EXPECT_EQ(env.host.windowBack, c.windowAfter);
    }
}

// Each axis is judged alone: a saved value is used if position plus window size stays below the
// screen size, otherwise that axis keeps 1500. So 13124 + 2235 = 15359 fits, but 13125 + 2235 =
// 15360 does not. Halves round to even, which gives 2000 for 2000.5 and 2002 for 2001.5. NaN,
// infinity and -1e30 have no usable integer value and leave the axis alone.
TEST(SettingsLoad, TheSavedPositionIsUsedOnlyOnAxesWhereTheWindowFits) {
    // Screen 15360 x 11520 twips, window 2235 x 1350, standing at 1500/1500.
    const struct {
        float left, top;
        int leftAfter, topAfter;
    } cases[] =
        {
            {3000, 2000, 3000, 2000},
            {13124, 10169, 13124, 10169},  // one twip inside on both axes
            {13125, 2000, 1500, 2000},     // right edge exactly at the screen's edge
            {3000, 10170, 3000, 1500},     // bottom edge exactly at the screen's edge
            {20000, 20000, 1500, 1500},
            {-300, -45, -300, -45},  // left of and above the screen still fits
            {2000.5f, 2001.5f, 2000, 2002},
            {NAN, INFINITY, 1500, 1500},
            {-1e30f, 5000, 1500, 5000},
        };
    for (const auto& c : cases) {
        SettingsEnv env;
        FixtureFile f;
        f.left = c.left;
        f.top = c.top;
        env.put(QStringLiteral("zanbel.ini"), f.bytes());
        env.loadSettings();
        EXPECT_EQ(env.host.left, c.leftAfter) << c.left;
        EXPECT_EQ(env.host.top, c.topAfter) << c.top;
    }
}

// The notice count of 1 ends the reading, even though a well-formed second notice follows it. The
// same file without the tail serves as the yardstick, so the table, groups and history are
// compared with a real load instead of a list written out here.
TEST(SettingsLoad, BytesAfterTheLastNoticeAreIgnored) {
    FixtureFile f;
    f.records = {FixtureAlarm(10, QStringLiteral("一"), 1), FixtureDefaultAlarm()};
    f.groups = {kGeneral, QStringLiteral("二")};
    f.history = {QStringLiteral("履歴")};
    f.notices = {{QStringLiteral("お知らせ"), 3.5}};
    SettingsEnv plain;
    plain.put(QStringLiteral("zanbel.ini"), f.bytes());
    plain.loadSettings();
    SettingsEnv padded;
    // Left over from an older, longer save: another notice and a broken tail.
    padded.put(QStringLiteral("zanbel.ini"),
               FileBytes().raw(f.bytes()).text(QStringLiteral("古い")).f64(9).raw({0xFF, 0x7F}));
    padded.loadSettings();
    ASSERT_EQ(padded.k.AlarmCount(), 2);
    EXPECT_EQ(std::vector<AlarmRecord>(padded.k.Alarms.begin(), padded.k.Alarms.end()),
              std::vector<AlarmRecord>(plain.k.Alarms.begin(), plain.k.Alarms.end()));
    EXPECT_EQ(padded.k.Groups, plain.k.Groups);
    EXPECT_EQ(padded.k.history.HistoryLines, plain.k.history.HistoryLines);
    EXPECT_EQ(padded.k.board.BulletinCount, 1);
    EXPECT_EQ(padded.k.board.BulletinText[0], QStringLiteral("お知らせ"));
    EXPECT_EQ(padded.k.board.BulletinExpiry[0], 3.5);
}

TEST(SettingsLoad, ASettingsFileWithoutGroupsGetsGroupZero) {
    SettingsEnv env;
    FixtureFile f;
    f.records = {FixtureDefaultAlarm()};
    env.put(QStringLiteral("zanbel.ini"), f.bytes());
    env.loadSettings();
    EXPECT_EQ(env.k.Groups, QStringList{kGeneral});
    EXPECT_EQ(env.k.GroupCount(), 1);
}

TEST(SettingsLoad, ReadingTheSettingsFileAgainReplacesTheTable) {
    SettingsEnv env;
    FixtureFile f;
    f.records = {FixtureAlarm(10, QStringLiteral("一")), FixtureDefaultAlarm()};
    f.groups = {kGeneral};
    env.put(QStringLiteral("zanbel.ini"), f.bytes());
    env.loadSettings();
    // Cleared between the loads, so that finding it true at the end proves the second load set it
    // again. Had that load appended to the table, there would be four alarms and two groups.
    env.k.StartupCatchUp = false;
    env.loadSettings();
    EXPECT_EQ(env.k.AlarmCount(), 2);
    EXPECT_EQ(env.k.GroupCount(), 1);
    EXPECT_TRUE(env.k.StartupCatchUp);
}

TEST(SettingsLoad, NoticeCountsBeyondTheBoardAreHeldToItsSlots) {
    const struct {
        int16_t count;
        int available, expected;
    } cases[] = {{-3, 2, 0}, {2, 2, 2}, {17, 17, 16}, {5, 3, 3}};
    for (const auto& c : cases) {
        FileBytes b;
        FixtureFile f;
        // The fixture has no notices, so its last two bytes are the notice count, and cutting them
        // off lets the test write its own. A negative count gives none, 17 is held to the 16
        // slots, and a count of 5 with three notices present stops at the end of the file with 3.
        b.raw(f.bytes().chopped(2)).i16(c.count);  // replace the notice count
        for (int i = 0; i < c.available; ++i) b.text(QString::number(i)).f64(i + 0.5);
        SettingsEnv env;
        env.put(QStringLiteral("zanbel.ini"), b);
        env.loadSettings();
        ASSERT_EQ(env.k.board.BulletinCount, c.expected) << c.count;
        for (int i = 0; i < c.expected; ++i) {
            EXPECT_EQ(env.k.board.BulletinText[i], QString::number(i));
            EXPECT_EQ(env.k.board.BulletinExpiry[i], i + 0.5);
        }
    }
}

// Bit 15 is set in 0x8010, so the saved position is in the file and replaces the 77 in the
// settings. With the quiet host in place nothing reaches the fake window: it gets no caption and
// still stands at 1500.
TEST(SettingsLoad, WithoutAWindowTheSettingsAreStillRead) {
    SettingsEnv env;
    env.k.host.useQuiet();
    env.k.settings.WindowLeft = 77;
    FixtureFile f;
    f.options = static_cast<int16_t>(0x8010);
    f.left = 3000;
    f.records = {FixtureDefaultAlarm()};
    env.put(QStringLiteral("zanbel.ini"), f.bytes());
    env.loadSettings();
    EXPECT_EQ(env.k.settings.WindowLeft, 3000.0f);
    EXPECT_EQ(env.k.AlarmCount(), 1);
    EXPECT_TRUE(env.host.dateCaptions.isEmpty());
    EXPECT_EQ(env.host.left, 1500);
}

}  // namespace
