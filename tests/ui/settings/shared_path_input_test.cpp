/*
 * Drives the shared alarm file dialog with a path that contains "ü", once typed into the box and
 * once chosen through the picker. Both tests start from settings files written and loaded by one
 * environment, act on the dialog, then compare the prompts shown, the setting in memory and the
 * value that a save and a fresh load give back. A typed path is judged when the dialog closes, a
 * picked one as soon as it is chosen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/store/settings_file.h"
#include "support/fake_file_picker.h"
#include "support/settings_env.h"
#include "support/settings_fixture_file.h"
#include "ui/settings/frm_about.h"

namespace {

const QString kRefusal = QStringLiteral(
    "共有アラームファイルの「ü」は設定ファイルに保存できない文字です。別の文字に直してから登録"
    "して下さい。");

// A clock whose settings file names a shared file; another shared file lies in a folder whose
// name code page 932 cannot hold.
struct SharedPathEnv : SettingsEnv {
    FakeFilePicker picker;
    QString foreign;

    SharedPathEnv() {
        k.picker.use(picker);
        FixtureFile own;
        own.sharedFile = path(QStringLiteral("shared.ini"));
        own.records = {FixtureAlarm(50000, QStringLiteral("自分の")), FixtureDefaultAlarm()};
        own.groups = {QStringLiteral("一般のｱﾗｰﾑ")};
        put(QStringLiteral("zanbel.ini"), own.bytes());
        FixtureFile shared;
        shared.records = {FixtureAlarm(50001, QStringLiteral("よその")), FixtureDefaultAlarm()};
        shared.groups = {QStringLiteral("よそ")};
        put(QStringLiteral("shared.ini"), shared.bytes());
        EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Müller")));
        foreign = path(QStringLiteral("Müller/zanbel.ini"));
        // The same bytes as shared.ini, so the path alone can be the reason for a refusal.
        put(QStringLiteral("Müller/zanbel.ini"), shared.bytes());
        // Loading comes last because the files must be in place when the settings are read.
        loadSettings();
    }
    // The shared path the settings file holds after a save.
    QString savedSharedPath() {
        QString error;
        EXPECT_TRUE(SaveSettingsFile(k, &error)) << error.toStdString();
        // A second environment reads a copy of the saved file, so the answer comes from the
        // written bytes and not from the settings still held in k.
        SettingsEnv next;
        next.put(QStringLiteral("zanbel.ini"), get(QStringLiteral("zanbel.ini")));
        next.loadSettings();
        return next.k.settings.SharedAlarmFile;
    }
};

TEST(SharedPathInput, ATypedPathTheFileCannotHoldKeepsTheDialogOpenAndIsNeverStored) {
    SharedPathEnv env;
    const QString before = env.k.settings.SharedAlarmFile;
    frmAbout form(env.k);
    form.show();
    auto* box = form.txtRefIni;
    auto* close = form.cmdClose;
    ASSERT_TRUE(box && close);

    box->setText(env.foreign);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(env.prompter.shown, QStringList{kRefusal});
    EXPECT_TRUE(form.isVisible()) << "closed with a path it cannot store";
    EXPECT_EQ(env.k.settings.SharedAlarmFile, before);
    EXPECT_EQ(env.savedSharedPath(), before);

    // The window system's close is held back the same way.
    form.close();
    EXPECT_TRUE(form.isVisible());
    // One prompt from the button and one from form.close(). The count must stay at 2 below, as an
    // accepted path asks nothing.
    EXPECT_EQ(env.prompter.shown.size(), 2);

    box->setText(env.path(QStringLiteral("shared.ini")));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(env.prompter.shown.size(), 2);
    EXPECT_EQ(env.savedSharedPath(), env.path(QStringLiteral("shared.ini")));
}

TEST(SharedPathInput, APickedPathTheFileCannotHoldIsRefusedAtOnce) {
    SharedPathEnv env;
    const QString before = env.k.settings.SharedAlarmFile;
    env.picker.openAnswers = {{FilePicker::Outcome::Chosen, env.foreign}};
    frmAbout form(env.k);
    form.show();
    form.cmdRefIni_Click();
    EXPECT_EQ(env.prompter.shown, QStringList{kRefusal});
    // The box keeps the old path, which is why the dialog can close next without a correction.
    EXPECT_EQ(form.txtRefIni->text(), before);
    form.cmdClose_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(env.k.settings.SharedAlarmFile, before);
    EXPECT_EQ(env.savedSharedPath(), before);
}

}  // namespace
