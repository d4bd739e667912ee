// engine_fixture.h — the engine's global tables reset, output recorded.
//
// Every engine test starts from empty tables, default settings, LE = 0 and
// the full step budget, through the program's own operations. Lines that
// the engine writes (listings, messages) are recorded by a frontend that
// also feeds keys for the "mehr.." pause.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/short_string.h"
#include "console/line_source.h"
#include "console/output_channels.h"
#include "console/page_pause.h"
#include "engine/evaluator.h"
#include "engine/settings.h"
#include "engine/temp_stack.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "machine/frontend.h"
#include "machine/machine.h"

namespace vorlix {
// Codes print as numbers in failure messages.
inline void PrintTo(ErrorNumber code, std::ostream* out) {
    *out << static_cast<int>(code);
}
}  // namespace vorlix

namespace vorlix::testing {

class RecordingFrontend : public Frontend {
public:
    std::string transcript;  // CP437, "\n" for each line end
    int keysTaken = 0;       // keys handed to the program

    void Transcript(std::string_view cp437) override { transcript.append(cp437); }
    void Present() override {}
    void WaitForInput() override {
        ++keysTaken;
        (void)PushKeyBytes(" ");
    }
    void ReadLine(LineText& line) override { line.Clear(); }
};

// The CP437 transcript as UTF-8, line ends kept.
inline std::string Utf8(std::string_view cp437) {
    std::string out(4 * cp437.size(), '\0');
    out.resize(Cp437ToUtf8(cp437, out.data(), Cp437Controls::LineEnds));
    return out;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitMachine(&frontend);
        PromptMode = false;
        PrinterEcho = false;
        OutputToWorkspace = false;
        ResultEcho = false;
        ClearVariables();
        ClearFunctions();
        DefaultSettings();
        ResetLastResult();
        StepBudget = NoStepBudget;
    }
    void TearDown() override {
        PromptMode = true;
        StepBudget = NoStepBudget;
        InitMachine(nullptr);
    }

    // Evaluates a UTF-8 text as typed.
    static Number Eval(std::string_view text) { return Evaluate(Cp437(text)); }

    // A definition or assignment line as the interpreter hands it over
    // (blanks already removed): split at the first "=".
    static void Define(std::string_view line) {
        const std::size_t at = line.find('=');
        DefineFunction(line.substr(0, at), line.substr(at + 1));
    }
    static void Assign(std::string_view line) {
        const std::size_t at = line.find('=');
        AssignVariable(line.substr(0, at), line.substr(at + 1));
    }

    // The recorded output as UTF-8, emptied.
    std::string TakeOutput() {
        std::string out = Utf8(frontend.transcript);
        frontend.transcript.clear();
        return out;
    }

    RecordingFrontend frontend;
};

}  // namespace vorlix::testing
