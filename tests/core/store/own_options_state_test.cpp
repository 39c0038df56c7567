// The running clock's options file: read with the settings at start-up, written on change, and
// put back by the restore command.
#include "core/store/own_options_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/store/own_options_file.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "support/faked_kuroba.h"

namespace {

// Each test gets a fresh clock state with fake surroundings from FakedKuroba, and its own folder
// that serves as the program's folder.
class OwnOptionsState : public ::testing::Test, protected FakedKuroba {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString optionsFile() const { return dir.filePath(kOwnOptionsFileName); }
    // Runs the settings part of the start-up with all paths in the temporary folder. It has to
    // come before SaveOwnOptions, which writes to the place found here.
    void startUp() {
        ReadStartupSettings(k, ProgramPaths::Beside(dir.path()),
                            ClockMetricsAtLoad{1350, 2235, 60, 195});
    }
    QTemporaryDir dir;
};

TEST_F(OwnOptionsState, TheStartUpReadsTheFileBesideTheSettings) {
    OwnOptions saved;
    saved.desktopNotifications = false;
    saved.repeatSound = true;
    saved.snoozeMinutes = 25;
    saved.calendarSource = QStringLiteral("/home/me/予定.ics");
    ASSERT_TRUE(WriteOwnOptions(optionsFile(), saved));
    startUp();
    EXPECT_EQ(k.options, saved);
    // The second copy is the state that the restore goes back to. Changes made while the clock
    // runs go into `options`.
    EXPECT_EQ(k.optionsAtStart, saved);
    EXPECT_EQ(ProgramPaths::Beside(dir.path()).ownOptionsFile(), optionsFile());
}

TEST_F(OwnOptionsState, WithoutAFileTheStartUpHasTheDefaultsAndWritesNothing) {
    // A value that is neither stored nor a default would show if the start-up merged into the old
    // options instead of replacing them.
    k.options.snoozeMinutes = 44;  // whatever was there before is replaced
    startUp();
    EXPECT_EQ(k.options, OwnOptions{});
    EXPECT_FALSE(QFile::exists(optionsFile()));
}

TEST_F(OwnOptionsState, ASaveWritesWhatTheStateHolds) {
    startUp();
    k.options.repeatSound = true;
    ASSERT_TRUE(SaveOwnOptions(k));
    EXPECT_TRUE(ReadOwnOptions(optionsFile()).repeatSound);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(OwnOptionsState, AFailedSaveTellsWhy) {
    startUp();
    // A folder of that name can't be opened as a file for writing, so the save fails whatever
    // rights the user running the test has.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kOwnOptionsFileName));  // a folder in the file's place
    k.options.snoozeMinutes = 9;
    EXPECT_FALSE(SaveOwnOptions(k));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(kOwnOptionsFileName)) << prompter.shown[0].toStdString();
    // The failed save must leave what stood in the file's place alone.
    EXPECT_TRUE(QFileInfo(optionsFile()).isDir());
}

TEST_F(OwnOptionsState, TheRestoreBringsBackTheDialogsOptionsAsAtStartUp) {
    OwnOptions saved;
    saved.snoozeMinutes = 8;
    ASSERT_TRUE(WriteOwnOptions(optionsFile(), saved));
    startUp();
    // These three options go back at the restore: the snooze, for example, from 30 to the 8 that
    // was on file at start-up. The calendar address set below is not one of them and keeps its new
    // value.
    k.options.desktopNotifications = false;
    k.options.repeatSound = true;
    k.options.snoozeMinutes = 30;
    k.options.calendarSource = QStringLiteral("https://example.invalid/cal.ics");
    ASSERT_TRUE(SaveOwnOptions(k));

    RestoreStartupState(k);

    OwnOptions expected = saved;
    expected.calendarSource = QStringLiteral("https://example.invalid/cal.ics");
    EXPECT_EQ(k.options, expected);
    // The restore also writes the file. Otherwise the next start would bring the undone values
    // back.
    EXPECT_EQ(ReadOwnOptions(optionsFile()), expected);
}

}  // namespace
