// printer.h — the printer channel.
//
// The destination comes from VORLIX_PRINTER, read once by OpenPrinter: a
// path (file or device, opened for appending on the first text printed) or
// "|command" (the text is piped into the command, run by /bin/sh in a
// process group of its own on the first text printed). Unset or empty, it is LPT1.txt in the
// current directory. The program hands CP437; the destination receives UTF-8 with LF line ends,
// flushed after every write so that nothing waits in a buffer.
//
// A destination that cannot be opened or written is a failure: the write
// returns false and the destination is closed, so that the next write tries
// to open it afresh (a printer switched on later, a directory created later).
// Writes never block the calculator: a destination that does not take a text
// within a second (a command that does not read, a FIFO or device that is
// stuck) is a failure as well.
// While a write waits, the frontend has its turn now and then (WorkTick),
// so that the screen stays drawn; a stop request (Ctrl-C during work, an
// ending signal) ends the wait at once as a failure, and once the program
// is asked to end the graces of ClosePrinter are a few milliseconds.
// A command that has gone away never kills the program: SIGPIPE is held back
// while the pipe is written and the write reports a failure instead; every
// later write fails too, until RetryPrinter lets the command start again. A
// command that went away or stalled is stopped as at the end (ClosePrinter).
// A command that has ended fails the next write, even when its pipe would
// still take the text; and the first text after a command starts counts as
// written only once the command has read it: a command that ends without
// reading it (true, or a name the shell cannot find, exit status 127) or
// does not read it within a second fails that very write.
// The command's standard output goes to standard error, never into the
// calculator's own output.
#pragma once

#include <string_view>

namespace vorlix {

// Reads the destination at start (opens nothing yet). Calling it again
// closes an open destination and reads the variable afresh.
void OpenPrinter();
// Writes CP437 text without a line end. False when the destination cannot
// be opened or written.
[[nodiscard]] bool PrinterWrite(std::string_view cp437);
// Writes a line end (LF). False on failure.
[[nodiscard]] bool PrinterLineEnd();
// Lets a command that went away be started again by the next write (the
// user switched the echo on once more).
void RetryPrinter();
// Closes the destination (at program end). A command gets half a second to
// end after its input is closed; then its process group is stopped (SIGTERM,
// half a second later SIGKILL), so that this always returns promptly. When a
// command ended with a failing status, by a signal, or had to be stopped —
// this one or one that went away earlier — one line on standard error says
// so.
void ClosePrinter();

}  // namespace vorlix
