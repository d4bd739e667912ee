// headless_run.h — the machine driven by the headless frontend in-process.
//
// Input bytes go into a temporary file that the frontend reads as standard
// input; the transcript is written to another and read back as UTF-8. The
// console's global state is reset to its start values on construction.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "../machine/machine_probe.h"
#include "console/line_editor.h"
#include "console/line_source.h"
#include "console/output_channels.h"
#include "console/page_pause.h"
#include "frontend/headless/headless_frontend.h"
#include "machine/machine.h"

namespace vorlix::testing {

class HeadlessRun {
public:
    explicit HeadlessRun(std::string_view input = {})
        : in_(std::tmpfile()), out_(std::tmpfile()), frontend_(in_, out_) {
        if (!input.empty()) std::fwrite(input.data(), 1, input.size(), in_);
        std::rewind(in_);
        InitMachine(&frontend_);
        PrinterEcho = false;
        OutputToWorkspace = false;
        PromptMode = true;
        InsertMode = true;
        LineCounter = 0;
        ClearHistory();
    }
    ~HeadlessRun() {
        InitMachine(nullptr);
        std::fclose(in_);
        std::fclose(out_);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Everything written to standard output so far.
    std::string Output() {
        frontend_.Flush();
        std::fflush(out_);
        const long end = std::ftell(out_);
        std::string text(static_cast<std::size_t>(end), '\0');
        std::rewind(out_);
        const std::size_t got = std::fread(text.data(), 1, text.size(), out_);
        text.resize(got);
        std::fseek(out_, 0, SEEK_END);
        return text;
    }

    HeadlessFrontend& Frontend() { return frontend_; }

private:
    std::FILE* in_;
    std::FILE* out_;
    HeadlessFrontend frontend_;
};

}  // namespace vorlix::testing
