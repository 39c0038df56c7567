// A shut-down save that cannot reach the settings folder keeps the session in the temporary
// folder and says where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "core/store/settings_file.h"
#include "core/store/startup.h"
#include "support/child_process.h"
#include "support/fake_host.h"
#include "support/scripted_prompter.h"

namespace {

TEST(UnsavedSession, AReadOnlyFolderKeepsTheSessionInTheTemporaryFolder) {
    QTemporaryDir folder;
    QTemporaryDir temporary;
    ASSERT_TRUE(folder.isValid() && temporary.isValid());
    const ChildOutcome child = RunInChild([&] {
        if (!BecomeUnprivileged({temporary.path()})) return QVariantMap{};
        // Qt takes its temporary path from TMPDIR on Unix, so this must come before the save for
        // the copy to land in the folder the parent searches below.
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        FakeHost host;
        ScriptedPrompter prompter;
        Kuroba k;
        k.host.use(host);
        k.prompter.use(prompter);
        FixStartupPaths(k, folder.path());
        k.WorkAlarm.RingTime = MakeDate(2031, 5, 1);
        k.WorkAlarm.EndTime = k.WorkAlarm.RingTime;
        k.WorkAlarm.Message = QStringLiteral("会議");
        AddAlarm(k);
        EnsureDefaultAlarm(k, folder.path());
        const bool saved = SaveAtShutDown(k);
        return QVariantMap{{QStringLiteral("saved"), saved},
                           {QStringLiteral("shown"), prompter.shown}};
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    // Checked after the child's own result, so that a child that did not finish is reported for an
    // ordinary user too, and only the checks on the folder are skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "a folder the user cannot write needs another user";
    EXPECT_FALSE(child.report[QStringLiteral("saved")].toBool());
    const QStringList shown = child.report[QStringLiteral("shown")].toStringList();
    ASSERT_EQ(shown.size(), 1);
    const QStringList kept =
        QDir(temporary.path()).entryList({QStringLiteral("zanbel.ini.unsaved-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << shown.front().toStdString();
    // The name ends in eight digits, a hyphen and six digits, as in
    // zanbel.ini.unsaved-20310501-090000; the closing anchor refuses anything after them.
    EXPECT_TRUE(kept.front().contains(QRegularExpression(QStringLiteral("-\\d{8}-\\d{6}$"))));
    const QString copy = QDir(temporary.path()).filePath(kept.front());
    EXPECT_TRUE(shown.front().contains(copy)) << shown.front().toStdString();
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("設定ファイルを保存できませんでした。")));
    // The copy holds the session: it reads back as a settings file.
    Kuroba back;
    back.SettingsPath = copy;
    EXPECT_EQ(LoadOwnSettingsFile(back).outcome, SettingsReadReport::Outcome::Whole);
    // One alarm is the meeting added in the child, the other the default that EnsureDefaultAlarm
    // put after it, which is why the meeting is looked for at index 0.
    ASSERT_EQ(back.AlarmCount(), 2);
    EXPECT_EQ(back.Alarms[0].Message, QStringLiteral("会議"));
    // The failed save must also leave nothing under the real name, or a later start would find a
    // settings file there.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("zanbel.ini"))));
}

}  // namespace
