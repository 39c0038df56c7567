#pragma once
#include <QProxyStyle>

// The program's look over the desktop's style: on the dark windows (black or grey behind a
// control) the keyboard focus is a white dotted frame rather than the style's faint blue, and
// the scroll bars of lists keep the desktop's colours, so their thumb and arrows stand out
// against a list painted in the clock's colours.
class WindowStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Puts WindowStyle over the application's style; once, after the QApplication is made.
void InstallWindowStyle();
