// startup.h — start-up and the main loop.
//
// Start-up prepares the shell's state, empties the workspace, runs every
// command-line argument as an input line (results not printed) and, in
// prompt mode, shows the banner. The main loop then gets one line at a time
// — from the line editor after the prompt "[d]" (the letter of the angle
// mode), or from standard input in stream mode — and interprets it. It has
// no end of its own: the command E, or the end of standard input, ends the
// program (ProgramEnd).
#pragma once

#include "base/short_string.h"
#include "machine/frontend.h"

namespace vorlix {

// The line being interpreted: set from the line to interpret by
// InterpretWithReexecution alone (for the main loop, the command-line
// start-up and LOAD), rewritten in place by the interpreter and EDFU.
extern LineText InputLine;
// Cleared before each line; set by EDFU when it leaves an edited definition
// in InputLine, which is then interpreted once more.
extern bool ReexecuteLine;
// The history slot (1..5) into which the next edited line goes.
extern int HistoryPosition;

// The option --strict: the first input line that fails — one that shows a
// failure message (ReportFailure: every "Fehler: …", "laden
// fehlgeschlagen", "kein Platz mehr …" and the like) — ends the program,
// once it has run, with FailedLineExitCode; FinishRun then names the line
// and its message on standard error. Off: failures end nothing.
extern bool EndAtFailedLine;
inline constexpr int FailedLineExitCode = 3;

// Interprets `line` (in InputLine), then once more when EDFU left an edited
// definition in InputLine (unless a request to stop came meanwhile). A line
// that is not `whole` (its source had more than 81 characters for it) runs
// not at all: "Fehler: Ausdruck zu lang", unless it is a comment, which may
// be of any length.
void InterpretWithReexecution(const LineText& line, bool whole = true);
// InterpretWithReexecution for a line of its own (typed, read or given on
// the command line); FirstFailure then tells whether it failed. When a
// request to stop came meanwhile, the command has ended as far as it got:
// "Abbruch" is shown (once), the program ends when a request to end came
// with it (RequestProgramEnd), and the request is cleared, so that the next
// line runs normally.
void InterpretInputLine(const LineText& line, bool whole = true);
// A LOAD under EndAtFailedLine stops at the first line of its file that
// fails; this names that line — the file's name (CP437) and the line's
// number in the file, from 1 — for the report of the LOAD line.
void NoteFailedFileLine(const LineText& fileName, int lineNumber);

// Functions, variables 1..20, settings with the angle mode, help text — in
// this order. LE stays.
void ResetAll();

// Start-up: console and graphics first, then the shell's start values,
// ResetAll, LE := 0, each of `arguments` (UTF-8; one of more than 81
// characters is refused whole) as an input line with ResultEcho off,
// ResultEcho on, and in prompt mode the cleared screen with the banner.
// Under EndAtFailedLine an argument that fails ends the program; its place
// is counted among the arguments that are input lines, from 1.
void StartUp(int argumentCount, const char* const* arguments);

// The main loop; returns only by ProgramEnd. The lines it takes — read in
// stream mode or confirmed at the prompt — are counted from 1 for the
// report of a failing line under EndAtFailedLine.
[[noreturn]] void RunMainLoop();

// StartUp with the input lines of the command line, then RunMainLoop.
[[noreturn]] void RunCalculator(int lineCount, const char* const* lines);

// The whole run of every entry point (native and page): attaches `frontend`
// to the machine, runs RunCalculator until the program ends (ProgramEnd),
// then FinishRun. Returns the exit code of the process.
[[nodiscard]] int RunCalculatorToEnd(Frontend& frontend, int lineCount, const char* const* lines);

// The way out after the calculator's end, the one place where a run ends,
// also when it ends without unwinding (SetDirectEnd): removes the file of a
// SAVE left half-way, shuts the frontend down, then closes the printer,
// whose last words and the report of a failing end come after the terminal
// is restored. Output that the frontend could not write out at its end (a
// full disk) makes an `exitCode` of 0 a failure. A run that a failing line
// ended (EndAtFailedLine) says last, in one line on standard error, which
// line it was and its message. Returns the exit code.
[[nodiscard]] int FinishRun(int exitCode);

}  // namespace vorlix
