// calculator_stack.cpp — a thread with a big stack.
#include "frontend/calculator_stack.h"

#include <alloca.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "base/stack_room.h"
#include "os/address_space.h"
#include "os/fatal_signals.h"

namespace vorlix {

namespace {

struct ThreadStart {
    int (*body)(void*);
    void* context;
    sigset_t mask;  // the signal mask of the thread that started it
    int result = 0;
};

// The lowest address of the calling thread's stack, as the thread library
// knows it (for the starting thread: from RLIMIT_STACK and the mappings
// below the stack), or 0 when it does not say.
std::uintptr_t StackLowest(std::uintptr_t here) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* lowest = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<std::uintptr_t>(lowest);
    return known && low < here ? low : 0;
}

// Touches the stack from the caller's frame down to `lowest`, page by page
// from the top, so that the kernel maps it now: the stack of the starting
// thread grows on demand, and under a limit on the address space a later
// growth could fail (a fault) once other mappings took the room. The last
// page is left: the frames of this call lie below the caller's.
[[gnu::noinline]] void GrowStack(std::uintptr_t lowest) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t top = VORLIX_FRAME_ADDRESS();
    if (top <= lowest + 2 * page) return;
    const std::size_t size = top - lowest - 2 * page;
    volatile char* bytes = static_cast<volatile char*>(alloca(size));
    for (std::size_t at = size; at >= page; at -= page) bytes[at - page] = 0;
}

// The calling thread, the starting one, runs the calculator: the stack it
// may take is what the thread library reports, or less where the address
// space would not hold the growth (then half of what is left); that much
// is mapped now, the rest of the address space left to the program's
// allocations.
void LimitStartingStack() {
    const std::uintptr_t here = VORLIX_FRAME_ADDRESS();
    std::uintptr_t lowest = StackLowest(here);
    // What the deepest evaluation needs, twice over, is plenty.
    constexpr std::size_t Enough = CalculatorStackSize / 4;
    if (lowest == 0 || here - lowest > Enough) lowest = here - Enough;
    const std::size_t left = AddressSpaceLeft();
    if (left != SIZE_MAX) {
        // Half of it for the stack, half for the program's allocations.
        const std::size_t room = left / 2;
        if (here - lowest > room) lowest = here - room;
        GrowStack(lowest);
    }
    LimitStack(lowest, here);
}

void* RunThread(void* start) {
    ThreadStart& run = *static_cast<ThreadStart*>(start);
    pthread_sigmask(SIG_SETMASK, &run.mask, nullptr);
    InstallAlternateSignalStack();
    // A stack smaller than the full size (the address space was short)
    // holds what it holds: the evaluator looks at where it ends.
    const std::uintptr_t here = VORLIX_FRAME_ADDRESS();
    if (const std::uintptr_t lowest = StackLowest(here); lowest != 0) LimitStack(lowest, here);
    run.result = run.body(run.context);
    return nullptr;
}

// Starts RunThread(run) on the `size` bytes of stack at `lowest`, or on
// a stack of that size that the thread library maps (`lowest` null).
bool StartThread(pthread_t& thread, void* lowest, std::size_t size, ThreadStart& run) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool started = (lowest != nullptr ? pthread_attr_setstack(&attributes, lowest, size)
                                            : pthread_attr_setstacksize(&attributes, size)) == 0 &&
                         pthread_create(&thread, &attributes, RunThread, &run) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

int RunOnCalculatorStack(int (*body)(void*), void* context) {
    ThreadStart run{body, context, {}};
    // Every signal but an instruction's own fault waits for the
    // calculator's thread, which takes the mask of this one back. (SIGTRAP
    // and SIGSYS are ending signals: sent from outside they must reach the
    // calculator's wait.)
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int fault : FaultSignals()) sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &run.mask);
    // The full size from the thread library, which starts a thread
    // fastest with a stack of its own making.
    pthread_t thread;
    if (StartThread(thread, nullptr, CalculatorStackSize, run)) {
        // The signals stay blocked here: the program ends with the result.
        pthread_join(thread, nullptr);
        return run.result;
    }
    // Less address space than that (ulimit -v): a smaller stack, on which
    // the evaluator refuses what would not fit. Mapped here, not by the
    // thread library, which would keep each stack it mapped for a thread
    // it could not start (a limit on processes) and so take the address
    // space the calculator needs on this thread.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t size = CalculatorStackSize / 2; size >= SmallestCalculatorStack; size /= 2) {
        const std::size_t mapped = size + page;  // the lowest page a guard
        void* const stack = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (stack == MAP_FAILED) continue;
        char* const lowest = static_cast<char*>(stack) + page;
        if (mprotect(stack, page, PROT_NONE) == 0 && StartThread(thread, lowest, size, run)) {
            pthread_join(thread, nullptr);
            munmap(stack, mapped);
            return run.result;
        }
        munmap(stack, mapped);
    }
    pthread_sigmask(SIG_SETMASK, &run.mask, nullptr);
    InstallAlternateSignalStack();
    LimitStartingStack();
    return body(context);
}

}  // namespace vorlix
