#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlix {
namespace {

struct TextCase { double value; const char* text; };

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
