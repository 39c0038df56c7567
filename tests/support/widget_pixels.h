#pragma once
// What a widget looks like on screen, read from its rendered picture.
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

inline QImage Rendered(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The number of pixel columns that hold anything but the colour of the top-left pixel (the
// background): how wide the drawn text is.
inline int InkColumns(const QImage& image) {
    const QRgb back = image.pixel(0, 0);
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != back) {
                ++columns;
                break;
            }
    return columns;
}

// The grey level of the lightest pixel of the picture.
inline int Brightest(const QImage& image) {
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

// The square of a check box as its style draws it.
inline QImage Indicator(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return Rendered(box).copy(square);
}

// The lightest and the darkest grey level inside a check box's square (centre part, off the
// square's own border).
struct Levels {
    int lightest = 0;
    int darkest = 255;
};
inline Levels IndicatorLevels(QCheckBox* box) {
    const QImage square = Indicator(box);
    Levels levels;
    for (int y = square.height() / 4; y < square.height() * 3 / 4; ++y)
        for (int x = square.width() / 4; x < square.width() * 3 / 4; ++x) {
            const int v = qGray(square.pixel(x, y));
            levels.lightest = std::max(levels.lightest, v);
            levels.darkest = std::min(levels.darkest, v);
        }
    return levels;
}
