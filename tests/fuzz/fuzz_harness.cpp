// fuzz_harness.cpp — one run of the calculator over fuzzed bytes.
#include "fuzz_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "frontend/headless/headless_frontend.h"
#include "console/line_source.h"
#include "machine/machine.h"
#include "console/page_pause.h"
#include "console/printer.h"
#include "engine/evaluator.h"
#include "engine/temp_stack.h"
#include "shell/interpreter.h"
#include "shell/startup.h"

namespace vorlix::fuzz {
namespace {

std::string Scratch;
int StartDirectory = -1;  // the fuzzer's own directory, for its corpus and artifact paths

// The headless frontend with the run's bounds: past them the run ends as
// at the end of input.
class BoundedFrontend : public HeadlessFrontend {
public:
    explicit BoundedFrontend(std::FILE* input) : HeadlessFrontend(input, nullptr) {}

    void Transcript(std::string_view cp437) override {
        written_ += cp437.size();
        if (written_ > TranscriptLimit) EndProgram(0);
    }
    void WaitForInput() override {
        if (++waits_ > WaitLimit) EndProgram(0);
        HeadlessFrontend::WaitForInput();
    }
    void ReadLine(LineText& line) override {
        if (++waits_ > WaitLimit) EndProgram(0);
        HeadlessFrontend::ReadLine(line);
    }

private:
    std::size_t written_ = 0;
    int waits_ = 0;
};

// Standard input of the run: the bytes, or nothing.
std::FILE* OpenInput(const std::uint8_t* input, std::size_t size) {
    if (size == 0) return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<std::uint8_t*>(input), size, "rb");
}

// The state a fresh program has before start-up, for what start-up itself
// leaves alone.
void FreshState(InputMode mode) {
    if (chdir(Scratch.c_str()) != 0) std::abort();
    CleanScratch();
    StepBudget = FuzzStepBudget;
    ClearTempStack();
    LineCounter = 0;
    PromptMode = mode == InputMode::Keys;
}

std::FILE* QuietInput = nullptr;
BoundedFrontend* QuietFrontend = nullptr;

}  // namespace

void PrepareScratch() {
    char pattern[] = "/tmp/vorlix-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    StartDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!made || StartDirectory < 0) std::abort();
    Scratch = made;
    setenv("VORLIX_PRINTER", ScratchPath("printer.txt").c_str(), 1);
    unsetenv("VORLIX_PLOT_PNG");
}

void LeaveScratch() {
    if (fchdir(StartDirectory) != 0) std::abort();
}

std::string ScratchPath(std::string_view name) { return Scratch + "/" + std::string(name); }

void CleanScratch() {
    DIR* directory = opendir(".");
    if (!directory) return;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        (void)unlink(entry->d_name);
    }
    closedir(directory);
}

void RunProgram(const std::uint8_t* input, std::size_t size, InputMode mode) {
    FreshState(mode);
    std::FILE* in = OpenInput(input, size);
    if (!in) std::abort();
    {
        BoundedFrontend frontend(in);
        InitMachine(&frontend);
        try {
            StartUp(0, nullptr);
            RunMainLoop();
        } catch (const ProgramEnd&) {
        }
        ClosePrinter();
        InitMachine(nullptr);
    }
    std::fclose(in);
    LeaveScratch();
}

void StartQuietly() {
    FreshState(InputMode::Lines);
    QuietInput = OpenInput(nullptr, 0);
    if (!QuietInput) std::abort();
    QuietFrontend = new BoundedFrontend(QuietInput);
    InitMachine(QuietFrontend);
    StartUp(0, nullptr);
}

bool Interpret(std::string_view line) {
    InputLine = Cp437<LineText::Capacity>(line);
    try {
        ReexecuteLine = false;
        InterpretLine();
        if (ReexecuteLine) InterpretLine();
    } catch (const ProgramEnd&) {
        return false;
    }
    return true;
}

void EndQuietly() {
    ClosePrinter();
    InitMachine(nullptr);
    delete QuietFrontend;
    QuietFrontend = nullptr;
    std::fclose(QuietInput);
    QuietInput = nullptr;
    LeaveScratch();
}

}  // namespace vorlix::fuzz
