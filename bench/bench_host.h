#pragma once
#include <QString>
#include <functional>

#include "core/base/alarm_host.h"

// A clock window reduced to what the engine reads and writes, with a fixed clock: label
// captions are kept as a real label keeps its text, everything else is a plain field.
class BenchHost final : public AlarmHost {
public:
    double now = 0;

    double Now() override { return now; }
    QString labelCaption(ClockLabel label) const override { return m_labels[index(label)]; }
    void setLabelCaption(ClockLabel label, const QString& text) override {
        m_labels[index(label)] = text;
    }
    bool isClockVisible() const override { return true; }
    void setMidokuVisible(bool) override {}
    QString windowCaption() const override { return m_caption; }
    void setWindowCaption(const QString& caption) override { m_caption = caption; }
    int windowLeft() const override { return 1500; }
    int windowTop() const override { return 1500; }
    void moveWindow(int, int) override {}
    int windowWidth() const override { return 2235; }
    int windowHeight() const override { return 1350; }
    void resizeWindow(int, int) override {}
    int screenWidth() const override { return 1280 * 15; }
    int screenHeight() const override { return 1024 * 15; }
    bool isMinimized() const override { return false; }
    void setMinimized(bool) override {}
    void setTopMostWindow(bool) override {}
    bool isTopMostWindow() const override { return false; }
    int32_t labelForeColour() const override { return 65280; }
    int32_t labelBackColour() const override { return 0; }
    int32_t windowBackColour() const override { return 4144959; }
    void setLabelForeColour(int32_t) override {}
    void setLabelBackColour(int32_t) override {}
    void setWindowBackColour(int32_t) override {}
    void setTimerInterval(int) override {}
    void restartTimer() override {}
    void stopTimer() override {}
    void startTimer() override {}
    bool isAlarmListVisible() const override { return false; }
    MessageWindowOutcome showMessageWindow(const MessageWindowContent& content) override;

    int messagesShown = 0;
    // Shows the message window when set (a figure of the whole ring); otherwise none is shown.
    std::function<MessageWindowOutcome(const MessageWindowContent&)> messageWindow;

private:
    static int index(ClockLabel label) { return static_cast<int>(label); }

    QString m_labels[4];
    QString m_caption;
};
