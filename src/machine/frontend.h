// frontend.h — what shows the virtual machine and feeds its keyboard.
//
// The machine calls its frontend when text reaches the teletype (the
// transcript) or the confirmed line is logged (EchoedText), when the
// program is about to wait for input (Present, then WaitForInput), when a
// whole line is read in stream mode, and now and then while it computes
// (Working). The headless frontend (pipes, files, CI), the terminal
// frontends (ncursesw, and the line mode) and the web frontend implement
// it; tests use the headless one over in-memory input.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

class Frontend {
public:
    virtual ~Frontend() = default;

    // CP437 text that reached the teletype, in order; "\n" for a line end.
    virtual void Transcript(std::string_view cp437) = 0;
    // Text for the transcript that the screen does not show (the line
    // editor's confirmed line, TranscriptText), in order with the rest. A
    // frontend whose terminal echoed the typed line itself may drop it.
    virtual void EchoedText(std::string_view cp437) { Transcript(cp437); }
    // Shows the current screen (or dot plane in graphics mode).
    virtual void Present() = 0;
    // Blocks until at least one key byte has been pushed into the machine's
    // queue (PushKeyBytes). At the end of input it calls EndProgram(0).
    virtual void WaitForInput() = 0;
    // Stream mode: reads one line of standard input into `line` (the first
    // 81 characters; the rest of that line is skipped). At the end of input
    // it calls EndProgram(0).
    virtual void ReadLine(LineText& line) = 0;
    // True when the line that ReadLine gave last was longer than a line
    // holds: its characters beyond the first 81 were skipped. A frontend
    // whose typing stops at the 81st character never cuts a line.
    [[nodiscard]] virtual bool LastLineWasCut() const { return false; }
    // True when ReadLine itself takes the key bytes already waiting in the
    // machine's queue (the terminal types them with echo); otherwise the
    // line source takes them first as the start of the line.
    [[nodiscard]] virtual bool ReadLineTakesWaitingKeys() const { return false; }
    // Called now and then while the program computes without waiting for
    // input (WorkTick): a frontend may look for a stop request, bring its
    // display up to date and let its surroundings run.
    virtual void Working() {}
    // The work that reported its progress (MachineStatus::progress) has
    // ended or stopped: a frontend that shows the progress apart from its
    // status line takes it away.
    virtual void ProgressEnded() {}
    // Files kept beyond the run (machine.h: FetchFile, StoreFile); `name`
    // is CP437. A frontend without storage of its own keeps nothing.
    [[nodiscard]] virtual bool FetchFile(std::string_view /*name*/) { return true; }
    [[nodiscard]] virtual bool StoreFile(std::string_view /*name*/) { return true; }
    // Forgets the keys the frontend holds that have not reached the
    // machine's queue yet (DropTypeAhead).
    virtual void DropTypeAhead() {}
    // Called once on every way out, before the exit code is returned.
    virtual void Shutdown() {}
    // True when the program may end without unwinding the scopes that are
    // only waits (WaitScope): nothing the frontend does at its end shows
    // what they give back.
    [[nodiscard]] virtual bool EndsWithoutUnwinding() const { return false; }
};

}  // namespace vorlix
