#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/base/kuroba.h"
#include "core/dialogs/file_box.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "platform/qt_file_picker.h"
#include "support/scoped_env.h"
#include "support/scripted_prompter.h"
#include "support/wait_limits.h"

namespace {

// Stands in for the desktop's opener of local files.
class FileUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// The help command reaches the desktop as the manual's file URL: one argument, no command line.
TEST(HelpOpen, TheManualGoesToTheDesktopAsAFileUrl) {
    // Without xdg-open on the path Qt's own handlers open it.
    QTemporaryDir noOpener;
    const ScopedEnv path("PATH", noOpener.path());
    FileUrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    Kuroba k;
    QtFilePicker picker;
    ScriptedPrompter prompter;
    k.picker.use(picker);
    k.prompter.use(prompter);
    FixStartupPaths(
        k, ProgramPaths::Beside(QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath()));
    ShowHelp(k, HelpPage::Contents);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(k.HelpFile));
    EXPECT_TRUE(QFileInfo(desktop.opened[0].toLocalFile()).isFile());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// A stand-in for the desktop's opener: records its arguments, one a line, and exits with the
// status it finds in PELLORY_OPENER_STATUS.
QString WriteStandInOpener(const QTemporaryDir& dir) {
    const QString script = dir.filePath(QStringLiteral("xdg-open"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(
        "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$PELLORY_OPENER_RECORD\"\n"
        "exit \"$PELLORY_OPENER_STATUS\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return script;
}

// The help goes to xdg-open as the page's file URL, its one argument; an opener that exits
// non-zero (no browser) is told in Japanese, as when there is no opener at all.
TEST(HelpOpen, TheDesktopsOpenerGetsThePageAndItsFailureIsTold) {
    QTemporaryDir bin;
    ASSERT_FALSE(WriteStandInOpener(bin).isEmpty());
    const QString record = bin.filePath(QStringLiteral("opened.txt"));
    const ScopedEnv path("PATH", bin.path() + QStringLiteral(":/usr/bin:/bin"));
    const ScopedEnv recordTo("PELLORY_OPENER_RECORD", record);
    Kuroba k;
    ScriptedPrompter prompter;
    QtFilePicker picker;
    k.picker.use(picker);
    k.prompter.use(prompter);
    FixStartupPaths(
        k, ProgramPaths::Beside(QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath()));
    const QString page = QFileInfo(k.HelpFile).dir().filePath(QStringLiteral("register.html"));
    auto opened = [&record] {
        QFile f(record);
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    };
    {
        const ScopedEnv status("PELLORY_OPENER_STATUS", QStringLiteral("0"));
        ShowHelp(k, HelpPage::Register);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened().size() == 1; }, kEventTimeoutMs));
    }
    EXPECT_EQ(opened(), QStringList{QUrl::fromLocalFile(page).toString()});
    {
        const ScopedEnv status("PELLORY_OPENER_STATUS", QStringLiteral("3"));
        ShowHelp(k, HelpPage::Register);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !prompter.shown.isEmpty(); }, kEventTimeoutMs));
    }
    EXPECT_EQ(opened().size(), 2);
    ASSERT_EQ(prompter.shown.size(), 1) << "the opener that succeeded was reported too";
    EXPECT_EQ(prompter.shown[0],
              QStringLiteral("ヘルプファイル ") + page +
                  QStringLiteral(" を開けませんでした。ヘルプを表示できるプログラムがありません"));
}

}  // namespace

#include "help_open_test.moc"
