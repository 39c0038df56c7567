#pragma once
#include <QColor>
#include <cstdint>

class QWidget;

// Colours are 0x00BBGGRR (red + 256 * green + 65536 * blue), as the settings file holds them.
inline QColor ColorFromVb(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline int32_t VbFromColor(const QColor& c) {
    return c.red() + 256 * c.green() + 65536 * c.blue();
}
inline constexpr int32_t VbRgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// The colours the window descriptions use.
inline constexpr int32_t kVbBlack = VbRgb(0, 0, 0);
inline constexpr int32_t kVbWhite = VbRgb(255, 255, 255);
inline constexpr int32_t kVbDarkGrey = VbRgb(64, 64, 64);
inline constexpr int32_t kVbGrey = VbRgb(128, 128, 128);
inline constexpr int32_t kVbGreen = VbRgb(0, 255, 0);
inline constexpr int32_t kVbTeal = VbRgb(0, 128, 128);

// Sets the fore and back colour of a label, text box or list box through its palette. Its text
// is dimmed while it is disabled.
void SetWidgetColours(QWidget* widget, int32_t fore, int32_t back);
// The fore colour alone: the text (or line) over whatever lies behind the control.
void SetForeColour(QWidget* widget, int32_t fore);
// The fore and back colour of a check box's caption; its square stays white with a dark mark.
void SetCheckBoxColours(QWidget* box, int32_t fore, int32_t back);
// The text colour of a disabled control with these colours: half way from fore to back.
QColor DimmedColour(int32_t fore, int32_t back);
// Paints a window's background (the back colour of a form).
void SetWindowBackColour(QWidget* window, int32_t back);
int32_t WidgetForeColour(const QWidget* widget);
int32_t WidgetBackColour(const QWidget* widget);
