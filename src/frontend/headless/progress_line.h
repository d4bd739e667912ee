// progress_line.h — how far long work has come, on standard error.
//
// The headless transcript never carries progress. Asked for (the
// environment variable VORLIX_PROGRESS=1) and with standard error a
// terminal, work that reports its progress (MachineStatus::progress) and
// runs longer than a moment shows it there as one line that a carriage
// return rewrites, at most ten times a second; the line is blanked when the
// work ends and before the transcript is written to the terminal.
#pragma once

namespace vorlix {

class ProgressLine {
public:
    // Shows progress on the descriptor `fd`; until then nothing is shown.
    void ShowOn(int fd) { fd_ = fd; }
    [[nodiscard]] bool Shown() const { return width_ > 0; }
    // The program goes to work now (a wait has ended).
    void WorkStarts();
    // A work tick: the line is brought up to date when it is due.
    void Working();
    // Blanks the line and puts the cursor at its start.
    void Erase();

private:
    int fd_ = -1;
    long long since_ = 0;     // milliseconds: when the work started
    long long shownAt_ = 0;   // milliseconds: when the line was written last
    int width_ = 0;           // characters of the line shown, 0: none
};

}  // namespace vorlix
