// echo_line.cpp — ReadEchoedLine.
#include "machine/echo_line.h"

#include "machine/keys.h"
#include "machine/machine.h"

namespace vorlix {

bool ReadEchoedLine(LineText& line, std::uint8_t endKey) {
    line.Clear();
    for (;;) {
        const std::uint8_t key = ReadRawKey();
        if (key == 0) {
            (void)ReadRawKey();  // an extended key types nothing here
            continue;
        }
        if (key == KeyEnter) {
            TeletypeLineEnd();
            return true;
        }
        if (key == KeyBackspace) {
            if (line.Empty()) continue;
            line.Truncate(line.Length() - 1);
            // Erase the last character, also across a wrap to the row above.
            if (CursorColumn() > 1) {
                SetCursor(CursorColumn() - 1, CursorRow());
            } else if (CursorRow() > 1) {
                SetCursor(ScreenColumns, CursorRow() - 1);
            }
            WriteCharacters(' ', 1);
            continue;
        }
        if (endKey != 0 && key == endKey && line.Empty()) return false;
        if (key < 32 || line.Full()) continue;  // beyond 81 characters: not kept
        const char typed = static_cast<char>(key);
        (void)line.Append(typed);
        TeletypeText(std::string_view(&typed, 1));
    }
}

}  // namespace vorlix
