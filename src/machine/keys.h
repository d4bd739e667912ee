// keys.h — one-byte key codes and the key reader.
//
// An ordinary key yields its character code unchanged. An extended key
// (0 followed by a BIOS scan code) is folded into a small control code by
// the key table; one outside the table yields 0. Because the folded codes
// are control codes, Ctrl-A acts as Home, Ctrl-D as Right, and so on.
#pragma once

#include <cstdint>

namespace vorlix {

inline constexpr std::uint8_t KeyHome = 1;
inline constexpr std::uint8_t KeyHelp = 2;  // F1
inline constexpr std::uint8_t KeyPageDown = 3;
inline constexpr std::uint8_t KeyRight = 4;
inline constexpr std::uint8_t KeyUp = 5;
inline constexpr std::uint8_t KeyEnd = 6;
inline constexpr std::uint8_t KeyDelete = 7;
inline constexpr std::uint8_t KeyBackspace = 8;
inline constexpr std::uint8_t KeyEnter = 13;
inline constexpr std::uint8_t KeyPrinter = 16;  // Ctrl-P
inline constexpr std::uint8_t KeyPageUp = 18;
inline constexpr std::uint8_t KeyLeft = 19;
inline constexpr std::uint8_t KeyInsert = 22;
inline constexpr std::uint8_t KeyDown = 24;
inline constexpr std::uint8_t KeyClearLine = 25;  // Ctrl-Y
inline constexpr std::uint8_t KeyEscape = 27;
// The byte Ctrl-C gives: while the program computes a request to stop, at
// a wait the key code 3 (as PgDn); it never starts an extended key.
inline constexpr std::uint8_t CtrlCByte = 3;

// BIOS scan codes of the extended keys the program knows.
inline constexpr std::uint8_t ScanF1 = 0x3B;
inline constexpr std::uint8_t ScanHome = 0x47;
inline constexpr std::uint8_t ScanUp = 0x48;
inline constexpr std::uint8_t ScanPageUp = 0x49;
inline constexpr std::uint8_t ScanLeft = 0x4B;
inline constexpr std::uint8_t ScanRight = 0x4D;
inline constexpr std::uint8_t ScanEnd = 0x4F;
inline constexpr std::uint8_t ScanDown = 0x50;
inline constexpr std::uint8_t ScanPageDown = 0x51;
inline constexpr std::uint8_t ScanInsert = 0x52;
inline constexpr std::uint8_t ScanDelete = 0x53;

// The key code of an extended key's scan code, 0 when the table has none.
[[nodiscard]] std::uint8_t ExtendedKeyCode(std::uint8_t scanCode);

// Waits for one key and returns its code. Nothing is shown.
[[nodiscard]] std::uint8_t ReadKey();

}  // namespace vorlix
