// shell_fixture.h — runs input lines in-process against a scripted machine.
//
// The frontend records the teletype transcript and feeds key bytes from a
// script; lines read in stream mode come from a second script. When a
// script runs dry the frontend ends the program, as the end of standard
// input does. Every test starts from a fresh start-up in stream mode.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/interrupt.h"
#include "base/number_text.h"
#include "console/line_source.h"
#include "machine/frontend.h"
#include "machine/machine.h"
#include "shell/interpreter.h"
#include "shell/startup.h"

namespace vorlix::testing {

class ScriptFrontend : public Frontend {
public:
    std::string transcript;              // CP437, "\n" for each line end
    std::string keys;                    // key bytes still to come
    std::string lines;                   // stream-mode lines still to come, "\n" after each
    int stopAtTick = 0;                  // > 0: the work tick of that number requests a stop
    int ticks = 0;                       // work ticks so far
    std::vector<WorkProgress> progress;  // the progress at each work tick
    int progressEnds = 0;                // times the reporting work ended

    void Transcript(std::string_view cp437) override { transcript.append(cp437); }
    void Present() override {}
    void WaitForInput() override {
        if (keys.empty()) EndProgram(0);
        (void)PushKeyBytes(std::string_view(keys).substr(0, 1));
        keys.erase(0, 1);
    }
    void ProgressEnded() override { ++progressEnds; }
    void Working() override {
        ++ticks;
        progress.push_back(Machine.status.progress);
        if (stopAtTick > 0 && --stopAtTick == 0) RequestInterrupt();
    }
    void ReadLine(LineText& line) override {
        if (lines.empty()) EndProgram(0);
        const std::size_t end = lines.find('\n');
        line = LineText(std::string_view(lines).substr(0, end));
        lines.erase(0, end == std::string::npos ? lines.size() : end + 1);
    }
};

// The transcript as UTF-8; with `trim`, each line without its trailing
// blanks and the whole without its last line ends.
inline std::string Readable(std::string_view cp437, bool trim = true) {
    std::string utf8(4 * cp437.size(), '\0');
    utf8.resize(Cp437ToUtf8(cp437, utf8.data(), Cp437Controls::LineEnds));
    if (!trim) return utf8;
    std::string out;
    for (const char c : utf8) {
        if (c == '\n')
            while (!out.empty() && out.back() == ' ') out.pop_back();
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    return out;
}

// One line of a value table as the screen shows it, trailing blanks removed.
inline std::string Row(Number x, Number value) {
    return Readable(std::string(FormatNumber(x).View()) + " " +
                    std::string(FormatNumber(value).View()));
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { PromptMode = true; }

    // A fresh start-up in stream mode with an empty transcript.
    void Reset() {
        InitMachine(&frontend);
        PromptMode = false;
        StartUp(0, nullptr);
        frontend.transcript.clear();
        frontend.keys.clear();
        frontend.lines.clear();
        frontend.stopAtTick = 0;
        ClearInterrupt();
        exitCode = -1;
    }

    // Interprets each line of `script` (UTF-8, lines separated by "\n") as
    // the main loop does; returns the readable transcript it produced.
    // A ProgramEnd stops the script and is recorded in exitCode.
    std::string Run(std::string_view script, bool trim = true) {
        frontend.transcript.clear();
        try {
            for (;;) {
                const std::size_t end = script.find('\n');
                InterpretInputLine(Cp437<LineText::Capacity>(script.substr(0, end)));
                if (end == std::string_view::npos) break;
                script.remove_prefix(end + 1);
            }
        } catch (const ProgramEnd& end) {
            exitCode = end.exitCode;
        }
        return Readable(frontend.transcript, trim);
    }

    ScriptFrontend frontend;
    int exitCode = -1;  // -1: the program did not end
};

}  // namespace vorlix::testing
