#include "base/cp437.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(Cp437Table, EveryCodeRoundTripsThroughUnicode) {
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code))), code);
    }
    EXPECT_EQ(Cp437ToUnicode(0), U' ');  // code 0 shows as a blank
}

struct NamedCharacter { char32_t point; int code; };
constexpr NamedCharacter NamedCharacters[] = {
    {U'►', 16}, {U'◄', 17}, {U'─', 196}, {U'┘', 217}, {U'ö', 148}, {U'ä', 132},
    {U'ü', 129}, {U'Ä', 142}, {U'Ö', 153}, {U'Ü', 154}, {U'ß', 225}, {U'§', 21},
    {U'°', 248}, {U'µ', 230}, {U'⌂', 127}, {U'€', -1}, {U'→', 26},
};

TEST(Cp437Table, KnowsTheCharactersOfTheProgram) {
    for (const NamedCharacter& c : NamedCharacters) {
        SCOPED_TRACE(static_cast<int>(c.point));
        EXPECT_EQ(UnicodeToCp437(c.point), c.code);
    }
}

TEST(Cp437Literal, ConvertsUtf8AndTakesInvalidBytesAsTheyAre) {
    EXPECT_EQ(Cp437("für").View(), std::string_view("f\x81r"));
    EXPECT_EQ(Cp437("<─┘").View(), std::string_view("<\xC4\xD9"));
    EXPECT_EQ(Cp437("a\xFF" "b").View(), std::string_view("a\xFF" "b"));
    EXPECT_EQ(Cp437("\xC3").View(), std::string_view("\xC3"));  // cut sequence
    EXPECT_EQ(Cp437<4>("abcdef").View(), "abcd");
}

TEST(Utf8, DecodingRefusesOverlongAndSurrogateForms) {
    char32_t point = 0;
    EXPECT_EQ(DecodeUtf8("\xC0\xAF", point), 0);
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80", point), 0);
    EXPECT_EQ(DecodeUtf8("\xE2\x94\x80", point), 3);
    EXPECT_EQ(point, U'─');
    char out[4];
    EXPECT_EQ(EncodeUtf8(U'─', out), 3);
    EXPECT_EQ(std::string_view(out, 3), "\xE2\x94\x80");
}

}  // namespace
}  // namespace vorlix
