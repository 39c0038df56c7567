#pragma once
#include <cmath>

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

// Left, top, width and height of a control in twips, relative to its parent, as a window's
// description lists them.
struct TwipsRect {
    int left, top, width, height;
};

// Places a control at its rectangle in twips.
void PlaceTwips(QWidget* widget, const TwipsRect& at);
// Sets a window's client area size in twips.
void ResizeTwips(QWidget* window, int width, int height);
