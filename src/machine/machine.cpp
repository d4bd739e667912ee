// machine.cpp — the services of the virtual machine.
#include "machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/short_string.h"
#include "machine/frontend.h"

namespace vorlix {

// Keeps the whole virtual machine (text cells, cursor, dot plane, key queue) in one global state
// and offers the free functions that change it. Output lands in the cells or dots first, and the
// teletype then passes the same text to the frontend. Input runs the other way: a reader that
// finds the queue empty has the frontend present the screen and wait, and the frontend fills the
// queue through PushKeyBytes. InitMachine comes first; with a null frontend output still works,
// but waiting for a key ends the program.
constinit MachineState Machine = {};

namespace {

// Columns and rows count from 1, so (1, 1) is index 0 and (1, 2) is index ScreenColumns. Nothing
// is checked here: callers must pass a position on the screen.
ScreenCell& Cell(int column, int row) {
    return Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns + (column - 1))];
}

void BlankCells() {
    Machine.cells.fill(ScreenCell{});
}

// Moves the 8 rows up by one; the last row becomes blank.
void ScrollUp() {
    // The ranges overlap, which std::copy allows because the destination starts before the source.
    std::copy(Machine.cells.begin() + ScreenColumns, Machine.cells.end(), Machine.cells.begin());
    std::fill(Machine.cells.end() - ScreenColumns, Machine.cells.end(), ScreenCell{});
}

// Leaves the column alone, so character 10 moves straight down; callers that want a new line set
// column 1 themselves.
void NextRow() {
    if (Machine.cursorRow == ScreenRows) {
        ScrollUp();
    } else {
        ++Machine.cursorRow;
    }
}

// One of the four characters the teletype acts on (13, 10, 8, 7); every
// other one goes into the cells in TeletypeText.
void TeletypeControl(unsigned char c) {
    switch (c) {
        case 13: Machine.cursorColumn = 1; break;
        case 10: NextRow(); break;
        case 8:
            if (Machine.cursorColumn > 1) --Machine.cursorColumn;
            break;
        default: break;  // 7: the bell makes no mark
    }
}

}  // namespace

void InitMachine(Frontend* frontend) {
    // The machine starts in its initial state: only a later start (a
    // test's) resets it, and the first leaves the pages of the screen and
    // the dots untouched until they are used.
    static bool started = false;
    if (started) Machine = MachineState{};
    started = true;
    Machine.frontend = frontend;
}

void ClearScreen() {
    BlankCells();
    Machine.cursorColumn = 1;
    Machine.cursorRow = 1;
}

void SetCursor(int column, int row) {
    Machine.cursorColumn = std::clamp(column, 1, ScreenColumns);
    Machine.cursorRow = std::clamp(row, 1, ScreenRows);
}

int CursorColumn() {
    return Machine.cursorColumn;
}
int CursorRow() {
    return Machine.cursorRow;
}

// Stops at the end of the row and leaves the cursor where it is. ReadEchoedLine relies on that to
// blank a character and type over it.
void WriteCharacters(std::uint8_t code, int count) {
    for (int c = Machine.cursorColumn; c <= ScreenColumns && count > 0; ++c, --count)
        Cell(c, Machine.cursorRow).code = code;
}

std::uint8_t GetVideoMode() {
    return Machine.videoMode;
}

// Clears cells, dots, recorded texts and cursor even when the mode stays the same, so a caller
// that wants the old screen back must restore it after this call.
void SetVideoMode(std::uint8_t mode) {
    Machine.videoMode = mode;
    BlankCells();
    Machine.dots.fill(0);
    Machine.drawnTextCount = 0;
    Machine.cursorColumn = 1;
    Machine.cursorRow = 1;
}

void WriteDot(int column, int row, std::uint8_t colour) {
    if (column < 0 || column >= DotColumns || row < 0 || row >= DotRows) return;
    // Row by row from the top left: with 240 columns, dot (5, 2) is index 2 × 240 + 5 = 485.
    Machine.dots[static_cast<std::size_t>(row * DotColumns + column)] = colour;
}

std::uint8_t ReadDot(int column, int row) {
    if (column < 0 || column >= DotColumns || row < 0 || row >= DotRows) return 0;
    return Machine.dots[static_cast<std::size_t>(row * DotColumns + column)];
}

void RecordDrawnText(int x, int y, std::string_view text) {
    // Once the record is full, further texts are left out of it; their dots are drawn all the
    // same.
    if (Machine.drawnTextCount == DrawnTextCapacity) return;
    DrawnText& drawn = Machine.drawnTexts[static_cast<std::size_t>(Machine.drawnTextCount++)];
    drawn.x = x;
    drawn.y = y;
    drawn.text = ShortString<DrawnTextLength>(text);
}

void WriteCellCode(int column, int row, std::uint8_t code) {
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
    Cell(column, row).code = code;
}

void WorkTick() {
    Machine.status.progress.ticked = true;
    if (Machine.frontend) Machine.frontend->Working();
}

void ProgressScope::ProgressEnded() {
    if (Machine.frontend) Machine.frontend->ProgressEnded();
}

bool FetchFile(std::string_view name) {
    // Without a frontend there is nothing to fetch from, which counts as success.
    return Machine.frontend == nullptr || Machine.frontend->FetchFile(name);
}

bool StoreFile(std::string_view name) {
    return Machine.frontend == nullptr || Machine.frontend->StoreFile(name);
}

void RefreshDisplay() {
    if (Machine.frontend) Machine.frontend->Present();
}

void ScreenRegionTransfer(TransferDirection direction,
                          std::array<std::uint8_t, ScreenCells>& buffer) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (direction == TransferDirection::ScreenToBuffer) {
            buffer[i] = Machine.cells[i].code;
        } else {
            Machine.cells[i].code = buffer[i];
        }
    }
}

void TeletypeText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Characters other than the four the teletype acts on go straight
        // into the cells, up to the end of the row.
        std::size_t at = static_cast<std::size_t>((Machine.cursorRow - 1) * ScreenColumns +
                                                  (Machine.cursorColumn - 1));
        const std::size_t rowEnd = static_cast<std::size_t>(Machine.cursorRow * ScreenColumns);
        const std::size_t from = i;
        for (; i < text.size() && at < rowEnd; ++i, ++at) {
            const unsigned char c = Byte(text[i]);
            // The first comparison settles nearly all printable text with a single test.
            if (c <= 13 && (c == 13 || c == 10 || c == 8 || c == 7)) break;
            Machine.cells[at].code = c;
        }
        // Started in the last column, one character brings this to ScreenColumns + 1, and the wrap
        // below follows at once, even if the text ends there.
        Machine.cursorColumn += static_cast<int>(i - from);
        if (i == text.size() && Machine.cursorColumn <= ScreenColumns) break;
        // The row is full (wrap at once after the last column) or a
        // character the teletype acts on follows.
        if (Machine.cursorColumn > ScreenColumns) {
            Machine.cursorColumn = 1;
            NextRow();
            continue;
        }
        // Here i is still inside the text: the loop stopped before the row end, so on a control
        // character.
        TeletypeControl(Byte(text[i++]));
    }
    // The frontend gets the text unsplit; wraps at the row end are not reported as line ends.
    if (Machine.frontend) Machine.frontend->Transcript(text);
}

void TeletypeLineEnd() {
    Machine.cursorColumn = 1;
    NextRow();
    if (Machine.frontend) Machine.frontend->Transcript("\n");
}

void TranscriptText(std::string_view text) {
    if (Machine.frontend) Machine.frontend->EchoedText(text);
}

// Blocks while the queue is empty, and leaves the key in it for the next ReadRawKey.
bool KeyAvailable() {
    if (Machine.keyCount == 0) {
        if (!Machine.frontend) EndProgram(0);
        Machine.frontend->Present();
        Machine.frontend->WaitForInput();
    }
    return Machine.keyCount > 0;
}

std::uint8_t ReadRawKey() {
    // A loop, since a wait may return without having pushed a key.
    while (Machine.keyCount == 0) {
        if (!Machine.frontend) EndProgram(0);
        Machine.frontend->Present();
        Machine.frontend->WaitForInput();
    }
    const std::uint8_t key = Machine.keys[static_cast<std::size_t>(Machine.keyHead)];
    Machine.keyHead = (Machine.keyHead + 1) % static_cast<int>(Machine.keys.size());
    --Machine.keyCount;
    return key;
}

bool PushKeyBytes(std::string_view bytes) {
    const int size = static_cast<int>(Machine.keys.size());
    // All or nothing, so the 0 of an extended key is never queued without its scan code.
    if (Machine.keyCount + static_cast<int>(bytes.size()) > size) return false;
    for (char c : bytes) {
        Machine.keys[static_cast<std::size_t>((Machine.keyHead + Machine.keyCount) % size)] =
            Byte(c);
        ++Machine.keyCount;
    }
    return true;
}

void DropTypeAhead() {
    Machine.keyHead = 0;
    Machine.keyCount = 0;
    if (Machine.frontend) Machine.frontend->DropTypeAhead();
}

namespace {
using EndFunction = void (*)(int exitCode);
constinit EndFunction DirectEnd = nullptr;
// While a guard is open, EndProgram must unwind so that destructors such as the plot's screen
// keeper run.
constinit int OpenEndGuards = 0;
}  // namespace

void SetDirectEnd(void (*end)(int exitCode)) {
    DirectEnd = end;
}

EndGuard::EndGuard() {
    ++OpenEndGuards;
}

EndGuard::~EndGuard() {
    --OpenEndGuards;
}

void EndProgram(int exitCode) {
    if (DirectEnd != nullptr && OpenEndGuards == 0) DirectEnd(exitCode);
    // Also reached if DirectEnd returns, so callers can count on never getting control back.
    throw ProgramEnd{exitCode};
}

void EndOnInputError(int error) {
    // The messages of the C locale, which the program never leaves for
    // them: English.
    std::fprintf(stderr, "vorlix: cannot read standard input: %s\n", std::strerror(error));
    std::fflush(stderr);
    EndProgram(1);
}

}  // namespace vorlix
