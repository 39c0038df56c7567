// The word a clock without its sound module gives: once, in Japanese, with the file it looked
// for, and only once the clock is up.
#include "platform/no_sound_warning.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/multimedia_module.h"
#include "support/scripted_prompter.h"

namespace {

TEST(NoSoundWarning, AMissingModuleIsToldOnceWithItsPath) {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    NoSoundWarning warning(prompter, dir.path());
    warning.report(QString());  // a beep before the clock is up (a second copy) says nothing
    QTest::qWait(50);
    EXPECT_TRUE(prompter.shown.isEmpty());
    warning.start();
    warning.report(QStringLiteral("again"));
    QTest::qWait(50);
    ASSERT_EQ(prompter.shown.size(), 1);
    const QString text = prompter.shown[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("音を鳴らせません。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(MultimediaModulePaths(dir.path()).constFirst()))
        << text.toStdString();
}

TEST(NoSoundWarning, AModuleThatIsThereSaysNothingUntilItFailsToLoad) {
    QTemporaryDir dir;
    QFile module(MultimediaModulePaths(dir.path()).constFirst());
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.write("not a library");
    module.close();
    ScriptedPrompter prompter;
    NoSoundWarning warning(prompter, dir.path());
    warning.start();
    QTest::qWait(50);
    EXPECT_TRUE(prompter.shown.isEmpty());

    QString failure;
    EXPECT_EQ(LoadMultimediaBackend(dir.path(), &failure), nullptr);
    EXPECT_FALSE(failure.isEmpty());
    warning.report(failure);
    QTest::qWait(50);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("読み込めません")))
        << prompter.shown[0].toStdString();
    EXPECT_TRUE(warning.hasTold());
}

}  // namespace
