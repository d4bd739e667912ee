// printer.h — the printer channel.
//
// The destination comes from VORLIX_PRINTER, read once by OpenPrinter: a
// path (file or device, opened for appending on the first text printed) or
// "|command" (the text is piped into the command, run by the shell on the
// first text printed). Unset or empty, it is LPT1.txt in the current
// directory. The program hands CP437; the destination receives UTF-8 with LF
// line ends, flushed after every write so that nothing waits in a buffer.
//
// A destination that cannot be opened or written is a failure: the write
// returns false and the destination is closed, so that the next write tries
// to open it afresh (a printer switched on later, a directory created later).
// A command that has gone away never kills the program: SIGPIPE is held back
// while the pipe is written and the write reports a failure instead; every
// later write fails too, until RetryPrinter lets the command start again.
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
// Closes the destination (at program end); for a pipe, waits for the
// command to finish.
void ClosePrinter();

}  // namespace vorlix
