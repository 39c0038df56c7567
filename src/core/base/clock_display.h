#pragma once
#include <QString>
#include <cstdint>

// The labels of the clock window that the engine writes.
enum class ClockLabel { Date, AMPM, Disp, Next };

// The clock window as the engine shows things on it: labels, the window's place, size and
// colours, its state on the desktop and its timer. All positions and sizes are in twips,
// colours are 0x00BBGGRR.
class ClockDisplay {
public:
    virtual ~ClockDisplay() = default;

    // Labels. Setting the caption of ClockLabel::Date runs the command channel.
    virtual QString labelCaption(ClockLabel label) const = 0;
    virtual void setLabelCaption(ClockLabel label, const QString& text) = 0;
    virtual bool isClockVisible() const = 0;          // lblAMPM visible: the normal layout
    virtual void setMidokuVisible(bool visible) = 0;  // the away mark lblMidoku

    // Window.
    virtual QString windowCaption() const = 0;
    virtual void setWindowCaption(const QString& caption) = 0;
    virtual int windowLeft() const = 0;
    virtual int windowTop() const = 0;
    virtual void moveWindow(int left, int top) = 0;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual void resizeWindow(int width, int height) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual bool isMinimized() const = 0;
    virtual void setMinimized(bool minimized) = 0;
    virtual void setTopMostWindow(bool topMost) = 0;  // the platform call behind SetTopMost
    virtual bool isTopMostWindow() const = 0;

    // Colours: fore and back of the four clock labels (read from lblAMPM), window back.
    virtual int32_t labelForeColour() const = 0;
    virtual int32_t labelBackColour() const = 0;
    virtual int32_t windowBackColour() const = 0;
    virtual void setLabelForeColour(int32_t colour) = 0;
    virtual void setLabelBackColour(int32_t colour) = 0;
    virtual void setWindowBackColour(int32_t colour) = 0;

    // The clock's Timer.
    virtual void setTimerInterval(int milliseconds) = 0;
    virtual void restartTimer() = 0;  // disable, enable: the next tick one full interval away
    virtual void stopTimer() = 0;
    virtual void startTimer() = 0;
};
