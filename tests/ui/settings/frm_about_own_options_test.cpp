// The settings dialog's rows for the options file of our own: the desktop notifications and
// the repeated sound, and the default sound's line when its file is missing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/store/own_options_file.h"
#include "support/settings_env.h"
#include "ui/settings/frm_about.h"

namespace {

// A clock whose alarm table holds just the default alarm. Its sound file is named but not created,
// so the dialog starts out with the file missing.
struct OptionsEnv : SettingsEnv {
    OptionsEnv() {
        AlarmRecord defaultAlarm;
        defaultAlarm.Message = QStringLiteral("#defaultbeep");
        defaultAlarm.SoundFile = path(QStringLiteral("default.wav"));
        AddAlarm(k, defaultAlarm);
    }
    QString optionsFile() const { return path(kOwnOptionsFileName); }
};

// Clicks 8 pixels from the left edge, at half height, to hit the square itself whatever the width
// of the box.
void Tick(QAbstractButton* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

TEST(SettingsOwnOptions, TheBoxesShowTheOptionsAndDefaultToNotifyingOnce) {
    // The two values differ in both cases, so boxes wired to each other's option would be noticed.
    const std::vector<std::pair<bool, bool>> cases = {{true, false}, {false, true}};
    for (const auto& [notify, repeat] : cases) {
        SCOPED_TRACE(notify);
        OptionsEnv env;
        env.k.options.desktopNotifications = notify;
        env.k.options.repeatSound = repeat;
        frmAbout d(env.k);
        EXPECT_EQ(d.chkNotify->isChecked(), notify);
        EXPECT_EQ(d.chkRepeat->isChecked(), repeat);
        EXPECT_EQ(d.chkNotify->text(), QStringLiteral("デスクトップ通知を出す"));
        EXPECT_EQ(d.chkRepeat->text(), QStringLiteral("アラーム音を閉じるまで繰り返す"));
    }
    OptionsEnv fresh;
    frmAbout d(fresh.k);
    EXPECT_TRUE(d.chkNotify->isChecked());
    EXPECT_FALSE(d.chkRepeat->isChecked());
}

TEST(SettingsOwnOptions, ClosingTakesTheBoxesOverAndWritesTheOptionsFile) {
    OptionsEnv env;
    // No box is touched for this value; it must come through closing unchanged and reach the file
    // with the ticked options.
    env.k.options.snoozeMinutes = 14;
    {
        frmAbout d(env.k);
        d.show();
        Tick(d.chkNotify);
        Tick(d.chkRepeat);
        QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    }
    EXPECT_FALSE(env.k.options.desktopNotifications);
    EXPECT_TRUE(env.k.options.repeatSound);
    const OwnOptions written = ReadOwnOptions(env.optionsFile());
    EXPECT_EQ(written, env.k.options);
    EXPECT_EQ(written.snoozeMinutes, 14);
}

TEST(SettingsOwnOptions, ClosingWithoutAChangeWritesNothing) {
    OptionsEnv env;
    {
        frmAbout d(env.k);
        d.show();
        QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    }
    // The file did not exist before, so its mere presence would prove a write.
    EXPECT_FALSE(QFile::exists(env.optionsFile()));
}

TEST(SettingsOwnOptions, TheRestoreCommandDropsTheBoxesAndPutsTheStartUpOptionsBack) {
    OptionsEnv env;
    // This is the state the restore goes back to; the two lines after it make the current options
    // differ from it.
    env.k.optionsAtStart = OwnOptions{};
    env.k.options.repeatSound = true;  // changed since the start (the dialog was closed once)
    env.k.options.snoozeMinutes = 33;
    // Answers the question the restore command asks before it acts.
    env.prompter.okAnswers = {true};
    {
        frmAbout d(env.k);
        d.show();
        Tick(d.chkNotify);
        QTest::mouseClick(d.cmdNoSaveENd, Qt::LeftButton);
    }
    // Equality covers three things at once: the earlier repeat and snooze changes are undone, and
    // the tick on chkNotify is not taken over. The file must agree with memory.
    EXPECT_EQ(env.k.options, OwnOptions{});
    EXPECT_EQ(ReadOwnOptions(env.optionsFile()), OwnOptions{});
}

TEST(SettingsOwnOptions, TheDefaultSoundLineSaysWhenItsFileIsMissing) {
    OptionsEnv env;
    {
        frmAbout d(env.k);
        EXPECT_EQ(d.lblDefAlarm->text(), env.path(QStringLiteral("default.wav")));
        // The dialog is never shown here, so isVisible would be false for every label; isHidden
        // tells whether this one was hidden explicitly.
        EXPECT_FALSE(d.lblDefAlarmMissing->isHidden());
        EXPECT_TRUE(d.lblDefAlarmMissing->text().contains(QStringLiteral("ありません")));
    }
    env.put(QStringLiteral("default.wav"), QByteArray("RIFF"));
    // A second dialog is built because the first one looked for the file before it existed.
    frmAbout d(env.k);
    EXPECT_TRUE(d.lblDefAlarmMissing->isHidden());
}

}  // namespace
