// keys_fuzz.cpp — the fuzzed bytes as the keyboard in prompt mode: the line
// editor, its history, the help window and its editor, the yes/no
// questions, the "mehr.." pause and the plot all take their keys from them.
#include <cstddef>
#include <cstdint>

#include "fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlix::fuzz::PrepareScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorlix::fuzz::RunProgram(data, size, vorlix::fuzz::InputMode::Keys);
    return 0;
}
