// interrupt.cpp — the stop request flag.
#include "base/interrupt.h"

#include <csignal>

namespace vorlix {

namespace {
volatile std::sig_atomic_t Interrupt = 0;  // written by handlers, read between steps
}  // namespace

void RequestInterrupt() { Interrupt = 1; }
bool InterruptRequested() { return Interrupt != 0; }
void ClearInterrupt() { Interrupt = 0; }

}  // namespace vorlix
