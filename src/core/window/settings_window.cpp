/*
 * Moves position, colours and the compact bit between the settings and the clock window, in both
 * directions. One function seeds the position before a read, one shows the settings after it, and
 * one collects the window's state before a save. Without a clock window, neither the window nor
 * the settings that mirror it are touched.
 */
#include "core/window/settings_window.h"

#include <cmath>
#include <limits>

#include "core/base/alarm_host.h"
#include "core/base/clock_options.h"
#include "core/base/kuroba.h"

namespace {

// A saved coordinate is used only when the window's far edge stays inside the screen; values
// no window could have (NaN, far outside any screen) never are.
bool fitsOnScreen(float position, int screenSize, int windowSize) {
    // Half the int range, so a position that passes can be cast to int in toTwips without
    // overflow.
    constexpr double kLimit = std::numeric_limits<int>::max() / 2.0;
    if (!std::isfinite(position) || std::fabs(position) > kLimit) return false;
    // A window that exactly touches the far edge is refused: with a screen of 15360 and a window
    // of 3000, 12359 leaves 1 and passes, 12360 leaves 0 and does not.
    return static_cast<double>(screenSize) - position - windowSize > 0;
}

int toTwips(float position) {
    return static_cast<int>(std::nearbyint(position));
}

}  // namespace

void TakeWindowPosition(Kuroba& k) {
    if (!k.hasClockWindow()) return;
    k.settings.WindowLeft = static_cast<float>(k.host->windowLeft());
    k.settings.WindowTop = static_cast<float>(k.host->windowTop());
}

void ApplySettingsToWindow(Kuroba& k) {
    if (!k.hasClockWindow()) return;
    ClockDisplay* host = &*k.host;
    if (HasOption(k.settings.OptionFlags, kOptionCompact)) {
        host->setLabelCaption(ClockLabel::Date, QStringLiteral("MINI"));
    }
    host->setLabelForeColour(k.settings.TextColor);
    host->setLabelBackColour(k.settings.LabelBackColor);
    host->setWindowBackColour(k.settings.WindowBackColor);
    // moveWindow takes both axes at once, so each starts from where the window stands; an axis
    // whose saved value is refused then keeps its place.
    int left = host->windowLeft();
    int top = host->windowTop();
    const bool moveLeft =
        fitsOnScreen(k.settings.WindowLeft, host->screenWidth(), host->windowWidth());
    const bool moveTop =
        fitsOnScreen(k.settings.WindowTop, host->screenHeight(), host->windowHeight());
    if (moveLeft) left = toTwips(k.settings.WindowLeft);
    if (moveTop) top = toTwips(k.settings.WindowTop);
    if (moveLeft || moveTop) host->moveWindow(left, top);
}

void TakeSettingsFromWindow(Kuroba& k) {
    // The unused bit is dropped even when there is no window to read from; the unsigned copy keeps
    // bit 15 a plain bit until the cast back.
    uint16_t flags = static_cast<uint16_t>(k.settings.OptionFlags) & ~kOptionUnused5;
    if (k.hasClockWindow()) {
        const ClockDisplay* host = &*k.host;
        // The compact layout hides lblAMPM.
        flags &= ~kOptionCompact;
        if (!host->isClockVisible()) flags |= kOptionCompact;
        k.settings.WindowLeft = static_cast<float>(host->windowLeft());
        k.settings.WindowTop = static_cast<float>(host->windowTop());
        k.settings.TextColor = host->labelForeColour();
        k.settings.LabelBackColor = host->labelBackColour();
        k.settings.WindowBackColor = host->windowBackColour();
    }
    k.settings.OptionFlags = static_cast<int16_t>(flags);
}
