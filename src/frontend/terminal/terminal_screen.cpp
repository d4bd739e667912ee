// terminal_screen.cpp — the picture left behind at the end.
#include "frontend/terminal/terminal_screen.h"

#include <algorithm>

#include "base/short_string.h"
#include "frontend/terminal/terminal_charset.h"

namespace vorlix {

namespace {

void PutCharacter(std::FILE* out, char32_t point) {
    TerminalCharset::Write(out, point);
}

// Two corners and 40 lines make 42 characters, the width of the framed rows between the borders.
void PutBorder(std::FILE* out, char32_t left, char32_t right) {
    PutCharacter(out, left);
    for (int c = 0; c < ScreenColumns; ++c) PutCharacter(out, FrameHorizontal);
    PutCharacter(out, right);
    std::fputc('\n', out);
}

}  // namespace

void WriteScreenPicture(std::FILE* out, int columns) {
    if (columns < FrameColumns) {
        for (int row = 1; row <= ScreenRows; ++row) {
            // Rows count from 1 but the array from 0, row after row: row 2 starts at index 40.
            const ScreenCell* line =
                &Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns)];
            // A negative width counts as 0. The cut comes before the trimming, so blanks left at
            // the cut edge go too; the test is on the character shown, so code 0 is trimmed like a
            // space.
            int length = std::min(ScreenColumns, std::max(columns, 0));
            while (length > 0 && CellCharacter(line[length - 1].code) == U' ') --length;
            for (int column = 0; column < length; ++column)
                PutCharacter(out, CellCharacter(line[column].code));
            // An all-blank row still ends its line, which keeps the picture 8 lines high.
            std::fputc('\n', out);
        }
        return;
    }
    PutBorder(out, FrameTopLeft, FrameTopRight);
    for (int row = 1; row <= ScreenRows; ++row) {
        PutCharacter(out, FrameVertical);
        // Trailing blanks are written here, since they hold the right frame line in its column.
        for (int column = 1; column <= ScreenColumns; ++column) {
            const ScreenCell& cell =
                Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)];
            PutCharacter(out, CellCharacter(cell.code));
        }
        PutCharacter(out, FrameVertical);
        std::fputc('\n', out);
    }
    PutBorder(out, FrameBottomLeft, FrameBottomRight);
}

}  // namespace vorlix
