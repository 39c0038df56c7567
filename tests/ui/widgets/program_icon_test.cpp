#include "ui/widgets/program_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "support/wait_limits.h"

namespace {

// Without an installed icon the pictures built into the program stand in, at every size a task
// bar or Alt+Tab asks for, and every window takes them.
TEST(ProgramIcon, TheBuiltInPicturesStandInForAMissingThemeIcon) {
    const QIcon icon = ProgramIcon(QStringLiteral("org.pellory.NoSuchIcon"));
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size));
    }
    InstallProgramIcon(QStringLiteral("org.pellory.NoSuchIcon"));
    QDialog window;
    EXPECT_EQ(window.windowIcon().availableSizes(), icon.availableSizes());
    EXPECT_FALSE(window.windowIcon().pixmap(32).toImage().isNull());
}

// The theme's icon, when there is one, takes over from the built-in pictures once the event loop
// runs: the search of the theme never delays the first window.
TEST(ProgramIcon, TheThemesIconFollowsTheBuiltInOneOnTheFirstTurnOfTheEventLoop) {
    QTemporaryDir themes;
    ASSERT_TRUE(themes.isValid());
    const QDir root(themes.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("pellorytest/32x32/apps")));
    QFile index(root.filePath(QStringLiteral("pellorytest/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=pellorytest\nDirectories=32x32/apps\n\n"
        "[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(
        root.filePath(QStringLiteral("pellorytest/32x32/apps/org.pellory.Themed.png"))));
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("pellorytest"));

    InstallProgramIcon(QStringLiteral("org.pellory.Themed"));
    EXPECT_TRUE(QApplication::windowIcon().name().isEmpty());  // the built-in pictures
    EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QApplication::windowIcon().name() == QLatin1String("org.pellory.Themed"); },
        kEventTimeoutMs));

    QIcon::setThemeName(oldTheme);
    QIcon::setThemeSearchPaths(oldPaths);
    InstallProgramIcon(QStringLiteral("org.pellory.NoSuchIcon"));
    QTest::qWait(1);
}

}  // namespace
