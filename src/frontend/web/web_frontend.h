// web_frontend.h — the calculator as a web page (WebAssembly).
//
// The page (web/page.js and its parts) owns the DOM; this frontend hands it what to show
// and takes the keys it collected. Everything runs on the browser's one
// thread: a wait for input suspends the program (emscripten's Asyncify)
// until the page has a key, and long work yields to the browser now and
// then, so that the page repaints and a Ctrl-C can reach the program.
//
// What the page receives at each showing (Present) comes from the machine
// alone: the 320 character codes and attributes of the text screen, the
// cursor, the video mode, the dot plane and the texts drawn on it, and the
// machine's status (prompt or stream mode, insert mode, printer echo, what
// the program is doing or waits for). The transcript (the teletype text, as
// the headless frontend writes it) goes to the page as well, so that tests
// can hold the page against the native program.
//
// Stream mode (command M): lines are typed with plain echo on the virtual
// screen (ReadEchoedLine), as in the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "machine/frontend.h"

namespace vorlix {

class WebFrontend : public Frontend {
public:
    // The transcript reaches the page before each showing and wait; the
    // screen is shown while output runs, about every YieldInterval.
    void Transcript(std::string_view cp437) override;
    // Shows the screen, unless keys wait on the page: then it is shown
    // once they are taken (or at the next yield).
    void Present() override;
    // Suspends until the page has key bytes and moves them into the queue.
    void WaitForInput() override;
    void ReadLine(LineText& line) override;
    [[nodiscard]] bool ReadLineTakesWaitingKeys() const override { return true; }
    // Shows the screen and yields to the browser when YieldInterval has
    // passed since the last time.
    void Working() override;
    // Drops the keys the page holds for the program (a stopped command's
    // type-ahead).
    void DropTypeAhead() override;
    void Shutdown() override;
    // Workspace files live in the browser's storage, one entry a file.
    [[nodiscard]] bool FetchFile(std::string_view name) override;
    [[nodiscard]] bool StoreFile(std::string_view name) override;

    // While held, the program never yields to the browser (it runs inside
    // a call of the page's, which must not wait).
    void HoldYields(bool hold) { holdYields_ = hold; }

private:
    void YieldWhenDue();
    void FlushTranscript();

    long long lastYield_ = 0;  // milliseconds (MonotonicMilliseconds) of the last yield
    bool holdYields_ = false;
    unsigned transcripts_ = 0;             // Transcript calls, for reading the clock now and then
    std::array<char, 4096> transcript_{};  // transcript text not yet handed to the page
    std::size_t transcriptLength_ = 0;
};

}  // namespace vorlix
