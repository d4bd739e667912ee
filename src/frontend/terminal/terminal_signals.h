// terminal_signals.h — the way back to a sane terminal, from wherever the program ends.
//
// The terminal frontend puts the terminal into raw mode and onto the
// alternate screen; every way out must undo that. The orderly way is
// Shutdown (endwin). For signals this file keeps what an async-signal-safe
// restore needs: the terminal modes from before ncurses, and the bytes that
// leave full-screen mode. Once Forget is called (after endwin) the restore
// does nothing.
//
// Signals that ask the program to end (every signal whose default ends the
// process: SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGXCPU, SIGUSR1, the
// real-time signals, ...; os/ending_signals.h) set a flag, ask the work in
// progress to stop (RequestProgramEnd, base/interrupt.h) and wake the wait
// for input through a pipe; the next wait then ends the program in order
// with exit code 128 + the signal's number. SIGXFSZ is ignored meanwhile,
// so that a write past the file-size limit fails. Should a step never
// return, the program has a grace of one to two seconds (an alarm,
// cancelled by RemoveSignalHandlers; a SIGALRM after an ending signal ends
// the grace at once) to reach that wait; after that the handler runs the
// emergency clean-up, restores the terminal itself and lets the signal
// take its default course. Fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGQUIT; os/fatal_signals.h) run the clean-up,
// restore the terminal and go on to whatever handled them before (the
// default action, or a sanitizer); they run on the alternate signal stack
// of the thread that caught them, so a stack that ran out restores it as
// well.
// SIGWINCH (resize) and SIGCONT (continued after a stop) set flags and wake
// the wait. Installed before ncurses starts, so that ncurses leaves these
// signals to us.
#pragma once

#include <string_view>

namespace vorlix {

// Remembers the modes of the terminal on standard input and output.
void SaveTerminalModes();
// The bytes that leave full-screen mode, written by the emergency restore
// (terminfo padding already removed; cut at 255 bytes).
void SetLeaveSequence(std::string_view bytes);
// Restores the terminal now with async-signal-safe calls only: the leave
// sequence, then the saved modes. Once; nothing after Forget.
void RestoreTerminalNow();
// The terminal has been restored in order: the emergency restore is off.
void ForgetTerminal();

// `lineMode` false: the full-screen set above. True (the line mode): the
// same, except that SIGINT is the terminal's Ctrl-C: while the program
// computes it asks the work to stop; at a wait it is noted for the wait
// (TakeLineInterrupt). The program goes on in both cases.
void InstallSignalHandlers(bool lineMode = false);
// True once after each SIGINT at a wait in line mode.
[[nodiscard]] bool TakeLineInterrupt();

// What must happen before the process dies without unwinding (the grace
// run out, a crash): an async-signal-safe function, such as the removal of
// a workspace file being written. Null: nothing.
void SetLastResortCleanup(void (*cleanup)());
// Puts the previous handlers back and cancels a pending grace alarm.
void RemoveSignalHandlers();

// The read end of the wake-up pipe (for poll), -1 when there is none.
[[nodiscard]] int WakeDescriptor();
// Empties the wake-up pipe.
void DrainWake();

// The first ending signal received, 0 when none.
[[nodiscard]] int EndSignal();
// Stops the program as the terminal's suspend key would (SIGTSTP with its
// default action); the caller has given the terminal back first. Returns
// once the program is continued, and at once where nothing would continue
// it: SIGTSTP ignored when the program started, or a process group without
// job control, whose stop the system discards.
void SuspendSelf();

// True once after each SIGWINCH / SIGCONT.
[[nodiscard]] bool TakeResize();
[[nodiscard]] bool TakeContinue();

}  // namespace vorlix
