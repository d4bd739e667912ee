// page_bridge.h — the calls between the program and its web page.
//
// The page's side lives in web/page.js, on the object Module.page. What the
// page shows is handed over as one frame of bytes at a fixed layout (below),
// read by the page straight from the program's memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/machine.h"

namespace vorlix {

// What the coming wait expects, for the page's status line.
enum class WaitKind : std::uint8_t {
    Key = 0,     // the line editor or any key
    Line = 1,    // a line typed in stream mode
    YesNo = 2,   // j, y or n
    More = 3,    // a key after "mehr.."
    Plot = 4,    // a key ends the plot
    Help = 5,    // a key closes the help window
};

// The frame's layout: byte offsets.
inline constexpr int FrameCodes = 0;                               // 320 CP437 codes, row after row
inline constexpr int FrameAttributes = FrameCodes + ScreenCells;   // 320 attribute bytes
inline constexpr int FrameCursorColumn = FrameAttributes + ScreenCells;  // 1..40
inline constexpr int FrameCursorRow = FrameCursorColumn + 1;       // 1..8
inline constexpr int FrameVideoMode = FrameCursorRow + 1;
inline constexpr int FramePromptMode = FrameVideoMode + 1;         // 0 or 1
inline constexpr int FrameInsertMode = FramePromptMode + 1;        // 0 or 1
inline constexpr int FramePrinterEcho = FrameInsertMode + 1;       // 0 or 1
inline constexpr int FrameWaitKind = FramePrinterEcho + 1;         // a WaitKind
inline constexpr int FrameSize = FrameWaitKind + 1;

// Hands the current screen, the dot plane and the status to the page.
void PagePresent(WaitKind wait);
// Appends CP437 teletype text to the page's transcript.
void PageTranscript(std::string_view cp437);
// Suspends the program until the page holds key bytes; the page shows that
// the program waits meanwhile.
void PageWaitForKeys();
// Moves whole keys the page holds into the machine's queue, as many as fit.
// Returns the number of bytes moved.
int PageTakeKeys();
// Suspends the program for one turn of the browser's event loop.
void PageYield();
// Milliseconds since the page started, with sub-millisecond precision.
[[nodiscard]] double PageNow();
// Hands the dot plane to the page as the picture of the last plot.
void PagePlotPicture();
// Tells the page that the program has ended with `exitCode`.
void PageEnded(int exitCode);

}  // namespace vorlix
