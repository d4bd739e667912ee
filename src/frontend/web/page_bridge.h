// page_bridge.h — the calls between the program and its web page.
//
// The page's side lives in web/page.js, on the object Module.page. What the
// page shows is handed over as one frame of bytes at a fixed layout (below),
// read by the page straight from the program's memory, with the dot plane
// and, in graphics mode, the texts drawn on it. The page learns the layout,
// with the screen's size, the activities and the named keys' bytes, from
// the program itself (vorlix_page_layout) and keeps no copy of them.
#pragma once

#include <string_view>

#include "machine/machine.h"

namespace vorlix {

// The frame's layout: byte offsets.
inline constexpr int FrameCodes = 0;                              // 320 CP437 codes, row after row
inline constexpr int FrameAttributes = FrameCodes + ScreenCells;  // 320 attribute bytes
inline constexpr int FrameCursorColumn = FrameAttributes + ScreenCells;  // 1..40
inline constexpr int FrameCursorRow = FrameCursorColumn + 1;             // 1..8
inline constexpr int FrameVideoMode = FrameCursorRow + 1;
inline constexpr int FramePromptMode = FrameVideoMode + 1;  // MachineStatus, 0 or 1 each
inline constexpr int FrameInsertMode = FramePromptMode + 1;
inline constexpr int FramePrinterEcho = FrameInsertMode + 1;
inline constexpr int FrameActivity = FramePrinterEcho + 1;  // an Activity
inline constexpr int FrameSize = FrameActivity + 1;

// Hands the machine's screen, dot plane, drawn texts and status to the page.
void PagePresent();
// Appends CP437 teletype text to the page's transcript.
void PageTranscript(std::string_view cp437);
// True when the page holds keys the program has not taken.
[[nodiscard]] bool PageKeysWaiting();
// Suspends the program until the page holds key bytes, after showing the
// machine once more (with what the wait expects); the page shows that the
// program waits meanwhile. False when keys were waiting already (then
// it returns at once).
bool PageWaitForKeys();
// Moves whole keys the page holds into the machine's queue, as many as fit.
// Returns the number of bytes moved.
int PageTakeKeys();
// Takes every key the page holds and forgets it.
void PageDropKeys();
// Suspends the program for one turn of the browser's event loop.
void PageYield();
// Asks the page to bring the file of CP437 name `cp437` up to date from
// the browser's storage, or to keep the file just written there; suspends
// until the storage has answered. False when the page refuses the name (it
// leaves the workspace folder) or the storage fails; a name no file can
// have (the byte 0, too long) is left to the open that follows, which fails.
[[nodiscard]] bool PageFetchFile(std::string_view cp437);
[[nodiscard]] bool PageStoreFile(std::string_view cp437);
// Tells the page that the program has ended with `exitCode`.
void PageEnded(int exitCode);

}  // namespace vorlix
