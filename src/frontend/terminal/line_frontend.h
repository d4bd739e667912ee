// line_frontend.h — the calculator on a terminal that cannot show the full screen.
//
// For a real terminal whose TERM gives no cursor addressing (dumb) or
// names no known type, and for a terminal on standard input whose standard
// output goes elsewhere (vorlix | tee log): lines, as people type them on
// such a terminal. The terminal keeps its own line editing and echo
// (canonical mode); a line reaches the program when Enter is pressed, and
// the program does not echo it a second time; where standard output is no
// terminal (a log), it gets each typed line behind its prompt and a line
// end, as the headless transcript does, and ends with a line end. What the
// program writes is
// the teletype text in the terminal's encoding (terminal_charset.h), as in
// the headless transcript, with a blank after the prompt.
//
// Every wait prints what it expects (machine/status_words.h), and a typed
// line becomes key bytes for it: for a line, the whole line (replacing what
// the editor holds, so that the line is exactly what was typed) and Enter;
// a line to edit that the screen's row shows only in part (EDFU) is printed
// whole first, and Enter alone keeps it; for a yes/no answer its first
// character; for any key (the help window, whose text is printed, the
// plot, whose labels are printed, "mehr..") Enter alone continues. The
// help editor prints the help text with row numbers and asks which row to
// replace and with what: the row is written whole, filled with blanks to
// 40 columns; Enter alone keeps the text, Esc drops every change. Escape
// sequences (arrow and function keys) and control characters other than
// Backspace and Ctrl-P are dropped, never typed as characters.
//
// Ctrl-C is the terminal's interrupt character: while the program computes
// it stops the work (RequestInterrupt); at a wait the terminal drops the
// line begun, the prompt is shown again, and the wait gets the key Ctrl-C
// (code 3) as in the full screen. Ctrl-Z and Ctrl-\ are switched off here
// (only the full screen suspends on Ctrl-Z, see terminal_frontend.h). Every other ending signal
// (SIGTERM, SIGHUP, SIGPIPE when the reader of a piped output goes away, ...) ends the program as
// in the full screen; SIGINT is the Ctrl-C above (terminal_signals.h). Every terminal setting
// changed here is restored on every way out.
#pragma once

#include <memory>
#include <string_view>

#include "base/short_string.h"
#include "frontend/terminal/terminal_charset.h"
#include "frontend/terminal/terminal_keys.h"
#include "machine/frontend.h"

namespace vorlix {

class LineFrontend : public Frontend {
public:
    // Takes the terminal on standard input into line mode. Null when its
    // modes cannot be read (then nothing is changed).
    [[nodiscard]] static std::unique_ptr<LineFrontend> Start();
    ~LineFrontend() override;

    LineFrontend(const LineFrontend&) = delete;
    LineFrontend& operator=(const LineFrontend&) = delete;

    void Transcript(std::string_view cp437) override;
    // The terminal has shown the typed line already; a log (standard output
    // no terminal) gets it after the prompt, as the headless transcript does.
    void EchoedText(std::string_view cp437) override;
    void Present() override;
    void WaitForInput() override;
    void ReadLine(LineText& line) override;
    [[nodiscard]] bool LastLineWasCut() const override { return lineCut_; }
    void Shutdown() override;

private:
    LineFrontend() = default;

    // Blocks until a whole line is typed and decodes it into `typed_`:
    // characters, Backspace and Ctrl-P. False when Ctrl-C came instead.
    // Ends the program at the end of input or on an ending signal.
    [[nodiscard]] bool AwaitLine();
    // What a wait for any key shows: the help text or the plot's labels.
    void ShowWindow();
    // AwaitLine until a line comes; Ctrl-C shows the prompt anew, with
    // `hint` (the words Hint wrote after it), if any.
    void AwaitAnswer(std::string_view hint = {});
    // The help editor: the help text with row numbers, then which row to
    // replace and its text, as key bytes for the editor in `pending_`.
    void EditHelpRow();
    // The 40 × 8 screen's rows without their trailing blanks; `numbered`:
    // each after its number and a blank.
    void PrintScreen(bool numbered);
    void Write(std::string_view cp437);
    // In a log, the line end the terminal's echo gave the typed line, unless
    // `next` begins with it.
    void EndLogLine(std::string_view next);
    // Writes the program's UTF-8 words (what a wait expects) and a blank.
    void Hint(std::string_view words);
    // Drops the key bytes of a typed line not yet taken.
    void DropTypeAhead() override { pending_.Clear(); }

    KeyDecoder decoder_;
    TerminalCharset::InputReader input_;
    ShortString<160> typed_;    // the line being typed, decoded
    bool lineCut_ = false;      // the last line read held more than 81 characters
    ShortString<162> pending_;  // key bytes not yet taken into the key queue
    ShortString<81> row_;       // what the program wrote since its last line end
    bool echoEnded_ = false;    // the terminal's echo of Enter ended the row
    bool escaped_ = false;      // the line typed last held an Esc
    bool logTyped_ = false;     // standard output is no terminal: typed lines go into it
    bool logLineOpen_ = false;  // ... and its row lacks the line end Enter gave the terminal
    bool shutDown_ = false;
};

}  // namespace vorlix
