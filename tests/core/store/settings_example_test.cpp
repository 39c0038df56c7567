/*
 * Fixes the settings file format to the byte. exampleFile spells out one small file, and both
 * tests use it: the writer must produce exactly these bytes, and the reader must turn them back
 * into the same options, alarm and group. Because they share the one example, a change of format
 * made to the writer and reader together still fails here. defaultAlarm gives the record both
 * sides agree on.
 */
#include <gtest/gtest.h>

#include "core/base/calendar.h"
#include "core/store/settings_file.h"
#include "support/file_bytes.h"
#include "support/settings_env.h"

namespace {

const QByteArray kMagic = "Kuroba-Clock 973a AlarmData";
// Three characters of two bytes and four half-width ones of one byte make 10, the count 0x0A
// written before the name.
const QByteArray kGeneral("\x88\xEA\x94\xCA\x82\xCC\xB1\xD7\xB0\xD1", 10);  // 一般のｱﾗｰﾑ

// Default options, no shared file, the window at 1500/1500 twips and only the default alarm.
QByteArray exampleFile(const QByteArray& soundFile) {
    // Numbers are stored low byte first, and a string is a 16-bit count of bytes followed by the
    // bytes. So 0x1B, 0x00 announces the 27 bytes of kMagic, and the text colour 00 FF 00 00 reads
    // as 65280. The sound file is the one part that varies.
    return FileBytes()
        .raw({0x01, 0x00})
        .raw({0x1B, 0x00})
        .raw(kMagic)
        .raw({0x00, 0x80})
        .raw({0x04, 0x00, 0x8C, 0xDF, 0x91, 0x4F})
        .raw({0x04, 0x00, 0x8C, 0xDF, 0x8C, 0xE3})
        .raw({0x00, 0x00})
        .raw({0x00, 0x80, 0xBB, 0x44})  // 1500.0f
        .raw({0x00, 0x80, 0xBB, 0x44})
        .raw({0x00, 0xFF, 0x00, 0x00})
        .raw({0x00, 0x00, 0x00, 0x00})
        .raw({0x3F, 0x3F, 0x3F, 0x00})
        .raw({0x00, 0x00})
        .raw({0, 0, 0, 0, 0, 0, 0, 0})  // SharedDoneTime 0
        .raw({0, 0, 0, 0})              // BeepOnce 0
        .raw({0x01, 0x00, 0x00, 0x00})
        .raw({0xE9, 0x9E, 0xFF, 0xFF, 0x40, 0x92, 0x46, 0x41})  // 9999-12-31 23:59:59
        .raw({0, 0, 0, 0, 0, 0, 0, 0})
        .raw({0, 0, 0, 0, 0, 0, 0, 0})
        .raw({0xE9, 0x9E, 0xFF, 0xFF, 0x40, 0x92, 0x46, 0x41})
        .raw({0, 0, 0, 0, 0, 0, 0, 0})
        .raw({0, 0, 0, 0})
        .str(soundFile)
        .raw({0x0C, 0x00})
        .raw("#defaultbeep")
        .raw({0x01, 0x00, 0x00, 0x00})
        .raw({0x0A, 0x00})
        .raw(kGeneral)
        .raw({0x00, 0x00})
        .raw({0x00, 0x00});
}

AlarmRecord defaultAlarm(const QString& sound) {
    AlarmRecord r;
    r.RingTime = kLastDate;
    r.EndTime = kLastDate;
    r.SoundFile = sound;
    r.Message = QStringLiteral("#defaultbeep");
    return r;
}

TEST(SettingsExample, TheWriterProducesExactlyTheExampleBytes) {
    SettingsEnv env;
    const QString sound = env.k.ProgramDir + QStringLiteral("default.wav");
    env.k.WorkAlarm = defaultAlarm(sound);
    ASSERT_TRUE(AddAlarm(env.k));
    // AddGroup makes the entry that the next line names; Groups[0] must exist before it is
    // assigned.
    AddGroup(env.k);
    env.k.Groups[0] = QStringLiteral("一般のｱﾗｰﾑ");
    QString error;
    ASSERT_TRUE(SaveSettingsFile(env.k, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // Compared as spaced hex so that a failure shows readable bytes. toLatin1 gives the right
    // bytes as long as the program directory's path is plain ASCII.
    EXPECT_EQ(env.get(QStringLiteral("zanbel.ini")).toHex(' '),
              exampleFile(sound.toLatin1()).toHex(' '));
}

TEST(SettingsExample, TheReaderReadsTheExampleBack) {
    SettingsEnv env;
    const QString sound = QStringLiteral("C:\\Program Files\\Pellory\\default.wav");
    env.put(QStringLiteral("zanbel.ini"), exampleFile(sound.toLatin1()));
    // A position other than the file's 1500, so the checks at the end prove that the window was
    // moved.
    env.host.left = 300;
    env.host.top = 400;
    env.k.settings.OptionFlags = 0x0003;  // the reader starts from the defaults
    env.k.settings.AmText = QStringLiteral("AM");
    env.loadSettings();

    // The option bits are a signed 16-bit value, so 0x8000 has to be cast before it compares
    // equal.
    EXPECT_EQ(env.k.settings.OptionFlags, static_cast<int16_t>(0x8000));
    EXPECT_EQ(env.k.settings.AmText, QStringLiteral("午前"));
    EXPECT_EQ(env.k.settings.PmText, QStringLiteral("午後"));
    EXPECT_EQ(env.k.settings.Hour24Text, QString());
    EXPECT_EQ(env.k.settings.WindowLeft, 1500.0f);
    EXPECT_EQ(env.k.settings.WindowTop, 1500.0f);
    EXPECT_EQ(env.k.settings.TextColor, 65280);
    EXPECT_EQ(env.k.settings.LabelBackColor, 0);
    EXPECT_EQ(env.k.settings.WindowBackColor, 4144959);
    EXPECT_EQ(env.k.settings.SharedAlarmFile, QString());
    EXPECT_EQ(env.k.settings.SharedDoneTime, 0.0);
    EXPECT_EQ(env.k.settings.BeepOnce, 0);
    ASSERT_EQ(env.k.AlarmCount(), 1);
    EXPECT_EQ(env.k.Alarms[0], defaultAlarm(sound));
    EXPECT_EQ(env.k.Groups, QStringList{QStringLiteral("一般のｱﾗｰﾑ")});
    EXPECT_EQ(env.k.GroupCount(), 1);
    EXPECT_TRUE(env.k.history.HistoryLines.isEmpty());
    EXPECT_EQ(env.k.board.BulletinCount, 0);
    EXPECT_TRUE(env.k.StartupCatchUp);
    EXPECT_TRUE(env.prompter.shown.isEmpty());
    // Applied to the window: the saved position and colours, the normal layout.
    EXPECT_EQ(env.host.left, 1500);
    EXPECT_EQ(env.host.top, 1500);
    EXPECT_EQ(env.host.fore, 65280);
    EXPECT_EQ(env.host.back, 0);
    EXPECT_EQ(env.host.windowBack, 4144959);
    EXPECT_TRUE(env.host.dateCaptions.isEmpty());
}

}  // namespace
