// primitives.h — dots and text on the graphics screen.
#pragma once

#include <cstdint>

namespace vorlix {

// The video mode the plot switches to (4).
extern std::uint8_t GraphicsVideoMode;

// Once at start: PlotColour := 3, StartupVideoMode := the current mode.
void InitGraphics();

}  // namespace vorlix
