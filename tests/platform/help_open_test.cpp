#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QList>
#include <QUrl>

#include "core/base/kuroba.h"
#include "core/store/file_box.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "platform/qt_file_picker.h"
#include "support/scripted_prompter.h"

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
    FileUrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    Kuroba k;
    QtFilePicker picker;
    ScriptedPrompter prompter;
    k.picker.use(picker);
    k.prompter.use(prompter);
    FixStartupPaths(
        k, ProgramPaths::Beside(QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath()));
    ShowHelp(k);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(k.HelpFile));
    EXPECT_TRUE(QFileInfo(desktop.opened[0].toLocalFile()).isFile());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

}  // namespace

#include "help_open_test.moc"
