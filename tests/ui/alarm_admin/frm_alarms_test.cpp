/*
 * Works the alarm administration window through its buttons, list and check box, over a real table
 * with a fake host, prompter and beeper. Outcomes are read from the table in k, the prompts
 * collected in prompter.shown and the beep count, since a refused command may either show a
 * message or just beep. Most tests pick a line with select(), which finds the row through the
 * window's own content(). A group move takes two steps: cmdGMove sets it waiting, and the next
 * line chosen is its target. Commands that open a modal window need their handler registered with
 * WhenModalShown before the click.
 */
#include "ui/alarm_admin/frm_alarms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/fake_host.h"
#include "support/modal_driver.h"
#include "support/platform_fakes.h"
#include "support/scripted_prompter.h"
#include "support/settings_fixture_file.h"
#include "support/table_builder.h"
#include "support/widget_pixels.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/notices/frm_record.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

namespace {

// FillTable marks this group as shared by its index (2 in the fixture); the name serves to find
// its header and to check that it survives changes to the groups.
const QString kShared = QStringLiteral("共有ｱﾗｰﾑ");

// Alarms ring on consecutive days in the order given, so the flat view reads a, b, s, c. The group
// view has seven lines: [G1], a, [G2], b, c, the shared header, s. The row numbers used in the
// tests come from these two layouts.
class FrmAlarmsTest : public ::testing::Test {
protected:
    void SetUp() override {
        k.host.use(host);
        k.prompter.use(prompter);
        k.beeper.use(beeper);
        // G1: a, G2: b c, shared: s
        FillTable(k, {QStringLiteral("G1"), QStringLiteral("G2"), kShared},
                  {{"a", 0}, {"b", 1}, {"s", 2}, {"c", 1}}, 2);
    }
    // Leaves the window hidden, which is enough for tests that click buttons or set the row in
    // code; tests with mouse or key events show it themselves.
    std::unique_ptr<frmAlarms> open(bool groupView) {
        auto w = std::make_unique<frmAlarms>(k);
        w->chkGroup->setChecked(groupView);
        return w;
    }
    // Selects the line showing `text` (an alarm's message, or a group header).
    static void select(frmAlarms& w, const QString& message, const Kuroba& k) {
        for (int line = 0; line < w.lstAlarm->count(); ++line) {
            // A negative entry stands for a group header: -1 is group 0 and -3 is group 2. Any
            // other entry is an alarm line, whose record is at the same line number in Shown.
            const int32_t e = w.content().LineMap[static_cast<size_t>(line)];
            const bool hit = e < 0
                                 ? k.Groups.value(-1 - e) == message
                                 : w.content().Shown[static_cast<size_t>(line)].Message == message;
            if (hit) {
                // Setting the row counts as choosing the line, so while a move is waiting this
                // call also names its target.
                w.lstAlarm->setCurrentRow(line);
                return;
            }
        }
        ADD_FAILURE() << "no line for " << message.toStdString();
    }

    FakeHost host;
    ScriptedPrompter prompter;
    CountingBeeper beeper;
    Kuroba k;
};

TEST_F(FrmAlarmsTest, OpensInTheFlatViewWithTheClockColours) {
    host.fore = VbRgb(1, 2, 3);
    host.back = VbRgb(4, 5, 6);
    // Made without open(), which sets the check box, so that the window's own initial state is
    // what gets checked.
    auto w = std::make_unique<frmAlarms>(k);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("アラーム予約"));
    EXPECT_FALSE(w->chkGroup->isChecked());
    // The table holds five records, but the default alarm at its end gets no line.
    EXPECT_EQ(w->lstAlarm->count(), 4);
    EXPECT_TRUE(w->lblGMoving->isHidden());
    EXPECT_EQ(w->lstAlarm->palette().color(QPalette::Text), QColor(1, 2, 3));
    EXPECT_EQ(w->txtInfo->palette().color(QPalette::Base), QColor(4, 5, 6));

    w->chkGroup->setChecked(true);
    EXPECT_EQ(w->lstAlarm->count(), 7);  // three headers
    select(*w, QStringLiteral("b"), k);
    EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->currentItem()->text());
}

TEST_F(FrmAlarmsTest, MouseClicksChooseLinesAlsoTheOneAlreadySelected) {
    auto w = open(true);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->focusWidget(), w->cmdMount);  // first in the tab order
    auto click = [&](int line) {
        // Item rectangles are in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QRect r = w->lstAlarm->visualItemRect(w->lstAlarm->item(line));
        QTest::mouseClick(w->lstAlarm->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(4);  // c, under [G2]
    EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->item(4)->text());
    EXPECT_EQ(w->txtInfo->cursorPosition(), 0) << "a long line must show its start";
    w->cmdGMove->click();
    // The line is already current, so the selection does not change here; the click itself has to
    // count as the choice.
    click(4);  // its own line: the move ends in its own group
    EXPECT_FALSE(w->isMovePending());
    EXPECT_EQ(GroupOf(k, QStringLiteral("c")), 1);

    select(*w, QStringLiteral("a"), k);
    w->cmdGMove->click();
    click(2);  // the header [G2]
    EXPECT_FALSE(w->isMovePending());
    EXPECT_EQ(GroupOf(k, QStringLiteral("a")), 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// However the selection moves (either mouse button, a drag, the keys), txtInfo shows the line
// the commands then act on.
TEST_F(FrmAlarmsTest, TheInfoBoxFollowsTheSelectionHoweverItMoves) {
    auto w = open(false);  // a, b, s, c
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWidget* lines = w->lstAlarm->viewport();
    auto centre = [&](int line) {
        return w->lstAlarm->visualItemRect(w->lstAlarm->item(line)).center();
    };
    auto inStep = [&](int line) {
        EXPECT_EQ(w->lstAlarm->currentRow(), line);
        EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->item(line)->text());
    };
    QTest::mouseClick(lines, Qt::LeftButton, {}, centre(0));
    inStep(0);
    QTest::mouseClick(lines, Qt::RightButton, {}, centre(1));
    inStep(1);
    QTest::keyClick(w->lstAlarm, Qt::Key_Down);
    inStep(2);
    QTest::mouseClick(lines, Qt::MiddleButton, {}, centre(3));
    inStep(3);
    // Pressed on one line and released on another.
    QTest::mousePress(lines, Qt::LeftButton, {}, centre(0));
    // A move event carries no button of its own; the held left button goes into the button state,
    // which is what makes this a drag.
    QMouseEvent drag(QEvent::MouseMove, centre(1), lines->mapToGlobal(centre(1)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(lines, &drag);
    QTest::mouseRelease(lines, Qt::LeftButton, {}, centre(1));
    // Which of the two lines a drag ends on is left open; what matters is that the box shows the
    // same one.
    inStep(w->lstAlarm->currentRow());

    // 削除 asks about the line the box shows, after a right click too.
    QTest::mouseClick(lines, Qt::RightButton, {}, centre(3));
    inStep(3);
    // The scripted answer declines the question, so the line is still in the list for the
    // comparison below.
    prompter.okAnswers = {false};
    w->cmdDelete->click();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().startsWith(w->txtInfo->text() + QLatin1Char('\n')))
        << prompter.shown.first().toStdString();
    EXPECT_FALSE(w->isMovePending());
}

// A refused move target stays selected and shows in the box too.
TEST_F(FrmAlarmsTest, ARefusedMoveTargetShowsItsLine) {
    auto w = open(true);
    select(*w, QStringLiteral("a"), k);
    w->cmdGMove->click();
    // s belongs to the shared group, which is refused as a target, so the move goes on waiting
    // while the selection stays on s.
    select(*w, QStringLiteral("s"), k);
    EXPECT_TRUE(w->isMovePending());
    EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->currentItem()->text());
}

// The group-view box has a white square with a dark tick on the dark window.
TEST_F(FrmAlarmsTest, GroupViewBoxShowsAWhiteSquareAndADarkTick) {
    auto w = open(false);
    // Without a tick even the darkest pixel in the middle of the square must be nearly white. Once
    // checked, the tick has to bring the darkest one down to 80 or less.
    EXPECT_GE(IndicatorLevels(w->chkGroup).darkest, 240);
    w->chkGroup->setChecked(true);
    EXPECT_LE(IndicatorLevels(w->chkGroup).darkest, 80);
    EXPECT_EQ(w->chkGroup->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}

TEST_F(FrmAlarmsTest, MoveWaitsForItsTargetAndRefusesTheSharedGroup) {
    auto w = open(true);
    select(*w, QStringLiteral("a"), k);
    w->cmdGMove->click();
    EXPECT_TRUE(w->isMovePending());

    // The group can be named by its header or by an alarm in it; both ways have to be refused, and
    // the move must survive both.
    for (const char* sharedLine : {"共有ｱﾗｰﾑ", "s"}) {
        prompter.shown.clear();
        select(*w, QString::fromUtf8(sharedLine), k);
        EXPECT_EQ(prompter.shown,
                  QStringList({QStringLiteral("共有ｱﾗｰﾑのｸﾞﾙｰﾌﾟへの移動はできません")}));
        EXPECT_TRUE(w->isMovePending());
        EXPECT_EQ(GroupOf(k, QStringLiteral("a")), 0);
    }

    select(*w, QStringLiteral("c"), k);  // any alarm of G2 names G2
    EXPECT_FALSE(w->isMovePending());
    EXPECT_EQ(GroupOf(k, QStringLiteral("a")), 1);
    EXPECT_EQ(Messages(k),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("s"),
                           QStringLiteral("c"), QStringLiteral("#defaultbeep")}));  // not re-sorted
    EXPECT_EQ(w->lstAlarm->item(0)->text(), QStringLiteral("[G1]--------"));
    EXPECT_EQ(w->lstAlarm->item(1)->text(), QStringLiteral("[G2]--------"));
}

TEST_F(FrmAlarmsTest, SharedAlarmsAndTheSharedGroupAreRefused) {
    auto w = open(true);
    struct Case {
        const char* line;
        // A pointer to the button member lets one loop click a different command in each case.
        QPushButton* const frmAlarms::*command;
        const char* message;
    };
    const Case cases[] = {
        {"s", &frmAlarms::cmdChange, "共有ｱﾗｰﾑは変更できません"},
        {"s", &frmAlarms::cmdDelete, "共有ｱﾗｰﾑは削除できません"},
        {"s", &frmAlarms::cmdGMove, "共有ｱﾗｰﾑは移動できません"},
        {"共有ｱﾗｰﾑ", &frmAlarms::cmdGRename, "共有ｱﾗｰﾑのｸﾞﾙｰﾌﾟは名前変更できません"},
        {"共有ｱﾗｰﾑ", &frmAlarms::cmdGDel, "共有ｱﾗｰﾑのｸﾞﾙｰﾌﾟは削除できません"},
    };
    // Copied before the loop, so that one comparison at the end shows whether any of the refused
    // commands touched the table.
    const Kuroba before = k;
    for (const Case& c : cases) {
        prompter.shown.clear();
        select(*w, QString::fromUtf8(c.line), k);
        ((*w).*c.command)->click();
        EXPECT_EQ(prompter.shown, QStringList({QString::fromUtf8(c.message)})) << c.message;
        EXPECT_FALSE(w->isMovePending());
    }
    EXPECT_EQ(k.Alarms, before.Alarms);
    EXPECT_EQ(k.Groups, before.Groups);
    // These refusals explain themselves in a message and do not beep as well.
    EXPECT_EQ(beeper.beeps, 0);
}

// The calendar's reminders and group are refused like the shared ones, named as theirs.
TEST_F(FrmAlarmsTest, CalendarRemindersAndTheCalendarGroupAreRefused) {
    k.calendar.active = true;
    // The reminder is timed from the first record, a, and has to be in place before
    // PutCalendarGroupBack and before the window builds its lines.
    k.calendar.rings = {{k.Alarms[0].RingTime + 0.5, QStringLiteral("予定")}};
    PutCalendarGroupBack(k);
    ASSERT_EQ(k.Groups.last(), kCalendarGroupName);
    auto w = open(true);
    struct Case {
        const char* line;
        QPushButton* const frmAlarms::*command;
        const char* message;
    };
    const Case cases[] = {
        {"予定", &frmAlarms::cmdChange, "ｶﾚﾝﾀﾞｰのｱﾗｰﾑは変更できません"},
        {"予定", &frmAlarms::cmdDelete, "ｶﾚﾝﾀﾞｰのｱﾗｰﾑは削除できません"},
        {"予定", &frmAlarms::cmdGMove, "ｶﾚﾝﾀﾞｰのｱﾗｰﾑは移動できません"},
        {"ｶﾚﾝﾀﾞｰ", &frmAlarms::cmdGRename, "ｶﾚﾝﾀﾞｰのｸﾞﾙｰﾌﾟは名前変更できません"},
        {"ｶﾚﾝﾀﾞｰ", &frmAlarms::cmdGDel, "ｶﾚﾝﾀﾞｰのｸﾞﾙｰﾌﾟは削除できません"},
    };
    // Taken after the calendar group was put in, so the reminder and its group are part of what
    // must stay unchanged.
    const Kuroba before = k;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.shown.clear();
        select(*w, QString::fromUtf8(c.line), k);
        ((*w).*c.command)->click();
        EXPECT_EQ(prompter.shown, QStringList({QString::fromUtf8(c.message)}));
        EXPECT_FALSE(w->isMovePending());
    }
    // Nor can an alarm be moved into it.
    prompter.shown.clear();
    select(*w, QStringLiteral("a"), k);
    w->cmdGMove->click();
    // Choosing a reminder names its group as the target, just as an ordinary alarm line does.
    select(*w, QStringLiteral("予定"), k);
    EXPECT_EQ(prompter.shown, QStringList({QStringLiteral("ｶﾚﾝﾀﾞｰのｸﾞﾙｰﾌﾟへの移動はできません")}));
    EXPECT_EQ(k.Alarms, before.Alarms);
    EXPECT_EQ(k.Groups, before.Groups);
}

TEST_F(FrmAlarmsTest, AlarmCommandsOnAHeaderOnlyBeep) {
    auto w = open(true);
    const Kuroba before = k;
    select(*w, QStringLiteral("G2"), k);
    w->cmdChange->click();
    w->cmdDelete->click();
    w->cmdPlay->click();
    w->lstAlarm_DblClick();
    // One beep for each of the four alarm commands above: change, delete, play and double-click.
    EXPECT_EQ(beeper.beeps, 4);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(k.Alarms, before.Alarms);

    // Group commands on an alarm line and commands without a selection do nothing at all.
    select(*w, QStringLiteral("b"), k);
    w->cmdGRename->click();
    w->cmdGDel->click();
    w->lstAlarm->clearSelection();
    w->cmdChange->click();
    w->cmdGMove->click();
    // Still four: none of the commands since then has added a beep.
    EXPECT_EQ(beeper.beeps, 4);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(w->isMovePending());
}

TEST_F(FrmAlarmsTest, DeleteAsksWithTheLineAndEndsAPendingMove) {
    FillTable(k, {QStringLiteral("G")}, {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}});
    auto w = open(false);
    select(*w, QStringLiteral("2"), k);
    w->cmdGMove->click();  // the line stays selected while the move waits
    ASSERT_TRUE(w->isMovePending());

    // Answers are used in order, so the first click is declined and leaves all six records, the
    // five alarms and the default one. The second click deletes.
    prompter.okAnswers = {false, true};
    const QString line = w->lstAlarm->item(1)->text();
    w->cmdDelete->click();  // Cancel
    EXPECT_EQ(k.AlarmCount(), 6);
    w->cmdDelete->click();  // OK
    EXPECT_EQ(prompter.shown, QStringList({line + QStringLiteral("\n本当に削除してよいですか？"),
                                           line + QStringLiteral("\n本当に削除してよいですか？")}));
    EXPECT_EQ(Messages(k),
              QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("#defaultbeep")}));
    EXPECT_EQ(w->lstAlarm->count(), 4);
    EXPECT_FALSE(w->isMovePending());
    // The deleted line must not linger in the box, which would otherwise name an alarm that is
    // gone.
    EXPECT_TRUE(w->txtInfo->text().isEmpty());
}

TEST_F(FrmAlarmsTest, GroupCreateRenameAndDelete) {
    // Creating a group re-reads the shared file, which brings "s" back into the shared group.
    QTemporaryDir dir;
    FixtureFile sharedFile;
    sharedFile.records = {FixtureAlarm(DayAt(3), QStringLiteral("s")), FixtureDefaultAlarm()};
    k.settings.SharedAlarmFile = dir.filePath(QStringLiteral("shared.ini"));
    {
        // The inner scope closes the file, and so flushes it, before the window has a reason to
        // read it.
        QFile f(k.settings.SharedAlarmFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sharedFile.bytes());
    }
    auto w = open(true);
    // A null string plays the part of Cancel; the second click gets a real name.
    prompter.textAnswers = {QString(), QStringLiteral("新しい")};
    w->cmdGMake->click();  // Cancel: nothing
    EXPECT_EQ(k.GroupCount(), 3);
    w->cmdGMake->click();
    EXPECT_EQ(k.GroupCount(), 4);
    EXPECT_TRUE(k.Groups.contains(QStringLiteral("新しい")));
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("ｸﾞﾙｰﾌﾟの名前を入力して下さい"));

    prompter.textAnswers = {QStringLiteral("改名")};
    select(*w, QStringLiteral("G1"), k);
    w->cmdGRename->click();
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("グループの名前を何にしますか？"));
    EXPECT_EQ(k.Groups[0], QStringLiteral("改名"));
    EXPECT_EQ(w->lstAlarm->item(0)->text(), QStringLiteral("[改名]--------"));

    prompter.okAnswers = {false, true};
    select(*w, QStringLiteral("改名"), k);
    w->cmdGDel->click();
    EXPECT_EQ(prompter.shown.last(), QStringLiteral("ｸﾞﾙｰﾌﾟ 改名 を削除してよいですか？"));
    EXPECT_EQ(k.Groups[0], QStringLiteral("改名"));
    // Selected again, so the second attempt does not depend on the selection outlasting the
    // declined one.
    select(*w, QStringLiteral("改名"), k);
    w->cmdGDel->click();
    // Deleting group 0 moves the later groups down by one. The alarm a, whose own group is gone,
    // ends up with index 0, which now means G2.
    EXPECT_EQ(k.Groups[0], QStringLiteral("G2"));
    EXPECT_EQ(GroupOf(k, QStringLiteral("a")), 0);
    // Compared with the setting and not with a fixed 2, because adding and deleting groups shifts
    // the index of the shared one.
    EXPECT_EQ(GroupOf(k, QStringLiteral("s")), k.settings.SharedGroupIndex);
    EXPECT_EQ(k.Groups[k.settings.SharedGroupIndex], kShared);
}

TEST_F(FrmAlarmsTest, CreateAsksNothingWithSixteenGroupsAndDeleteBeepsForTheLastOne) {
    QStringList sixteen;
    for (int g = 0; g < 16; ++g) sixteen << QStringLiteral("G%1").arg(g);
    FillTable(k, sixteen, {{"a", 0}});
    auto w = open(true);
    // With sixteen groups the command stops before it asks for a name, so no scripted answer is
    // needed.
    w->cmdGMake->click();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(k.GroupCount(), 16);

    FillTable(k, {QStringLiteral("一般のｱﾗｰﾑ"), kShared}, {{"a", 0}, {"s", 1}}, 1);
    // The table was replaced under the open window, whose lines still show the sixteen groups
    // until the list is filled again.
    w->FillAlarmList();
    select(*w, QStringLiteral("一般のｱﾗｰﾑ"), k);
    // The shared group does not count as a remaining one: this is the last ordinary group, so it
    // stays, with a beep in place of the question.
    w->cmdGDel->click();
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(k.GroupCount(), 2);
}

TEST_F(FrmAlarmsTest, CommandsActOnTheRecordTheLineShowedAfterTheTableWasResorted) {
    auto w = open(true);
    select(*w, QStringLiteral("c"), k);
    // The shared file is read again under the open list: the shared alarm leaves, an earlier
    // one arrives, and the table is sorted again.
    k.Alarms.removeAt(2);
    // At 6:00 on the first day s2 rings before a at 9:00, so sorting puts it at the front while
    // the window still shows its old lines.
    AddAlarm(k, MakeRecord({.ringTime = DayAt(1, 6), .message = QStringLiteral("s2"), .group = 2}));
    SortAlarms(k);
    ASSERT_EQ(Messages(k),
              QStringList({QStringLiteral("s2"), QStringLiteral("a"), QStringLiteral("b"),
                           QStringLiteral("c"), QStringLiteral("#defaultbeep")}));

    prompter.okAnswers = {true};
    w->cmdDelete->click();
    EXPECT_EQ(Messages(k), QStringList({QStringLiteral("s2"), QStringLiteral("a"),
                                        QStringLiteral("b"), QStringLiteral("#defaultbeep")}));

    // A line whose record has gone acts on nothing: a beep and the list shows the table again.
    select(*w, QStringLiteral("b"), k);
    // The record at index 2 is b. With its message altered it no longer matches what the line
    // showed, so the delete must not fall on it.
    k.Alarms[2].Message = QStringLiteral("changed");
    w->cmdDelete->click();
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_EQ(k.AlarmCount(), 4);
    EXPECT_EQ(w->content().Shown[3].Message, QStringLiteral("changed"));
}

TEST_F(FrmAlarmsTest, RegisterAndChangeGoThroughTheRegistrationWindow) {
    auto w = open(false);
    // Double-click on an alarm line: the registration window opens on that alarm.
    select(*w, QStringLiteral("b"), k);
    QString opened;
    // Registered first because the double-click does not return until the registration window has
    // closed; the handler fills in the form and ends it from inside.
    WhenModalShown(
        [&](QWidget* shown) {
            auto* form = qobject_cast<frmMount*>(shown);
            ASSERT_NE(form, nullptr);
            opened = form->txtMessage->text();
            form->txtMessage->setText(QStringLiteral("b2"));
            form->cmdMount->click();
        },
        w.get());
    w->lstAlarm_DblClick();
    EXPECT_EQ(opened, QStringLiteral("b"));
    EXPECT_EQ(GroupOf(k, QStringLiteral("b2")), 1);
    // Exactly one line: the change replaces the old record instead of adding a second one, and the
    // alarm keeps its group.
    EXPECT_EQ(w->content().Lines.filter(QStringLiteral("b2")).size(), 1);

    // 登録: a new alarm, and the list shows it.
    WhenModalShown(
        [&](QWidget* shown) {
            auto* form = qobject_cast<frmMount*>(shown);
            ASSERT_NE(form, nullptr);
            form->txtMessage->setText(QStringLiteral("new"));
            form->cmdMount->click();
        },
        w.get());
    w->cmdMount->click();
    // Five records with the default alarm, plus the new one; the list shows one fewer because the
    // default alarm has no line.
    EXPECT_EQ(k.AlarmCount(), 6);
    EXPECT_EQ(w->lstAlarm->count(), 5);
    EXPECT_EQ(w->content().Shown[0].Message, QStringLiteral("new"));  // it rings first
}

TEST_F(FrmAlarmsTest, PastButtonShowsTheHistoryInTheClockColours) {
    k.history.HistoryLines = {QStringLiteral("30.1.1水 9:00 会議")};
    host.fore = VbRgb(9, 8, 7);
    auto w = open(false);
    QStringList lines;
    QColor fore;
    WhenModalShown(
        [&](QWidget* shown) {
            auto* history = qobject_cast<frmRecord*>(shown);
            ASSERT_NE(history, nullptr);
            QListWidget* list = history->lstOld;
            for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
            // Text and colour are copied out while the history window is open and compared after
            // the click has returned.
            fore = list->palette().color(QPalette::Text);
            // Hiding the window ends its modal loop, without which the click below would not
            // return.
            shown->hide();
        },
        w.get());
    w->cmdOpenRecord->click();
    EXPECT_EQ(lines, k.history.HistoryLines);
    EXPECT_EQ(fore, QColor(9, 8, 7));
}

TEST_F(FrmAlarmsTest, CloseAndEscapeOnlyHide) {
    auto w = open(false);
    w->show();
    w->cmdClose->click();
    EXPECT_FALSE(w->isVisible());
    w->show();
    // Closing hid the window without destroying it, so the same object can be shown again;
    // reject() is what a Qt dialog runs on Escape.
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 0);
}

}  // namespace
