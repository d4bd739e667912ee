// web_plot_picture.cpp — the plot's picture on the page.
//
// Takes the place of the libpng picture writer in the web build. The page
// draws the picture from the dot plane itself (each dot a square of
// PictureDotSize pixels in the colours of plot_picture.h) and offers it as a
// PNG; here it receives the plane of each finished plot, which it keeps
// after the plot has closed.
#include <emscripten.h>

#include "console/plot_picture.h"
#include "machine/machine.h"

namespace {

EM_JS(void, vorlix_page_plot_picture, (const std::uint8_t* dots),
      { Module.page.plotPicture(dots); });

}  // namespace

namespace vorlix {

void WritePlotPicture() {
    vorlix_page_plot_picture(Machine.dots.data());
}

}  // namespace vorlix

extern "C" {

// The picture's colours (0xRRGGBB) of a set and an empty dot, and the side
// of a dot's square in pixels: the page draws the PNG with them.
EMSCRIPTEN_KEEPALIVE int vorlix_picture_colour(int set) {
    return static_cast<int>(set ? vorlix::PictureDotColour : vorlix::PictureBackgroundColour);
}
EMSCRIPTEN_KEEPALIVE int vorlix_picture_dot_size() {
    return vorlix::PictureDotSize;
}

}  // extern "C"
