#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "support/fake_file_picker.h"
#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/scripted_prompter.h"
#include "support/table_builder.h"
#include "ui/alarm_admin/frm_alarms.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/settings/frm_about.h"

namespace {

// Every window's "?" opens its own page of the manual that the build laid beside the executable, so
// a copy run from its build folder has its help.
TEST(HelpButtons, EveryQuestionMarkOpensTheManualBesideTheExecutable) {
    const QString exeDir = QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath();
    const struct {
        const char* window;
        std::function<std::unique_ptr<QWidget>(Kuroba&)> open;
        const char* page;
    } windows[] = {
        {"registration",
         [](Kuroba& k) {
             auto form = std::make_unique<frmMount>(k, k.Alarms[0]);
             form->Form_Load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         "register.html"},
        {"alarm list", [](Kuroba& k) { return std::unique_ptr<QWidget>(new frmAlarms(k)); },
         "list.html"},
        {"settings", [](Kuroba& k) { return std::unique_ptr<QWidget>(new frmAbout(k)); },
         "settings.html"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        Kuroba k;
        FakeHost host;
        ScriptedPrompter prompter;
        FakeFilePicker picker;
        CountingBeeper beeper;
        k.host.use(host);
        k.prompter.use(prompter);
        k.picker.use(picker);
        k.beeper.use(beeper);
        FixStartupPaths(k, ProgramPaths::Beside(exeDir));
        FillTable(k, {QStringLiteral("一般")}, {{"a", 0}});
        EXPECT_EQ(k.HelpFile, exeDir + QStringLiteral("/manual/index.html"));
        EXPECT_TRUE(QFileInfo(k.HelpFile).isFile()) << "no manual beside the executable";

        const std::unique_ptr<QWidget> window = w.open(k);
        window->show();
        QPushButton* help = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("?")) {
                EXPECT_EQ(help, nullptr) << "more than one ? button";
                help = b;
            }
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_EQ(picker.helpOpened,
                  QStringList{exeDir + QStringLiteral("/manual/") + QString::fromLatin1(w.page)});
        EXPECT_TRUE(QFileInfo(picker.helpOpened.value(0)).isFile());
        EXPECT_TRUE(prompter.shown.isEmpty())
            << prompter.shown.join(QLatin1Char('|')).toStdString();
        window->hide();
    }
}

}  // namespace
