// output_channels.h — every line the calculator shows goes through here.
//
// OutputLine routes a line to the screen (the teletype, so standard output
// headless), to the printer while PrinterEcho is on, or, while
// OutputToWorkspace is on, into the workspace file that SAVE has opened and
// nowhere else. Texts are CP437 and cut to 81 characters.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// Echo of screen output and confirmed input lines on the printer; switched
// only by Ctrl-P in the line editor. Off at start. Kept in the machine's
// status, where a frontend shows it.
extern bool& PrinterEcho;
// On only while SAVE writes its lines into the workspace file. Off at start.
extern bool OutputToWorkspace;

// Where a listing writes: onto the screen (and the printer), or into the
// workspace file that SAVE writes, in the form that LOAD reads back. SAVE
// passes it to the listings it runs with OutputToWorkspace on.
enum class ListingTarget : bool { Screen, WorkspaceFile };

// One line to the active channels. A failed printer write shows
// "Druckerproblem" on the screen; the echo stays on.
void OutputLine(std::string_view text);
// Text without a line end, to the screen and, while PrinterEcho is on, to the
// printer (a printer failure is dropped). Never into the workspace file.
void OutputText(std::string_view text);
// Text without a line end to the screen only (the prompt, "mehr..", a
// question), cut to 81 characters: never to the printer or the file.
void ScreenText(std::string_view text);
// A line end on the screen only.
void ScreenLineEnd();
// Writes `prompt` (screen only), reads keys until J/Y (true) or N (false),
// either case; any other key gives the line "Wie bitte ? " and another key.
[[nodiscard]] bool AskYesNo(std::string_view prompt);
// The line "Fehler: " + the message of `code` (ReportFailure); for
// Interrupted the line "Abbruch", once for each request to stop
// (TakeInterruptNotice), which is no failure.
void ReportError(int code);
// A whole line saying that the input line failed ("laden fehlgeschlagen",
// "kein Platz mehr für Variablen", …): shown as OutputLine shows it, and
// kept as the line's failure when it is the first since ForgetFailure.
// "Druckerproblem" counts as one too.
void ReportFailure(std::string_view message);
// The first failure shown since ForgetFailure (CP437, as shown; cut to 81
// characters), empty when there was none. The shell looks at it after
// each input line to end a run that must stop at its first failing line.
[[nodiscard]] const LineText& FirstFailure();
void ForgetFailure();

}  // namespace vorlix
