/*
 * Drives the alarm registration window through GoogleTest, with fakes in place of the host,
 * prompter, beeper, file picker and media backend. A test that opens the window arms a driver
 * first and then calls CommitAlarm or EditAlarmRecord, which stays inside the modal window until
 * the driver ends it. Time dialogs opened from the window are answered the same way, by acts
 * queued before the click that opens them. Drivers copy what they see into locals of the test, and
 * the checks after the call compare those, the alarm table and what the fakes recorded.
 */
#include "ui/alarm_admin/frm_mount.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "core/base/display_formats.h"
#include "core/schedule/schedule_description.h"
#include "support/fake_file_picker.h"
#include "support/fake_host.h"
#include "support/modal_driver.h"
#include "support/platform_fakes.h"
#include "support/scripted_media_backend.h"
#include "support/scripted_prompter.h"
#include "support/table_builder.h"
#include "support/time_dialog_driver.h"
#include "support/widget_pixels.h"
#include "ui/widgets/focus_mark.h"

namespace {

// Shown in the fields of the default alarm that cannot be set. It is display text only and must
// not end up in the stored record.
const QString kVoid = QStringLiteral("VOID 設定できません");
// Asked on registering when start and end differ but no interval is set. Agreeing moves the end
// onto the start; declining returns to the window with the record untouched.
const QString kPeriodQuestion = QStringLiteral(
    "『から』と『まで』の時刻に間があるのに『間隔で』の時間が指定されていません。"
    "『から』と『まで』の時刻を同じにしてもいいですか（アラームは１回だけ鳴ります）");

using TimeDialogAct = std::function<void(frmTimeDialog&)>;

// Answers the time dialogs that `form` opens next, one act per dialog, in order.
void AnswerTimeDialogs(QWidget* form, std::vector<TimeDialogAct> acts) {
    // Ends the recursion below: once the last act has been handed out, no further watcher is
    // armed.
    if (acts.empty()) return;
    WhenModalShown(
        [form, acts](QWidget* w) mutable {
            auto* d = qobject_cast<frmTimeDialog*>(w);
            if (!d) {
                ADD_FAILURE() << "expected the time dialog";
                w->hide();
                return;
            }
            // The act is copied out before the erase, because erasing the front element destroys
            // it.
            TimeDialogAct act = acts.front();
            acts.erase(acts.begin());
            // The watcher for the next dialog is armed before this act runs. The act closes the
            // current dialog, and a button such as cmdTime opens the following one within the same
            // click, leaving the test no later chance to arm it.
            AnswerTimeDialogs(form, acts);
            act(*d);
        },
        form);
}

// Gives the tests one program state with three alarms: a at 9:00 on day 1 in group 0, b at 9:00 on
// day 2 in group 1, and the "#defaultbeep" entry that stays last. So index 0 is a, 1 is b and
// AlarmCount() - 1 is the default alarm.
class FrmMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        k.host.use(host);
        k.prompter.use(prompter);
        k.beeper.use(beeper);
        k.picker.use(picker);
        k.mci.use(mci.control);
        // The clock is set to 8:00 on day 1, one hour before a is due, so both alarms still lie
        // ahead.
        host.now = DayAt(1, 8);
        FillTable(k, {QStringLiteral("一般"), QStringLiteral("仕事")}, {{"a", 0}, {"b", 1}});
    }

    // CommitAlarm with `drive` acting on the registration window once it is on screen; the
    // drive must end the window.
    bool commit(int16_t index, const std::function<void(frmMount&)>& drive) {
        // Tells a window that opened and was driven from a CommitAlarm that returned without
        // showing one; without it such a test could pass with its checks never run.
        bool driven = false;
        // Armed before CommitAlarm, which does not return while the window is up. Capturing by
        // reference is sound because the locals outlive that call.
        WhenModalShown([&](QWidget* w) {
            auto* form = qobject_cast<frmMount*>(w);
            if (!form) {
                ADD_FAILURE() << "expected the registration window";
                w->hide();
                return;
            }
            driven = true;
            drive(*form);
            // A fatal ASSERT inside a drive returns only from the drive's lambda, so the window
            // may still be open here. Cancelling it lets CommitAlarm return, and the test fails
            // instead of hanging.
            if (form->isVisible()) {
                ADD_FAILURE() << "the registration window is still open";
                form->cmdCancel_Click();
            }
        });
        const bool result = CommitAlarm(k, index);
        EXPECT_TRUE(driven);
        return result;
    }
    std::vector<AlarmRecord> table() const {
        // Copies only the first AlarmCount() entries, so the snapshot stays valid for comparison
        // when the table is later edited, sorted or refilled.
        return {k.Alarms.begin(), k.Alarms.begin() + k.AlarmCount()};
    }
    int indexOf(const QString& message) const {
        for (int32_t i = 0; i < k.AlarmCount(); ++i)
            if (k.Alarms[static_cast<size_t>(i)].Message == message) return i;
        // -1 means no alarm has that message, so the result must be checked before it is used as
        // an index where the alarm may be absent.
        return -1;
    }

    FakeHost host;
    ScriptedPrompter prompter;
    CountingBeeper beeper;
    FakeFilePicker picker;
    ScriptedMci mci;
    // Declared last so that it is destroyed first, while the fakes it was told to use in SetUp are
    // still alive.
    Kuroba k;
};

// The window edits the record it is given and hands back what the user registered; the table
// is the caller's business, so it stays as it was whatever the user does.
TEST_F(FrmMountTest, EditAlarmRecordHandsBackTheEditAndLeavesTheTableAlone) {
    // Differs from both a and b in message and sound, so the check on the shown text proves that
    // the window was filled from this argument and not from a table entry.
    AlarmRecord given;
    given.RingTime = DayAt(2, 9);
    given.EndTime = DayAt(2, 9);
    given.BulletinPeriod = 1;
    given.SoundFile = QStringLiteral("/sounds/given.wav");
    given.Message = QStringLiteral("元の伝言");
    given.GroupIndex = 1;
    AlarmRecord asSignal = given;
    // Ticking the box puts the "#timesignal" marker in front of the typed text, so "新しい伝言" is
    // stored as "#timesignal新しい伝言".
    asSignal.Message = QStringLiteral("#timesignal新しい伝言");
    AlarmRecord soundChanged = given;
    soundChanged.SoundFile = QStringLiteral("/sounds/other.wav");
    const struct {
        const char* what;
        std::function<void(frmMount&)> drive;
        std::optional<AlarmRecord> expected;
    } cases[] = {
        {"registered unchanged", [](frmMount& f) { f.cmdMount->click(); }, given},
        {"a new message as a time signal",
         [](frmMount& f) {
             f.txtMessage->setText(QStringLiteral("新しい伝言"));
             f.chkTimeSignal->setChecked(true);
             f.cmdMount->click();
         },
         asSignal},
        {"another sound",
         [](frmMount& f) {
             f.txtAlarmFile->setText(QStringLiteral("/sounds/other.wav"));
             f.cmdMount->click();
         },
         soundChanged},
        {"cancelled after a change",
         [](frmMount& f) {
             f.txtMessage->setText(QStringLiteral("捨てる"));
             f.cmdCancel->click();
         },
         std::nullopt},
        {"closed by Escape", [](frmMount& f) { QTest::keyClick(&f, Qt::Key_Escape); },
         std::nullopt},
    };
    // Taken once before the loop, so a change made by one case would also show in the cases after
    // it.
    const std::vector<AlarmRecord> before = table();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown;
        // Uses its own driver instead of commit() because EditAlarmRecord is called directly and
        // returns a record, or nullopt when the user backs out.
        WhenModalShown([&](QWidget* w) {
            auto* form = qobject_cast<frmMount*>(w);
            if (!form) {
                ADD_FAILURE() << "expected the registration window";
                w->hide();
                return;
            }
            shown = form->txtMessage->text();
            c.drive(*form);
        });
        const std::optional<AlarmRecord> result = EditAlarmRecord(k, given);
        EXPECT_EQ(shown, given.Message);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(table(), before);
    }
}

// Checks the values offered for a new alarm and that Enter in the message box registers it. The
// index -1 asks for a new record instead of an existing one.
TEST_F(FrmMountTest, NewAlarmLateInTheDayOffersMidnightWithTheDefaultSound) {
    // Twenty seconds before the day ends, the offered time has to roll over to 0:00 of the next
    // day: 23:59:40 on March 10 gives March 11.
    host.now = MakeDate(2030, 3, 10) + MakeTime(23, 59, 40);
    const double midnight = MakeDate(2030, 3, 11);
    QString from, to, sound, step, title;
    bool signalShown = false;
    ASSERT_TRUE(commit(-1, [&](frmMount& f) {
        title = f.windowTitle();
        from = f.lblFrom->text();
        to = f.lblTo->text();
        step = f.lblStep->text();
        sound = f.txtAlarmFile->text();
        signalShown = !f.chkTimeSignal->isHidden();
        // The user moves into the box to type.
        if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the window never became active";
        QTest::mouseClick(f.txtMessage, Qt::LeftButton);
        // QApplication::focusWidget() reports a widget only while a window of the application is
        // active, hence the wait above. Without the focus in the box, the Enter below would not be
        // testing the box.
        ASSERT_EQ(QApplication::focusWidget(), f.txtMessage);
        f.txtMessage->setText(QStringLiteral("夜食"));
        QTest::keyClick(f.txtMessage, Qt::Key_Return);  // Enter registers
    }));
    EXPECT_EQ(title, QStringLiteral("アラームの登録"));
    EXPECT_EQ(from, FormatAlarmTime(k, midnight));
    EXPECT_EQ(to, from);
    EXPECT_EQ(step, DescribeSchedule(0, 0));
    EXPECT_EQ(sound, QStringLiteral("/prog/default.wav"));
    EXPECT_TRUE(signalShown);

    const int i = indexOf(QStringLiteral("夜食"));
    ASSERT_GE(i, 0);
    const AlarmRecord& added = k.Alarms[static_cast<size_t>(i)];
    EXPECT_DOUBLE_EQ(added.RingTime, midnight);
    EXPECT_DOUBLE_EQ(added.EndTime, midnight);
    EXPECT_EQ(added.SoundFile, QStringLiteral("/prog/default.wav"));
    EXPECT_EQ(added.GroupIndex, 0);
    // Three alarms from SetUp plus the new one. The default alarm therefore moves from index 2 to
    // index 3.
    EXPECT_EQ(k.AlarmCount(), 4);
    EXPECT_EQ(k.Alarms[3].Message, QStringLiteral("#defaultbeep"));  // still sorted last
    EXPECT_FALSE(host.next.isEmpty());                               // next-alarm line refreshed
}

TEST_F(FrmMountTest, PeriodWithoutIntervalAsksAndCancelKeepsTheWindowOpen) {
    // RepeatStep is left alone, so the record has a period of eight hours with no interval, which
    // is the case that raises the question.
    k.Alarms[0].EndTime = DayAt(1, 17);  // a: 9:00 until 17:00, no interval
    bool openAfterCancel = false;
    AlarmRecord afterCancel;
    ASSERT_TRUE(commit(0, [&](frmMount& f) {
        prompter.okAnswers = {false};
        f.cmdMount->click();
        openAfterCancel = f.isVisible();
        // Copied inside the drive because the second click overwrites the record; after commit()
        // returns the state between the two clicks is gone.
        afterCancel = k.Alarms[0];
        prompter.okAnswers = {true};
        f.cmdMount->click();
    }));
    EXPECT_TRUE(openAfterCancel);
    EXPECT_DOUBLE_EQ(afterCancel.EndTime, DayAt(1, 17));
    // Asked twice, once per click: declining the first time is not remembered, and agreeing the
    // second time ends the window without another question.
    EXPECT_EQ(prompter.shown, QStringList({kPeriodQuestion, kPeriodQuestion}));
    EXPECT_DOUBLE_EQ(k.Alarms[0].RingTime, DayAt(1, 9));
    EXPECT_DOUBLE_EQ(k.Alarms[0].EndTime, DayAt(1, 9));
}

// The marker lives only in the stored message. The window strips it into a ticked box, and
// registering puts it back or leaves it off according to the box.
TEST_F(FrmMountTest, TimeSignalMarkerRoundTrip) {
    struct Case {
        bool uncheck;
        const char* stored;
    };
    const Case cases[] = {{false, "#timesignal正午です"}, {true, "正午です"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Refilled for each case, since the case before it has written its own result into the
        // table.
        FillTable(k, {QStringLiteral("一般")}, {{"#timesignal正午です", 0}});
        QString shownText;
        bool checked = false;
        ASSERT_TRUE(commit(0, [&](frmMount& f) {
            shownText = f.txtMessage->text();
            checked = f.chkTimeSignal->isChecked();
            if (c.uncheck) f.chkTimeSignal->click();
            f.cmdMount->click();
        }));
        EXPECT_EQ(shownText, QStringLiteral("正午です"));
        EXPECT_TRUE(checked);
        EXPECT_EQ(k.Alarms[0].Message, QString::fromUtf8(c.stored));
    }
}

TEST_F(FrmMountTest, DefaultAlarmOnlyChangesItsSound) {
    // The default alarm sorts last, so with the three alarms of SetUp this is index 2.
    const int16_t last = static_cast<int16_t>(k.AlarmCount() - 1);
    // A copy and not a reference, because the record is rewritten by the commit below.
    const AlarmRecord before = k.Alarms[static_cast<size_t>(last)];
    bool anyDialog = false;
    ASSERT_TRUE(commit(last, [&](frmMount& f) {
        for (QLabel* l : {f.lblFrom, f.lblStep, f.lblTo, f.lblDisp}) {
            EXPECT_EQ(l->text(), kVoid);
            EXPECT_FALSE(l->isEnabled());
        }
        EXPECT_EQ(f.txtMessage->text(), kVoid);
        EXPECT_FALSE(f.txtMessage->isEnabled());
        EXPECT_TRUE(f.chkTimeSignal->isHidden());
        EXPECT_FALSE(f.Command1->isEnabled());
        EXPECT_EQ(f.txtAlarmFile->text(), before.SoundFile);
        // The keyboard buttons stay enabled but open no dialog for disabled labels.
        QPointer<QTimer> guard = WhenModalShown(
            [&](QWidget* w) {
                anyDialog = true;
                w->hide();
            },
            &f);
        f.cmdTime->click();
        f.cmdDisp->click();
        // Stops the watcher before the test goes on. If the timer is already gone the QPointer is
        // null, and deleting null does nothing.
        delete guard.data();
        f.txtAlarmFile->setText(QStringLiteral("/sounds/chime.wav"));
        f.cmdMount->click();
    }));
    EXPECT_FALSE(anyDialog);
    AlarmRecord expected = before;
    expected.SoundFile = QStringLiteral("/sounds/chime.wav");
    // The whole record is compared, so the VOID text in the disabled message box would be noticed
    // if it were written back in place of "#defaultbeep".
    EXPECT_EQ(k.Alarms[static_cast<size_t>(last)], expected);  // "#defaultbeep", times kept
}

// A stray Space or Enter right after opening must not register an empty alarm: the focus
// starts on the keyboard button of the period, which opens the start-time dialog first.
TEST_F(FrmMountTest, OpensOnItsFirstTabStopSoSpaceOrEnterOpensTheStartTime) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Enter");
        QWidget* focused = nullptr;
        QStringList titles;
        const bool registered = commit(-1, [&](frmMount& f) {
            if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the window never became active";
            focused = QApplication::focusWidget();
            // cmdMount must not hold the first focus, or the stray key would register the alarm at
            // once.
            EXPECT_NE(focused, f.cmdMount);
            EXPECT_EQ(focused, f.cmdTime);
            auto cancel = [&](frmTimeDialog& d) {
                titles << d.windowTitle();
                d.cmdUndo->click();
            };
            // Three acts are queued because cmdTime walks through start, interval and end in turn,
            // and cancelling one dialog does not stop the ones after it.
            AnswerTimeDialogs(&f, {cancel, cancel, cancel});
            if (focused) QTest::keyClick(focused, key);
            // The key click returns only after the three dialogs have closed; the registration
            // window must have survived them.
            EXPECT_TRUE(f.isVisible());
            f.cmdCancel->click();
        });
        EXPECT_FALSE(registered);
        EXPECT_EQ(titles,
                  QStringList({QStringLiteral("鳴らしはじめの時刻"), QStringLiteral("鳴らす間隔"),
                               QStringLiteral("鳴らし終わりの時刻")}));
        EXPECT_EQ(k.AlarmCount(), 3);
    }
}

// The time-signal box is drawn as the program's other check boxes: a white square with a dark
// tick, its caption white on the window.
TEST_F(FrmMountTest, TimeSignalBoxShowsAWhiteSquareAndADarkTick) {
    ASSERT_FALSE(commit(0, [&](frmMount& f) {
        QCheckBox* box = f.chkTimeSignal;
        box->setChecked(false);
        // The darkest pixel being at least 240 means that the whole square is white, not just part
        // of it.
        EXPECT_GE(IndicatorLevels(box).darkest, 240) << "an empty square is white";
        box->setChecked(true);
        const Levels ticked = IndicatorLevels(box);
        // With the tick drawn, light and dark must both be present: the lightest pixel shows that
        // the square stayed white around the tick.
        EXPECT_GE(ticked.lightest, 240);
        EXPECT_LE(ticked.darkest, 80) << "the tick is dark";
        EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        f.cmdCancel->click();
    }));
}

// In default-alarm mode the VOID labels and the message box are disabled and look it.
TEST_F(FrmMountTest, DisabledControlsShowDimmedText) {
    QImage enabledLook;
    ASSERT_FALSE(commit(0, [&](frmMount& f) {
        // Gives the enabled label the same VOID text that the default alarm shows, so that the
        // comparison further down is about the look and not the wording.
        f.lblFrom->setText(kVoid);
        enabledLook = Rendered(f.lblFrom);
        f.cmdCancel->click();
    }));
    const int16_t last = static_cast<int16_t>(k.AlarmCount() - 1);
    ASSERT_FALSE(commit(last, [&](frmMount& f) {
        for (QLabel* l : {f.lblFrom, f.lblStep, f.lblTo, f.lblDisp}) {
            SCOPED_TRACE(l->text().toStdString());
            ASSERT_FALSE(l->isEnabled());
            // Checks the palette first and the rendered pixels after it, since a style could
            // ignore a dimmed palette colour when painting.
            const QColor shown = l->palette().color(QPalette::Disabled, QPalette::WindowText);
            EXPECT_NE(shown, l->palette().color(QPalette::Active, QPalette::WindowText));
            const QImage look = Rendered(l);
            // White on black when enabled; half way to black when not.
            EXPECT_LE(Brightest(look), 140);
            EXPECT_NE(look, enabledLook);
        }
        EXPECT_GE(Brightest(enabledLook), 200);
        f.cmdCancel->click();
    }));
}

// Changes every kind of value in the window and then leaves it in three ways: by the button, by
// Escape and by closing the frame. Each has to discard the edits alike.
TEST_F(FrmMountTest, CancelAfterEditsLeavesEverythingAsItWas) {
    enum class End { CancelButton, Escape, FrameClose };
    for (End end : {End::CancelButton, End::Escape, End::FrameClose}) {
        const std::vector<AlarmRecord> before = table();
        // Emptied so that any refresh of the next-alarm line during the commit can be seen; a
        // cancelled edit must not cause one.
        host.next.clear();
        ASSERT_FALSE(commit(1, [&](frmMount& f) {
            // Two acts for two separate clicks. Clicking a value label opens only its own dialog,
            // unlike cmdTime, so the first act goes to the start time (9:00 to 12:00) and the
            // second to the interval.
            AnswerTimeDialogs(&f, {[](frmTimeDialog& d) {
                                       Press(d.scrHour, Arrow::Up, 3);
                                       d.cmdOK->click();
                                   },
                                   [](frmTimeDialog& d) {
                                       Press(d.scrDay, Arrow::Up, 2);
                                       d.cmdOK->click();
                                   }});
            f.lblFrom_Click();
            f.lblStep_Click();
            // Confirms that the edit took effect in the window; otherwise an unchanged table would
            // prove nothing.
            EXPECT_NE(f.lblFrom->text(), FormatAlarmTime(k, before[1].RingTime));
            f.Command1->click();
            f.txtMessage->setText(QStringLiteral("changed"));
            f.chkTimeSignal->click();
            f.txtAlarmFile->setText(QStringLiteral("/other.wav"));
            switch (end) {
                case End::CancelButton:
                    f.cmdCancel->click();
                    break;
                case End::Escape:
                    QTest::keyClick(&f, Qt::Key_Escape);
                    break;
                case End::FrameClose:
                    f.close();
                    break;
            }
        })) << static_cast<int>(end);
        EXPECT_EQ(table(), before) << static_cast<int>(end);
        EXPECT_TRUE(host.next.isEmpty());
    }
}

TEST_F(FrmMountTest, ValueLabelsEditTheScheduleWithTheirOwnDialogs) {
    // b: 9:00 on day 2, every day, for ever.
    k.Alarms[1].RepeatStep = 1;
    // This end date stands for no end at all, so it cannot serve as the starting value of the end
    // dialog.
    k.Alarms[1].EndTime = MakeDate(9999, 0, 0);
    QStringList titles;
    double endDialogStart = 0;
    bool pressedWhileOpen = false, opaqueAfter = false;
    ASSERT_TRUE(commit(1, [&](frmMount& f) {
        AnswerTimeDialogs(&f, {[&](frmTimeDialog& d) {
                                   titles << d.windowTitle();
                                   // The label drops its filled background while its dialog is
                                   // open and gets it back afterwards, which is what opaqueAfter
                                   // checks.
                                   pressedWhileOpen = !f.lblFrom->autoFillBackground();
                                   Press(d.scrHour, Arrow::Up, 2);  // 11:00
                                   d.cmdOK->click();
                               },
                               [&](frmTimeDialog& d) {
                                   titles << d.windowTitle();
                                   d.cmdUndo->click();  // the interval stays
                               },
                               [&](frmTimeDialog& d) {
                                   titles << d.windowTitle();
                                   // Read before the month is changed, to catch the value the
                                   // dialog was opened with.
                                   endDialogStart = HeldDate(d);
                                   Press(d.scrMonth, Arrow::Up, 1);
                                   d.cmdOK->click();
                               }});
        f.cmdTime->click();
        opaqueAfter = f.lblFrom->autoFillBackground();
        f.cmdMount->click();
    }));
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("鳴らしはじめの時刻"), QStringLiteral("鳴らす間隔"),
                           QStringLiteral("鳴らし終わりの時刻")}));
    EXPECT_TRUE(pressedWhileOpen);
    EXPECT_TRUE(opaqueAfter);
    // The start has just moved from 9:00 to 11:00, so this also shows that the end dialog takes
    // the edited start and not the stored one.
    EXPECT_DOUBLE_EQ(endDialogStart, DayAt(2, 11));  // for ever starts from the ring time
    const int i = indexOf(QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(k.Alarms[static_cast<size_t>(i)].RingTime, DayAt(2, 11));
    EXPECT_DOUBLE_EQ(k.Alarms[static_cast<size_t>(i)].RepeatStep, 1);
    // One month up from January 2, 11:00 gives February 2, 11:00.
    EXPECT_DOUBLE_EQ(k.Alarms[static_cast<size_t>(i)].EndTime,
                     MakeDate(2030, 2, 2) + MakeTime(11, 0, 0));
}

TEST_F(FrmMountTest, RingTimeAfterTheEndPullsTheEndAlongAndOnceOnlyResets) {
    k.Alarms[1].RepeatStep = 1;
    // b now runs daily from 9:00 to 10:00 on day 2, so moving the start by three hours passes the
    // end.
    k.Alarms[1].EndTime = DayAt(2, 10);
    QString stepText, toText;
    ASSERT_TRUE(commit(1, [&](frmMount& f) {
        AnswerTimeDialogs(&f, {[](frmTimeDialog& d) {
                                   Press(d.scrHour, Arrow::Up, 3);  // 12:00, after the end
                                   d.cmdOK->click();
                               },
                               [](frmTimeDialog& d) {
                                   Press(d.scrHour, Arrow::Down, 5);  // 7:00, before the ring
                                   d.cmdOK->click();
                               }});
        f.lblFrom_Click();
        // The start of 12:00 lies after the old end of 10:00, so the end follows it to 12:00, and
        // the next dialog begins there: five hours down gives 7:00.
        EXPECT_EQ(f.lblTo->text(), FormatAlarmTime(k, DayAt(2, 12)));
        f.lblTo_Click();  // an end before the ring time is taken as it is
        EXPECT_EQ(f.lblTo->text(), FormatAlarmTime(k, DayAt(2, 7)));
        // Resets the alarm to ring once: the interval goes to zero and the end returns from 7:00
        // to the start at 12:00.
        f.Command1->click();
        stepText = f.lblStep->text();
        toText = f.lblTo->text();
        f.cmdMount->click();
    }));
    EXPECT_EQ(stepText, DescribeSchedule(0, 0));
    EXPECT_EQ(toText, FormatAlarmTime(k, DayAt(2, 12)));
    const AlarmRecord& b = k.Alarms[static_cast<size_t>(indexOf(QStringLiteral("b")))];
    EXPECT_EQ(b.RepeatStep, 0);
    EXPECT_DOUBLE_EQ(b.EndTime, b.RingTime);
}

TEST_F(FrmMountTest, BrowsingToAFileThatIsNoSoundAsks) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("memo.txt"));
    const QString wave = dir.filePath(QStringLiteral("bell.wav"));
    for (const QString& p : {text, wave}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both files hold the same bytes, so the content decides nothing; the scripted fault below
        // is what makes one of them count as no sound.
        f.write("data");
    }
    mci.backend->openFaults[text] = MediaFault::NoDecoder;
    const QString question = QStringLiteral("は音や映像のﾌｧｲﾙではありません。よろしいですか？");
    struct Case {
        QString chosen;
        std::deque<bool> answers;
        QStringList asked;
        QString result;
    };
    // Covers agreeing to the odd file, declining it, which keeps the text the box had before, and
    // a playable file, where no question may appear and so no answer is queued.
    const Case cases[] = {
        {text, {true}, {text + question}, text},
        {text, {false}, {text + question}, QStringLiteral("/start.wav")},
        {wave, {}, {}, wave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " -> " + c.result.toStdString());
        prompter.shown.clear();
        prompter.okAnswers = c.answers;
        picker.openCalls.clear();
        picker.openAnswers = {{FilePicker::Outcome::Chosen, c.chosen}};
        // Cleared per case so that the recorded calls belong to this browse alone; two cases
        // choose the same file.
        mci.backend->calls.clear();
        QString shown;
        ASSERT_TRUE(commit(0, [&](frmMount& f) {
            f.txtAlarmFile->setText(QStringLiteral("/start.wav"));
            f.cmbRef->click();
            shown = f.txtAlarmFile->text();
            f.cmdMount->click();
        }));
        EXPECT_EQ(shown, c.result);
        EXPECT_EQ(prompter.shown, c.asked);
        ASSERT_EQ(picker.openCalls.size(), 1u);
        EXPECT_EQ(picker.openCalls[0].title, QStringLiteral("アラーム用のファイル"));
        // The picker starts from the text currently in the box, not from the sound stored in the
        // record.
        EXPECT_EQ(picker.openCalls[0].initialName, QStringLiteral("/start.wav"));
        EXPECT_EQ(picker.openCalls[0].nameFilters,
                  QStringList({QStringLiteral("すべてのファイル (*)"),
                               QStringLiteral("WAVEサウンド (*.wav)"),
                               QStringLiteral("MIDIシーケンサ (*.mid)"),
                               QStringLiteral("Video for Windows (*.avi)"),
                               QStringLiteral("QuickTime (*.mov)")}));
        EXPECT_TRUE(mci.backend->calls.contains(QStringLiteral("openPlayback ") + c.chosen));
        EXPECT_EQ(mci.control.Mode(), MediaControl::kModeNotOpen);  // the probe is closed again
    }
}

TEST_F(FrmMountTest, PlayUsesTheTextOfTheSoundBox) {
    ASSERT_FALSE(commit(0, [&](frmMount& f) {
        f.txtAlarmFile->setText(QStringLiteral("/typed/bell.wav"));
        f.cmdPlay->click();
        f.cmdCancel->click();
    }));
    // The sound was typed but never registered, so playing must read the box itself.
    EXPECT_TRUE(mci.backend->calls.contains(QStringLiteral("openPlayback /typed/bell.wav")));
    // Read after the window was cancelled, so the check also holds that cancelling sends no
    // further call to the backend.
    EXPECT_EQ(mci.backend->calls.last(), QStringLiteral("play"));
}

TEST_F(FrmMountTest, TheRecordOpenedIsTheOneWrittenBackAfterAResort) {
    const int bIndex = indexOf(QStringLiteral("b"));
    ASSERT_TRUE(commit(static_cast<int16_t>(bIndex), [&](frmMount& f) {
        // The clock ticks meanwhile: an earlier alarm arrives and the table is sorted again.
        AddAlarm(k, MakeRecord({.ringTime = DayAt(1, 7), .message = QStringLiteral("early")}));
        SortAlarms(k);
        f.txtMessage->setText(QStringLiteral("b edited"));
        f.cmdMount->click();
    }));
    EXPECT_EQ(Messages(k),
              QStringList({QStringLiteral("early"), QStringLiteral("a"), QStringLiteral("b edited"),
                           QStringLiteral("#defaultbeep")}));
    EXPECT_EQ(k.Alarms[2].GroupIndex, 1);  // the group came along unchanged
    EXPECT_EQ(k.Alarms[2].SoundFile, QStringLiteral("/sounds/b.wav"));
}

// When the record being edited is gone, registering asks whether to add the text as a new alarm.
// Declining drops the edit and commit() returns false; agreeing adds it and returns true.
TEST_F(FrmMountTest, ARecordThatVanishedMeanwhileIsAddedOnlyWhenTheUserSaysSo) {
    for (bool addAsNew : {false, true}) {
        FillTable(k, {QStringLiteral("一般")}, {{"a", 0}, {"b", 0}});
        prompter.shown.clear();
        prompter.okAnswers = {addAsNew};
        const bool result = commit(1, [&](frmMount& f) {
            // After the removal index 1 belongs to the default alarm, so a write by the old index
            // would damage "#defaultbeep".
            RemoveAlarmAt(k, 1);  // b rang and was rescheduled, or went with the shared file
            f.txtMessage->setText(QStringLiteral("b edited"));
            f.cmdMount->click();
        });
        EXPECT_EQ(result, addAsNew);
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_TRUE(prompter.shown[0].contains(QStringLiteral("新しいアラームとして登録しますか")));
        EXPECT_EQ(Messages(k),
                  addAsNew ? QStringList({QStringLiteral("a"), QStringLiteral("b edited"),
                                          QStringLiteral("#defaultbeep")})
                           : QStringList({QStringLiteral("a"), QStringLiteral("#defaultbeep")}));
    }
}

TEST_F(FrmMountTest, TextsTheSettingsFileCannotHoldAreRefusedUntilFixed) {
    // 1101 characters including the slash, chosen to be too long for the sound file name.
    const QString longPath = QStringLiteral("/") + QString(1100, QLatin1Char('x'));
    struct Case {
        const char* message;
        QString sound;
        const char* named;
    };
    // The refusal has to name its cause: the offending character in the first case, the field in
    // the second.
    const Case cases[] = {
        {"乾杯🍺", QStringLiteral("/ok.wav"), "🍺"},
        {"普通の伝言", longPath, "ｱﾗｰﾑの音のﾌｧｲﾙ名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        prompter.shown.clear();
        bool stillOpen = false;
        ASSERT_TRUE(commit(0, [&](frmMount& f) {
            f.txtMessage->setText(QString::fromUtf8(c.message));
            f.txtAlarmFile->setText(c.sound);
            f.cmdMount->click();
            // Read between the two clicks, since a refused registration must leave the window open
            // for the text to be corrected.
            stillOpen = f.isVisible();
            f.txtMessage->setText(QStringLiteral("直した"));
            f.txtAlarmFile->setText(QStringLiteral("/ok.wav"));
            f.cmdMount->click();
        }));
        EXPECT_TRUE(stillOpen);
        // Only the first click may complain; the corrected texts go through without a message.
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_TRUE(prompter.shown[0].contains(QString::fromUtf8(c.named)))
            << prompter.shown[0].toStdString();
        EXPECT_EQ(k.Alarms[0].Message, QStringLiteral("直した"));
    }
}

TEST_F(FrmMountTest, MenuItemsWriteTheirCommandWords) {
    // Built directly and never shown, because triggering the menu actions needs no modal window.
    frmMount host_(k);
    const std::pair<QAction*, const char*> items[] = {
        {host_.mnuSetting, "SETTING"}, {host_.mnuMount, "MOUNT"},     {host_.mnuAlarmList, "LIST"},
        {host_.mnuDisp, "DISP"},       {host_.mnuStop, "STOP"},       {host_.mnuWindowMax, "MAX"},
        {host_.mnuWindowMin, "MINI"},  {host_.mnuWindowQuit, "QUIT"},
    };
    QStringList expected;
    for (const auto& [action, word] : items) {
        action->trigger();
        expected << QString::fromUtf8(word);
    }
    // Comparing the whole list checks the order as well, and that each action writes exactly one
    // word.
    EXPECT_EQ(host.dateCaptions, expected);
}

// The window shows a focus mark over `label` (standing for a keyboard button beside it).
bool MarkShownOver(const frmMount& f, const QLabel* label) {
    // Geometry is relative to the parent widget, so the comparison relies on the mark and the
    // label sharing one parent.
    for (const FocusMark* mark : f.findChildren<FocusMark*>())
        if (mark->isVisible() && mark->geometry() == label->geometry()) return true;
    return false;
}

// An access key only moves the focus to its keyboard button; no dialog opens on the key itself,
// and the labels keep their values.
TEST_F(FrmMountTest, AccessKeysOfThePeriodHeadingsOnlyMoveTheFocus) {
    // Pointers to members let the table name widgets before any window exists; they are applied to
    // the window opened for each case with f.*c.button.
    const struct {
        const char* name;
        Qt::Key key;
        QPushButton* const frmMount::*button;
        QLabel* const frmMount::*marked;
    } cases[] = {
        {"Alt+T", Qt::Key_T, &frmMount::cmdTime, &frmMount::lblFrom},
        {"Alt+D", Qt::Key_D, &frmMount::cmdDisp, &frmMount::lblDisp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(commit(0, [&](frmMount& f) {
            if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the window never became active";
            // Moves the focus away first. The window opens with the focus on cmdTime, so Alt+T
            // would otherwise pass without doing anything.
            QTest::mouseClick(f.txtMessage, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), f.txtMessage);
            const QStringList before = {f.lblFrom->text(), f.lblStep->text(), f.lblTo->text(),
                                        f.lblDisp->text()};
            QTest::keyClick(&f, c.key, Qt::AltModifier);
            // Delivers pending events, so that a dialog or focus mark that arrives through the
            // event queue is there before the checks.
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), f.*c.button);
            EXPECT_EQ(QApplication::activeModalWidget(), &f) << "a dialog opened on the key";
            EXPECT_TRUE(MarkShownOver(f, f.*c.marked)) << "the focus is not shown";
            EXPECT_EQ(before, QStringList({f.lblFrom->text(), f.lblStep->text(), f.lblTo->text(),
                                           f.lblDisp->text()}));
            f.cmdCancel->click();
        }));
    }
}

// Alt+D then Space opens the notice period, and the Space does not reach the dialog: the
// period "1ヶ月 2時間" comes back unchanged when the dialog is confirmed at once.
TEST_F(FrmMountTest, AltDThenSpaceKeepsTheNoticePeriod) {
    // In a schedule value 512 reads as one month and the fraction adds the two hours, which the
    // assertion below confirms before the test relies on it.
    const double period = 512 + MakeTime(2, 0, 0);
    ASSERT_EQ(DescribeSchedule(period, 0), QStringLiteral("1ヶ月 2時間"));
    k.Alarms[0].BulletinPeriod = period;
    QStringList shownInDialog;
    ASSERT_TRUE(commit(0, [&](frmMount& f) {
        if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the window never became active";
        AnswerTimeDialogs(&f, {[&](frmTimeDialog& d) {
            // Lets any leftover key event reach the dialog before its boxes are read; a stray
            // Space would then show up in the values.
            QApplication::processEvents();
            shownInDialog << d.txtMonth->text() << d.txtHour->text();
            d.cmdOK->click();
        }});
        QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), f.cmdDisp);
        QTest::keyClick(f.cmdDisp, Qt::Key_Space);
        EXPECT_EQ(f.lblDisp->text(), QStringLiteral("1ヶ月 2時間"));
        f.cmdMount->click();
    }));
    EXPECT_EQ(shownInDialog, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    const int i = indexOf(QStringLiteral("a"));
    ASSERT_GE(i, 0);
    EXPECT_DOUBLE_EQ(k.Alarms[static_cast<size_t>(i)].BulletinPeriod, period);
}

// Alt+T then Enter opens the start time with its month box focused and its value unchanged.
TEST_F(FrmMountTest, AltTThenEnterOpensTheStartTimeOnItsMonthBox) {
    k.Alarms[0].RingTime = MakeDate(2030, 7, 9) + MakeTime(6, 30, 0);
    k.Alarms[0].EndTime = k.Alarms[0].RingTime;
    // Both pointers are compared after the dialog has closed and never dereferenced there.
    QWidget* focusInDialog = nullptr;
    QWidget* monthBox = nullptr;
    QString month;
    ASSERT_FALSE(commit(0, [&](frmMount& f) {
        if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the window never became active";
        auto cancel = [](frmTimeDialog& d) { d.cmdUndo->click(); };
        AnswerTimeDialogs(&f, {[&](frmTimeDialog& d) {
                                   if (!QTest::qWaitForWindowActive(&d))
                                       ADD_FAILURE() << "the dialog never became active";
                                   focusInDialog = QApplication::focusWidget();
                                   monthBox = d.txtMonth;
                                   month = d.txtMonth->text();
                                   d.cmdUndo->click();
                               },
                               cancel, cancel});
        QTest::keyClick(&f, Qt::Key_T, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), f.cmdTime);
        QTest::keyClick(f.cmdTime, Qt::Key_Return);
        f.cmdCancel->click();
    }));
    // monthBox is set only by the act, so null means that Enter opened no dialog; without this
    // check two null pointers would compare equal below.
    ASSERT_NE(monthBox, nullptr) << "the start-time dialog did not open";
    EXPECT_EQ(focusInDialog, monthBox);
    EXPECT_EQ(month, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(k.Alarms[0].RingTime, MakeDate(2030, 7, 9) + MakeTime(6, 30, 0));
}

// Every stop of the Tab cycle is seen: a control inside the window, or a keyboard button whose
// label shows the focus. The first focus is shown at once.
TEST_F(FrmMountTest, EveryTabStopIsVisibleFromTheFirstOn) {
    ASSERT_FALSE(commit(0, [&](frmMount& f) {
        if (!QTest::qWaitForWindowActive(&f)) ADD_FAILURE() << "the window never became active";
        EXPECT_TRUE(MarkShownOver(f, f.lblFrom)) << "the first focus is not shown";
        QList<QWidget*> seen;
        // The loop ends when the focus returns to a widget already seen; 40 is only an upper bound
        // in case that never happens.
        for (int i = 0; i < 40; ++i) {
            QWidget* w = QApplication::focusWidget();
            if (!w || seen.contains(w)) break;
            seen << w;
            SCOPED_TRACE(w->objectName().toStdString());
            // The position is mapped into window coordinates because a control may sit inside
            // another container. The whole control has to fit within the window.
            const bool inside = f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size()));
            // The two keyboard buttons may fail the test above, so for them a focus mark over the
            // label they stand for counts as visible.
            const bool marked = (w == f.cmdTime && MarkShownOver(f, f.lblFrom)) ||
                                (w == f.cmdDisp && MarkShownOver(f, f.lblDisp));
            EXPECT_TRUE((inside && w->isVisible()) || marked) << "an invisible tab stop";
            QTest::keyClick(w, Qt::Key_Tab);
        }
        // Finding these two stops shows that the walk went beyond the first controls and did not
        // end early with little checked.
        EXPECT_TRUE(seen.contains(f.cmdDisp));
        EXPECT_TRUE(seen.contains(f.cmdCancel));
        f.cmdCancel->click();
    }));
}

}  // namespace
