// load_fuzz.cpp — the fuzzed bytes as a workspace file given to LOAD.
//
// After the LOAD the workspace is saved, emptied, loaded from that file and
// saved again: the two saved files must be equal, since what SAVE writes
// must come back whole (values are rounded once, on the first SAVE).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_harness.h"

namespace {

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorlix::fuzz::PrepareScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlix::fuzz;
    vorlix::fuzz::StartQuietly();
    {
        std::FILE* file = std::fopen("W.clc", "wb");
        if (!file) __builtin_trap();
        if (size > 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
        std::fclose(file);
    }
    const bool going = Interpret("LOAD W") && Interpret("SAVE FIRST") && Interpret("INIT") &&
                       Interpret("LOAD FIRST") && Interpret("SAVE SECOND");
    if (going && Content("FIRST.clc") != Content("SECOND.clc")) {
        std::fprintf(stderr, "SAVE after LOAD of a saved workspace differs:\n---\n%s---\n%s---\n",
                     Content("FIRST.clc").c_str(), Content("SECOND.clc").c_str());
        __builtin_trap();
    }
    EndQuietly();
    return 0;
}
