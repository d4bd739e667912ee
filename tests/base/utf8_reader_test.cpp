// utf8_reader_test.cpp — one character at the front of a byte stream.
#include "base/utf8_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace vorlix {
namespace {

struct FrontCase {
    std::string_view bytes;
    int count;       // PeekUtf8's result
    char32_t point;  // when count > 0
    int looked;      // bytes looked at: never beyond the character
};

constexpr FrontCase FrontCases[] = {
    {"A\xC3", 1, U'A', 1},
    {"\xC3\xA4z", 2, U'ä', 2},
    {"\xE2\x94\x80\x80", 3, U'─', 3},
    {"\xF0\x9F\x98\x80!", 4, U'😀', 4},
    {"\xC3", 0, 0, 2},  // the stream ends inside the character
    {"\xC3"
     "A",
     0, 0, 2},                      // broken off by a byte that does not continue it
    {"\xC0\xAF", 0, 0, 1},          // a lead byte of overlong forms only
    {"\x80", 0, 0, 1},              // a continuation byte alone
    {"\xF5\x80\x80\x80", 0, 0, 1},  // beyond U+10FFFF by its lead byte
    {"\xED\xA0\x80", 0, 0, 3},      // a surrogate
    {"\xE0\x80\x80", 0, 0, 3},      // overlong
    {"", 0, 0, 1},
};

TEST(Utf8Front, DecodesOneCharacterWithoutLookingPastIt) {
    for (const FrontCase& c : FrontCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        int looked = 0;
        const auto peek = [&](int k) {
            looked = std::max(looked, k + 1);
            return k < static_cast<int>(c.bytes.size())
                       ? static_cast<int>(Byte(c.bytes[static_cast<std::size_t>(k)]))
                       : -1;
        };
        char32_t point = 0;
        EXPECT_EQ(PeekUtf8(peek, point), c.count);
        if (c.count > 0) {
            EXPECT_EQ(point, c.point);
        }
        EXPECT_EQ(looked, c.looked);
    }
}

TEST(Utf8Reader, ABrokenCharacterLeavesTheByteToStartAfresh) {
    Utf8Reader reader;
    char32_t point = 0;
    EXPECT_EQ(reader.Feed(0xE2, point), Utf8Step::More);
    EXPECT_TRUE(reader.Pending());
    EXPECT_EQ(reader.Feed(0xC3, point), Utf8Step::Broken);
    EXPECT_FALSE(reader.Pending());
    EXPECT_EQ(reader.Feed(0xC3, point), Utf8Step::More);
    EXPECT_EQ(reader.Feed(0xB6, point), Utf8Step::Done);
    EXPECT_EQ(point, U'ö');
}

}  // namespace
}  // namespace vorlix
