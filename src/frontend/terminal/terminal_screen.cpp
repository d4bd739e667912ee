// terminal_screen.cpp — the picture left behind at the end.
#include "frontend/terminal/terminal_screen.h"

#include <algorithm>

#include "base/short_string.h"
#include "frontend/terminal/terminal_charset.h"
#include "machine/status_words.h"

namespace vorlix {

namespace {

void PutCharacter(std::FILE* out, char32_t point) {
    TerminalCharset::Write(out, point);
}

void PutBorder(std::FILE* out, char32_t left, char32_t right) {
    PutCharacter(out, left);
    for (int c = 0; c < ScreenColumns; ++c) PutCharacter(out, FrameHorizontal);
    PutCharacter(out, right);
    std::fputc('\n', out);
}

// Splits `text` at separators into pieces for the lines whose widths are
// `rooms`, in order, the later lines taking as much as they can (an earlier
// line may stay empty); false when the parts do not fit.
bool SplitStatus(std::string_view text, const int* rooms, int lines, std::string_view* pieces) {
    // Works from the last line up. `end` marks where the still unplaced head of the text stops, so
    // every piece is a slice of `text` and must not outlive its storage.
    std::size_t end = text.size();
    for (int line = lines - 1; line >= 0; --line) {
        pieces[line] = {};
        // Nothing is left for the lines above, but the loop goes on so that their pieces are
        // emptied too.
        if (end == 0) continue;
        if (TerminalCharset::TextWidth(text.substr(0, end)) <= rooms[line]) {
            pieces[line] = text.substr(0, end);
            end = 0;
            continue;
        }
        // No line remains above to take a head, so a rest too wide for the first line means
        // failure.
        if (line == 0) return false;
        // The earliest separator whose rest fits this line.
        std::size_t cut = std::string_view::npos;
        // Searching from the left finds the longest tail that fits. With "A · B · C" and rooms of
        // 5 and 5, the whole is 9 wide; the cut at the first separator leaves "B · C" (5) for the
        // last line and "A" for the one above.
        for (std::size_t at = text.find(StatusSeparator); at != std::string_view::npos && at < end;
             at = text.find(StatusSeparator, at + 1)) {
            const std::size_t from = at + StatusSeparator.size();
            // Without this check a separator reaching past `end` would make `end - from` wrap
            // around.
            if (from <= end &&
                TerminalCharset::TextWidth(text.substr(from, end - from)) <= rooms[line]) {
                cut = at;
                break;
            }
        }
        if (cut == std::string_view::npos) return false;
        const std::size_t from = cut + StatusSeparator.size();
        pieces[line] = text.substr(from, end - from);
        // The separator at the cut goes into neither piece.
        end = cut;
    }
    return end == 0;
}

}  // namespace

StatusPlacement PlaceStatus(std::string_view text, int rows, int columns, Placement picture,
                            int height, int width, bool framed) {
    StatusPlacement place;
    const int top = picture.top;
    const int bottom = top + height - 1;
    const int below = top + height;
    const int inside = width - 2;
    // Rows count from 0: a picture of 10 rows at top 0 has its row below at 10, which exists from
    // 11 terminal rows on.
    const bool belowRow = below < rows;
    // Empty pieces are skipped, so `count` covers only pieces with text; no path adds more than
    // the three that fit.
    const auto add = [&](int row, int column, int room, std::string_view piece) {
        if (piece.empty()) return;
        place.pieces[place.count++] = {row, column, room, piece};
    };
    // Under the picture: from a blank right of its left edge, further left
    // as far as the text needs.
    const auto addBelow = [&](std::string_view piece) {
        const int length = TerminalCharset::TextWidth(piece);
        // With 80 columns and the picture at 19, a text of 30 starts at 20 and one of 70 at 10;
        // one wider than the terminal starts at 0.
        const int column = std::max(0, std::min(picture.left + 1, columns - length));
        add(below, column, columns - column, piece);
    };
    // The limit of `columns` - 1 keeps at least one blank before the text.
    if (belowRow && TerminalCharset::TextWidth(text) <= columns - 1) {
        addBelow(text);
        return place;
    }
    if (!framed) {
        if (belowRow) addBelow(text);
        return place;
    }
    std::string_view pieces[3];
    const int frameRooms[] = {inside, inside};
    if (SplitStatus(text, frameRooms, 2, pieces)) {
        add(top, picture.left + 1, inside, pieces[0]);
        add(bottom, picture.left + 1, inside, pieces[1]);
        return place;
    }
    const int rooms[] = {inside, inside, columns - 1};
    if (belowRow && SplitStatus(text, rooms, 3, pieces)) {
        add(top, picture.left + 1, inside, pieces[0]);
        add(bottom, picture.left + 1, inside, pieces[1]);
        addBelow(pieces[2]);
        return place;
    }
    // Here a piece may be wider than its line: the text is passed on uncut, and `room` tells how
    // much of it may be shown.
    const std::size_t cut = text.find(StatusSeparator);
    if (cut == std::string_view::npos) {
        add(bottom, picture.left + 1, inside, text);
    } else {
        add(top, picture.left + 1, inside, text.substr(0, cut));
        add(bottom, picture.left + 1, inside, text.substr(cut + StatusSeparator.size()));
    }
    return place;
}

void WriteScreenPicture(std::FILE* out, int columns) {
    if (columns < FrameColumns) {
        for (int row = 1; row <= ScreenRows; ++row) {
            const ScreenCell* line =
                &Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns)];
            // A negative width counts as 0, which gives empty lines.
            int length = std::min(ScreenColumns, std::max(columns, 0));
            while (length > 0 && CellCharacter(line[length - 1].code) == U' ') --length;
            for (int column = 0; column < length; ++column)
                PutCharacter(out, CellCharacter(line[column].code));
            std::fputc('\n', out);
        }
        return;
    }
    PutBorder(out, FrameTopLeft, FrameTopRight);
    for (int row = 1; row <= ScreenRows; ++row) {
        PutCharacter(out, FrameVertical);
        for (int column = 1; column <= ScreenColumns; ++column) {
            // Row and column count from 1, the array from 0: row 2, column 1 is index 40.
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
