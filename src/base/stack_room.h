// stack_room.h — how far the calculator's stack may grow.
//
// The calculator normally runs on a stack of its own that holds the
// deepest evaluation. Where that cannot be had (a small address space, a
// limit on processes), it runs on whatever stack it gets; whoever starts it
// says here where that stack ends, and the evaluator refuses a step that
// would come too close to the end with "Temp.-Stack-Überlauf", the message
// of the depth limit, instead of running off it.
//
// Set once before the calculator runs, read by the evaluator: plain
// variables, no locking.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix {

// Below this address no step may begin; 0 when the stack is not known to
// be short (every step may begin).
inline constinit std::uintptr_t StackFloor = 0;

// True in a build with the address sanitizer, whose frames take far more
// stack (gcc says so with __SANITIZE_ADDRESS__, clang with __has_feature).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool AddressSanitized = true;
#else
inline constexpr bool AddressSanitized = false;
#endif
#else
inline constexpr bool AddressSanitized = false;
#endif

// What lies between the floor and the true end of the stack: room for the
// frames of one step down to the next one's check, and for what a step
// calls at its deepest (the built-ins, a work tick that shows progress).
inline constexpr std::size_t StackFloorMargin = std::size_t{AddressSanitized ? 512 : 64} << 10;

// Stack one step may take down to the next one's check, with a wide
// margin over the deepest steps measured (a few KiB; some three times as
// much under the address sanitizer).
inline constexpr std::uintptr_t StepStackBound = std::uintptr_t{AddressSanitized ? 96 : 32} << 10;

// Says that the stack the calculator runs on ends at `lowest` (its lowest
// usable address; stacks grow downwards): StackFloor lies StackFloorMargin
// above it. A stack smaller than the margin leaves no room for any step.
inline void LimitStack(std::uintptr_t lowest, std::uintptr_t highest) {
    StackFloor = highest - lowest > StackFloorMargin ? lowest + StackFloorMargin : highest;
}

// The address of the calling function's frame, where its stack use
// begins.
#define VORLIX_FRAME_ADDRESS() reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))

}  // namespace vorlix
