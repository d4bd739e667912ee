// stream_fuzz.cpp — the fuzzed bytes as standard input in stream mode: one
// input line per line, as `vorlix M` reads a pipe.
#include <cstddef>
#include <cstdint>

#include "fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlix::fuzz::PrepareScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorlix::fuzz::RunProgram(data, size, vorlix::fuzz::InputMode::Lines);
    return 0;
}
