#include "ui/widgets/help_key.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "core/dialogs/file_box.h"
#include "core/store/program_paths.h"
#include "core/store/startup.h"
#include "support/faked_kuroba.h"
#include "support/table_builder.h"
#include "ui/alarm_admin/frm_alarms.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/notices/frm_disp.h"
#include "ui/notices/frm_record.h"
#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/settings/frm_about.h"

namespace {

// F1 in a window opens that window's page of the manual the build laid beside the executable,
// wherever the focus is inside it.
TEST(HelpKey, F1OpensThePageOfTheWindowInFront) {
    const QString manual =
        QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath() + QStringLiteral("/manual/");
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
        {"alarm list", [](Kuroba& k) { return std::make_unique<frmAlarms>(k); }, "list.html"},
        {"settings", [](Kuroba& k) { return std::make_unique<frmAbout>(k); }, "settings.html"},
        {"notice list", [](Kuroba& k) { return std::make_unique<frmDisp>(k); }, "notices.html"},
        {"history", [](Kuroba& k) { return std::make_unique<frmRecord>(k); }, "history.html"},
        {"time dialog",
         [](Kuroba& k) {
             const AlarmRecord& a = k.Alarms[0];
             return std::make_unique<frmTimeDialog>(
                 k, TimeDialogInput::schedule(a.RepeatStep, a.WeekdayMask, a.RingTime));
         },
         "repeat.html"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        FakedKuroba f;
        FixStartupPaths(f.k, ProgramPaths::Beside(
                                 QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath()));
        FillTable(f.k, {QStringLiteral("一般")}, {{"a", 0}});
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
