// plot_picture.cpp — the dot plane through libpng into a file, atomically.
#include "console/plot_picture.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "console/atomic_file.h"
#include "machine/machine.h"

namespace vorlix {
namespace {

constexpr int PictureWidth = DotColumns * PictureDotSize;  // 960
constexpr int PictureHeight = DotRows * PictureDotSize;    // 256

// libpng reports errors here; the write is abandoned without a word, since
// a picture that fails must not disturb the screen.
[[noreturn]] void PngFailed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

void PutColour(png_bytep pixel, std::uint32_t colour) {
    pixel[0] = static_cast<png_byte>(colour >> 16);
    pixel[1] = static_cast<png_byte>(colour >> 8);
    pixel[2] = static_cast<png_byte>(colour);
}

// One pixel row of the picture: the dots of dot row `dotRow`, widened.
void FillPixelRow(int dotRow, std::array<png_byte, PictureWidth * 3>& pixels) {
    for (int x = 0; x < PictureWidth; ++x) {
        const bool set = ReadDot(x / PictureDotSize, dotRow) != 0;
        PutColour(&pixels[static_cast<std::size_t>(x) * 3],
                  set ? PictureDotColour : PictureBackgroundColour);
    }
}

// Writes the PNG stream to `file`. Nothing with a destructor lives in this
// frame: libpng leaves it by longjmp on an error. Only `png` and `info` are
// used after the jump, and they are not changed after setjmp.
bool WritePng(std::FILE* file) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::array<png_byte, PictureWidth * 3> pixels;  // not read after a jump
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, PictureWidth, PictureHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int dotRow = 0; dotRow < DotRows; ++dotRow) {
        FillPixelRow(dotRow, pixels);
        for (int i = 0; i < PictureDotSize; ++i) png_write_row(png, pixels.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePlotPictureFile(const char* path) {
    // Only a picture file is replaced: a device, a pipe or a directory in
    // its place (VORLIX_PLOT_PNG=/dev/null) stays what it is. A symbolic
    // link is replaced itself; what it points to is left alone.
    AtomicFile file;
    if (!file.Open(path, LinkHandling::ReplaceLink)) return false;
    if (!WritePng(file.Stream())) file.MarkFailed();
    return file.Commit(false, StopRule::Ignore) == CommitOutcome::Committed;
}

void WritePlotPicture() {
    const char* path = std::getenv(PlotPictureVariable);
    if (!path || !*path) return;
    (void)WritePlotPictureFile(path);
}

}  // namespace vorlix
