/*
 * Drives the calendar row of the settings dialog against a fake clock time, file picker, prompter
 * and secret store. What is typed into the row takes effect when the dialog closes, so the saving
 * tests close the form inside a block and afterwards look at the clock's options, the options file
 * and the messages shown. CalendarDialogEnv starts the clock with no source; the calendar itself
 * is read later, by repeated CheckCalendar calls. The other tests look at the layout, at when the
 * login fields are enabled and at the Tab order.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "core/base/calendar.h"
#include "core/calendar/calendar_check.h"
#include "core/calendar/calendar_password.h"
#include "core/store/own_options_file.h"
#include "support/fake_file_picker.h"
#include "support/fake_secret_store.h"
#include "support/settings_env.h"
#include "support/wait_limits.h"
#include "ui/settings/frm_about.h"

namespace {

// One event at 11:00 on 4 March 2031, two hours after the 9:00 the environment starts at. Its
// trigger has offset zero, so the alarm falls on the start of the event itself.
const QByteArray kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VEVENT\r\nUID:a\r\n"
    "DTSTART:20310304T110000\r\nSUMMARY:朝会\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
    "DESCRIPTION:r\r\nTRIGGER:PT0M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// A clock started without a calendar, with an .ics file in its folder.
struct CalendarDialogEnv : SettingsEnv {
    FakeFilePicker picker;
    CalendarDialogEnv() {
        k.picker.use(picker);
        // The time is set before the settings are loaded and the calendar is started, so that the
        // event of kCalendar still lies ahead for both.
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
        // setText only fills the box; the source is taken over by the close below, which is why
        // the checks come after the block.
        form.txtCalendar->setText(env.path(QStringLiteral("team.ics")));
        form.close();
    }
    EXPECT_EQ(ReadOwnOptions(env.path(QStringLiteral("pellory.conf"))).calendarSource,
              env.path(QStringLiteral("team.ics")));
    QElapsedTimer waited;
    waited.start();
    // CheckCalendar is polled until it reports a change. Each turn moves the clock's own time on
    // by five seconds (5.0 / 86400 of a day), while the short real sleep gives work outside this
    // thread time to finish. The real timer bounds the loop, so a calendar that never arrives
    // fails the check below instead of hanging.
    while (!CheckCalendar(env.k) && waited.elapsed() < kEventTimeoutMs) {
        env.host.now += 5.0 / 86400;
        QThread::msleep(10);
    }
    // The calendar's group is expected at the end of the list.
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
        // This replaces the picked file before anything was saved. The refusal at closing
        // therefore has to leave the source empty, as it was at the start, and not fall back to
        // team.ics.
        form.txtCalendar->setText(QStringLiteral("http://example.org/team.ics"));
        form.close();
    }
    // Fatal on purpose: the next line reads element 0, which must exist.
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
          static_cast<QWidget*>(form.cmdCalendar), static_cast<QWidget*>(form.lblCalendarUser),
          static_cast<QWidget*>(form.txtCalendarUser),
          static_cast<QWidget*>(form.lblCalendarPassword),
          static_cast<QWidget*>(form.txtCalendarPassword)}) {
        SCOPED_TRACE(mine->objectName().toStdString());
        // A child's geometry is in its parent's coordinates, so it can be compared with the form's
        // own rect directly.
        EXPECT_TRUE(form.rect().contains(mine->geometry()));
        // Only direct children share that coordinate system; the geometry of a deeper widget would
        // be relative to another parent and the comparison meaningless.
        for (QWidget* other : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A widget always intersects itself, and hidden controls may share a place with
            // visible ones.
            if (other == mine || !other->isVisible()) continue;
            EXPECT_FALSE(other->geometry().intersects(mine->geometry()))
                << other->objectName().toStdString();
        }
    }
}

TEST(SettingsDialogCalendar, AUserAndPasswordAreAskedForAnAddressOnly) {
    CalendarDialogEnv env;
    frmAbout form(env.k);
    form.show();
    struct Case {
        const char* typed;
        bool login;
    };
    // Paths and the empty text need no login. Both address forms do, including plain http to the
    // loopback address, which unlike http to another machine is a usable source.
    const Case cases[] = {
        {"/home/someone/team.ics", false},
        {"https://cal.example.org/dav/team/", true},
        {"http://127.0.0.1:5232/u/team/", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.txtCalendar->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(form.txtCalendarUser->isEnabled(), c.login);
        EXPECT_EQ(form.txtCalendarPassword->isEnabled(), c.login);
    }
    EXPECT_EQ(form.txtCalendarPassword->echoMode(), QLineEdit::Password);
}

// The password typed goes to the secret store, or without one stays in memory for this run
// with a message; the options file holds the address and the user, never the password.
TEST(SettingsDialogCalendar, ThePasswordGoesToTheSecretStoreOnly) {
    const QString address = QStringLiteral("https://cal.example.org/dav/team/");
    for (const bool withStore : {true, false}) {
        SCOPED_TRACE(withStore ? "a store" : "no store");
        CalendarDialogEnv env;
        auto store = std::make_shared<FakeSecretStore>();
        // The lambda holds the same shared pointer as the test, so what the clock writes at
        // closing can be read back through store. In the other round makeSecrets stays as the
        // environment left it.
        if (withStore) env.k.calendar.makeSecrets = [store] { return store; };
        {
            frmAbout form(env.k);
            form.show();
            form.txtCalendar->setText(address);
            form.txtCalendarUser->setText(QStringLiteral("hanako"));
            form.txtCalendarPassword->setText(QStringLiteral("typed-in-dialog"));
            form.close();
        }
        const OwnOptions kept = ReadOwnOptions(env.path(QStringLiteral("pellory.conf")));
        EXPECT_EQ(kept.calendarSource, address);
        EXPECT_EQ(kept.calendarUser, QStringLiteral("hanako"));
        // The raw bytes are searched as well, because ReadOwnOptions returns parsed fields and
        // would not reveal a password written under some other key.
        QFile options(env.path(QStringLiteral("pellory.conf")));
        ASSERT_TRUE(options.open(QIODevice::ReadOnly));
        EXPECT_FALSE(options.readAll().contains("typed-in-dialog"));
        // The password is kept in memory in both rounds; the store decides only whether it is also
        // saved and whether a message appears.
        EXPECT_EQ(env.k.calendar.password, QStringLiteral("typed-in-dialog"));
        if (withStore) {
            EXPECT_TRUE(env.prompter.shown.isEmpty());
            // The entry's key is made from both address and user, so the lookup must use exactly
            // the two values typed above.
            EXPECT_EQ(store->secrets().at(CalendarSecretKey(address, QStringLiteral("hanako"))),
                      QStringLiteral("typed-in-dialog"));
        } else {
            ASSERT_EQ(env.prompter.shown.size(), 1);
            EXPECT_EQ(env.prompter.shown[0], NoSecretStoreText());
        }
        // Opened again, the dialog shows the user but never the password.
        frmAbout again(env.k);
        EXPECT_EQ(again.txtCalendarUser->text(), QStringLiteral("hanako"));
        EXPECT_TRUE(again.txtCalendarPassword->text().isEmpty());
    }
}

// Tab goes from the last option through the calendar's line to the buttons.
TEST(SettingsDialogCalendar, TabCrossesTheCalendarLineBeforeTheButtons) {
    CalendarDialogEnv env;
    frmAbout form(env.k);
    // An address is needed first: with an empty line the user and password boxes are disabled and
    // the walk below would skip them.
    form.txtCalendar->setText(QStringLiteral("https://cal.example.org/dav/team/"));
    form.show();
    std::vector<QWidget*> stops;
    QWidget* w = form.chkRepeat;
    // Follows the focus chain the way Tab does, counting a widget only if it accepts Tab focus, is
    // enabled and is visible. The chain is circular, so the walk ends on coming back to chkRepeat,
    // or after seven stops, the length of the expected list.
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            stops.push_back(w);
        w = w->nextInFocusChain();
    } while (w != form.chkRepeat && stops.size() < 7);
    const std::vector<QWidget*> expected{
        form.chkRepeat,           form.txtCalendar,  form.cmdCalendar, form.txtCalendarUser,
        form.txtCalendarPassword, form.cmdNoSaveENd, form.Command1};
    EXPECT_EQ(stops, expected);
}

}  // namespace
