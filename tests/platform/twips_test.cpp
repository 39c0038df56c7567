#include "platform/twips.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/colours.h"

namespace {

TEST(Twips, PixelsRoundToTheNearestOnBothSidesOfZero) {
    const struct {
        double twips;
        int pixels;
    } cases[] = {{0, 0},  {7, 0},   {8, 1},    {15, 1},       {2235, 149},  {321, 21},
                 {-7, 0}, {-8, -1}, {-15, -1}, {-1500, -100}, {-1485, -99}, {-40, -3}};
    for (const auto& c : cases) EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
}

// A position saved in twips and applied again lands on the same pixel, also off screen.
TEST(Twips, PixelPositionsSurviveTheRoundTrip) {
    for (int px : {-300, -101, -100, -1, 0, 1, 99, 1279})
        EXPECT_EQ(TwipsToPixels(PixelsToTwips(px)), px);
}

// Every control the colour helper paints keeps its colours while enabled and shows its text
// dimmed, half way to its back colour, while disabled.
TEST(Twips, DisabledControlsGetADimmedTextColour) {
    const struct {
        int32_t fore, back;
        QColor dimmed;
    } cases[] = {
        {VbRgb(255, 255, 255), VbRgb(0, 0, 0), QColor(127, 127, 127)},
        {VbRgb(255, 255, 255), VbRgb(64, 64, 64), QColor(159, 159, 159)},
        {VbRgb(0, 0, 0), VbRgb(255, 255, 255), QColor(127, 127, 127)},
        {VbRgb(255, 0, 0), VbRgb(0, 0, 255), QColor(127, 0, 127)},
    };
    for (const auto& c : cases) {
        QLabel label;
        QLineEdit box;
        QCheckBox check;
        SetWidgetColours(&label, c.fore, c.back);
        SetWidgetColours(&box, c.fore, c.back);
        SetCheckBoxColours(&check, c.fore, c.back);
        for (QWidget* w : std::initializer_list<QWidget*>{&label, &box, &check}) {
            const QPalette p = w->palette();
            EXPECT_EQ(p.color(QPalette::Active, QPalette::WindowText), ColorFromVb(c.fore));
            EXPECT_EQ(p.color(QPalette::Disabled, QPalette::WindowText), c.dimmed);
            EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText), c.dimmed);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{&label, &box}) {
            EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Text), ColorFromVb(c.fore));
            EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Text), c.dimmed);
        }
        // The check box's square: white with a black mark, a grey one when disabled.
        const QPalette p = check.palette();
        EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(p.color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(127, 127, 127));
    }
}

}  // namespace
