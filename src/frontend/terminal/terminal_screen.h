// terminal_screen.h — how the virtual text screen appears on a terminal.
//
// The 40 × 8 cells of the machine are shown inside a frame of box-drawing
// lines, centred in the terminal, each cell through the full CP437 →
// Unicode table (code 0 as a blank). Under the frame, when there is room, a
// status line names the state (machine/status_words.h); it never covers
// the 40 × 8 screen, and where the terminal has no row for it (exactly 10
// rows) or the row is too short it stands in the frame's lines
// (PlaceStatus). A terminal smaller than the frame
// shows a request to enlarge it instead.
//
// Coordinates here are 0-based terminal rows and columns; the machine's
// cells are 1-based as everywhere in the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/cp437.h"
#include "machine/machine.h"

namespace vorlix {

inline constexpr int FrameColumns = ScreenColumns + 2;  // 42
inline constexpr int FrameRows = ScreenRows + 2;        // 10

// The frame's lines.
inline constexpr char32_t FrameTopLeft = U'┌';
inline constexpr char32_t FrameTopRight = U'┐';
inline constexpr char32_t FrameBottomLeft = U'└';
inline constexpr char32_t FrameBottomRight = U'┘';
inline constexpr char32_t FrameHorizontal = U'─';
inline constexpr char32_t FrameVertical = U'│';

// The request shown in a terminal too small for the picture.
inline constexpr std::string_view TooSmallText = "Fenster zu klein – bitte vergrößern";

// The character a cell with CP437 `code` shows.
[[nodiscard]] constexpr char32_t CellCharacter(std::uint8_t code);

// How a cell's attribute byte (bits 0-2 foreground, 3 intensity, 4-6
// background) is shown: intensity as bold, a background as reverse video.
struct CellLook {
    bool bold = false;
    bool reverse = false;
};
[[nodiscard]] constexpr CellLook AttributeLook(std::uint8_t attribute);

// Where a picture of `width` × `height` cells (frame included) goes in a
// terminal of `rows` × `columns`: centred, or `fits` false.
struct Placement {
    bool fits = false;
    int top = 0;   // terminal row of the picture's first row
    int left = 0;  // terminal column of its first column
};
[[nodiscard]] constexpr Placement Centre(int rows, int columns, int height, int width);

// The framed text screen, with one row more for the status line when it fits.
struct TextPlacement {
    Placement frame;          // the frame's top-left corner
    bool statusLine = false;  // the row below the frame is free
};
[[nodiscard]] constexpr TextPlacement PlaceTextScreen(int rows, int columns);

// Where the status line's text goes beside a picture of `height` × `width`
// cells (frame included when `framed`) at `picture` in a terminal of `rows`
// × `columns`. Its own row is the one under the picture, the terminal's
// whole width: it starts a blank right of the picture's left edge and moves
// left as far as a long text needs. Where that row is missing or too short,
// the text goes into the frame, split only at its separators (" · "): the
// bottom line alone, or its first parts in the top line and the rest in the
// bottom line, the bottom line taking as much as it can; where the frame's
// two lines cannot hold it, its last parts go into the row under the frame
// as well. A text that fits nowhere is cut: at its first separator into the
// frame's lines, or on the row under an unframed picture.
struct StatusPiece {
    int row = 0;
    int column = 0;
    int room = 0;  // characters that may be shown from `column` on
    std::string_view text;
};
struct StatusPlacement {
    int count = 0;
    StatusPiece pieces[3];
};
[[nodiscard]] StatusPlacement PlaceStatus(std::string_view text, int rows, int columns,
                                          Placement picture, int height, int width, bool framed);

// Writes the machine's text screen to `out` as lines in the terminal's
// encoding (what stays in the normal terminal after the program ends): in its frame when `columns`
// has room for it, else the bare 40 × 8 text with its trailing blanks left
// out, each line cut to `columns`, so that no line wraps.
void WriteScreenPicture(std::FILE* out, int columns = FrameColumns);

// ---------------------------------------------------------------------------

constexpr char32_t CellCharacter(std::uint8_t code) {
    return Cp437ToUnicode(code);
}

constexpr CellLook AttributeLook(std::uint8_t attribute) {
    CellLook look;
    look.bold = (attribute & 0x08) != 0;
    look.reverse = (attribute & 0x70) != 0;
    return look;
}

constexpr Placement Centre(int rows, int columns, int height, int width) {
    Placement p;
    p.fits = rows >= height && columns >= width;
    if (p.fits) {
        p.top = (rows - height) / 2;
        p.left = (columns - width) / 2;
    }
    return p;
}

constexpr TextPlacement PlaceTextScreen(int rows, int columns) {
    TextPlacement t;
    t.statusLine = rows >= FrameRows + 1;
    t.frame = Centre(rows, columns, FrameRows + (t.statusLine ? 1 : 0), FrameColumns);
    return t;
}

}  // namespace vorlix
