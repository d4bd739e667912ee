// printer.h — the printer channel.
//
// The destination comes from VORLIX_PRINTER: a path (file or device,
// opened for appending on the first text printed) or "|command" (a pipe
// into the command). Unset, it is LPT1.txt in the current directory.
// Printed text is UTF-8 with LF line ends; the program hands CP437.
#pragma once

#include <string_view>

namespace vorlix {

// Prepares the channel at start (reads the destination; opens nothing yet).
void OpenPrinter();
// Writes CP437 text without a line end. False when the destination cannot
// be opened or written.
[[nodiscard]] bool PrinterWrite(std::string_view cp437);
// Writes a line end. False on failure.
[[nodiscard]] bool PrinterLineEnd();
// Closes the destination (at program end).
void ClosePrinter();

}  // namespace vorlix
