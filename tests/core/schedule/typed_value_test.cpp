#include "core/schedule/typed_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TypedValue, LeadingNumberReadsTheStartOfTheText) {
    const struct {
        const char16_t* text;
        double expected;
    } cases[] = {
        {u"12", 12},
        {u"  7 ", 7},
        {u"1 2", 12},
        {u"-5", -5},
        {u"+8", 8},
        {u"abc", 0},
        {u"", 0},
        {u"12abc", 12},
        {u"3.75", 3.75},
        {u".5", 0.5},
        {u"-", 0},
        {u".", 0},
        {u"2e2", 200},
        {u"2E-1", 0.2},
        {u"1d1", 10},
        {u"4e", 4},
        {u"7-3", 7},
        {u"0x10", 0},
        {u"\t9\n", 9},
        // full-width forms, as an input method in full-width mode types them
        {u"４", 4},
        {u"１２", 12},
        {u"－５", -5},
        {u"＋８", 8},
        {u"３．５", 3.5},
        {u"１　２", 12},
        {u"\u22123", -3},
        {u"１２ａ", 12},
        {u"ａｂｃ", 0},
        {u"２ｅ２", 200},
        {u"日", 0},
        {u"－", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(std::isinf(LeadingNumber(QStringLiteral("1e999"))));
    EXPECT_EQ(LeadingNumber(QStringLiteral("1e-999")), 0.0);
}

TEST(TypedValue, PulledIntoTheScrollBarRange) {
    // Ranges as the dialog's scroll bars hold them: top first.
    const struct {
        const char16_t* text;
        int top, bottom, expected;
    } cases[] = {
        // months of a date: 13 .. 0
        {u"99", 13, 0, 12},
        {u"-5", 13, 0, 1},
        {u"abc", 13, 0, 0},
        {u"13", 13, 0, 13},
        {u"0", 13, 0, 0},
        {u"14", 13, 0, 12},
        {u"99999", 13, 0, 12},   // five digits: beyond 16 bits, still just "above the top"
        {u"-99999", 13, 0, 12},  // the sign lies outside the last five characters
        {u"-9999", 13, 0, 1},
        {u"1e999", 13, 0, 12},
        {u"12345678", 13, 0, 12},  // only the last five characters count: 45678
        {u"xyz000012", 13, 0, 12},
        {u"abcde7", 13, 0, 0},  // "bcde7" does not start with a number
        // hours and minutes: 24 .. -1 and 60 .. -1
        {u"-1", 24, -1, -1},
        {u"-7", 24, -1, 0},
        {u"25", 24, -1, 23},
        {u"60", 60, -1, 60},
        {u"61", 60, -1, 59},
        // halves round to even
        {u"2.5", 60, -1, 2},
        {u"3.5", 60, -1, 4},
        {u"4.49", 60, -1, 4},
        // intervals: 63 .. 0 months and 365 .. 0 days
        {u"64", 63, 0, 62},
        {u"400", 365, 0, 364},
        {u"365", 365, 0, 365},
        // full-width digits count like ASCII ones
        {u"１２", 13, 0, 12},
        {u"５０", 60, -1, 50},
        {u"－１", 24, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedScrollValue(QString::fromUtf16(c.text), c.top, c.bottom), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

}  // namespace
