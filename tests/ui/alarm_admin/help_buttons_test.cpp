#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "support/help_windows.h"

namespace {

// Every window's "?" opens its own page of the manual that the build laid beside the executable, so
// a copy run from its build folder has its help.
TEST(HelpButtons, EveryQuestionMarkOpensTheManualBesideTheExecutable) {
    const QString exeDir = BuiltProgramDir();
    for (const HelpWindow& w : HelpWindows()) {
        if (!w.questionMark) continue;
        SCOPED_TRACE(w.window);
        HelpState f;
        EXPECT_EQ(f.k.HelpFile, exeDir + QStringLiteral("/manual/index.html"));
        EXPECT_TRUE(QFileInfo(f.k.HelpFile).isFile()) << "no manual beside the executable";

        const std::unique_ptr<QWidget> window = w.open(f.k);
        window->show();
        QPushButton* help = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("?")) {
                EXPECT_EQ(help, nullptr) << "more than one ? button";
                help = b;
            }
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_EQ(f.picker.helpOpened,
                  QStringList{exeDir + QStringLiteral("/manual/") + QString::fromLatin1(w.page)});
        EXPECT_TRUE(QFileInfo(f.picker.helpOpened.value(0)).isFile());
        EXPECT_TRUE(f.prompter.shown.isEmpty())
            << f.prompter.shown.join(QLatin1Char('|')).toStdString();
        window->hide();
    }
}

}  // namespace
