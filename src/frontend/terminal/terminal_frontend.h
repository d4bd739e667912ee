// terminal_frontend.h — the calculator as a full-screen terminal program.
//
// Drawn with ncursesw on the alternate screen: the machine's 40 × 8 text
// screen in a frame (terminal_screen.h), or in graphics mode the dot plane
// as braille (terminal_graphics.h), re-drawn whenever the program is about
// to wait for a key. Keys are read raw (no signals, no flow control, a
// short escape delay) and decoded into the machine's key bytes
// (terminal_keys.h). In stream mode (command M) lines are typed with plain
// echo on the virtual screen.
//
// The terminal is restored on every way out: Shutdown after the program's
// end (after E the last text screen is printed into the normal terminal),
// the end of input (the terminal closed) and the ending signals, which end
// the program in order from the wait (terminal_signals.h), and fatal
// signals, restored from the handler. A resize re-draws; a terminal too
// small for the picture shows a request to enlarge it until it grows.
#pragma once

#include <memory>
#include <string_view>

#include "machine/frontend.h"
#include "frontend/terminal/terminal_keys.h"

struct screen;  // ncurses' SCREEN

namespace vorlix {

class TerminalFrontend : public Frontend {
public:
    // Takes the terminal on standard input and output into full-screen
    // mode. Null when it cannot be used (TERM unset or unknown, no cursor
    // addressing); `why` then says why, and nothing is changed.
    [[nodiscard]] static std::unique_ptr<TerminalFrontend> Start(std::string_view& why);
    ~TerminalFrontend() override;

    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    // The screen shows the teletype's text. While the program computes
    // without waiting (a slow listing), it is drawn every tenth of a second.
    void Transcript(std::string_view) override;
    // Draws the screen, unless more keys are already waiting (then the
    // wait that follows them draws).
    void Present() override;
    void WaitForInput() override;
    // Prints characters as typed (Backspace erases, Enter ends the line,
    // Ctrl-D on an empty line is the end of input); keeps the first 81.
    void ReadLine(LineText& line) override;
    // Keys typed ahead are typed into the line like any other.
    [[nodiscard]] bool ReadLineTakesWaitingKeys() const override { return true; }
    // Leaves full-screen mode; after the program's own end (E) prints the
    // last text screen in its frame to standard output, unless it is blank
    // (E as the first argument ends before anything was shown).
    void Shutdown() override;

private:
    explicit TerminalFrontend(::screen* terminal) : terminal_(terminal) {}

    void Draw();
    [[nodiscard]] bool DrawTextScreen(int rows, int columns);  // true: cursor shown
    void DrawDotPlane(int rows, int columns);
    void Resize();
    // Ends the program on an ending signal; re-draws after resize or continue.
    void HandleSignals();
    // Decodes what the terminal has ready into the key queue; true when
    // bytes were pushed.
    [[nodiscard]] bool TakeKeys();
    // Blocks until input, a signal or the end of the escape delay; true
    // when that delay ended a pending Esc (its bytes pushed).
    [[nodiscard]] bool AwaitInput();
    // The terminal is gone or asked us to end: leave with exit code 0.
    [[noreturn]] void EndFromTerminal();

    ::screen* terminal_;
    KeyDecoder decoder_;
    long long lastDraw_ = 0;         // monotonic milliseconds of the last drawing
    bool endedByTerminal_ = false;   // end of input or a signal, not E
    bool shutDown_ = false;
};

}  // namespace vorlix
