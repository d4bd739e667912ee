// echo_line_test.cpp — a line typed with echo: what is kept, what the screen shows.
#include "machine/echo_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "machine/frontend.h"
#include "machine/machine.h"
#include "machine_probe.h"

namespace vorlix {
namespace {

using testing::ExitCodeOf;
using testing::ScreenRow;

// Fills a text with blanks to the full screen width, since ScreenRow gives the whole row; a longer
// text would be cut.
std::string Padded(std::string text) {
    text.resize(ScreenColumns, ' ');
    return text;
}

// Types `keys` into the machine's queue as it empties, like a keyboard;
// when they run out, the input ends.
class TypingFrontend : public Frontend {
public:
    explicit TypingFrontend(std::string keys) : keys_(std::move(keys)) {}
    void Transcript(std::string_view) override {}
    void Present() override {}
    // One byte is handed over per wait, so the two bytes of an extended key arrive in separate
    // waits. The input ends only when a byte beyond the last is asked for, so a script that closes
    // with Enter never gets there.
    void WaitForInput() override {
        if (next_ == keys_.size()) EndProgram(0);
        (void)PushKeyBytes(std::string_view(keys_).substr(next_++, 1));
    }
    void ReadLine(LineText&) override {}

private:
    std::string keys_;
    std::size_t next_ = 0;
};

// The keys are a std::string because a script may contain zero bytes, which would end a C string
// early.
struct EchoCase {
    const char* name;
    std::string keys;
    std::string line;      // what is kept
    std::string firstRow;  // row 1 of the screen afterwards
};

TEST(EchoLine, KeepsPrintableKeysAndEchoesWhatItKeeps) {
    const std::string Long(85, '7');
    // The extended key case gives its length, 7, to keep the zero byte, and splits its literal so
    // that the 2 is not read as part of the hex escape before it. In the Backspace case the third
    // \b meets an empty line and changes nothing.
    const EchoCase cases[] = {
        {"Enter ends the line", "2+3\r", "2+3", "2+3"},
        {"Backspace takes the last back", "12\b\b\b3\r", "3", "3"},
        {"extended and control keys type nothing",
         std::string("1\0\x4b\x19\x1b"
                     "2\r",
                     7),
         "12", "12"},
        {"a CP437 character stays one", "\x94\r", "\x94", "\x94"},
        {"beyond 81 characters nothing is kept", Long + "\r", Long.substr(0, 81),
         Long.substr(0, 40)},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypingFrontend keyboard(c.keys);
        InitMachine(&keyboard);
        LineText line;
        EXPECT_TRUE(ReadEchoedLine(line));
        EXPECT_EQ(line.View(), c.line);
        EXPECT_EQ(ScreenRow(1), Padded(c.firstRow));
    }
    // The keyboards were local to the loop, so the machine is left without a frontend.
    InitMachine(nullptr);
}

TEST(EchoLine, BackspaceReturnsAcrossTheWrap) {
    // The 41st character stands alone on row 2. The first Backspace removes it, the second must go
    // back to column 40 of row 1, and 39 characters remain.
    TypingFrontend keyboard(std::string(41, 'a') + "\b\b");
    InitMachine(&keyboard);
    LineText line;
    // The line is filled as keys arrive, so its content can still be checked after the end of
    // input has cut the reading short.
    EXPECT_EQ(ExitCodeOf([&] { (void)ReadEchoedLine(line); }), 0);  // no Enter: the input ends
    EXPECT_EQ(line.Length(), 39u);
    EXPECT_EQ(ScreenRow(1), std::string(39, 'a') + " ");
    EXPECT_EQ(ScreenRow(2), Padded(""));
    EXPECT_EQ(CursorColumn(), 40);
    EXPECT_EQ(CursorRow(), 1);
    InitMachine(nullptr);
}

TEST(EchoLine, TheEndKeyEndsOnlyAnEmptyLine) {
    InitMachine(nullptr);
    ASSERT_TRUE(PushKeyBytes("\x04"));
    LineText line;
    EXPECT_FALSE(ReadEchoedLine(line, 4));
    InitMachine(nullptr);
    // After the 5 the same key neither ends the line nor is kept; Enter ends it, and the result is
    // true.
    ASSERT_TRUE(PushKeyBytes("5\x04\r"));
    EXPECT_TRUE(ReadEchoedLine(line, 4));
    EXPECT_EQ(line.View(), "5");
    InitMachine(nullptr);
}

}  // namespace
}  // namespace vorlix
