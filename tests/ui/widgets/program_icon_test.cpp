#include "ui/widgets/program_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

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

}  // namespace
