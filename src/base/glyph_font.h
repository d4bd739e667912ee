// glyph_font.h — the built-in 5 x 7 font of the graphics screen.
//
// It lives in base because the frontends show drawn texts with the
// characters its glyphs stand for. One glyph for each character code from 36 to 94, five
// column bytes each, column 0 on the left. In a column byte bit 0 is the top row and bit 6 the
// seventh; bit 7 is never set. The codes 36, 38 and 39 ("$", "&", "'") carry
// the capital letters Ä, Ö and Ü. Every other code has no glyph.
#pragma once

#include <array>
#include <cstdint>

namespace vorlix {

inline constexpr int GlyphWidth = 5;    // dot columns of a glyph
inline constexpr int GlyphHeight = 7;   // dot rows of a glyph
inline constexpr int GlyphAdvance = 6;  // a glyph and one empty column
inline constexpr unsigned char FirstGlyphCode = 36;
inline constexpr unsigned char LastGlyphCode = 94;
inline constexpr int GlyphCount = LastGlyphCode - FirstGlyphCode + 1;  // 59

using Glyph = std::array<std::uint8_t, GlyphWidth>;

// The glyph of code c is entry c - FirstGlyphCode.
extern const std::array<Glyph, GlyphCount> GlyphFont;

// The glyph of `code`, or null when the font has none for it.
[[nodiscard]] const Glyph* FindGlyph(unsigned char code);

// The CP437 character the glyph of `code` shows: Ä, Ö and Ü for 36, 38 and
// 39, a blank for a code without a glyph, else `code` itself.
[[nodiscard]] unsigned char GlyphCharacter(unsigned char code);

}  // namespace vorlix
