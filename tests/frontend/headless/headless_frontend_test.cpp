// headless_frontend_test.cpp — the transcript on standard output and the
// decoding of standard input into keys and lines.
#include "frontend/headless/headless_frontend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../../console/headless_run.h"
#include "base/cp437.h"
#include "console/help_window.h"
#include "console/line_source.h"
#include "machine/keys.h"

namespace vorlix {
namespace {

using testing::ExitCodeOf;
using testing::HeadlessRun;

// What the file at `path` holds now.
std::string FileText(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    std::string text;
    // The int holds EOF apart from the byte 0xFF, which a char could confuse.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// ---- the transcript ----------------------------------------------------------

TEST(HeadlessTranscript, CarriesTeletypeTextAsUtf8AndLineEndsAsNewlines) {
    HeadlessRun run;
    OutputLine("Zeile 1");
    OutputLine(Cp437("weiter: <─┘, zurück: m").View());
    ScreenText("[d]");
    OutputText(Cp437("Überlauf ").View());
    // The empty line only ends the row that ScreenText and OutputText began, so both pieces share
    // one line of the transcript.
    OutputLine("");
    const char withZero[] = {'a', 0, 'b'};
    // The length is given because a plain C string would end at the zero and lose the b.
    OutputLine(std::string_view(withZero, 3));  // code 0 shows as a blank
    EXPECT_EQ(run.Output(), "Zeile 1\nweiter: <─┘, zurück: m\n[d]Überlauf \na b\n");
}

TEST(HeadlessTranscript, EncodesEveryCodeWhereverItStandsInALongLine) {
    // Plain ASCII is copied eight bytes at a time: codes outside 32..126 at
    // each place of such a block, and a code from 128 up after one.
    const struct {
        // A literal is split after its escape where the next letter is a hex digit, as in \x7f
        // before b, since the compiler would otherwise read that letter as part of the escape.
        std::string_view text;
        std::string utf8;
    } cases[] = {
        {"abcdefg\x7f", "abcdefg\u2302"},
        {"\x7f"
         "bcdefghij",
         "\u2302bcdefghij"},
        {"abcdefgh\x01ijklmnop", "abcdefgh\u263aijklmnop"},
        {"abc\x1f"
         "efghijklmnopq",
         "abc\u25bcefghijklmnopq"},
        {"abcdefghijklmnop\x81", "abcdefghijklmnop\u00fc"},
        {"abcdefgh ~}|{z_", "abcdefgh ~}|{z_"},
    };
    for (const auto& c : cases) {
        HeadlessRun run;
        OutputLine(c.text);
        EXPECT_EQ(run.Output(), c.utf8 + "\n") << c.utf8;
    }
}

TEST(HeadlessTranscript, ShowsNothingOfClearingWindowsOrDirectDrawing) {
    HeadlessRun run;
    ClearScreen();
    WriteCellCode(1, 1, 'X');
    RefreshDisplay();
    std::array<std::uint8_t, ScreenCells> buffer{};
    buffer.fill('H');
    ScreenRegionTransfer(TransferDirection::BufferToScreen, buffer);
    SetCursor(4, 4);
    WriteCharacters('y', 3);
    SetVideoMode(GraphicsMode4);
    WriteDot(1, 1, 1);
    SetVideoMode(TextVideoMode);
    // Not even a newline may appear: cursor moves, cell writes and mode changes leave no trace in
    // the transcript.
    EXPECT_EQ(run.Output(), "");
}

TEST(HeadlessTranscript, IsFlushedBeforeEveryWait) {
    char path[] = "/tmp/vorlix-transcript-XXXXXX";
    // mkstemp writes the chosen name into the array, so path must be writable and is valid for
    // FileText only after this call.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* out = fdopen(fd, "w");
    std::FILE* in = std::tmpfile();
    std::fputs("k", in);
    // The stream was just written; without going back to the start the first read would find the
    // end instead of the k.
    std::rewind(in);
    HeadlessFrontend frontend(in, out);
    InitMachine(&frontend);
    const auto onDisk = [&path] { return FileText(path); };
    ScreenText("[d]");
    EXPECT_EQ(onDisk(), "");  // still in the buffer
    EXPECT_EQ(ReadRawKey(), 'k');
    EXPECT_EQ(onDisk(), "[d]");
    ScreenText("mehr..");
    // The input holds a single k, so this read meets the end and the program's exit is caught; the
    // prompt must have been written out by then.
    EXPECT_EQ(ExitCodeOf([] { (void)ReadRawKey(); }), 0);
    EXPECT_EQ(onDisk(), "[d]mehr..");
    // The machine still points at the local front end, so it is detached before the streams close
    // and the object goes away.
    InitMachine(nullptr);
    std::fclose(in);
    std::fclose(out);
    std::remove(path);
}

TEST(HeadlessTranscript, IsWrittenOutOnlyWhenTheNextReadWouldBlock) {
    // Lines from a pipe: while more input is ready, nothing is written; the
    // read that would block writes the answers out first, and the partner
    // sends the next line only once it has them.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Two lines of four bytes each are in the pipe before the first read, so the second read has
    // no need to wait.
    ASSERT_EQ(write(pipeEnds[1], "2+3\nX=7\n", 8), 8);
    char path[] = "/tmp/vorlix-transcript-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* out = fdopen(fd, "w");
    // The stream takes over the read end of the pipe, so closing it later closes that descriptor
    // too.
    std::FILE* in = fdopen(pipeEnds[0], "r");
    HeadlessFrontend frontend(in, out);
    InitMachine(&frontend);
    PromptMode = false;
    const auto onDisk = [&path] { return FileText(path); };
    std::thread partner([&] {
        // The wait is bounded at 2000 rounds of 10 ms, about 20 seconds; after that the partner
        // sends E anyway, so a transcript that is not written out fails a check instead of hanging
        // the test.
        for (int i = 0; i < 2000 && onDisk() != "5\n7\n"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        (void)write(pipeEnds[1], "E\n", 2);
        // Closing the write end lets a reader see the end of input after E.
        close(pipeEnds[1]);
    });
    LineText line;
    ReadStandardLine(line);
    OutputLine("5");
    ReadStandardLine(line);
    EXPECT_EQ(line, "X=7");
    EXPECT_EQ(onDisk(), "");  // more input was ready
    OutputLine("7");
    ReadStandardLine(line);  // blocks until the partner has seen both answers
    EXPECT_EQ(line, "E");
    EXPECT_EQ(onDisk(), "5\n7\n");
    // The thread uses path and pipeEnds by reference, so it must finish before the cleanup below
    // and before they go out of scope.
    partner.join();
    InitMachine(nullptr);
    std::fclose(in);
    std::fclose(out);
    std::remove(path);
    PromptMode = true;
}

// ---- keys --------------------------------------------------------------------

struct KeyCase {
    const char* name;
    // Inputs with a zero byte are built with an explicit length, because a C string would stop
    // there.
    std::string input;
    std::vector<int> bytes;  // the raw key bytes, then the end of input
};

// A byte after a zero is a scan code and skips all translation: in 0, LF, 0, 0xC3 the LF stays 10
// instead of becoming Enter, and 0xC3 starts no UTF-8 sequence. A sequence that turns out broken
// is handed over byte by byte, while a valid character that has no key gives one UnknownCharacter,
// so the three bytes of € count once.
TEST(HeadlessKeys, DecodeStandardInputIntoKeyBytes) {
    const KeyCase cases[] = {
        {"plain", "ab", {'a', 'b'}},
        {"LF is Enter", "\n", {13}},
        {"CR is Enter", "\r", {13}},
        {"CR LF is one Enter", "\r\nx", {13, 'x'}},
        {"CR CR is two", "\r\r", {13, 13}},
        {"LF CR is two", "\n\r", {13, 13}},
        {"LF LF is two", "\n\n", {13, 13}},
        {"DEL is Backspace", "\x7f", {8}},
        {"BS stays Backspace", "\b", {8}},
        {"control codes pass", "\x10\x19\x1b", {16, 25, 27}},
        {"extended key", std::string("\0H", 2), {0, 0x48}},
        {"scan byte taken raw", std::string("\0\n\0\xc3", 4), {0, 10, 0, 0xC3}},
        {"UTF-8 to CP437", "äö─", {0x84, 0x94, 0xC4}},
        {"invalid byte as is", "\xff\x81", {0xFF, 0x81}},
        {"broken sequence", "\xc3(", {0xC3, '('}},
        {"cut sequence at end", "\xe2\x82", {0xE2, 0x82}},
        {"overlong form", "\xc0\xaf", {0xC0, 0xAF}},
        // every character is read or refused, never dropped
        {"CP437 lacks it", "€x", {UnknownCharacter, 'x'}},
        {"look-alikes as ASCII", "2−3–4×5", {'2', '-', '3', '-', '4', '*', '5'}},
        {"pictures of keys act as no key",
         "♪◙←►x",
         {UnknownCharacter, UnknownCharacter, UnknownCharacter, UnknownCharacter, 'x'}},
        {"the picture of DEL is no Backspace", "⌂", {127}},
        {"byte order mark is no character", "\xef\xbb\xbfx", {'x'}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run(c.input);
        for (const int expected : c.bytes) EXPECT_EQ(ReadRawKey(), expected);
        // Reaching the end right after the expected bytes shows that the decoder made no extra
        // keys.
        EXPECT_EQ(ExitCodeOf([] { (void)ReadRawKey(); }), 0);
    }
}

TEST(HeadlessKeys, ExtendedKeysFoldThroughTheKeyTable) {
    // Five bytes make three keys: 0 and H, 0 and <, then code 5 alone.
    HeadlessRun run(std::string("\0H\0<\x05", 5));
    EXPECT_EQ(ReadKey(), KeyUp);
    // The unknown pair must be used up whole; if the < were left over, the next read would return
    // it instead of KeyUp.
    EXPECT_EQ(ReadKey(), 0);  // F2 is not in the table
    EXPECT_EQ(ReadKey(), KeyUp);
}

TEST(HeadlessKeys, KeyAvailableLeavesTheKeyWaiting) {
    HeadlessRun run("A");
    EXPECT_TRUE(KeyAvailable());
    EXPECT_TRUE(KeyAvailable());
    EXPECT_EQ(ReadRawKey(), 'A');
    // With nothing left to read, the query itself ends the program rather than returning false, so
    // a loop that polls for a key cannot spin forever at the end of input.
    EXPECT_EQ(ExitCodeOf([] { (void)KeyAvailable(); }), 0);
}

TEST(HeadlessKeys, EndOfInputEndsTheProgramWithZero) {
    HeadlessRun run("");
    EXPECT_EQ(ExitCodeOf([] { (void)ReadKey(); }), 0);
    // The zero promises a second byte that never comes; the end of input between the two counts as
    // an ordinary end.
    HeadlessRun half(std::string("\0", 1));  // an extended key cut off
    EXPECT_EQ(ExitCodeOf([] { (void)ReadKey(); }), 0);
}

// ---- lines -----------------------------------------------------------------------

std::vector<std::string> LinesUntilEnd(HeadlessRun&) {
    std::vector<std::string> lines;
    // The lambda fills a local vector by reference, and what it collected is still there after the
    // exit has been caught.
    const int code = ExitCodeOf([&lines] {
        // The loop has no exit of its own; it is left when ReadStandardLine meets the end of
        // input.
        for (;;) {
            LineText line;
            // False means the line was longer than LineText holds and lost its tail; the mark
            // added below makes that visible in the expected lists.
            const bool whole = ReadStandardLine(line);
            lines.push_back(std::string(line.View()) + (whole ? "" : "|cut"));
        }
    });
    EXPECT_EQ(code, 0);
    return lines;
}

struct LineCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
};

// A CR is dropped only directly before an LF, otherwise it stays in the line. The limit is 81
// characters: in a line of exactly 81 with CR LF the CR does not count as the 82nd. The rest of a
// longer line is thrown away up to its end, so after 100 z the next line is "next" and not the 19
// left over.
TEST(HeadlessLines, SplitStandardInputIntoLines) {
    const std::string long100(100, 'z');
    std::string umlauts82;
    // The text is 164 bytes but 82 characters, which shows that the limit counts characters after
    // conversion and not the bytes read.
    for (int i = 0; i < 82; ++i) umlauts82 += "ä";
    const LineCase cases[] = {
        {"LF and CR LF", "2+3\nX=7\r\nE\n", {"2+3", "X=7", "E"}},
        {"last line without end", "a\nb", {"a", "b"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"no input", "", {}},
        {"lone CR is a character", "a\rb\n", {"a\rb"}},
        {"CR at the very end", "a\r", {"a\r"}},
        {"first 81 characters", long100 + "\nnext\n", {std::string(81, 'z') + "|cut", "next"}},
        {"82 is cut", std::string(82, 'z') + "\n", {std::string(81, 'z') + "|cut"}},
        {"82 characters of two bytes each", umlauts82, {std::string(81, '\x84') + "|cut"}},
        {"exactly 81", std::string(81, 'y') + "\n", {std::string(81, 'y')}},
        {"exactly 81, CR LF", std::string(81, 'y') + "\r\nz", {std::string(81, 'y'), "z"}},
        {"exactly 81 at the end", std::string(81, 'y'), {std::string(81, 'y')}},
        {"a byte order mark does not count",
         "\xef\xbb\xbf" + std::string(81, 'y'),
         {std::string(81, 'y')}},
        {"UTF-8 becomes CP437", "x=ä\n", {"x=\x84"}},
        {"invalid bytes as is", "\xff\xfe\n", {"\xff\xfe"}},
        {"DEL stays in a line", "a\x7f\n", {"a\x7f"}},
        {"CP437 lacks it",
         "2€3\n5\U0001F600\n",
         {"2\xfe"
          "3",
          "5\xfe"}},
        {"look-alikes as ASCII", "2−3\n5 — 1\n2×3\n", {"2-3", "5 - 1", "2*3"}},
        {"pictures of line ends end no line",
         "2◙3♪\n",
         {"2\xfe"
          "3\xfe"}},
        {"byte order mark is no character",
         "\xef\xbb\xbf"
         "A=1\n",
         {"A=1"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run(c.input);
        PromptMode = false;
        EXPECT_EQ(LinesUntilEnd(run), c.lines);
    }
}

TEST(HeadlessLines, AnLfAfterACrEnterBelongsToThatEnter) {
    // The line M typed in the editor switches to lines: the LF of its
    // CR LF is no empty line.
    HeadlessRun run("M\r\n2+3\n");
    EXPECT_EQ(ReadRawKey(), 'M');
    // Enter is reported at the CR without waiting for an LF, so the front end has to remember that
    // one may follow.
    EXPECT_EQ(ReadRawKey(), 13);
    // Without that memory the list would start with an empty line before 2+3.
    EXPECT_EQ(LinesUntilEnd(run), std::vector<std::string>{"2+3"});
}

TEST(HeadlessLines, AKeyLeftWaitingBeginsTheNextLine) {
    HeadlessRun run("x=1\n\n5\n");
    // Looking already takes the x out of the input and decodes it as a key, so the line read must
    // begin with that held key or it would return "=1".
    EXPECT_TRUE(KeyAvailable());  // the help window only looks at the key
    LineText line;
    ReadStandardLine(line);
    EXPECT_EQ(line, "x=1");
    // The waiting LF has been decoded to code 13 by now; it must still act as a line end and not
    // enter the text as a character.
    EXPECT_TRUE(KeyAvailable());  // a waiting Enter ends the line at once
    ReadStandardLine(line);
    EXPECT_EQ(line, "");
    ReadStandardLine(line);
    EXPECT_EQ(line, "5");
}

}  // namespace
}  // namespace vorlix
