#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "core/base/calendar.h"
#include "core/calendar/calendar_check.h"
#include "core/store/own_options_file.h"
#include "support/fake_file_picker.h"
#include "support/settings_env.h"
#include "support/wait_limits.h"
#include "ui/settings/frm_about.h"

namespace {

const QByteArray kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:a\r\n"
    "DTSTART:20310304T110000\r\nSUMMARY:朝会\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
    "DESCRIPTION:r\r\nTRIGGER:PT0M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// A clock started without a calendar, with an .ics file in its folder.
struct CalendarDialogEnv : SettingsEnv {
    FakeFilePicker picker;
    CalendarDialogEnv() {
        k.picker.use(picker);
        host.now = MakeDate(2031, 3, 4) + MakeTime(9, 0, 0);
        loadSettings();
        put(QStringLiteral("team.ics"), kCalendar);
        StartCalendar(k, path(QStringLiteral("pellory.conf")), path(QStringLiteral("cache.ics")));
    }
};

TEST(SettingsDialogCalendar, ATypedFileBecomesTheSourceAndItsGroupFollows) {
    CalendarDialogEnv env;
    env.host.now = MakeDate(2031, 3, 4) + MakeTime(9, 36, 0);
    {
        frmAbout form(env.k);
        form.show();
        EXPECT_TRUE(form.txtCalendar->text().isEmpty());
        form.txtCalendar->setText(env.path(QStringLiteral("team.ics")));
        form.close();
    }
    EXPECT_EQ(ReadOwnOptions(env.path(QStringLiteral("pellory.conf"))).calendarSource,
              env.path(QStringLiteral("team.ics")));
    QElapsedTimer waited;
    waited.start();
    while (!CheckCalendar(env.k) && waited.elapsed() < kEventTimeoutMs) {
        env.host.now += 5.0 / 86400;
        QThread::msleep(10);
    }
    EXPECT_EQ(env.k.Groups.last(), kCalendarGroupName);
    // Opened again, the dialog shows the source.
    frmAbout again(env.k);
    EXPECT_EQ(again.txtCalendar->text(), env.path(QStringLiteral("team.ics")));
}

TEST(SettingsDialogCalendar, TheButtonPicksAFileAndAPlainAddressOfAnotherMachineIsRefused) {
    CalendarDialogEnv env;
    {
        frmAbout form(env.k);
        form.show();
        env.picker.openAnswers = {
            {FilePicker::Outcome::Chosen, env.path(QStringLiteral("team.ics"))}};
        QTest::mouseClick(form.cmdCalendar, Qt::LeftButton);
        EXPECT_EQ(form.txtCalendar->text(), env.path(QStringLiteral("team.ics")));
        form.txtCalendar->setText(QStringLiteral("http://example.org/team.ics"));
        form.close();
    }
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_TRUE(env.prompter.shown[0].startsWith(QStringLiteral("http:// のカレンダーはこの機械")));
    EXPECT_TRUE(env.k.options.calendarSource.isEmpty());
}

// The calendar row takes a free place of the dialog: it covers no other control.
TEST(SettingsDialogCalendar, TheRowFitsBesideTheOtherControls) {
    CalendarDialogEnv env;
    frmAbout form(env.k);
    form.show();
    for (QWidget* mine :
         {static_cast<QWidget*>(form.lblCalendarHeading), static_cast<QWidget*>(form.txtCalendar),
          static_cast<QWidget*>(form.cmdCalendar)}) {
        SCOPED_TRACE(mine->objectName().toStdString());
        EXPECT_TRUE(form.rect().contains(mine->geometry()));
        for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == mine || !other->isVisible()) continue;
            EXPECT_FALSE(other->geometry().intersects(mine->geometry()))
                << other->objectName().toStdString();
        }
    }
}

}  // namespace
