// calculator_stack.h — the calculator runs on a stack of its own size.
//
// The evaluator recurses: its steps nest up to StepDepthLimit deep, and
// the deepest inputs (numerical methods that evaluate themselves, chains
// of functions without parameters) need some 3.6 MiB of stack in a
// Release build and 9 MiB under the address sanitizer — more than the
// 1 to 2 MiB that threads, containers and some shells give a program. So
// the calculator runs on a thread whose stack is CalculatorStackSize,
// whatever RLIMIT_STACK says, and the deepest nesting ends with
// "Temp.-Stack-Überlauf" instead of a crash. Where no such thread can be
// had, the calculator runs on the stack it has, and the evaluator ends
// the nesting that would not fit on it with the same message.
//
// Signals: the calling thread blocks every signal that is not the fault of
// an instruction (SIGSEGV, SIGBUS, SIGFPE, SIGILL) while the calculator
// runs, so that the ending signals, SIGWINCH, SIGCONT and the rest reach
// the calculator's thread (and interrupt the system call it waits in).
// The calculator's thread gets an alternate signal stack (os/fatal_signals.h),
// on which the fatal-signal handlers run even when the fault was the stack
// running out.
#pragma once

#include <cstddef>

namespace vorlix {

// Room for the deepest evaluation with a wide margin (the pages are only
// reserved; a run touches the few it uses).
inline constexpr std::size_t CalculatorStackSize = std::size_t{64} << 20;
// Where the address space is too small for that, half of it, and so on
// down to this; on a stack smaller than the deepest evaluation needs, the
// evaluator refuses the steps that would not fit (base/stack_room.h).
inline constexpr std::size_t SmallestCalculatorStack = std::size_t{256} << 10;

// Runs `body(context)` on a thread with a stack of CalculatorStackSize (or
// the largest half of it down to SmallestCalculatorStack that can be had)
// and an alternate signal stack, waits for it and returns what it
// returned. When no such thread can be made (a limit on processes, an
// address space too small), runs it on the calling thread instead, with an
// alternate signal stack, on as much of its stack as RLIMIT_STACK and the
// address space let it have (mapped at once where the address space is
// limited, so that its growth cannot fail later). Either way the stack's
// end is made known to the evaluator (LimitStack), which then ends too
// deep a nesting with its depth message instead of a fault.
int RunOnCalculatorStack(int (*body)(void*), void* context);

}  // namespace vorlix
