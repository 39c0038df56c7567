/*
 * Judges the style by the pixels it produces on windows in the clock's colours. The focus test
 * pictures one button without and with the focus and counts the pixels that turned white, while
 * the scroll bar test measures grey levels in a single picture. Both work on shown windows, and
 * the focus test also needs the window active and the style installed on the application.
 */
#include "ui/widgets/window_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>

#include "support/widget_pixels.h"
#include "ui/widgets/colours.h"

namespace {

// The pixels of `after` that are white where `before` was not.
int NewWhitePixels(const QImage& before, const QImage& after) {
    // Both pictures must have the same size, as the loops follow `after` alone. White means a grey
    // level of 240 or more: a pixel going from 64 to 255 counts, one going from 245 to 255 does
    // not, so a white caption present in both adds nothing.
    int count = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (qGray(after.pixel(x, y)) >= 240 && qGray(before.pixel(x, y)) < 240) ++count;
    return count;
}

// A check box or option button on a dark window shows the focus as white dots beside its
// caption; on a light window the desktop's own frame stays.
TEST(WindowStyle, FocusOnDarkWindowsIsAWhiteFrame) {
    ASSERT_NE(qobject_cast<WindowStyle*>(QApplication::style()), nullptr);
    const struct {
        const char* name;
        bool radio;
        int32_t back;
        bool white;
    } cases[] = {
        {"check box on grey", false, kVbDarkGrey, true},
        {"option button on black", true, kVbBlack, true},
        {"check box on white", false, kVbWhite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        SetWindowBackColour(&window, c.back);
        window.resize(240, 60);
        QAbstractButton* box = c.radio ? static_cast<QAbstractButton*>(new QRadioButton(&window))
                                       : new QCheckBox(&window);
        box->setText(QStringLiteral("日曜日"));
        SetCheckBoxColours(box, c.back == kVbWhite ? kVbBlack : kVbWhite, c.back);
        box->setGeometry(10, 10, 200, 24);
        // Holds the focus while the first picture is taken, so the window stays active and the two
        // pictures differ by the focus of `box` alone.
        auto* other = new QCheckBox(QStringLiteral("他"), &window);
        other->setGeometry(10, 36, 100, 20);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::TabFocusReason);
        const QImage unfocused = Rendered(box);
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
        const QImage focused = Rendered(box);
        const int dots = NewWhitePixels(unfocused, focused);
        if (c.white)
            EXPECT_GE(dots, 20) << "no white focus frame";
        else
            EXPECT_EQ(dots, 0);
    }
}

// A list in the clock's colours (green on black) keeps a horizontal scroll bar whose thumb
// stands out from its groove.
TEST(WindowStyle, ListScrollBarsKeepTheDesktopsColours) {
    QWidget window;
    SetWindowBackColour(&window, kVbDarkGrey);
    auto* list = new QListWidget(&window);
    list->setGeometry(10, 10, 200, 120);
    SetWidgetColours(list, kVbGreen, kVbBlack);
    // Eighty wide characters in one row need far more than the list's 200 pixels, which brings up
    // the horizontal bar.
    list->addItem(QString(80, QChar(0x3042)));
    window.resize(220, 140);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QScrollBar* bar = list->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Filled by hand because the scroll bar's own initStyleOption is protected. Range, page step
    // and position decide where the style puts the thumb.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    // An empty rectangle has no centre pixel to sample below.
    ASSERT_FALSE(thumb.isEmpty());
    const QImage image = Rendered(bar);
    const int thumbGrey = qGray(image.pixel(thumb.center()));
    EXPECT_GE(thumbGrey, 100) << "the thumb is lost in the dark";
    EXPECT_GE(Brightest(image), 180);
}

}  // namespace
