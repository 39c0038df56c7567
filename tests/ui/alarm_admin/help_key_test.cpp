#include "ui/widgets/help_key.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <memory>

#include "core/dialogs/file_box.h"
#include "core/dialogs/help_pages.h"
#include "support/help_windows.h"

namespace {

// F1 in a window opens that window's page of the manual the build laid beside the executable,
// wherever the focus is inside it.
TEST(HelpKey, F1OpensThePageOfTheWindowInFront) {
    const QString manual = BuiltProgramDir() + QStringLiteral("/manual/");
    for (const HelpWindow& w : HelpWindows()) {
        SCOPED_TRACE(w.window);
        HelpState f;
        const HelpKey help([&f](QWidget* window) {
            ShowHelp(f.k, HelpPageOfWindow(QString::fromLatin1(window->metaObject()->className())));
        });
        const std::unique_ptr<QWidget> window = w.open(f.k);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window.get(), Qt::Key_F1);
        EXPECT_EQ(f.picker.helpOpened, QStringList{manual + QString::fromLatin1(w.page)});
        EXPECT_TRUE(QFileInfo(f.picker.helpOpened.value(0)).isFile()) << "the page is missing";
        EXPECT_TRUE(f.prompter.shown.isEmpty());
        window->hide();
    }
}

}  // namespace
