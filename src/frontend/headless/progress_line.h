// progress_line.h — how far long work has come, on standard error.
//
// The headless transcript never carries progress. Asked for (the
// environment variable VORLIX_PROGRESS=1) and with standard error a
// terminal, work that reports its progress (MachineStatus::progress) and
// runs longer than a moment (DefaultProgressDelay) shows it there as one
// line that a carriage return rewrites when its text changes, at most ten
// times a second; the line is blanked when the work ends and before the
// transcript is written to the terminal.
//
// The moment is a setting (VORLIX_PROGRESS_DELAY, in milliseconds), so that
// a test can see the progress of short work on any machine; the line is
// never rewritten less often than it waited to appear, so a delay of 0
// shows every change.
#pragma once

#include "machine/status_words.h"

namespace vorlix {

inline constexpr long long DefaultProgressDelay = 300;  // milliseconds

class ProgressLine {
public:
    // Shows progress on the descriptor `fd`; until then nothing is shown.
    // `sharedTerminal`: the transcript goes to a terminal too (the same one,
    // as a rule), and the line is blanked before it is written. `delay`:
    // milliseconds of work before the line shows (at least 0).
    void ShowOn(int fd, bool sharedTerminal, long long delay = DefaultProgressDelay) {
        fd_ = fd;
        shared_ = sharedTerminal;
        delay_ = delay > 0 ? delay : 0;
    }
    // A work tick: the line is brought up to date when it is due. The
    // first tick of a work that reports marks its start.
    void Working();
    // The work has ended: blanks the line and puts the cursor at its start.
    void End() {
        started_ = false;
        if (width_ > 0) Blank();
    }
    // The transcript is about to be written.
    void BeforeOutput() {
        if (shared_) Blank();
    }

private:
    void Blank();

    int fd_ = -1;
    bool shared_ = false;
    long long delay_ = DefaultProgressDelay;
    bool started_ = false;   // the work that reports has had a tick
    long long since_ = 0;    // milliseconds: its first tick
    long long shownAt_ = 0;  // milliseconds: when the line was written last
    int width_ = 0;          // characters of the line shown, 0: none
    ProgressText shown_;     // its text
};

}  // namespace vorlix
