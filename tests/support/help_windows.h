#pragma once
#include <QFileInfo>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/kuroba.h"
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

// The folder of the built executable, where the build lays the manual.
inline QString BuiltProgramDir() {
    return QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath();
}

// A faked state whose program folder is the build's, so its help file is the built manual,
// with one alarm in one group for the windows to show.
struct HelpState : FakedKuroba {
    HelpState() {
        FixStartupPaths(k, ProgramPaths::Beside(BuiltProgramDir()));
        FillTable(k, {QStringLiteral("一般")}, {{"a", 0}});
    }
};

// A window that has a page of the manual, made as the user opens it.
struct HelpWindow {
    const char* window;
    std::function<std::unique_ptr<QWidget>(Kuroba&)> open;
    const char* page;   // the manual's page beside index.html
    bool questionMark;  // whether the window has a "?" button
};

inline std::vector<HelpWindow> HelpWindows() {
    return {
        {"registration",
         [](Kuroba& k) {
             auto form = std::make_unique<frmMount>(k, k.Alarms[0]);
             form->Form_Load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         "register.html", true},
        {"alarm list", [](Kuroba& k) { return std::unique_ptr<QWidget>(new frmAlarms(k)); },
         "list.html", true},
        {"settings", [](Kuroba& k) { return std::unique_ptr<QWidget>(new frmAbout(k)); },
         "settings.html", true},
        {"notice list", [](Kuroba& k) { return std::unique_ptr<QWidget>(new frmDisp(k)); },
         "notices.html", false},
        {"history", [](Kuroba& k) { return std::unique_ptr<QWidget>(new frmRecord(k)); },
         "history.html", false},
        {"time dialog",
         [](Kuroba& k) {
             const AlarmRecord& a = k.Alarms[0];
             return std::unique_ptr<QWidget>(new frmTimeDialog(
                 k, TimeDialogInput::schedule(a.RepeatStep, a.WeekdayMask, a.RingTime)));
         },
         "repeat.html", false},
    };
}
