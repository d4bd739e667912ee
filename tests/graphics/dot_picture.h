// dot_picture.h — the dot plane as text, for comparing with pictures.
//
// A picture is one string per dot row, '#' for a set dot and '.' for an
// empty one, read from the machine's dot plane.
#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"

namespace vorlix::testing_dots {

using Picture = std::vector<std::string>;

// The dots of columns x..x+width-1 and rows y..y+height-1.
inline Picture ReadPicture(int x, int y, int width, int height) {
    Picture rows;
    for (int r = y; r < y + height; ++r) {
        std::string row;
        for (int c = x; c < x + width; ++c) row += ReadDot(c, r) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The number of set dots in the whole plane.
inline int DotCount() {
    int count = 0;
    for (std::uint8_t dot : Machine.dots) count += dot != 0;
    return count;
}

// The number of set dots outside columns x..x+width-1, rows y..y+height-1.
inline int DotsOutside(int x, int y, int width, int height) {
    int count = 0;
    for (int r = 0; r < DotRows; ++r)
        for (int c = 0; c < DotColumns; ++c)
            if (ReadDot(c, r) && (c < x || c >= x + width || r < y || r >= y + height)) ++count;
    return count;
}

}  // namespace vorlix::testing_dots
