// plot_picture.h — the plot's dot plane as a PNG picture file.
//
// The picture shows the whole 240 x 64 dot plane, each dot a square of
// PictureDotSize x PictureDotSize pixels (960 x 256 pixels), set dots dark
// on a light LCD-like background. The file is replaced atomically
// (atomic_file.h), so a reader never sees half a picture and a failed write
// leaves the old file.
//
// plot_picture.cpp writes the file with libpng in the native program. The
// web build leaves that file out and compiles
// src/frontend/web/web_plot_picture.cpp in its place, which hands each
// finished plot's dot plane to the page; the page draws the picture itself
// from the plane, in these sizes and colours.
#pragma once

#include <cstdint>

namespace vorlix {

// The environment variable that names the picture file.
inline constexpr char PlotPictureVariable[] = "VORLIX_PLOT_PNG";
inline constexpr int PictureDotSize = 4;
inline constexpr std::uint32_t PictureDotColour = 0x1A1F16;         // a set dot
inline constexpr std::uint32_t PictureBackgroundColour = 0xC7D3B0;  // an empty dot

// Writes the machine's dot plane to `path`. Returns false when it could not
// be written, and when `path` names something other than a file that may be
// written or a symbolic link (a directory, a device, a pipe, a read-only
// file); then nothing is changed and nothing is left behind. A link is
// replaced by the picture; the file it names stays as it is. Nothing is
// reported anywhere.
[[nodiscard]] bool WritePlotPictureFile(const char* path);

// Writes the dot plane to the file named by VORLIX_PLOT_PNG, when that is
// set and not empty. A failure is ignored: the calculator goes on as if no
// picture had been asked for.
void WritePlotPicture();

}  // namespace vorlix
