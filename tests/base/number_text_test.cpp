#include "base/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace vorlix {
namespace {

struct TextCase {
    double value;
    const char* text;
};

constexpr TextCase TextCases[] = {
    {0, "       0        "},
    {2, "       2        "},
    {-3, "      -3        "},
    {2.5, "       2.5      "},
    {-0.125, "      -0.125    "},
    {1.0 / 3, "       0.3333333"},
    {2.0 / 3, "       0.6666667"},
    {M_PI, "       3.1415927"},
    {123456.789, "  123456.789    "},
    {1234567.123456, " 1234567.1235   "},
    {9999999, " 9999999        "},
    {9999999.99999, "10000000        "},
    {10000000, " 1.00000000 E+07"},
    {12345678, " 1.23456780 E+07"},
    {99999999.99, " 1.00000000 E+08"},
    {0.001, "       0.001    "},
    {0.00099999999999, " 1.00000000 E-03"},
    {0.000123, " 1.23000000 E-04"},
    {1.7e38, " 1.70000000 E+38"},
    {-0.0005, "-5.00000000 E-04"},
    // the 17-character text
    {-9999999.99999, "-10000000        "},
    // exact expansion, half up: printf would give ...88 E+09 and ...1035 E-05
    {1234567885, " 1.23456789 E+09"},
    {0x1p-14, " 6.10351563 E-05"},
    // the first dropped digit alone decides, from the exact expansion
    {1.00000005, "       1        "},  // exactly 1.0000000499999999...
    {2.00000005, "       2.0000001"},
    {-0.0, "       0        "},
    {1e-38, " 1.00000000 E-38"},
    {1e100, " 1.00000000 E+100"},
    {0.0099999999, "       0.01     "},
    {4096, "    4096        "},
};

TEST(FormatNumber, GivesTheFixedWidthText) {
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value).View(), c.text);
    }
}

TEST(FormatNumber, KeepsTheDecimalPointInColumnNine) {
    for (double v : {1.5, 22.25, 333.125, 4444.0625, -1.5, 0.5}) {
        SCOPED_TRACE(v);
        const NumberText text = FormatNumber(v);
        EXPECT_EQ(text.Length(), 16u);
        EXPECT_EQ(text[8], '.');
    }
}

TEST(FormatNumber, ShowsNoGarbageForValuesTheEngineNeverLetsOut) {
    EXPECT_EQ(FormatNumber(INFINITY).Length(), 16u);
    EXPECT_EQ(FormatNumber(NAN).Length(), 16u);
    EXPECT_EQ(FormatNumber(1.7976931348623157e308).View(), " 1.79769313 E+308");
    EXPECT_EQ(FormatNumber(4.9e-324).View(), " 4.94065646 E-324");
}

}  // namespace
}  // namespace vorlix

// ---- against exact decimal expansions ------------------------------------

namespace vorlix {
namespace {

// The text FormatNumber must give in the scientific form, from the exact
// expansion glibc prints at full precision: ten digits truncated, half up
// at the tenth.
std::string ScientificOracle(double value) {
    char exact[900];
    std::snprintf(exact, sizeof exact, "%.800e", std::fabs(value));
    std::string digits{exact[0]};
    digits.append(exact + 2, 9);
    int exponent = std::atoi(std::strchr(exact, 'e') + 1);
    long long kept = std::stoll(digits.substr(0, 9)) + (digits[9] >= '5' ? 1 : 0);
    if (kept == 1000000000) {
        kept = 100000000;
        ++exponent;
    }
    const std::string d = std::to_string(kept);
    char text[32];
    std::snprintf(text, sizeof text, "%c%c.%s E%c%02d", value < 0 ? '-' : ' ', d[0], d.c_str() + 1,
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    return text;
}

TEST(FormatNumber, ScientificDigitsFollowTheExactExpansionAtEveryMagnitude) {
    std::mt19937_64 random(14);
    for (int i = 0; i < 50000; ++i) {
        // Any bit pattern of a finite value outside the fixed range, from
        // subnormals to the largest double: the fast digits and the big
        // integer both.
        double value = 0;
        do {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value) || value == 0 ||
                 (std::fabs(value) >= 0.001 && std::fabs(value) < 10000000.0));
        ASSERT_EQ(FormatNumber(value).View(), ScientificOracle(value)) << value;
    }
    // Rounding at the tenth digit, at the edges of the 128-bit range.
    for (double value : {1e-23, 9.99999999949e-24, 1.2345678950000001e-20, 3.4028236692093846e38,
                         0x1p127, 0x1p128, 99999999.95, 999999999.5, 1e10 - 0.5}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatNumber(value).View(), ScientificOracle(value));
    }
}

TEST(FormatNumber, FixedDigitsFollowTheExactExpansion) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> exponent(-3, 7);
    for (int i = 0; i < 50000; ++i) {
        const double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        if (std::fabs(value) < 0.001 || std::fabs(value) >= 10000000.0) continue;
        // Exact to the digit that decides: value * 10^(decimals + 1), truncated.
        const double magnitude = std::fabs(value);
        const int decimals = magnitude >= 1e6 ? 4 : magnitude >= 1e5 ? 5 : magnitude >= 1e4 ? 6 : 7;
        char exact[1200];
        std::snprintf(exact, sizeof exact, "%.1100f", magnitude);
        std::string digits(exact, std::strchr(exact, '.'));
        digits.append(std::strchr(exact, '.') + 1, static_cast<std::size_t>(decimals + 1));
        const long long truncated = std::stoll(digits);
        const long long scaled = truncated / 10 + (truncated % 10 >= 5 ? 1 : 0);
        long long unit = 1;
        for (int k = 0; k < decimals; ++k) unit *= 10;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s%lld.%0*lld%0*d", value < 0 ? "-" : "",
                      scaled / unit, decimals, scaled % unit, 7 - decimals, 0);
        // FormatNumber blanks the zeros and the point; compare without them.
        std::string shown(FormatNumber(value).View());
        std::string plain = expected;
        while (!plain.empty() && plain.back() == '0') plain.pop_back();
        if (!plain.empty() && plain.back() == '.') plain.pop_back();
        const std::size_t first = shown.find_first_not_of(' ');
        const std::size_t last = shown.find_last_not_of(' ');
        ASSERT_EQ(shown.substr(first, last - first + 1), plain) << value;
    }
}

TEST(DecimalToNumber, RoundsLikeACorrectStrtod) {
    std::mt19937_64 random(16);
    std::uniform_int_distribution<int> length(1, 79);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> power(-120, 100);
    for (int i = 0; i < 100000; ++i) {
        std::string digits(1, static_cast<char>('1' + digit(random) % 9));
        const int n = length(random);
        // Long runs of 0 or 9 make texts close to ties and to powers of two.
        const int run = i % 3 == 0 ? 0 : (i % 3 == 1 ? 9 : -1);
        while (static_cast<int>(digits.size()) < n)
            digits.push_back(
                static_cast<char>('0' + (run >= 0 && digits.size() > 3 ? run : digit(random))));
        const int p = power(random);
        const std::string text = digits + "e" + std::to_string(p);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(DecimalToNumber(digits, p), expected) << text;
    }
    // Exact ties between two doubles go to the even one.
    EXPECT_EQ(DecimalToNumber("9007199254740993", 0), 9007199254740992.0);
    EXPECT_EQ(DecimalToNumber("9007199254740995", 0), 9007199254740996.0);
    EXPECT_EQ(DecimalToNumber("17976931348623157", 292), 1.7976931348623157e308);
}

}  // namespace
}  // namespace vorlix
