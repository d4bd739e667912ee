// calculator_stack.cpp — a thread with a big stack, and the alternate signal stack.
#include "frontend/calculator_stack.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>

#include <initializer_list>

namespace vorlix {

namespace {

// Room for a fatal-signal handler and whatever it calls (a sanitizer's
// report included).
constexpr std::size_t AlternateStackSize = std::size_t{256} << 10;

struct ThreadStart {
    int (*body)(void*);
    void* context;
    sigset_t mask;  // the signal mask of the thread that started it
    int result = 0;
};

void* RunThread(void* start) {
    ThreadStart& run = *static_cast<ThreadStart*>(start);
    pthread_sigmask(SIG_SETMASK, &run.mask, nullptr);
    InstallAlternateSignalStack();
    run.result = run.body(run.context);
    return nullptr;
}

}  // namespace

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

int RunOnCalculatorStack(int (*body)(void*), void* context) {
    ThreadStart run{body, context, {}};
    // Every signal but an instruction's own fault waits for the
    // calculator's thread, which takes the mask of this one back. (SIGTRAP
    // and SIGSYS are ending signals: sent from outside they must reach the
    // calculator's wait.)
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &run.mask);
    // Less address space than the full size (ulimit -v): a smaller stack
    // still holds every evaluation of a Release build.
    pthread_t thread;
    bool started = false;
    for (std::size_t size = CalculatorStackSize; !started && size >= SmallestCalculatorStack;
         size /= 2) {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) break;
        started = pthread_attr_setstacksize(&attributes, size) == 0 &&
                  pthread_create(&thread, &attributes, RunThread, &run) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (started) {
        // The signals stay blocked here: the program ends with the result.
        pthread_join(thread, nullptr);
        return run.result;
    }
    pthread_sigmask(SIG_SETMASK, &run.mask, nullptr);
    InstallAlternateSignalStack();
    return body(context);
}

}  // namespace vorlix
