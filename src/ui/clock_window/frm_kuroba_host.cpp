// The clock window as the engine sees it: labels, window, colours and the Timer, in twips.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/base/calendar.h"
#include "core/base/kuroba.h"
#include "platform/qt_prompter.h"
#include "platform/wall_clock_timer.h"
#include "ui/alarm_admin/frm_alarms.h"
#include "ui/clock_window/frm_kuroba.h"
#include "ui/clock_window/mouse_label.h"
#include "ui/notices/frm_message.h"
#include "ui/notices/notified_message.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/twips.h"

double frmKuroba::Now() {
    return CurrentDate();
}

QString frmKuroba::labelCaption(ClockLabel label) const {
    switch (label) {
        case ClockLabel::Date:
            return lblDate->text();
        case ClockLabel::AMPM:
            return lblAMPM->text();
        case ClockLabel::Disp:
            return lblDisp->text();
        case ClockLabel::Next:
            return lblNext->text();
    }
    return {};
}

void frmKuroba::setLabelCaption(ClockLabel label, const QString& text) {
    switch (label) {
        case ClockLabel::Date:
            if (lblDate->text() == text) return;
            lblDate->setText(text);
            // The new minute is on screen at once, before an alarm of that minute rings.
            if (lblDate->isVisible()) lblDate->repaint();
            lblDate_Change();
            return;
        case ClockLabel::AMPM:
            lblAMPM->setText(text);
            if (lblAMPM->isVisible()) lblAMPM->repaint();
            return;
        case ClockLabel::Disp:
            lblDisp->setText(text);
            return;
        case ClockLabel::Next:
            lblNext->setText(text);
            // The next alarm was shown anew: a clock asleep looks again how long it may sleep,
            // once the change is complete.
            if (isSleeping())
                QMetaObject::invokeMethod(this, &frmKuroba::sleepOrWake, Qt::QueuedConnection);
            return;
    }
}

// The layout is recorded only in lblAMPM's visibility, also before the window is shown.
bool frmKuroba::isClockVisible() const {
    return !lblAMPM->isHidden();
}

void frmKuroba::setMidokuVisible(bool visible) {
    lblMidoku->setVisible(visible);
}

void frmKuroba::setWindowCaption(const QString& caption) {
    m_caption = caption;
    // Without a caption there is no title bar, but task bars and Alt+Tab still name the clock.
    setWindowTitle(caption.isEmpty() ? QString::fromUtf8(kProgramTitle) : caption);
    dragTitle->setText(caption);
    dragTitle->setVisible(!caption.isEmpty());
    if (!caption.isEmpty()) dragTitle->raise();
}

void frmKuroba::setTopMostWindow(bool topMost) {
    m_topMost = topMost;
    applyWindowFlags();
}

// The window never has a frame of the window manager's (the caption's title bar is the clock's
// own); top-most follows SetTopMost. The hints go straight to the platform window, so that the
// window keeps its place and stays shown.
void frmKuroba::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_topMost) flags |= Qt::WindowStaysOnTopHint;
    if (flags == windowFlags()) return;
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

int frmKuroba::windowLeft() const {
    return PixelsToTwips(m_position.current(pos()).x());
}
int frmKuroba::windowTop() const {
    return PixelsToTwips(m_position.current(pos()).y());
}
void frmKuroba::moveWindow(int left, int top) {
    const QPoint at(TwipsToPixels(left), TwipsToPixels(top));
    m_position.placed(at);
    move(at);
}
int frmKuroba::windowWidth() const {
    return PixelsToTwips(width());
}
int frmKuroba::windowHeight() const {
    return PixelsToTwips(height());
}

void frmKuroba::resizeWindow(int width, int height) {
    setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

int frmKuroba::screenWidth() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().width()) : 0;
}

int frmKuroba::screenHeight() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().height()) : 0;
}

bool frmKuroba::isMinimized() const {
    return QWidget::isMinimized();
}

void frmKuroba::setMinimized(bool minimized) {
    if (minimized)
        showMinimized();
    else if (QWidget::isMinimized())
        showNormal();
}

int32_t frmKuroba::labelForeColour() const {
    return WidgetForeColour(lblAMPM);
}
int32_t frmKuroba::labelBackColour() const {
    return WidgetBackColour(lblAMPM);
}
int32_t frmKuroba::windowBackColour() const {
    return WidgetBackColour(this);
}

void frmKuroba::setLabelForeColour(int32_t colour) {
    for (MouseLabel* l : {lblAMPM, lblDate, lblDisp, lblNext})
        SetWidgetColours(l, colour, WidgetBackColour(l));
}

void frmKuroba::setLabelBackColour(int32_t colour) {
    for (MouseLabel* l : {lblAMPM, lblDate, lblDisp, lblNext})
        SetWidgetColours(l, WidgetForeColour(l), colour);
}

void frmKuroba::setWindowBackColour(int32_t colour) {
    SetWindowBackColour(this, colour);
}

void frmKuroba::setTimerInterval(int milliseconds) {
    const bool running = Timer->isActive() || isSleeping();
    Timer->setInterval(milliseconds);
    if (running) armTimer();
}

void frmKuroba::restartTimer() {
    Timer->stop();
    armTimer();
}

void frmKuroba::stopTimer() {
    Timer->stop();
    m_alignTimer->stop();
    m_sleeper->disarm();
}
void frmKuroba::startTimer() {
    armTimer();
}

bool frmKuroba::isAlarmListVisible() const {
    return m_alarmList && m_alarmList->isVisible();
}

MessageWindowOutcome frmKuroba::showMessageWindow(const MessageWindowContent& content) {
    frmMessage message(content, *this);
    return RunNotifiedMessage(message, content, *m_k.notifier);
}
