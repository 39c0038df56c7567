#pragma once
#include <QColor>
#include <cmath>
#include <cstdint>

class QWidget;

// Window descriptions are in twips: 15 twips per pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel on both sides of 0, so that a window placed left of or above
// the screen comes back where it was saved.
inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5));
}
inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Places a control at left, top, width, height given in twips (relative to its parent).
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
// Sets a window's client area size in twips.
void ResizeTwips(QWidget* window, int width, int height);

// Colours are 0x00BBGGRR (red + 256 * green + 65536 * blue).
inline QColor ColorFromVb(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline int32_t VbFromColor(const QColor& c) {
    return c.red() + 256 * c.green() + 65536 * c.blue();
}
inline constexpr int32_t VbRgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// Sets the fore and back colour of a label, text box or list box through its palette. Its text
// is dimmed while it is disabled.
void SetWidgetColours(QWidget* widget, int32_t fore, int32_t back);
// The fore and back colour of a check box's caption; its square stays white with a dark mark.
void SetCheckBoxColours(QWidget* box, int32_t fore, int32_t back);
// The text colour of a disabled control with these colours: half way from fore to back.
QColor DimmedColour(int32_t fore, int32_t back);
// Paints a window's background (the back colour of a form).
void SetWindowBackColour(QWidget* window, int32_t back);
int32_t WidgetForeColour(const QWidget* widget);
int32_t WidgetBackColour(const QWidget* widget);
