// terminal_charset_test.cpp — a terminal that is not UTF-8: what it is
// shown in place of what it lacks, and how its typed bytes are read.
#include "frontend/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vorlix {
namespace {

// The C locale: ASCII out, UTF-8 or Latin-1 in.
class AsciiTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        (void)std::setlocale(LC_CTYPE, "C");
        TerminalCharset::Choose();
    }
    void TearDown() override {
        (void)std::setlocale(LC_CTYPE, "C.UTF-8");
        TerminalCharset::Choose();
    }
};

std::u32string Typed(std::string_view bytes) {
    TerminalCharset::InputReader reader;
    TerminalCharset::TypedCharacters typed;
    std::u32string points;
    for (const char c : bytes) {
        typed.count = 0;
        reader.Feed(static_cast<std::uint8_t>(c), typed);
        points.append(typed.points, static_cast<std::size_t>(typed.count));
    }
    typed.count = 0;
    reader.Flush(typed);
    points.append(typed.points, static_cast<std::size_t>(typed.count));
    return points;
}

TEST_F(AsciiTerminal, ShowsAsciiAndSubstitutesTheRest) {
    EXPECT_FALSE(TerminalCharset::Utf8());
    EXPECT_TRUE(TerminalCharset::Shows(U'A'));
    struct SubstituteCase {
        char32_t point;
        char cell;
        std::string_view text;
    };
    constexpr SubstituteCase cases[] = {
        {U'ä', 'a', "ae"},
        {U'Ü', 'U', "Ue"},
        {U'ß', 's', "ss"},
        {U'─', '-', "-"},
        {U'│', '|', "|"},
        {U'┘', '+', "+"},
        {U'═', '=', "="},
        {U'░', '#', "?"},
        {U'π', '?', "?"},
        {U'·', '|', "|"},
        // the line editor's scroll markers point as they do, never read as a typed "?"
        {U'►', '>', ">"},
        {U'◄', '<', "<"},
    };
    for (const SubstituteCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.point));
        EXPECT_FALSE(TerminalCharset::Shows(c.point));
        EXPECT_EQ(TerminalCharset::CellSubstitute(c.point), c.cell);
        EXPECT_EQ(TerminalCharset::TextSubstitute(c.point), c.text);
    }
}

TEST_F(AsciiTerminal, ReadsUtf8WhereTheBytesFormItElseLatin1) {
    EXPECT_EQ(Typed("a\xc3\xb6"
                    "b"),
              U"aöb");                              // UTF-8 ö
    EXPECT_EQ(Typed("\xe4\xf6\xfc\xdf"), U"äöüß");  // Latin-1, E4 and DF begin no UTF-8 here
    EXPECT_EQ(Typed("\xc4"), U"Ä");                 // nothing followed
    EXPECT_EQ(Typed("\x85\x9b"
                    "x"),
              U"x");  // 8-bit controls are dropped
    EXPECT_EQ(Typed("\xe2\x94\x80"), U"─");
    // A character broken off: its bytes as Latin-1, the byte after it afresh.
    EXPECT_EQ(Typed("\xe2"
                    "A"),
              U"âA");
    EXPECT_EQ(Typed("\xc3\xc3\xb6"), U"Ãö");
    EXPECT_EQ(Typed("\xe0\x80\xaf"), U"à¯");  // overlong: no character
}

TEST(Utf8Terminal, ShowsEverything) {
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    TerminalCharset::Choose();
    EXPECT_TRUE(TerminalCharset::Utf8());
    EXPECT_TRUE(TerminalCharset::Shows(U'─'));
    EXPECT_TRUE(TerminalCharset::Shows(U'⡥'));
}

}  // namespace
}  // namespace vorlix
