// primitives.h — dots and text on the graphics screen.
//
// Every dot is drawn in PlotColour through the machine's WriteDot, so a dot
// outside the 240 x 64 plane is silently dropped. Positions are dot column x
// and dot row y, 0 at the top left. Text is drawn from the glyph font at
// TextPosition, whose y is the row just below the glyph: a glyph occupies
// rows y-7 to y-1 and columns x to x+4, and each character moves x on by
// GlyphAdvance. A character without a glyph (the blank among them) draws
// nothing but still moves x on.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/glyph_font.h"  // GlyphAdvance

namespace vorlix {

// The video mode the plot switches to (4).
extern std::uint8_t GraphicsVideoMode;
// The colour of every dot drawn (3 from InitGraphics on).
extern std::uint8_t PlotColour;
// The video mode of the start, which the plot returns to.
extern std::uint8_t StartupVideoMode;

inline constexpr int LongestDrawnText = 255;  // DrawText draws at most this many characters

struct DotPosition {
    std::int16_t x = 0;  // dot column
    std::int16_t y = 0;  // the dot row just below the glyph
};
// Where DrawGlyph draws and DrawText starts; (0, 0) at start.
extern DotPosition TextPosition;

// Once at start, after the machine: PlotColour := 3, StartupVideoMode :=
// the current video mode.
void InitGraphics();

// Sets dot (x, y) in PlotColour; outside the plane nothing happens.
void PlotDot(int x, int y);

void SetTextPosition(int x, int y);

// Draws the glyph of `code` at TextPosition, which does not move. A code
// without a glyph draws nothing.
void DrawGlyph(unsigned char code);

// Draws the first LongestDrawnText characters of `text` from TextPosition
// on, records them with the machine (RecordDrawnText) and leaves the
// position behind the last character (x moved by GlyphAdvance per
// character, y unchanged). The position is 16 bits wide: x wraps past
// 32767.
void DrawText(std::string_view text);

// Draws `text` from (x, y); TextPosition is left as it was before the call.
void DrawTextAt(int x, int y, std::string_view text);

}  // namespace vorlix
