/*
 * Turns what was typed into a value box into a scroll position. TypedScrollValue cuts the text to
 * its tail, LeadingNumber drops white space, folds full-width characters to ASCII and parses the
 * number at the start, and the result is rounded and fitted to the range. Text without a number
 * becomes 0 and a huge exponent becomes infinity, so the range test settles both and no error is
 * reported.
 */
#include "core/schedule/typed_value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kTypedTail = 5;  // only the last five characters of a box count

// A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Infinity fails both
// comparisons and comes out as infinity.
double roundHalfEven(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// An input method left in full-width mode types "１２" or "－５": they read as "12" and "-5".
char asciiForm(QChar c) {
    char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) u = static_cast<char16_t>(u - 0xFEE0);  // full-width ASCII
    if (u == 0x3000) u = u' ';                                              // ideographic space
    if (u == 0x2212) u = u'-';                                              // minus sign
    // Any other character becomes NUL, which is no digit, so the number ends there.
    return u < 0x80 ? static_cast<char>(u) : '\0';
}

}  // namespace

double LeadingNumber(const QString& text) {
    std::string s;
    for (const QChar c : text) {
        const char a = asciiForm(c);
        if (a != ' ' && a != '\t' && a != '\n' && a != '\r') s.push_back(a);
    }

    size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) number.push_back(s[i++]);
    const size_t digitsFrom = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) number.push_back(s[i++]);
    bool anyDigit = i > digitsFrom;
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        const size_t fractionFrom = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            number.push_back(s[i++]);
        anyDigit = anyDigit || i > fractionFrom;
    }
    if (!anyDigit) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // The exponent counts only when a digit follows, so "5e" reads 5; a "d" is stored as "e",
        // so "1d3" reads 1000.
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent.push_back(s[j++]);
        const size_t expFrom = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            exponent.push_back(s[j++]);
        if (j > expFrom) number += exponent;
    }
    // from_chars reads in the C locale whatever the user's locale, but takes no plus sign.
    const bool negative = number.front() == '-';
    const char* first = number.data() + ((number.front() == '-' || number.front() == '+') ? 1 : 0);
    double value = 0;
    const auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Tiny exponents read 0, huge ones beyond any range.
        const bool huge = number.find("e-") == std::string::npos;
        value = huge ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

int TypedScrollValue(const QString& text, int top, int bottom) {
    // The cut comes before spaces are dropped: "12 345" becomes "2 345" and reads 2345.
    const double n = roundHalfEven(LeadingNumber(text.right(kTypedTail)));
    // With top 60 and bottom -1, 75 gives 59, -5 gives 0 and 60 stays 60. Infinity is caught here
    // too, before the cast to int.
    if (n < bottom) return bottom + 1;
    if (n > top) return top - 1;
    return static_cast<int>(n);
}
