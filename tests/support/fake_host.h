#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/base/alarm_host.h"
#include "core/base/calendar.h"
#include "support/qstring_printer.h"

// A clock window without a window: a settable clock and plain fields for everything the
// engine reads and writes. Tests inspect the fields directly.
class FakeHost final : public AlarmHost {
public:
    double now = MakeDate(2030, 1, 1);
    QString date, ampm, disp, next;
    QStringList dateCaptions;  // every caption written to lblDate, in order
    // Runs after a caption is written: the real window carries out date-line commands there.
    std::function<void(ClockLabel, const QString&)> onCaption;
    bool clockVisible = true;
    bool midoku = false;
    QString caption;
    int left = 1500, top = 1500, width = 2235, height = 1350;
    int screenW = 1024 * 15, screenH = 768 * 15;
    bool minimized = false;
    std::vector<bool> topMostCalls;
    int32_t fore = 65280, back = 0, windowBack = 4144959;
    int interval = 2000;
    int restarts = 0;
    bool timerRunning = true;
    bool alarmListVisible = false;
    std::vector<MessageWindowContent> messages;  // every message window shown
    bool messageTimesOut = false;                // what showMessageWindow reports
    int snoozeAfter = 0;  // > 0: the user closes a snoozable window with 再通知 and these minutes
    std::function<void(const MessageWindowContent&)> onMessage;  // runs while it is "open"
    // When set, stands for the whole window (a test's real one): its outcome is reported.
    std::function<MessageWindowOutcome(const MessageWindowContent&)> messageWindow;

    double Now() override { return now; }
    QString labelCaption(ClockLabel l) const override;
    void setLabelCaption(ClockLabel l, const QString& text) override;
    bool isClockVisible() const override { return clockVisible; }
    void setMidokuVisible(bool v) override { midoku = v; }
    QString windowCaption() const override { return caption; }
    void setWindowCaption(const QString& c) override { caption = c; }
    int windowLeft() const override { return left; }
    int windowTop() const override { return top; }
    void moveWindow(int l, int t) override {
        left = l;
        top = t;
    }
    int windowWidth() const override { return width; }
    int windowHeight() const override { return height; }
    void resizeWindow(int w, int h) override {
        width = w;
        height = h;
    }
    int screenWidth() const override { return screenW; }
    int screenHeight() const override { return screenH; }
    bool isMinimized() const override { return minimized; }
    void setMinimized(bool m) override { minimized = m; }
    void setTopMostWindow(bool on) override { topMostCalls.push_back(on); }
    bool isTopMostWindow() const override { return !topMostCalls.empty() && topMostCalls.back(); }
    int32_t labelForeColour() const override { return fore; }
    int32_t labelBackColour() const override { return back; }
    int32_t windowBackColour() const override { return windowBack; }
    void setLabelForeColour(int32_t c) override { fore = c; }
    void setLabelBackColour(int32_t c) override { back = c; }
    void setWindowBackColour(int32_t c) override { windowBack = c; }
    void setTimerInterval(int ms) override { interval = ms; }
    void restartTimer() override {
        ++restarts;
        timerRunning = true;
    }
    void stopTimer() override { timerRunning = false; }
    void startTimer() override { timerRunning = true; }
    bool isAlarmListVisible() const override { return alarmListVisible; }
    MessageWindowOutcome showMessageWindow(const MessageWindowContent& content) override;
};
