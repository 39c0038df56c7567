/*
 * Checks what SaveSettingsFile puts on disk and what it changes in memory on the way. A save first
 * brings the state in line, taking layout, position and colours from the window if there is one
 * and holding the notice count to 0 to 15, and then writes zanbel.ini in ProgramDir. The in-memory
 * part happens even when the write fails, and a failed write leaves what was there before
 * untouched.
 */
#include "core/store/settings_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "core/store/settings_file.h"
#include "support/settings_env.h"

namespace {

const QString kFailure = QStringLiteral("設定ファイルを保存できませんでした: ");

TEST(SettingsSave, TheOptionWordTakesTheLayoutAndAlwaysCarriesBit15) {
    // A hidden clock sets bit 4 and a visible one clears it: 0x0103 with the clock hidden becomes
    // 0x0103 | 0x0010 | 0x8000 = 0x8113, while 0x8011 with it visible drops to 0x8001.
    const struct {
        uint16_t before;
        bool clockVisible;
        uint16_t after;
    } cases[] = {
        {0x0000, true, 0x8000},  {0x0000, false, 0x8010},
        {0x0030, true, 0x8000},   // bit 5 is always cleared, bit 4 follows the window
        {0x0103, false, 0x8113},  // other bits are kept as they stand
        {0x8011, true, 0x8001},
    };
    for (const auto& c : cases) {
        SettingsEnv env;
        env.k.settings.OptionFlags = static_cast<int16_t>(c.before);
        env.host.clockVisible = c.clockVisible;
        ASSERT_TRUE(SaveSettingsFile(env.k));
        EXPECT_EQ(static_cast<uint16_t>(env.k.settings.OptionFlags), c.after) << c.before;
        const QByteArray file = env.get(QStringLiteral("zanbel.ini"));
        // The word is stored low byte first: 0x8113 gives 0x13 at offset 31 and 0x81 at offset 32.
        // The casts keep 0x81 from being read as a negative char.
        EXPECT_EQ(static_cast<uint8_t>(file.at(31)), c.after & 0xFF);
        EXPECT_EQ(static_cast<uint8_t>(file.at(32)), c.after >> 8);
    }
}

TEST(SettingsSave, PositionAndColoursComeFromTheWindow) {
    SettingsEnv env;
    env.host.left = 4321;
    env.host.top = -15;
    env.host.fore = 0x0A0B0C;
    env.host.back = 0x010203;
    env.host.windowBack = 0x112233;
    // Stale values that the window's own must overwrite.
    env.k.settings.WindowLeft = 1;
    env.k.settings.TextColor = 2;
    ASSERT_TRUE(SaveSettingsFile(env.k));
    EXPECT_EQ(env.k.settings.WindowLeft, 4321.0f);
    EXPECT_EQ(env.k.settings.WindowTop, -15.0f);
    EXPECT_EQ(env.k.settings.TextColor, 0x0A0B0C);
    EXPECT_EQ(env.k.settings.LabelBackColor, 0x010203);
    EXPECT_EQ(env.k.settings.WindowBackColor, 0x112233);
    EXPECT_EQ(env.get(QStringLiteral("zanbel.ini")), SettingsFileBytes(env.k));
}

TEST(SettingsSave, WithoutAWindowTheSettingsAreWrittenAsTheyStand) {
    SettingsEnv env;
    env.k.host.useQuiet();
    // With no window to ask, bit 4 stays set as it was; bit 5 is still cleared and bit 15 still
    // set, giving 0x8010.
    env.k.settings.OptionFlags = 0x0030;
    env.k.settings.WindowLeft = 777;
    env.k.settings.TextColor = 0x445566;
    ASSERT_TRUE(SaveSettingsFile(env.k));
    EXPECT_EQ(env.k.settings.OptionFlags, static_cast<int16_t>(0x8010));
    EXPECT_EQ(env.k.settings.WindowLeft, 777.0f);
    EXPECT_EQ(env.k.settings.TextColor, 0x445566);
}

TEST(SettingsSave, TheNoticeCountIsHeldToFifteenInMemoryToo) {
    const struct { int16_t count, saved; } cases[] = {{16, 15}, {15, 15}, {3, 3}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " notices");
        SettingsEnv env;
        env.k.board.BulletinCount = c.count;
        // Each slot holds its own index, so with 16 notices the last one kept is slot 14 with the
        // text 14.
        for (int i = 0; i < kBulletinSlots; ++i) env.k.board.BulletinText[i] = QString::number(i);
        ASSERT_TRUE(SaveSettingsFile(env.k));
        EXPECT_EQ(env.k.board.BulletinCount, c.saved);
        SettingsEnv reader;
        reader.put(QStringLiteral("zanbel.ini"), env.get(QStringLiteral("zanbel.ini")));
        reader.loadSettings();
        EXPECT_EQ(reader.k.board.BulletinCount, c.saved);
        if (c.saved > 0) {
            EXPECT_EQ(reader.k.board.BulletinText[c.saved - 1], QString::number(c.saved - 1));
        }
    }
}

TEST(SettingsSave, ANewFileReplacesALongerOneWhole) {
    SettingsEnv env;
    // Longer than the new content, so writing over it in place without cutting it would leave 0x7F
    // bytes at the end.
    env.put(QStringLiteral("zanbel.ini"), QByteArray(5000, '\x7F'));
    ASSERT_TRUE(SaveSettingsFile(env.k));
    EXPECT_EQ(env.get(QStringLiteral("zanbel.ini")), SettingsFileBytes(env.k));
    EXPECT_EQ(QDir(env.dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("zanbel.ini")});
}

TEST(SettingsSave, TheSaveGoesToZanbelIniEvenWhenTheInitialFileWasRead) {
    SettingsEnv env;
    // The save goes by ProgramDir and not by SettingsPath, so it must not create this file.
    env.k.SettingsPath = env.path(QStringLiteral("national.kra"));
    ASSERT_TRUE(SaveSettingsFile(env.k));
    EXPECT_FALSE(env.get(QStringLiteral("zanbel.ini")).isEmpty());
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("national.kra"))));
}

TEST(SettingsSave, AFailedSaveSaysSoAndLeavesTheOldFileAlone) {
    enum class Trouble { TargetIsADirectory, NoSuchDirectory, ReadOnlyDirectory };
    for (Trouble trouble :
         {Trouble::TargetIsADirectory, Trouble::NoSuchDirectory, Trouble::ReadOnlyDirectory}) {
        SettingsEnv env;
        const QByteArray old("old settings");
        switch (trouble) {
            case Trouble::TargetIsADirectory:
                ASSERT_TRUE(QDir(env.dir.path()).mkpath(QStringLiteral("zanbel.ini")));
                env.put(QStringLiteral("zanbel.ini/inside"), old);
                break;
            case Trouble::NoSuchDirectory:
                env.k.ProgramDir = env.dir.path() + QStringLiteral("/missing/");
                break;
            case Trouble::ReadOnlyDirectory:
                env.put(QStringLiteral("zanbel.ini"), old);
                // zanbel.ini itself is not write-protected; it is new files in the directory that
                // are refused. The save must fail here and not fall back to writing into the old
                // file.
                QFile::setPermissions(env.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
                // Root writes anyway: then there is nothing to refuse.
                if (::access(env.dir.path().toLocal8Bit().constData(), W_OK) == 0) {
                    QFile::setPermissions(env.dir.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                    // Inside a switch, continue still belongs to the for loop, so the rest of this
                    // case is skipped.
                    continue;
                }
                break;
        }
        env.k.board.BulletinCount = 20;
        QString error;
        EXPECT_FALSE(SaveSettingsFile(env.k, &error));
        EXPECT_TRUE(error.startsWith(kFailure + env.k.ProgramDir + QStringLiteral("zanbel.ini\n")))
            << error.toStdString();
        // 11 is the length of zanbel.ini plus the newline, so anything more is the reason text.
        EXPECT_GT(error.size(), kFailure.size() + env.k.ProgramDir.size() + 11);  // a reason
        EXPECT_EQ(env.k.board.BulletinCount, 15);  // memory is prepared all the same
        EXPECT_FALSE(SaveSettingsFile(env.k));     // no message wanted: still a plain failure
        switch (trouble) {
            case Trouble::TargetIsADirectory:
                EXPECT_EQ(env.get(QStringLiteral("zanbel.ini/inside")), old);
                break;
            case Trouble::NoSuchDirectory:
                EXPECT_FALSE(QDir(env.k.ProgramDir).exists());
                break;
            case Trouble::ReadOnlyDirectory:
                // Write permission is given back so that the directory can be cleaned up.
                QFile::setPermissions(env.dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                EXPECT_EQ(env.get(QStringLiteral("zanbel.ini")), old);
                break;
        }
    }
}

}  // namespace
