// address_space.h — how much more memory the process may map.
//
// A limit on the address space (ulimit -v) is the one limit the program
// meets before any allocation fails: the calculator's stack and the full
// screen are sized to what is left under it.
#pragma once

#include <cstddef>

namespace vorlix {

// How much more address space the process may map: RLIMIT_AS less what
// it maps now (0 when that cannot be read), SIZE_MAX without a limit.
// Allocates nothing.
[[nodiscard]] std::size_t AddressSpaceLeft();

}  // namespace vorlix
