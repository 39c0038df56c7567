#include "ui/widgets/twips.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "ui/widgets/colours.h"
#include "ui/widgets/twips_control.h"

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
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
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

// A control comes from its table row: its type made with its caption on the window, the system
// name as its object name, its rectangle in pixels.
TEST(TwipsControl, IsMadeNamedAndPlacedFromItsTableRow) {
    QWidget window;
    const struct {
        const char* name;
        TwipsRect at;
        QRect pixels;
    } rows[] = {
        {"cmdOK", {4020, 1440, 1095, 375}, QRect(268, 96, 73, 25)},
        {"cmdTime", {5265, 270, 255, 255}, QRect(351, 18, 17, 17)},  // beyond the client area
        {"lblDaiLabel", {240, 1440, 375, 255}, QRect(16, 96, 25, 17)},
        {"Line1", {180, 5265, 5490, 15}, QRect(12, 351, 366, 1)},
        {"offLeft", {-1500, -8, 7, 8}, QRect(-100, -1, 0, 1)},
    };
    for (const auto& r : rows) {
        auto* b = MakeTwipsControl<QPushButton>(&window, r.name, r.at, QStringLiteral("OK"));
        EXPECT_EQ(b->parentWidget(), &window) << r.name;
        EXPECT_EQ(b->objectName(), QString::fromLatin1(r.name));
        EXPECT_EQ(b->geometry(), r.pixels) << r.name;
        EXPECT_EQ(b->text(), QStringLiteral("OK"));
    }
    // A control without a caption is made from its parent alone.
    auto* bar = MakeTwipsControl<QScrollBar>(&window, "scrYear", {960, 480, 255, 735});
    EXPECT_EQ(bar->geometry(), QRect(64, 32, 17, 49));
    EXPECT_EQ(window.findChild<QScrollBar*>(QStringLiteral("scrYear")), bar);
}

// 0x00BBGGRR both ways, and a fore colour set alone keeps the back colour set before it.
TEST(Colours, ConvertBothWaysAndTheForeColourAloneKeepsTheBack) {
    const struct {
        int32_t vb;
        QColor colour;
    } cases[] = {{0, QColor(0, 0, 0)},
                 {0x00FFFFFF, QColor(255, 255, 255)},
                 {0x00332211, QColor(0x11, 0x22, 0x33)},
                 {VbRgb(64, 64, 64), QColor(64, 64, 64)},
                 {kVbTeal, QColor(0, 128, 128)}};
    for (const auto& c : cases) {
        EXPECT_EQ(ColorFromVb(c.vb), c.colour) << c.vb;
        EXPECT_EQ(VbFromColor(c.colour), c.vb) << c.vb;
    }
    QLabel label;
    SetWidgetColours(&label, kVbWhite, kVbDarkGrey);
    SetForeColour(&label, kVbGrey);
    EXPECT_EQ(WidgetForeColour(&label), kVbGrey);
    EXPECT_EQ(WidgetBackColour(&label), kVbDarkGrey);
    EXPECT_TRUE(label.autoFillBackground());
    // Over the window behind it, a line or caption paints no back of its own.
    QLabel caption;
    SetForeColour(&caption, kVbWhite);
    EXPECT_EQ(WidgetForeColour(&caption), kVbWhite);
    EXPECT_FALSE(caption.autoFillBackground());
}

}  // namespace
