// fuzz_harness.h — one run of the calculator over fuzzed bytes.
//
// Every run starts from the program's own start-up in a fresh state, in a
// scratch folder of its own, made for the run under $TMPDIR (else /tmp) and
// removed with all it holds when the run ends; the printer file lies in it.
// The fuzz build confines the program's files (console/confined_path.h):
// a workspace or picture name with a "/" or a ".." names no file, so a run
// reaches no folder but its own. Standard input is read from the fuzzed
// bytes through the headless frontend, exactly as a user's pipe would
// deliver them. The run ends as the program does: through E or the end of
// input (ProgramEnd).
//
// Bounds that keep one run short without calling legitimate work a hang:
// a small step budget per evaluation, and an end of the run after a fixed
// amount of transcript or a fixed number of waits for input, so that a
// listing of 1E30 rows or a script of many expensive plots stops early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix::fuzz {

inline constexpr std::uint64_t FuzzStepBudget = 20'000;
inline constexpr std::size_t TranscriptLimit = 64 * 1024;  // bytes of output per run
inline constexpr int WaitLimit = 512;                      // lines or keys read per run

enum class InputMode { Lines, Keys };

// Remembers the fuzzer's own directory and points the printer at the run's
// folder; called once, before the first run. A run returns to the fuzzer's
// directory at its end, so that relative corpus and artifact paths keep
// working. A folder left by a run that never ended (a crash) is removed when
// the process exits normally.
void PrepareScratch();

// Runs start-up and the main loop over `input` in `mode`; returns when the
// program ends (E, end of input, a bound reached).
void RunProgram(const std::uint8_t* input, std::size_t size, InputMode mode);

// Starts the program in stream mode with an empty standard input and
// interprets `line` (UTF-8) as if typed, then further lines each call.
// False when the program ended.
void StartQuietly();
[[nodiscard]] bool Interpret(std::string_view line);
// Ends the run started by StartQuietly.
void EndQuietly();

}  // namespace vorlix::fuzz
