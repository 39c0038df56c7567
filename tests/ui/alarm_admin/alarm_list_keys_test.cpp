/*
 * Sends key presses to the alarm list of a real window over a small table and checks that
 * selection, info box and a waiting group move stay in step. Each test opens the window through
 * openShown(), then reads the outcome from the widgets, from the table in k and from the beep
 * count. The expected row numbers depend on the group view, where headers take up lines of their
 * own.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/fake_host.h"
#include "support/platform_fakes.h"
#include "support/scripted_prompter.h"
#include "support/table_builder.h"
#include "ui/alarm_admin/frm_alarms.h"

namespace {

// The alarm list walked by keyboard alone.
class AlarmListKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        k.host.use(host);
        k.prompter.use(prompter);
        k.beeper.use(beeper);
        // Group view: [G1] a [G2] [G3] [G4] b
        FillTable(k,
                  {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"),
                   QStringLiteral("G4")},
                  {{"a", 0}, {"b", 3}});
    }
    // Waits for the window to become active before focusing the list, because keyboard focus only
    // takes effect in an active window.
    std::unique_ptr<frmAlarms> openShown(bool groupView) {
        auto w = std::make_unique<frmAlarms>(k);
        w->chkGroup->setChecked(groupView);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->lstAlarm->setFocus();
        return w;
    }

    FakeHost host;
    ScriptedPrompter prompter;
    CountingBeeper beeper;
    // Declared last and so destroyed first, while the fakes handed to it in SetUp still exist.
    Kuroba k;
};

// Down has to start from the selection, not from the current row, which Qt keeps separately.
TEST_F(AlarmListKeysTest, DownSelectsLine0WhenNothingIsSelected) {
    struct Case {
        const char* name;
        bool groupView;
        int leftCurrent;  // the current line left behind with the selection cleared, or -1
    };
    const Case cases[] = {
        {"just opened, flat", false, -1},
        {"just opened, by group", true, -1},
        {"selection cleared on the third line", true, 2},
        {"selection cleared on the last line", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = openShown(c.groupView);
        if (c.leftCurrent >= 0) {
            w->lstAlarm->setCurrentRow(c.leftCurrent);
            // Only the highlight goes; the current row stays. A plain step down from row 2 would
            // land on row 3 instead of 0, and from the last line it would not move at all.
            w->lstAlarm->clearSelection();
        }
        ASSERT_EQ(w->lstAlarm->selectedRow(), -1);
        QTest::keyClick(w->lstAlarm, Qt::Key_Down);
        EXPECT_EQ(w->lstAlarm->selectedRow(), 0);
        EXPECT_EQ(w->lstAlarm->currentRow(), 0);
        EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->item(0)->text());
        // The next step goes on from there as usual.
        QTest::keyClick(w->lstAlarm, Qt::Key_Down);
        EXPECT_EQ(w->lstAlarm->selectedRow(), 1);
        EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->item(1)->text());
    }
}

TEST_F(AlarmListKeysTest, MoveThenDownDownEnterMovesTheAlarmTwoGroupsOn) {
    struct Case {
        const char* name;
        Qt::Key choose;
        int groupAfter;
    };
    const Case cases[] = {
        {"Enter chooses", Qt::Key_Return, 2},
        {"the keypad's Enter chooses", Qt::Key_Enter, 2},
        {"Space chooses", Qt::Key_Space, 2},
        {"Escape gives up", Qt::Key_Escape, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have moved a, so the table is built afresh for each key.
        FillTable(k,
                  {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"),
                   QStringLiteral("G4")},
                  {{"a", 0}, {"b", 3}});
        auto w = openShown(true);
        w->lstAlarm->setCurrentRow(1);  // a
        w->cmdGMove->click();
        ASSERT_TRUE(w->isMovePending());
        w->lstAlarm->setFocus();
        for (int step = 0; step < 2; ++step) {
            QTest::keyClick(w->lstAlarm, Qt::Key_Down);
            // Walking the lines moves nothing yet.
            EXPECT_TRUE(w->isMovePending());
            EXPECT_EQ(GroupOf(k, QStringLiteral("a")), 0);
            EXPECT_EQ(w->lstAlarm->selectedRow(), 2 + step);
            EXPECT_EQ(w->txtInfo->text(), w->lstAlarm->item(2 + step)->text());
        }
        EXPECT_EQ(w->txtInfo->text(), QStringLiteral("[G3]--------"));
        QTest::keyClick(w->lstAlarm, c.choose);
        EXPECT_FALSE(w->isMovePending());
        EXPECT_EQ(GroupOf(k, QStringLiteral("a")), c.groupAfter);
        EXPECT_TRUE(w->isVisible()) << "the key must not close the window";
        // A chosen target and a move given up are both silent.
        EXPECT_EQ(beeper.beeps, 0);
        // With no move waiting, Escape closes the window as before.
        QTest::keyClick(w->lstAlarm, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
}

// A move waiting with nothing selected (the list was rebuilt) cannot choose: it beeps and waits.
TEST_F(AlarmListKeysTest, EnterWithNoLineSelectedBeepsAndKeepsTheMoveWaiting) {
    auto w = openShown(true);
    w->lstAlarm->setCurrentRow(1);
    w->cmdGMove->click();
    // The current row stays on a. If Enter went by that row, the move would end in a's own group
    // and no longer be waiting.
    w->lstAlarm->clearSelection();
    QTest::keyClick(w->lstAlarm, Qt::Key_Return);
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_TRUE(w->isMovePending());
    EXPECT_EQ(GroupOf(k, QStringLiteral("a")), 0);
}

}  // namespace
