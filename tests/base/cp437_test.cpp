#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

// The pictures CP437 shows in the places of the key codes and the line end
// are read as the unknown character: read as their codes they would act as
// those keys. Every other code comes back from what it shows.
TEST(Cp437Table, EveryCodeRoundTripsThroughUnicode) {
    constexpr std::string_view Controls(
        "\x01\x02\x03\x04\x05\x06\x07\x08\x0a\x0d\x10\x12\x13\x16\x18\x19\x1b");
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool control = Controls.find(static_cast<char>(code)) != std::string_view::npos;
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(code))),
                  control ? UnknownCharacter : code);
    }
    EXPECT_EQ(Cp437ToUnicode(0), U' ');  // code 0 shows as a blank
}

struct NamedCharacter {
    char32_t point;
    int code;
};
constexpr NamedCharacter NamedCharacters[] = {
    {U'◄', 17},
    {U'─', 196},
    {U'┘', 217},
    {U'ö', 148},
    {U'ä', 132},
    {U'ü', 129},
    {U'Ä', 142},
    {U'Ö', 153},
    {U'Ü', 154},
    {U'ß', 225},
    {U'§', 21},
    {U'°', 248},
    {U'µ', 230},
    {U'⌂', 127},
    {U'→', 26},
    {U'\u00A0', 255},
    {U'■', 0xFE},
    // typographic look-alikes read as the ASCII they stand for
    {U'−', '-'},
    {U'‐', '-'},
    {U'‑', '-'},
    {U'‒', '-'},
    {U'–', '-'},
    {U'—', '-'},
    {U'―', '-'},
    {U'×', '*'},
    {U'β', 225},
    {U'μ', 230},
    // what CP437 lacks, and pictures that would act as keys: unknown
    {U'€', UnknownCharacter},
    {U'\u2016', UnknownCharacter},
    {U'\u2009', UnknownCharacter},
    {U'\U0001F600', UnknownCharacter},
    {U'\u200B', UnknownCharacter},
    {U'♪', UnknownCharacter},
    {U'◙', UnknownCharacter},
    {U'←', UnknownCharacter},
    {U'►', UnknownCharacter},
    {U'\uFEFF', -1},  // the byte order mark is no character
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
    EXPECT_EQ(Cp437("a\xFF"
                    "b")
                  .View(),
              std::string_view("a\xFF"
                               "b"));
    EXPECT_EQ(Cp437("\xC3").View(), std::string_view("\xC3"));  // cut sequence
    EXPECT_EQ(Cp437<4>("abcdef").View(), "abcd");
    // as the input reads them: look-alikes, unknown characters, no mark
    EXPECT_EQ(Cp437("F(X)=X−1×2").View(), "F(X)=X-1*2");
    EXPECT_EQ(Cp437("2€3♪").View(), std::string_view("2\xFE"
                                                     "3\xFE"));
    EXPECT_EQ(Cp437("\xEF\xBB\xBF"
                    "A=1")
                  .View(),
              "A=1");
}

// The codes 32..126 go as they are, eight at a time; the rest by table,
// the control codes as the writer asks.
TEST(Cp437Text, BecomesUtf8WithTheControlCodesAsAsked) {
    struct Case {
        Cp437Controls controls;
        std::string_view utf8;
    };
    constexpr char Text[] = "Zeile 1:\x00\x0a\x0d\x7f\x81\xc4 und mehr Text";
    constexpr char Ascii[] = "Zeile 1:\0\n\r\x7fü─ und mehr Text";
    const std::string_view text(Text, sizeof Text - 1);
    const Case cases[] = {
        {Cp437Controls::Pictures, "Zeile 1: ◙♪⌂ü─ und mehr Text"},
        {Cp437Controls::LineEnds, "Zeile 1: \n♪⌂ü─ und mehr Text"},
        {Cp437Controls::Ascii, std::string_view(Ascii, sizeof Ascii - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.controls));
        char out[4 * sizeof Text];
        EXPECT_EQ(std::string_view(out, Cp437ToUtf8(text, out, c.controls)), c.utf8);
    }
}

TEST(Cp437Text, InPiecesIsTheWholeInOrder) {
    std::string text;
    for (int code = 0; code < 256; ++code) text.push_back(static_cast<char>(code));
    std::string whole(4 * text.size(), '\0');
    whole.resize(Cp437ToUtf8(text, whole.data()));
    std::string pieces;
    int calls = 0;
    EXPECT_TRUE(Cp437ToUtf8Pieces(text, Cp437Controls::Pictures, [&](std::string_view utf8) {
        pieces.append(utf8);
        return ++calls > 0;
    }));
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(calls, 4);
    calls = 0;
    EXPECT_FALSE(Cp437ToUtf8Pieces(text, Cp437Controls::Pictures,
                                   [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);  // no piece after the one refused
    calls = 0;
    EXPECT_TRUE(Cp437ToUtf8Pieces("", Cp437Controls::Pictures, [&](std::string_view utf8) {
        ++calls;
        return utf8.empty();
    }));
    EXPECT_EQ(calls, 1);  // an empty text is one empty piece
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
