/*
 * Pins how single option bits are read from a stored flags word and which values a newly made
 * ClockSettings holds. HasOption takes the word as a signed number, so the cases cover words on
 * both sides of zero.
 */
#include "core/base/clock_options.h"

#include <gtest/gtest.h>

#include "core/base/clock_settings.h"
#include "support/qstring_printer.h"

namespace {

// The flags word is stored as a signed 16-bit number: the window-block bit makes it negative.
TEST(ClockOptions, EachBitIsSeenAloneAndInANegativeWord) {
    const struct {
        uint16_t word;
        uint16_t bit;
        bool set;
    } cases[] = {
        {0x0000, kOption24Hour, false},      {0x0001, kOption24Hour, true},
        {0x0002, kOption24Hour, false},      {0x0002, kOptionNotOnTop, true},
        {0x0010, kOptionCompact, true},      {0x0020, kOptionCompact, false},
        {0x0020, kOptionUnused5, true},      {0x8000, kOptionWindowBlock, true},
        {0x7FFF, kOptionWindowBlock, false}, {0x8013, kOptionNotOnTop, true},
        {0x8013, kOptionCompact, true},      {0x8013, kOptionUnused5, false},
        {0xFFFF, kOption24Hour, true},       {0xFFFF, kOptionWindowBlock, true},
    };
    // The words are written unsigned and cast on the call: 0x8013 becomes -32749 and has bits 15,
    // 4, 1 and 0 set, so kOptionUnused5 (0x0020) is clear in it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " bit " << c.bit);
        EXPECT_EQ(HasOption(static_cast<int16_t>(c.word), c.bit), c.set);
    }
}

TEST(ClockOptions, AFreshClockStartsWithTheDefaults) {
    const ClockSettings fresh;
    EXPECT_EQ(fresh.OptionFlags, 0);
    EXPECT_EQ(fresh.AmText, QStringLiteral("午前"));
    EXPECT_EQ(fresh.PmText, QStringLiteral("午後"));
    EXPECT_TRUE(fresh.Hour24Text.isEmpty());
    // Red and blue are equal in all three colours, so these values read the same in RGB and BGR
    // order.
    EXPECT_EQ(fresh.TextColor, 0x00FF00);        // green text
    EXPECT_EQ(fresh.LabelBackColor, 0x000000);   // on black
    EXPECT_EQ(fresh.WindowBackColor, 0x3F3F3F);  // in a dark grey window
}

}  // namespace
