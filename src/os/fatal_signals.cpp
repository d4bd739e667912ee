// fatal_signals.cpp — the clean-up, the disposition found, the re-raise.
#include "os/fatal_signals.h"

#include <signal.h>
#include <sys/mman.h>

#include <cstddef>

namespace vorlix {

namespace {

constexpr int Faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr std::size_t FaultCount = 4;  // the first four: an instruction's own

// Room for a fatal-signal handler and whatever it calls (a sanitizer's
// report included).
constexpr std::size_t AlternateStackSize = std::size_t{256} << 10;

// Written before the handlers are installed.
void (*Cleanup)() = nullptr;
struct sigaction Found[NSIG];
bool FoundKept = false;

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    if (Cleanup != nullptr) Cleanup();
    (void)sigaction(signal, &Found[signal], nullptr);
    // A fault repeats when the instruction runs again, and meets the
    // previous handler with its true cause; a signal sent is sent again.
    const bool sent = info == nullptr || info->si_code <= 0;
    if (sent || signal == SIGABRT || signal == SIGQUIT) (void)raise(signal);
}

}  // namespace

std::span<const int> FaultSignals() {
    return {Faults, FaultCount};
}

std::span<const int> FatalSignals() {
    return Faults;
}

void InstallFatalHandlers(void (*cleanup)()) {
    Cleanup = cleanup;
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // On the thread's alternate stack: the fault may be the stack running out.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    for (const int signal : Faults)
        (void)sigaction(signal, &action, FoundKept ? nullptr : &Found[signal]);
    FoundKept = true;
}

void RemoveFatalHandlers() {
    if (!FoundKept) return;
    for (const int signal : Faults) (void)sigaction(signal, &Found[signal], nullptr);
    FoundKept = false;
}

void InstallAlternateSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0 &&
        current.ss_size >= AlternateStackSize / 4)
        return;
    // Mapped, not static: whoever takes a thread's alternate stack down at
    // its end may unmap it.
    void* memory = mmap(nullptr, AlternateStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t alternate{};
    alternate.ss_sp = memory;
    alternate.ss_size = AlternateStackSize;
    alternate.ss_flags = 0;
    if (sigaltstack(&alternate, nullptr) != 0) munmap(memory, AlternateStackSize);
}

}  // namespace vorlix
