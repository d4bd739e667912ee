// fuzz_harness.cpp — one run of the calculator over fuzzed bytes.
#include "fuzz_harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "console/line_source.h"
#include "console/page_pause.h"
#include "engine/evaluator.h"
#include "engine/temp_stack.h"
#include "frontend/headless/headless_frontend.h"
#include "machine/machine.h"
#include "shell/startup.h"

namespace vorlix::fuzz {
namespace {

// The folder of the run in progress (empty between runs), and the
// fuzzer's own directory, for its corpus and artifact paths.
std::string Scratch;
int StartDirectory = -1;

// Removes the run's folder with the files in it (the program makes no
// folders, so one level is all there is).
void RemoveScratch() {
    if (Scratch.empty()) return;
    if (DIR* directory = opendir(Scratch.c_str())) {
        const int fd = dirfd(directory);
        while (const dirent* entry = readdir(directory)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            (void)unlinkat(fd, entry->d_name, 0);
        }
        closedir(directory);
    }
    (void)rmdir(Scratch.c_str());
    Scratch.clear();
}

// Makes the run's folder and works in it.
void EnterScratch() {
    RemoveScratch();
    const char* parent = std::getenv("TMPDIR");
    std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/vorlix-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
    Scratch = pattern;
}

// Back to the fuzzer's own directory; the run's folder goes.
void LeaveScratch() {
    if (fchdir(StartDirectory) != 0) std::abort();
    RemoveScratch();
}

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
    EnterScratch();
    StepBudget = FuzzStepBudget;
    ClearTempStack();
    LineCounter = 0;
    PromptMode = mode == InputMode::Keys;
}

std::FILE* QuietInput = nullptr;
BoundedFrontend* QuietFrontend = nullptr;

}  // namespace

void PrepareScratch() {
    StartDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (StartDirectory < 0) std::abort();
    // Relative: the printer file is opened inside the folder of each run.
    setenv("VORLIX_PRINTER", "printer.txt", 1);
    unsetenv("VORLIX_PLOT_PNG");
    std::atexit(RemoveScratch);
}

void RunProgram(const std::uint8_t* input, std::size_t size, InputMode mode) {
    FreshState(mode);
    std::FILE* in = OpenInput(input, size);
    if (!in) std::abort();
    {
        BoundedFrontend frontend(in);
        (void)RunCalculatorToEnd(frontend, 0, nullptr);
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
    try {
        InterpretInputLine(Cp437<LineText::Capacity>(line));
    } catch (const ProgramEnd&) {
        return false;
    }
    return true;
}

void EndQuietly() {
    (void)FinishRun(0);
    InitMachine(nullptr);
    delete QuietFrontend;
    QuietFrontend = nullptr;
    std::fclose(QuietInput);
    QuietInput = nullptr;
    LeaveScratch();
}

}  // namespace vorlix::fuzz
