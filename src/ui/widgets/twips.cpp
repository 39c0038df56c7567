/*
 * Converts each twip value to pixels by itself before Qt gets it: 1500 by 750 twips become 100 by
 * 50 pixels.
 */
#include "ui/widgets/twips.h"

#include <QWidget>

void PlaceTwips(QWidget* widget, const TwipsRect& at) {
    widget->setGeometry(TwipsToPixels(at.left), TwipsToPixels(at.top), TwipsToPixels(at.width),
                        TwipsToPixels(at.height));
}

void ResizeTwips(QWidget* window, int width, int height) {
    window->resize(TwipsToPixels(width), TwipsToPixels(height));
}
