// primitives.cpp — dots and glyph text through the machine's dot service.
#include "graphics/primitives.h"

#include "base/glyph_font.h"
#include "machine/machine.h"  // graphics → machine: WriteDot, GetVideoMode

namespace vorlix {

constinit std::uint8_t GraphicsVideoMode = GraphicsMode4;
constinit std::uint8_t PlotColour = 3;
// Until InitGraphics reads the real one, the machine's mode at start.
constinit std::uint8_t StartupVideoMode = TextVideoMode;
constinit DotPosition TextPosition = {};

void InitGraphics() {
    PlotColour = 3;
    StartupVideoMode = GetVideoMode();
}

void PlotDot(int x, int y) {
    WriteDot(x, y, PlotColour);
}

void SetTextPosition(int x, int y) {
    // Kept as 16-bit values, as the machine holds them (modular since C++20).
    TextPosition.x = static_cast<std::int16_t>(x);
    TextPosition.y = static_cast<std::int16_t>(y);
}

void DrawGlyph(unsigned char code) {
    const Glyph* glyph = FindGlyph(code);
    if (!glyph) return;
    for (int k = 0; k < GlyphWidth; ++k) {
        const std::uint8_t column = (*glyph)[static_cast<std::size_t>(k)];
        for (int b = 0; b < 8; ++b)
            if (column & (1u << b)) PlotDot(TextPosition.x + k, TextPosition.y + b - 7);
    }
}

void DrawText(std::string_view text) {
    if (text.size() > LongestDrawnText) text = text.substr(0, LongestDrawnText);
    RecordDrawnText(TextPosition.x, TextPosition.y, text);
    for (char c : text) {
        if (c != ' ') DrawGlyph(static_cast<unsigned char>(c));
        TextPosition.x = static_cast<std::int16_t>(TextPosition.x + GlyphAdvance);
    }
}

void DrawTextAt(int x, int y, std::string_view text) {
    const DotPosition kept = TextPosition;
    SetTextPosition(x, y);
    DrawText(text);
    TextPosition = kept;
}

}  // namespace vorlix
