#pragma once
#include <QPointF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "core/base/alarm_host.h"
#include "ui/clock_window/window_dragger.h"
#include "ui/clock_window/window_position.h"

class QTimer;
class WallClockTimer;
class MouseLabel;
class SkinButton;
class frmAlarms;
class RecoveryKeeper;
struct Kuroba;
class ProgramPaths;

// The clock window: date, time, notice and next-alarm lines, four skin buttons, moving by
// dragging, the normal and compact layouts, the pop-up menu and the command channel through
// the caption of lblDate. It is the engine's AlarmHost; all its measures there are twips.
class frmKuroba final : public QWidget, public AlarmHost {
    Q_OBJECT
public:
    explicit frmKuroba(Kuroba& k, QWidget* parent = nullptr);
    ~frmKuroba() override;

    // Start-up once no other copy runs; false when the program was ended meanwhile.
    bool Form_Load(const ProgramPaths& paths);
    // Shut-down: writes the settings file once, then ends the program (programEnded).
    void Form_Unload();
    bool isUnloaded() const { return m_unloaded; }
    // The machine woke from sleep: the clock ticks (and catches up) now, and its ticks fall on
    // the even seconds again.
    void Resumed();
    // The recovery file's keeper: the shut-down finishes its write before the settings file is
    // written, and removes the recovery file once the settings file holds the state.
    void setRecoveryKeeper(RecoveryKeeper* keeper) { m_recovery = keeper; }
    // True while the Timer is stopped between minutes and a wall-clock alarm waits for the tick
    // the clock must not miss.
    bool isSleeping() const;

    // Skin buttons: presses show the pressed bitmap, releases inside run the command.
    void cmdSet_MouseDown(Qt::MouseButton button);
    void cmdSet_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void cmdMount_MouseDown(Qt::MouseButton button);
    void cmdMount_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void cmdMin_MouseDown(Qt::MouseButton button);
    void cmdMin_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void cmdQuit_MouseDown(Qt::MouseButton button);
    void cmdQuit_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

    void BeginMove();
    void lblDate_DblClick();
    void lblDate_MouseUp(Qt::MouseButton button, QPointF globalPos);
    void lblDate_Change();
    void lblNext_Click();
    void lblDisp_Click();
    void lblMidoku_Click();
    // The pop-up menu at the window, as from the keyboard (Menu key, Shift+F10).
    void showMenuAtWindow();
    // Shown, in front of the other windows and with the focus (a second copy asks for it).
    void BringToFront();

    // AlarmHost
    double Now() override;
    QString labelCaption(ClockLabel label) const override;
    void setLabelCaption(ClockLabel label, const QString& text) override;
    bool isClockVisible() const override;
    void setMidokuVisible(bool visible) override;
    QString windowCaption() const override { return m_caption; }
    void setWindowCaption(const QString& caption) override;
    int windowLeft() const override;
    int windowTop() const override;
    void moveWindow(int left, int top) override;
    int windowWidth() const override;
    int windowHeight() const override;
    void resizeWindow(int width, int height) override;
    int screenWidth() const override;
    int screenHeight() const override;
    bool isMinimized() const override;
    void setMinimized(bool minimized) override;
    void setTopMostWindow(bool topMost) override;
    bool isTopMostWindow() const override { return m_topMost; }
    int32_t labelForeColour() const override;
    int32_t labelBackColour() const override;
    int32_t windowBackColour() const override;
    void setLabelForeColour(int32_t colour) override;
    void setLabelBackColour(int32_t colour) override;
    void setWindowBackColour(int32_t colour) override;
    void setTimerInterval(int milliseconds) override;
    void restartTimer() override;
    void stopTimer() override;
    void startTimer() override;
    bool isAlarmListVisible() const override;
    MessageWindowOutcome showMessageWindow(const MessageWindowContent& content) override;

    MouseLabel* const lblDate;
    MouseLabel* const lblAMPM;
    MouseLabel* const lblDisp;
    SkinButton* const cmdSet;
    SkinButton* const cmdMount;
    SkinButton* const cmdMin;
    SkinButton* const cmdQuit;
    MouseLabel* const Label1;
    MouseLabel* const lblNext;
    MouseLabel* const lblMidoku;
    QTimer* const Timer;
    // The title bar shown while the window has a caption: drawn by the clock itself, so that no
    // window manager adds buttons or a window menu, and it holds the caption whole.
    MouseLabel* const dragTitle;

signals:
    void programEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void startMove(QPointF globalPress);
    void installCommandKeys();
    void showMenu(QPoint globalPos);
    void tick();
    // What the window changed in place (its position, its layout, what a window opened from it
    // changed) is told to whoever keeps the state on disk.
    void stateMayHaveChanged();
    // The ticks keep to the wall clock's even seconds: every (re)start waits for the next one,
    // and a tick found off them (a sleep, a clock change) starts over from the next one.
    void armTimer();
    void timerFired();
    void alignedStart();
    // Between minutes an idle clock stops its Timer and sleeps to the tick it must not miss;
    // any tick, a change of the next alarm and a set clock look at that again.
    void sleepOrWake();
    void applyWindowFlags();
    void setPressedLook(MouseLabel* label, bool pressed);
    QString bitmapPath(const char* name) const;
    bool releasedInside(const SkinButton* button, float x, float y) const;

    Kuroba& m_k;
    WindowDragger m_dragger;
    WindowPosition m_position{WindowPosition::PlatformReports()};
    QString m_caption;
    bool m_topMost = false;
    bool m_unloaded = false;
    std::unique_ptr<frmAlarms> m_alarmList;
    QTimer* const m_alignTimer;
    RecoveryKeeper* m_recovery = nullptr;
    int64_t m_lastTickMs = 0;  // wall-clock time of the last tick the timer made
    WallClockTimer* const m_sleeper;
};
