// echo_line.h — a line typed with plain echo on the virtual screen.
//
// What a frontend's ReadLine does in stream mode when the user types at a
// keyboard (the terminal, the web page): printable characters are kept and
// echoed at the cursor by the teletype, Backspace takes the last one back
// (also across a wrap to the row above), Enter ends the line, extended keys
// and other control codes type nothing.
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace vorlix {

// Reads keys (ReadRawKey: shows the screen, waits) into `line`, keeping its
// first 81 characters; Enter ends the line with a teletype line end and
// returns true. `endKey`, when not 0, typed on an empty line returns false
// at once (the frontend's end of input).
[[nodiscard]] bool ReadEchoedLine(LineText& line, std::uint8_t endKey = 0);

}  // namespace vorlix
