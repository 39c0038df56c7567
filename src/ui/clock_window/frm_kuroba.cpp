/*
 * Builds the clock's face and turns mouse, key and timer events into engine calls. A command word
 * written into the date line reaches lblDate_Change, which runs the same handlers as the buttons
 * and labels. The pace comes from two timers and a sleeper: armTimer waits for the next aligned
 * moment, alignedStart restarts Timer there, and timerFired starts over when a tick has strayed.
 * tick() runs the engine's Timer_Timer and then looks again at whether the clock may sleep. The
 * engine reaches the window through k.host, from the end of the constructor until the destructor.
 */
#include "ui/clock_window/frm_kuroba.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QShortcut>
#include <QTimer>

#include "core/base/beeper.h"
#include "core/base/kuroba.h"
#include "core/engine/clock_tick.h"
#include "core/engine/tick_phase.h"
#include "core/media/media_control.h"
#include "core/window/top_most.h"
#include "platform/wall_clock_timer.h"
#include "ui/alarm_admin/frm_alarms.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/clock_window/clock_commands.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/clock_window/skin_button.h"
#include "ui/clock_window/skin_pictures.h"
#include "ui/notices/frm_disp.h"
#include "ui/settings/frm_about.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"

namespace {

MouseLabel* clockLabel(QWidget* parent, const char* name, const TwipsRect& at, const char* text) {
    return MakeTwipsControl<MouseLabel>(parent, name, at, QString::fromUtf8(text));
}

}  // namespace

frmKuroba::frmKuroba(Kuroba& k, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      lblDate(clockLabel(this, "lblDate", {60, 60, 2115, 195}, "Pellory Chime")),
      lblAMPM(clockLabel(this, "lblAMPM", {60, 255, 2115, 315}, "只今準備中")),
      lblDisp(clockLabel(this, "lblDisp", {60, 510, 2115, 255}, "→ 掲示欄 ←")),
      cmdSet(MakeTwipsControl<SkinButton>(this, "cmdSet", {60, 720, 405, 300},
                                          BuiltInPicture(SkinPicture::Set))),
      cmdMount(MakeTwipsControl<SkinButton>(this, "cmdMount", {480, 720, 450, 300},
                                            BuiltInPicture(SkinPicture::Mount))),
      cmdMin(MakeTwipsControl<SkinButton>(this, "cmdMin", {1680, 720, 255, 300},
                                          BuiltInPicture(SkinPicture::Min))),
      cmdQuit(MakeTwipsControl<SkinButton>(this, "cmdQuit", {1920, 720, 255, 300},
                                           BuiltInPicture(SkinPicture::Quit))),
      Label1(clockLabel(this, "Label1", {60, 1020, 192, 192}, "次")),
      lblNext(clockLabel(this, "lblNext", {240, 1020, 1935, 255}, "Alarm List")),
      lblMidoku(clockLabel(this, "lblMidoku", {60, 1020, 2115, 255}, "留守中にｱﾗｰﾑが鳴りました")),
      Timer(new QTimer(this)),
      dragTitle(new MouseLabel(QString(), this)),
      m_k(k),
      m_dragger(this),
      m_alignTimer(new QTimer(this)),
      m_sleeper(new WallClockTimer(CLOCK_REALTIME, this)) {
    // The controls get their looks before any signal is connected, and the engine is handed the
    // window last, when all that its AlarmHost calls touch exists.
    buildControls();
    connectControls();
    installCommandKeys();
    k.host.use(*this);
}

frmKuroba::~frmKuroba() {
    m_k.host.release(*this);
}

void frmKuroba::buildControls() {
    ResizeTwips(this, 2235, 1350);
    // Pinning the size keeps the user from resizing the window; resizeWindow changes the layout by
    // pinning a new one.
    setFixedSize(size());
    dragTitle->setObjectName(QStringLiteral("dragTitle"));
    dragTitle->setGeometry(0, 0, width(), TwipsToPixels(270));
    dragTitle->setFont(JapaneseFont(kMsPGothic, 9));
    dragTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dragTitle->setIndent(TwipsToPixels(45));
    SetWidgetColours(dragTitle, kVbWhite, VbRgb(0, 0, 128));
    dragTitle->hide();
    setWindowCaption(QString());
    setWindowBackColour(kVbDarkGrey);
    Timer->setObjectName(QStringLiteral("Timer"));

    const QFont small = JapaneseFont(kMsPMincho, 9);
    for (MouseLabel* l : {lblDate, lblDisp, Label1, lblNext, lblMidoku}) l->setFont(small);
    lblAMPM->setFont(JapaneseFont(kMsPMincho, 13.5, true));
    // The compact line carries the notice after the date and time: a long one ends in "…".
    lblDate->setElided(true);

    // Each of these two setters keeps the other colour of the four value labels as it is. Label1
    // and lblMidoku are not among those four, so they get their colours separately and a change of
    // scheme passes them by.
    setLabelForeColour(kVbGreen);
    setLabelBackColour(kVbBlack);
    SetWidgetColours(Label1, kVbWhite, kVbDarkGrey);
    // The away mark keeps the desktop's own window colours, whatever the clock's scheme.
    const QPalette system = QApplication::palette();
    SetWidgetColours(lblMidoku, VbFromColor(system.color(QPalette::Text)),
                     VbFromColor(system.color(QPalette::Base)));
    // lblMidoku lies over Label1 and lblNext: all three start at 1020 twips, and it spans 60 to
    // 2175, the same right edge as lblNext (240 + 1935). Showing it therefore covers the
    // next-alarm line.
    lblMidoku->hide();

    // Only the interval is set here; the ticks begin when armTimer is called.
    Timer->setInterval(2000);
    Timer->setTimerType(Qt::PreciseTimer);
    m_alignTimer->setSingleShot(true);
    m_alignTimer->setTimerType(Qt::PreciseTimer);
}

void frmKuroba::connectControls() {
    connect(Timer, &QTimer::timeout, this, &frmKuroba::timerFired);
    // The end of the short wait and the end of a sleep both lead to alignedStart, so the pace
    // resumes the same way after either.
    connect(m_alignTimer, &QTimer::timeout, this, &frmKuroba::alignedStart);
    connect(m_sleeper, &WallClockTimer::due, this, &frmKuroba::alignedStart);
    // A set clock (or a resume past the time slept for) starts the pace over on the grid.
    connect(m_sleeper, &WallClockTimer::clockSet, this, &frmKuroba::armTimer);

    connect(cmdSet, &SkinButton::pressed, this, &frmKuroba::cmdSet_MouseDown);
    connect(cmdSet, &SkinButton::released, this, &frmKuroba::cmdSet_MouseUp);
    connect(cmdMount, &SkinButton::pressed, this, &frmKuroba::cmdMount_MouseDown);
    connect(cmdMount, &SkinButton::released, this, &frmKuroba::cmdMount_MouseUp);
    connect(cmdMin, &SkinButton::pressed, this, &frmKuroba::cmdMin_MouseDown);
    connect(cmdMin, &SkinButton::released, this, &frmKuroba::cmdMin_MouseUp);
    connect(cmdQuit, &SkinButton::pressed, this, &frmKuroba::cmdQuit_MouseDown);
    connect(cmdQuit, &SkinButton::released, this, &frmKuroba::cmdQuit_MouseUp);

    // Moving starts from a press on the clock line (any button) or the date line (left only).
    connect(lblAMPM, &MouseLabel::pressed, this,
            [this](Qt::MouseButton, QPointF global) { startMove(global); });
    connect(lblDate, &MouseLabel::pressed, this, [this](Qt::MouseButton button, QPointF global) {
        if (button == Qt::LeftButton) startMove(global);
    });
    // A drag by the title bar leaves out BeginMove, so the caption shown in it, LastLeft and
    // LastTop stay as they are.
    connect(dragTitle, &MouseLabel::pressed, this,
            [this](Qt::MouseButton, QPointF global) { m_dragger.begin(global); });
    for (MouseLabel* l : {lblAMPM, lblDate, dragTitle}) {
        connect(l, &MouseLabel::moved, this, [this](Qt::MouseButtons buttons, QPointF global) {
            m_dragger.track(buttons, global);
        });
        connect(l, &MouseLabel::released, this,
                [this](Qt::MouseButton, QPointF) { m_dragger.end(); });
    }
    // Connected after the lambda that ends the drag, and Qt calls slots in the order of
    // connection: the drag is over before a right click opens the menu, which blocks until it
    // closes.
    connect(lblDate, &MouseLabel::released, this, &frmKuroba::lblDate_MouseUp);
    connect(lblDate, &MouseLabel::doubleClicked, this, &frmKuroba::lblDate_DblClick);
    connect(lblNext, &MouseLabel::clicked, this, &frmKuroba::lblNext_Click);
    connect(lblDisp, &MouseLabel::clicked, this, &frmKuroba::lblDisp_Click);
    connect(lblMidoku, &MouseLabel::clicked, this, &frmKuroba::lblMidoku_Click);
}

void frmKuroba::tick() {
    // Timers and open dialogs can still lead here after the shut-down, when the engine must not
    // run any more.
    if (m_unloaded) return;
    Timer_Timer(m_k);
    sleepOrWake();
}

// Timer is started along with the wait so that Timer->isActive() already says the clock is
// running; its interval counts again from alignedStart. With a delay of 700 ms and an interval of
// 2000 ms, the first tick comes at 700 ms and the next at 2700 ms.
void frmKuroba::armTimer() {
    m_sleeper->disarm();
    Timer->start();
    m_alignTimer->start(DelayToNextTick(QDateTime::currentMSecsSinceEpoch(), Timer->interval()));
}

void frmKuroba::timerFired() {
    // Until the first aligned tick the running Timer only holds the interval.
    if (m_alignTimer->isActive()) return;
    // The time is taken before the tick, so that a tick that takes long does not itself look like
    // a stray one.
    const int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    const bool offGrid = TickPhaseErrorMs(nowMs) > kTickToleranceMs;
    // A zero m_lastTickMs means that no tick has been timed yet, so there is nothing to measure a
    // jump from.
    const bool resumed =
        m_lastTickMs > 0 && WallClockJumpedAhead(m_lastTickMs, nowMs, Timer->interval());
    m_lastTickMs = nowMs;
    tick();
    // The tick may have stopped Timer or begun a new wait itself. Arming again would wake a clock
    // that was just stopped, or restart a wait already under way.
    if ((offGrid || resumed) && Timer->isActive() && !m_alignTimer->isActive()) armTimer();
}

void frmKuroba::alignedStart() {
    // Timer starts before the tick because sleepOrWake, at the tick's end, may stop it again; the
    // other order would undo that.
    Timer->start();
    // Noting the time here makes the next timerFired measure from this moment. Measured from
    // before a sleep, the gap would pass for a jump of the clock.
    m_lastTickMs = QDateTime::currentMSecsSinceEpoch();
    tick();
}

// ---- skin buttons --------------------------------------------------------------------------

QString frmKuroba::bitmapPath(const char* name) const {
    // The name is appended as it stands, so ShippedDir has to end in a separator.
    return m_k.ShippedDir + QLatin1String(name);
}

// The point is in twips from the button's top left corner, and the edges count as outside.
// Dragging off a button before letting go thus cancels its command.
bool frmKuroba::releasedInside(const SkinButton* button, float x, float y) const {
    const float width = static_cast<float>(PixelsToTwips(button->width()));
    const float height = static_cast<float>(PixelsToTwips(button->height()));
    return x > 0 && x < width && y > 0 && y < height;
}

// In the bitmap names the first digit is the state, 2 for pressed and 1 for released, and the
// second is the button: b21 on the press is followed by b11 on the release.
void frmKuroba::cmdMount_MouseDown(Qt::MouseButton) {
    cmdMount->loadPicture(bitmapPath("b21.bmp"));
}
void frmKuroba::cmdSet_MouseDown(Qt::MouseButton) {
    cmdSet->loadPicture(bitmapPath("b22.bmp"));
}
void frmKuroba::cmdQuit_MouseDown(Qt::MouseButton) {
    cmdQuit->loadPicture(bitmapPath("b23.bmp"));
}
void frmKuroba::cmdMin_MouseDown(Qt::MouseButton) {
    cmdMin->loadPicture(bitmapPath("b24.bmp"));
}

void frmKuroba::cmdMin_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y) {
    // The released picture comes back before the position is checked, so that a cancelled press
    // does not leave the button looking held down.
    cmdMin->loadPicture(bitmapPath("b14.bmp"));
    if (!releasedInside(cmdMin, x, y)) return;
    // The hidden lblAMPM is what marks the compact layout (isClockVisible reads it), so it is
    // hidden before the tick, which then already finds the new layout.
    lblAMPM->hide();
    resizeWindow(windowWidth(), m_k.CompactHeight);
    tick();
    stateMayHaveChanged();
}

void frmKuroba::cmdMount_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y) {
    cmdMount->loadPicture(bitmapPath("b11.bmp"));
    if (!releasedInside(cmdMount, x, y)) return;
    cmdMount->repaint();
    // The clock gives up its top-most place for as long as CommitAlarm runs and takes it back once
    // the next alarm has been refreshed.
    SetTopMost(m_k, false);
    CommitAlarm(m_k, -1);
    RefreshNextAlarm(m_k);
    SetTopMost(m_k, true);
}

void frmKuroba::cmdSet_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y) {
    cmdSet->loadPicture(bitmapPath("b12.bmp"));
    if (!releasedInside(cmdSet, x, y)) return;
    // repaint() draws at once, so the button is seen released before the dialog is built.
    cmdSet->repaint();
    SetTopMost(m_k, false);
    {
        // exec() returns when the dialog closes, and the block destroys it before the state is
        // reported and the clock goes on top again.
        frmAbout settings(m_k, this);
        settings.exec();
    }
    stateMayHaveChanged();
    SetTopMost(m_k, true);
}

void frmKuroba::cmdQuit_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y) {
    cmdQuit->loadPicture(bitmapPath("b13.bmp"));
    if (!releasedInside(cmdQuit, x, y)) return;
    cmdQuit->repaint();
    // close() goes through closeEvent, the same way as a close request from the desktop.
    close();
}

// ---- moving and layouts --------------------------------------------------------------------

void frmKuroba::BeginMove() {
    setWindowCaption(QStringLiteral("この部分をつかんで移動"));
    // The place is noted before the drag moves anything, so LastLeft and LastTop hold where the
    // move began.
    m_k.LastLeft = windowLeft();
    m_k.LastTop = windowTop();
    // Restarting also disarms the sleeper, so a clock that slept between minutes ticks again
    // during the move.
    restartTimer();
}

void frmKuroba::startMove(QPointF globalPress) {
    BeginMove();
    m_dragger.begin(globalPress);
}

void frmKuroba::mousePressEvent(QMouseEvent* event) {
    event->accept();
    startMove(event->globalPosition());
}

void frmKuroba::mouseMoveEvent(QMouseEvent* event) {
    m_dragger.track(event->buttons(), event->globalPosition());
}

void frmKuroba::mouseReleaseEvent(QMouseEvent*) {
    m_dragger.end();
    stateMayHaveChanged();
}

void frmKuroba::lblDate_DblClick() {
    // Only the compact layout has lblAMPM hidden; in the normal one a double click does nothing.
    if (!lblAMPM->isHidden()) return;
    lblAMPM->show();
    lblAMPM->setText(QString());
    // A single space is not an empty caption, so setWindowCaption shows the title bar, without
    // words.
    setWindowCaption(QStringLiteral(" "));
    tick();
    stateMayHaveChanged();
}

// ---- pop-up menu and command channel -------------------------------------------------------

void frmKuroba::lblDate_MouseUp(Qt::MouseButton button, QPointF globalPos) {
    if (button != Qt::RightButton) return;
    showMenu(globalPos.toPoint());
}

void frmKuroba::showMenuAtWindow() {
    showMenu(lblDate->mapToGlobal(QPoint(0, lblDate->height())));
}

void frmKuroba::showMenu(QPoint globalPos) {
    // The menu and its actions belong to this local object, which outlives the blocking exec()
    // below.
    frmMount host(m_k);
    // Beeps sounding for a file that could not be played are stopped by the same command.
    const bool beeping = m_k.beeper->IsBeeping();
    // The stop item shows while a medium is open or beeps sound, and is hidden only when neither
    // is the case.
    if (m_k.mci->Mode() == MediaControl::kModeNotOpen && !beeping) host.mnuStop->setVisible(false);
    const std::pair<QAction*, ClockCommand> keyed[] = {
        {host.mnuSetting, ClockCommand::Setting}, {host.mnuMount, ClockCommand::Mount},
        {host.mnuAlarmList, ClockCommand::List},  {host.mnuDisp, ClockCommand::Disp},
        {host.mnuWindowMin, ClockCommand::Mini},  {host.mnuWindowQuit, ClockCommand::Quit},
    };
    // The menu shows the clock's keys beside their items; the keys themselves are the clock's.
    for (const auto& [action, command] : keyed) {
        action->setShortcut(ClockCommandShortcut(command));
        // Were the action's key active across the window too, it would clash with the QShortcut
        // for the same sequence, and Qt runs neither of two ambiguous shortcuts.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    host.mnuWindow->exec(globalPos);
}

// Each key writes its command word into the date line, as the menu item does.
void frmKuroba::installCommandKeys() {
    // A plain QWidget takes no focus by default, and without it keyPressEvent would not see the
    // Menu key or Shift+F10.
    setFocusPolicy(Qt::StrongFocus);
    for (const ClockCommand command :
         {ClockCommand::Setting, ClockCommand::Mount, ClockCommand::List, ClockCommand::Disp,
          ClockCommand::Mini, ClockCommand::Quit}) {
        auto* key = new QShortcut(ClockCommandShortcut(command), this);
        // The word goes through setLabelCaption, which calls lblDate_Change only when the text
        // differs from the one shown.
        connect(key, &QShortcut::activated, this,
                [this, command] { setLabelCaption(ClockLabel::Date, ClockCommandWord(command)); });
    }
}

void frmKuroba::keyPressEvent(QKeyEvent* event) {
    // The modifiers must match exactly: Ctrl+Shift+F10, for one, goes on to QWidget.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    showMenuAtWindow();
}

// Some platforms turn the Menu key into a context-menu request of their own.
void frmKuroba::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // Requests made by mouse are accepted but open nothing, as lblDate_MouseUp already opens the
    // menu on a right release.
    if (event->reason() == QContextMenuEvent::Keyboard) showMenuAtWindow();
}

void frmKuroba::lblDate_Change() {
    // The command is kept in a local because the tick below can write the date line anew. That
    // write comes back into this method, finds no command word and returns.
    const ClockCommand command = ClockCommandOf(lblDate->text());
    if (command == ClockCommand::None) return;
    lblAMPM->setText(QString());
    tick();
    // The buttons' commands run as after a click in the middle of cmdMin, a point that lies
    // inside every skin button.
    const float x = PixelsToTwips(cmdMin->width()) / 2.0f;
    const float y = PixelsToTwips(cmdMin->height()) / 2.0f;
    switch (command) {
        case ClockCommand::Disp:
            lblDisp_Click();
            break;
        case ClockCommand::Mini:
            cmdMin_MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
            break;
        case ClockCommand::Max:
            // lblDate_DblClick returns at once in the normal layout, so there the caption and this
            // tick are all that MAX does.
            setWindowCaption(QStringLiteral(" "));
            tick();
            lblDate_DblClick();
            break;
        case ClockCommand::Quit:
            cmdQuit_MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
            break;
        case ClockCommand::Setting:
            cmdSet_MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
            break;
        case ClockCommand::Mount:
            cmdMount_MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
            break;
        case ClockCommand::Stop:
            m_k.mci->Command(QStringLiteral("CLOSE"));
            break;
        case ClockCommand::List:
            lblNext_Click();
            break;
        case ClockCommand::None:
            break;
    }
}

// ---- value labels --------------------------------------------------------------------------

void frmKuroba::setPressedLook(MouseLabel* label, bool pressed) {
    // Without its own background the label shows the window's colour behind the text, which serves
    // as the pressed look; repaint() makes it visible before a dialog opens.
    label->setAutoFillBackground(!pressed);
    label->repaint();
}

void frmKuroba::lblNext_Click() {
    SetTopMost(m_k, false);
    setPressedLook(lblNext, true);
    // An earlier list is destroyed first, as make_unique would otherwise build the new one while
    // the old still exists. It is a member, not a local, so that isAlarmListVisible can see it.
    m_alarmList.reset();
    m_alarmList = std::make_unique<frmAlarms>(m_k, this);
    m_alarmList->exec();
    // The list is gone before the tick, so the engine is told that it is no longer visible.
    m_alarmList.reset();
    stateMayHaveChanged();
    // Events still waiting from the closed list, such as repaints, are handled before the tick and
    // the refresh of the next alarm.
    QCoreApplication::processEvents();
    tick();
    RefreshNextAlarm(m_k);
    setPressedLook(lblNext, false);
    SetTopMost(m_k, true);
}

void frmKuroba::lblDisp_Click() {
    SetTopMost(m_k, false);
    setPressedLook(lblDisp, true);
    {
        frmDisp notices(m_k, this);
        notices.exec();
    }
    // Unlike the other windows the notice list leaves the clock lowered: the next window
    // opened from the clock, or the settings, put it on top again.
    setPressedLook(lblDisp, false);
}

void frmKuroba::BringToFront() {
    // After the shut-down a request from a second copy must not bring the window back.
    if (m_unloaded) return;
    if (QWidget::isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    // A window of the clock's that is open (a dialog, the message window) stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void frmKuroba::lblMidoku_Click() {
    // Hiding the mark uncovers the next-alarm line beneath it.
    lblMidoku->hide();
}
