// web_plot_picture.cpp — the plot's picture on the page.
//
// The page draws the picture from the dot plane itself (each dot a square
// of PictureDotSize pixels in the colours of plot_picture.h) and offers it
// as a PNG; here it receives the plane of each finished plot, which it keeps
// after the plot has closed.
#include "console/plot_picture.h"

#include "frontend/web/page_bridge.h"

namespace vorlix {

void WritePlotPicture() { PagePlotPicture(); }

}  // namespace vorlix
