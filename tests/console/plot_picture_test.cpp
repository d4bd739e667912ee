// plot_picture_test.cpp — the dot plane written as PNG and read back.
#include "console/plot_picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Writes the dot plane to a PNG in a scratch directory and decodes it again with libpng to compare
// it with the plane. Each test starts on a freshly initialised machine in graphics mode, sets
// dots, calls the writer, and then looks at pixels, directory entries or the old file's content.
// Machine state and the environment variable belong to the whole process, so the fixture sets up
// the one and unsets the other around each test. A decoded picture has usable sizes and pixels
// only when ok is true.
struct DecodedPicture {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<png_byte> rgb;  // row after row, three bytes a pixel
};

DecodedPicture Decode(const fs::path& path) {
    DecodedPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // The format is set after the header was read and before the size is asked for, because
    // PNG_IMAGE_SIZE depends on it. For 960 by 256 pixels it gives 960 * 256 * 3 = 737280 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, which the index in PixelAt relies on.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.ok = true;
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

// Packs the pixel as 0xRRGGBB to match the colour constants. In a picture 960 wide, (28, 28)
// starts at byte (28 * 960 + 28) * 3 = 80724. There is no range check, so x and y must lie inside
// the picture.
std::uint32_t PixelAt(const DecodedPicture& picture, unsigned x, unsigned y) {
    const png_byte* p = &picture.rgb[(y * picture.width + x) * 3];
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

class PlotPicture : public ::testing::Test {
protected:
    void SetUp() override {
        InitMachine(nullptr);
        SetVideoMode(GraphicsMode4);
        char pattern[] = "/tmp/vorlix-picture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // mkdtemp replaces the X's in the array itself, so the name is taken from it after the
        // call.
        dir = pattern;
    }
    void TearDown() override {
        // Without this, a later test would inherit the picture path.
        unsetenv(PlotPictureVariable);
        fs::remove_all(dir);
    }
    // The names in the directory, to see that nothing is left behind.
    std::vector<std::string> Entries() const {
        // A directory iterator has no fixed order, so callers compare the list itself for at most
        // one name and otherwise just its size.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename());
        return names;
    }

    fs::path dir;
};

TEST_F(PlotPicture, EveryDotBecomesAFourByFourSquare) {
    WriteDot(0, 0, 3);
    // The corner opposite (0, 0): 960 / 4 = 240 columns and 256 / 4 = 64 rows.
    WriteDot(239, 63, 3);
    WriteDot(100, 31, 1);  // any colour but 0 is a set dot
    // Ten dots with two empty columns between them, so squares that are too wide or shifted show
    // up.
    for (int c = 140; c < 170; c += 3) WriteDot(c, 5, 3);
    const fs::path path = dir / "p.png";
    ASSERT_TRUE(WritePlotPictureFile(path.c_str()));

    const DecodedPicture picture = Decode(path);
    ASSERT_TRUE(picture.ok);
    ASSERT_EQ(picture.width, 960u);
    ASSERT_EQ(picture.height, 256u);
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x) {
            // Integer division maps four pixels to one dot: x = 956 to 959 all give column 239.
            const bool set = ReadDot(static_cast<int>(x / 4), static_cast<int>(y / 4)) != 0;
            ASSERT_EQ(PixelAt(picture, x, y), set ? PictureDotColour : PictureBackgroundColour)
                << x << "," << y;
        }
    EXPECT_EQ(Entries(), std::vector<std::string>{"p.png"});
    // an ordinary new file's permissions, not the private ones of a temporary file
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so the old value is put back at once.
    umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(PlotPicture, NewPictureReplacesTheOldFile) {
    const fs::path path = dir / "p.png";
    std::ofstream(path) << "old";
    WriteDot(7, 7, 3);
    ASSERT_TRUE(WritePlotPictureFile(path.c_str()));
    const DecodedPicture picture = Decode(path);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(PixelAt(picture, 28, 28), PictureDotColour);
    // Dot 7 covers pixels 28 to 31, and pixel 27 still belongs to the unset dot 6.
    EXPECT_EQ(PixelAt(picture, 27, 28), PictureBackgroundColour);
    EXPECT_EQ(Entries(), std::vector<std::string>{"p.png"});
}

TEST_F(PlotPicture, FailedWriteChangesNothing) {
    WriteDot(3, 4, 3);
    SetCursor(5, 6);
    // A copy of the whole state, to show that the failed writes left the machine alone.
    const MachineState before = Machine;
    // a directory that does not exist; a directory in the picture's place
    const fs::path missing = dir / "no-such-dir" / "p.png";
    const fs::path occupied = dir / "taken";
    fs::create_directory(occupied);
    std::ofstream(occupied / "keep") << "x";
    EXPECT_FALSE(WritePlotPictureFile(missing.c_str()));
    EXPECT_FALSE(WritePlotPictureFile(occupied.c_str()));
    EXPECT_FALSE(WritePlotPictureFile(""));

    // The same impossible path, this time through the environment variable. The call returns no
    // result to check, so the unchanged directory and machine are the evidence.
    setenv(PlotPictureVariable, missing.c_str(), 1);
    WritePlotPicture();  // silent

    EXPECT_TRUE(fs::is_directory(occupied));
    EXPECT_TRUE(fs::exists(occupied / "keep"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
    EXPECT_EQ(Machine.dots, before.dots);
    EXPECT_EQ(Machine.videoMode, before.videoMode);
    EXPECT_EQ(CursorColumn(), 5);
    EXPECT_EQ(CursorRow(), 6);
}

TEST_F(PlotPicture, OnlyAFileOrALinkIsReplaced) {
    WriteDot(3, 4, 3);
    // a pipe in the picture's place stays a pipe (so would a device)
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(WritePlotPictureFile(pipe.c_str()));
    // symlink_status looks at the name itself and does not open the pipe, which could block.
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
    // a link is replaced by the picture; the file it named is untouched
    const fs::path target = dir / "target";
    std::ofstream(target) << "old";
    const fs::path link = dir / "link.png";
    fs::create_symlink(target, link);
    EXPECT_TRUE(WritePlotPictureFile(link.c_str()));
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::regular);
    EXPECT_TRUE(Decode(link).ok);
    std::ifstream in(target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    EXPECT_EQ(Entries().size(), 3u);
    // A file nobody may write is not replaced, also by root.
    fs::permissions(target, fs::perms::owner_read);
    // Renaming over a file depends on the directory's permissions and not on the file's own mode,
    // so the writer has to check the mode itself.
    EXPECT_FALSE(WritePlotPictureFile(target.c_str()));
    EXPECT_EQ(fs::file_size(target), 3u);
}

TEST_F(PlotPicture, WriteFailingHalfWayKeepsTheOldFile) {
    const fs::path path = dir / "p.png";
    std::ofstream(path) << "old";
    // A plane that compresses badly, so that libpng writes while it encodes.
    unsigned seed = 12345;
    for (int r = 0; r < DotRows; ++r)
        for (int c = 0; c < DotColumns; ++c) {
            seed = seed * 1103515245 + 12345;
            // The top two bits are zero for about a quarter of the values, so roughly three
            // quarters of the dots are set.
            if (seed >> 30) WriteDot(c, r, 3);
        }
    // Files may grow to 1000 bytes only; a longer write fails (EFBIG).
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit kept = limit;
    // The soft limit alone is lowered, since a lowered hard limit could not be raised again
    // without privileges.
    limit.rlim_cur = 1000;
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and judged after the limit is lifted, so that the test's own output is
    // not subject to it.
    const bool written = WritePlotPictureFile(path.c_str());
    setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"p.png"});
}

TEST_F(PlotPicture, WrittenOnlyWhenTheVariableNamesAFile) {
    const fs::path path = dir / "p.png";
    // The variable may be set in the environment the tests were started from.
    unsetenv(PlotPictureVariable);
    WritePlotPicture();
    setenv(PlotPictureVariable, "", 1);
    WritePlotPicture();
    EXPECT_TRUE(Entries().empty());
    setenv(PlotPictureVariable, path.c_str(), 1);
    WritePlotPicture();
    EXPECT_TRUE(Decode(path).ok);
}

}  // namespace
}  // namespace vorlix
