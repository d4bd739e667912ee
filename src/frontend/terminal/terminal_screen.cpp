// terminal_screen.cpp — the status line and the picture left behind at the end.
#include "frontend/terminal/terminal_screen.h"

#include <algorithm>

#include "base/short_string.h"

namespace vorlix {

namespace {

void PutCharacter(std::FILE* out, char32_t point) {
    char bytes[4];
    const int n = EncodeUtf8(point, bytes);
    std::fwrite(bytes, 1, static_cast<std::size_t>(n), out);
}

void PutBorder(std::FILE* out, char32_t left, char32_t right) {
    PutCharacter(out, left);
    for (int c = 0; c < ScreenColumns; ++c) PutCharacter(out, FrameHorizontal);
    PutCharacter(out, right);
    std::fputc('\n', out);
}

}  // namespace

std::wstring_view StatusText(const MachineStatus& status, bool busy) {
    // Fixed texts, one for each state, so that nothing is built per key.
    const bool echo = status.printerEcho;
    switch (status.activity) {
        case Activity::AwaitingAnyKey:
            return echo ? L" weiter: beliebige Taste  Druckerecho an" : L" weiter: beliebige Taste";
        case Activity::AwaitingYesNo:
            return echo ? L" j/n           Druckerecho an" : L" j/n";
        case Activity::Working:
            if (busy) return echo ? L" Abbruch: Strg-C  Druckerecho an" : L" Abbruch: Strg-C";
            break;
        case Activity::AwaitingLine:
            break;
    }
    if (!status.promptMode) return status.printerEcho ? L" Druckerecho an" : L"";
    if (status.printerEcho)
        return status.insertMode ? L" Einfügen      Druckerecho an" : L" Überschreiben Druckerecho an";
    return status.insertMode ? L" Einfügen" : L" Überschreiben";
}

void WriteScreenPicture(std::FILE* out, int columns) {
    if (columns < FrameColumns) {
        for (int row = 1; row <= ScreenRows; ++row) {
            const ScreenCell* line = &Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns)];
            int length = std::min(ScreenColumns, std::max(columns, 0));
            while (length > 0 && CellCharacter(line[length - 1].code) == U' ') --length;
            for (int column = 0; column < length; ++column) PutCharacter(out, CellCharacter(line[column].code));
            std::fputc('\n', out);
        }
        return;
    }
    PutBorder(out, FrameTopLeft, FrameTopRight);
    for (int row = 1; row <= ScreenRows; ++row) {
        PutCharacter(out, FrameVertical);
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
