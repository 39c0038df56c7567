#include "platform/twips.h"

#include <gtest/gtest.h>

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

}  // namespace
