// machine_probe.h — reading the virtual machine back in tests.
#pragma once

#include <string>

#include "machine/machine.h"

namespace vorlix::testing {

// Runs `action` and returns the exit code of the ProgramEnd it ends with,
// or -1 when it returns normally.
template <typename Action>
int ExitCodeOf(Action action) {
    try {
        action();
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
    return -1;
}

// The cell at (column, row), 1-based.
inline ScreenCell& CellAt(int column, int row) {
    return Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)];
}

// Row `row` (1-based) of the virtual screen as CP437 bytes.
inline std::string ScreenRow(int row) {
    std::string text;
    for (int c = 1; c <= ScreenColumns; ++c) text += static_cast<char>(CellAt(c, row).code);
    return text;
}

}  // namespace vorlix::testing
