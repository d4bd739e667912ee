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
// While the program computes, the frontend looks at the terminal every few
// hundredths of a second (from Working and Transcript) and reads all it
// has, however many keys wait: Ctrl-C is taken out of the byte stream and
// asks the work to stop (RequestInterrupt) instead of being a key, every
// other key goes into the key queue as type-ahead, and what the queue
// cannot take yet is held back in the frontend's own buffer, in order.
// Once Ctrl-C has asked for the stop, what follows it stays in the
// terminal; the keys typed before it are dropped when the stopped command
// has ended (DropTypeAhead). After a moment of computing the status line
// says how to stop, and the cursor is hidden. At every wait Ctrl-C is the
// key it always is (code 3). The status line names every state, from the
// status words the page shows too (machine/status_words.h); the cursor is
// hidden at a wait for any key (the plot, the help window, "mehr..").
//
// Ctrl-Z suspends the program wherever it is (at the prompt, in the
// windows and editors, during work): the terminal is restored, the program
// stops as a job does, and once continued it draws the screen as it was.
//
// The terminal is restored on every way out: Shutdown after the program's
// end (after E, or Ctrl-D in stream mode, the last text screen is printed
// into the normal terminal, once: a terminal without an alternate screen is
// cleared first; framed only when the frame fits), the end of input (the
// terminal closed) and the ending signals, which stop the work and end the
// program in order from the next wait with exit code 128 + the signal
// (terminal_signals.h), and fatal signals, restored from the handler. A
// resize or a continue after a stop re-draws (no key does: every control
// code is a key of the help editor). A terminal too small for the text
// screen shows a request to enlarge it until it grows, with the progress
// of the work meanwhile; Ctrl-C still stops a computation (the request
// names it only then, and says "Abbruch" after the stop), and every other
// key is dropped (the request then says so), so that nothing acts unseen
// and the screen is as it was when the window grows. A plot is shown in
// any window: below the reduced form, its labels as text; any key closes
// it. A terminal that is not UTF-8 gets its own encoding or
// ASCII (terminal_charset.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "frontend/terminal/terminal_charset.h"
#include "frontend/terminal/terminal_keys.h"
#include "machine/frontend.h"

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
    // without waiting (a slow listing), it is drawn every tenth of a second,
    // and the terminal is looked at as in Working.
    void Transcript(std::string_view) override;
    // Takes Ctrl-C and type-ahead; after BusyDelay of work shows the status
    // "Abbruch: Strg-C". Looks at the clock only, most of the time.
    void Working() override;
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

    // Drops the keys held back and what the decoder had begun.
    void DropTypeAhead() override;

private:
    explicit TerminalFrontend(::screen* terminal) : terminal_(terminal) {}

    void Draw();
    // Each false when the terminal is too small for the picture (the
    // request to enlarge it shown instead); `status` the status line.
    [[nodiscard]] bool DrawTextScreen(int rows, int columns, std::string_view status);
    [[nodiscard]] bool DrawDotPlane(int rows, int columns, std::string_view status);
    // The plot in a window too small for its picture: its labels as text.
    void DrawPlotLabels(int rows, int columns, std::string_view status);
    // True when the screen shows the "Abbruch" of stopped work above the prompt.
    [[nodiscard]] bool StopShown() const;
    void Resize();
    // Ctrl-Z: the terminal restored, the program stopped; once continued,
    // full screen again, drawn as it was.
    void Suspend();
    // Re-draws after resize or continue; at a wait (`mayEnd`) ends the
    // program on an ending signal.
    void HandleSignals(bool mayEnd);
    // While computing: signals, keys and the busy status, at most every
    // LookInterval.
    void LookAtTerminal();
    // Decodes what the terminal has ready into the key queue, and what the
    // queue cannot take into the held buffer; true when bytes reached the
    // queue. `working`: Ctrl-C requests an interrupt instead, wherever it
    // stands in the stream. While the window is too small every key but
    // that Ctrl-C is dropped.
    [[nodiscard]] bool TakeKeys(bool working);
    // Key bytes into the queue behind those held back; true when bytes
    // reached the queue.
    [[nodiscard]] bool Deliver(const KeyBytes& bytes);
    // As many held bytes as the queue takes; true when some moved.
    bool MoveHeldKeys();
    [[nodiscard]] bool HeldKeys() const;
    // Blocks until input, a signal or the end of the escape delay; true
    // when that delay ended a pending Esc (its bytes pushed). `keys` false:
    // input is left waiting, only a signal or a hang-up ends the wait.
    [[nodiscard]] bool AwaitInput(bool keys);
    // The terminal is gone or asked us to end: leave with exit code 0, or
    // 128 + the ending signal.
    [[noreturn]] void EndFromTerminal();

    // Keys decoded while the queue was full, in the order typed.
    static constexpr std::size_t HeldCapacity = 32768;

    ::screen* terminal_;
    KeyDecoder decoder_;
    TerminalCharset::InputReader input_;
    std::array<std::uint8_t, HeldCapacity> held_{};
    std::size_t heldBegin_ = 0;
    std::size_t heldEnd_ = 0;
    long long lastDraw_ = 0;        // monotonic milliseconds of the last drawing
    long long lastLook_ = 0;        // ... of the last look at the terminal while computing
    long long busySince_ = 0;       // ... when the last wait ended
    bool tooSmall_ = false;         // the last drawing asked to enlarge the terminal
    bool droppedKeys_ = false;      // keys were typed and dropped while it was too small
    bool stopAsked_ = false;        // Ctrl-C asked the last work to stop
    bool alternateScreen_ = true;   // the terminal switches to a screen of its own
    ShortString<64> clearScreen_;   // its sequence that clears the screen
    bool endedByTerminal_ = false;  // end of input or a signal, not E
    int readError_ = 0;             // errno of a failed read; the terminal is read no more
    bool shutDown_ = false;
};

}  // namespace vorlix
