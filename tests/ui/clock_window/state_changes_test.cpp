// What the clock window changes in place is told to the recovery file's keeper, its shut-down
// removes the recovery file only once the settings file holds the state, and a resume ticks at
// once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <functional>

#include "core/base/calendar.h"
#include "core/engine/recovery_keeper.h"
#include "support/clock_fixture.h"
#include "support/wait_limits.h"
#include "ui/clock_window/skin_button.h"

namespace {

using ClockWindowChanges = ClockWindowTest;

TEST_F(ClockWindowChanges, WhatTheWindowChangesInPlaceIsTold) {
    const struct {
        const char* name;
        std::function<void(frmKuroba&)> act;
    } cases[] = {
        {"moved", [](frmKuroba& c) { c.move(c.pos() + QPoint(40, 25)); }},
        {"a drag ended",
         [](frmKuroba& c) {
             QTest::mousePress(&c, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
             QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
         }},
        {"the compact layout",
         [](frmKuroba& c) { c.cmdMin_MouseUp(Qt::LeftButton, Qt::NoModifier, 10, 10); }},
        {"back to the full layout",
         [](frmKuroba& c) {
             c.cmdMin_MouseUp(Qt::LeftButton, Qt::NoModifier, 10, 10);
             c.lblDate_DblClick();
         }},
        {"the settings dialog closed",
         [](frmKuroba& c) { c.cmdSet_MouseUp(Qt::LeftButton, Qt::NoModifier, 10, 10); }},
    };
    onModal = [](QDialog& d) { d.reject(); };
    clock->show();  // a hidden window hears of no move
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock.get()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int told = 0;
        const auto connection = k.stateChanged.connect([&] { ++told; });
        c.act(*clock);
        QCoreApplication::processEvents();
        EXPECT_GE(told, 1);
        k.stateChanged.disconnect(connection);
    }
}

// The loaded clock with a keeper, shut down with the settings file writable or not.
void ShutDownWithAKeeper(ClockWindowTest& t, Kuroba& k, frmKuroba& clock, const QString& dir,
                         bool settingsWritable, ScriptedPrompter& prompter) {
    const QString settings = QDir(dir).filePath(QStringLiteral("zanbel.ini"));
    const QString recovery = settings + QStringLiteral(".session");
    RecoveryKeeper keeper(k);
    clock.setRecoveryKeeper(&keeper);
    keeper.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keeper.filesWritten() >= 1; }, kEventTimeoutMs));
    ASSERT_TRUE(QFileInfo(recovery).isFile());
    if (!settingsWritable) {
        // A folder in its place: the save fails, and the recovery file is all there is.
        QFile::remove(settings);
        ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("zanbel.ini")));
    }
    prompter.shown.clear();
    clock.Form_Unload();
    EXPECT_EQ(QFileInfo(settings).isFile(), settingsWritable);
    EXPECT_EQ(QFileInfo::exists(recovery), !settingsWritable);
    EXPECT_EQ(prompter.shown.size(), settingsWritable ? 0 : 1);
    Q_UNUSED(t);
}

TEST_F(ClockWindowChanges, TheShutDownRemovesTheRecoveryFileAfterWritingTheSettingsFile) {
    ShutDownWithAKeeper(*this, k, *clock, dir.path(), true, prompter);
}

TEST_F(ClockWindowChanges, AFailedShutDownSaveKeepsTheRecoveryFile) {
    ShutDownWithAKeeper(*this, k, *clock, dir.path(), false, prompter);
}

TEST_F(ClockWindowChanges, AResumeTicksAtOnce) {
    // A time signal that came due while the machine slept: it rings without a window.
    AlarmRecord timeSignal;
    timeSignal.RingTime = timeSignal.EndTime = CurrentDate() - MakeTime(0, 1, 0);
    timeSignal.Message = QStringLiteral("#timesignal寝ている間の時報");
    ASSERT_TRUE(AddAlarm(k, timeSignal));
    SortAlarms(k);
    ASSERT_EQ(k.Alarms[0].Message, QStringLiteral("#timesignal寝ている間の時報"));
    clock->Resumed();  // no event loop in between: the tick is this call's
    EXPECT_NE(k.Alarms[0].Message, QStringLiteral("#timesignal寝ている間の時報"));
    // The pace goes on: the Timer runs, or the clock sleeps to its next minute.
    EXPECT_TRUE(clock->Timer->isActive() || clock->isSleeping());
}

TEST_F(ClockWindowChanges, AResumeWhileAsleepTicksAtOnce) {
    // Only the far default alarm: the clock sleeps to its next minute after the first tick.
    QTRY_VERIFY_WITH_TIMEOUT(clock->isSleeping(), kEventTimeoutMs);
    AlarmRecord timeSignal;
    timeSignal.RingTime = timeSignal.EndTime = CurrentDate() - MakeTime(0, 1, 0);
    timeSignal.Message = QStringLiteral("#timesignal眠っている間の時報");
    ASSERT_TRUE(AddAlarm(k, timeSignal));
    SortAlarms(k);
    clock->Resumed();
    EXPECT_NE(k.Alarms[0].Message, QStringLiteral("#timesignal眠っている間の時報"));
}

}  // namespace
