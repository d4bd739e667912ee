// primitives.cpp — STUB: to be replaced by the graphics primitives.
#include "graphics/primitives.h"

namespace vorlix {
constinit std::uint8_t GraphicsVideoMode = 4;
void InitGraphics() {}
}  // namespace vorlix
