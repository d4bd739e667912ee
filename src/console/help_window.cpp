// help_window.cpp — the help window and its editor.
#include "console/help_window.h"

#include <algorithm>
#include <string_view>

#include "base/cp437.h"
#include "machine/keys.h"
#include "machine/machine.h"

namespace vorlix {

namespace {

// Runs at compile time for both constants below. The length is checked after conversion because
// the UTF-8 text has more bytes than characters: "ö" takes two bytes but becomes one CP437 code.
// Row 1, column 0 lands at index 40.
constexpr HelpScreen BuildDefaultHelpText() {
    HelpScreen screen{};
    for (int row = 0; row < ScreenRows; ++row) {
        const ShortString<ScreenColumns + 1> line = Cp437<ScreenColumns + 1>(DefaultHelpLines[row]);
        // Not a constant expression, so a line of another length fails the build.
        if (line.Length() != ScreenColumns) throw "every help line has 40 characters";
        for (int column = 0; column < ScreenColumns; ++column)
            screen[static_cast<std::size_t>(row * ScreenColumns + column)] =
                Byte(line[static_cast<std::size_t>(column)]);
    }
    return screen;
}

// Puts the screen and the cursor back when the window closes, also when
// the end of input ends the program inside it.
class ScreenKeeper {
public:
    ScreenKeeper() : column_(CursorColumn()), row_(CursorRow()) {
        ScreenRegionTransfer(TransferDirection::ScreenToBuffer, saved_);
    }
    ~ScreenKeeper() {
        ScreenRegionTransfer(TransferDirection::BufferToScreen, saved_);
        SetCursor(column_, row_);
    }
    // A copy would put the saved screen back a second time, over whatever was drawn since.
    ScreenKeeper(const ScreenKeeper&) = delete;
    ScreenKeeper& operator=(const ScreenKeeper&) = delete;

private:
    // Declared first, so it is constructed before the other members and destroyed only after the
    // destructor body has restored screen and cursor.
    EndGuard guard_;
    HelpScreen saved_{};
    int column_;
    int row_;
};

// The screen itself is the edit buffer: keys change only what is displayed, and HelpText is
// untouched until Enter. Esc can therefore simply return.
void EditHelpOnScreen() {
    int column = 1;
    int row = 1;
    for (;;) {
        // The cases below may step one past the edge; it is corrected here. Typing in column 40
        // gives 41, which becomes 40 again.
        column = std::min(column, ScreenColumns);
        row = std::min(row, ScreenRows);
        SetCursor(column, row);
        const std::uint8_t key = ReadKey();
        switch (key) {
            case KeyUp:
                if (row > 1) --row;
                break;
            case KeyDown: ++row; break;
            case KeyLeft:
            case KeyBackspace:
                if (column > 1) --column;
                break;
            case KeyRight: ++column; break;
            case KeyEnd: column = ScreenColumns; break;
            case KeyHome: column = 1; break;
            case KeyPageUp: row = 1; break;
            case KeyPageDown: row = ScreenRows; break;
            case KeyClearLine:
                // Blanking starts at column 1, but `column` keeps its value, so the next pass
                // returns the cursor to where it stood.
                SetCursor(1, row);
                WriteCharacters(' ', ScreenColumns);
                break;
            case KeyEscape: return;
            case KeyEnter:
                // Must happen before ShowHelp returns, since its keeper then overwrites the edited
                // screen.
                ScreenRegionTransfer(TransferDirection::ScreenToBuffer, HelpText);
                HelpModified = true;
                return;
            default:
                WriteCharacters(key, 1);
                ++column;
                break;
        }
    }
}

}  // namespace

constinit HelpScreen HelpText = BuildDefaultHelpText();
constinit const HelpScreen DefaultHelpText = BuildDefaultHelpText();
constinit bool HelpModified = false;

void ShowHelp(bool edit) {
    // Has to precede the transfer below, or the help text would be saved instead of the caller's
    // screen.
    const ScreenKeeper keeper;
    ScreenRegionTransfer(TransferDirection::BufferToScreen, HelpText);
    if (edit) {
        const WaitScope wait(Activity::EditingHelp);
        EditHelpOnScreen();
        return;
    }
    const WaitScope wait(Activity::AwaitingAnyKey);
    while (!KeyAvailable()) {
    }
}

void ResetHelpText() {
    // Copies the whole array, so later edits never reach the built-in text.
    HelpText = DefaultHelpText;
    HelpModified = false;
}

}  // namespace vorlix
