// terminal_keys.h — what a terminal's keyboard sends, as the machine's key bytes.
//
// A terminal delivers a key in one of three forms: a character (its UTF-8
// bytes, or a code point already decoded), an ncurses key code (a sequence
// its terminfo entry knows), or a raw escape sequence that reached us undecoded
// (the sequences of other terminals: xterm with and without application
// mode, tmux and screen, the Linux console, rxvt). KeyDecoder turns all
// three into the key bytes Vorlix's keyboard delivers: an ordinary key is
// its CP437 code, an extended key is 0 followed by its BIOS scan code (with
// the scan codes of the Shift, Ctrl and Alt variants).
//
// Home and End arrive in every form a common terminal sends them: as
// terminfo's khome and kend, and as kfnd and kslt, the names VT220-like
// entries (vt220, rxvt-unicode) give "\e[1~" and "\e[4~"; raw, as
// "\e[1~" "\e[7~" "\eOH" "\e[H" and "\e[4~" "\e[8~" "\eOF" "\e[F".
//
// Characters: Enter (CR or LF) is 13, Backspace (127 or 8) is 8, Esc is 27,
// Ctrl-letters are their codes 1..26, Ctrl-@ (NUL) is the extended key 03h
// (the keyboard never delivers a lone 0), any other character is its CP437 code, and a
// character CP437 lacks is dropped, and so is a character that CP437 shows
// in the place of one of the program's key codes (♪ for 13, ← for 27):
// typed, it would act as that key. A byte that cannot be UTF-8 (from a
// terminal that does not speak it) is dropped alone; what follows it counts.
//
// Esc followed at once by a character that starts no sequence (what a
// terminal sends for Alt plus that key, and what tmux makes of Esc typed
// just before a key) is taken as Esc and then that character, so that
// neither is lost. A complete but unknown escape sequence is swallowed whole,
// never typed as text, and so is a mouse report (SGR "\e[<...M" and the
// old X10 form "\e[M" with its three raw bytes). The decoder is a pure
// state machine: feed it what the terminal gave, one unit at a time, and
// collect the bytes; Timeout() ends a pending sequence when nothing
// followed within the escape delay.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "base/utf8_reader.h"

namespace vorlix {

// Machine key bytes produced by one step of the decoder.
using KeyBytes = ShortString<24>;

// The longest escape sequence the decoder collects; a longer one is dropped.
inline constexpr int MaxEscapeSequence = 16;

// BIOS scan codes of the keys beyond those in keys.h.
inline constexpr std::uint8_t ScanCtrlAt = 0x03;  // Ctrl-@ / Ctrl-2
inline constexpr std::uint8_t ScanShiftTab = 0x0F;
inline constexpr std::uint8_t ScanF11 = 0x85;
inline constexpr std::uint8_t ScanF12 = 0x86;

// The extended keys the decoder knows; the index into its scan table.
enum class ExtendedKey : std::uint8_t {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
};
// Modifier state as xterm encodes it in a sequence: its parameter minus 1.
inline constexpr int ModifierShift = 1;
inline constexpr int ModifierAlt = 2;
inline constexpr int ModifierCtrl = 4;
inline constexpr int ModifierMeta = 8;  // counts as Alt

// The BIOS scan code of `key` with the modifier bits `modifiers`.
[[nodiscard]] std::uint8_t ExtendedScanCode(ExtendedKey key, int modifiers);

class KeyDecoder {
public:
    // One byte as wgetch returned it (0..255): ASCII, or part of UTF-8.
    void Byte(std::uint8_t byte, KeyBytes& out);
    // A character as a code point (get_wch).
    void Character(char32_t point, KeyBytes& out);
    // An ncurses key code (get_wch returned KEY_CODE_YES). `name` is what
    // keyname() gives for it: it identifies the extended codes of modified
    // keys ("kLFT5", "kDC3", ...) that have no fixed number.
    void CursesKey(int code, std::string_view name, KeyBytes& out);
    // Nothing arrived within the escape delay: a pending Esc, and what
    // followed it, is taken as typed; an incomplete UTF-8 character is dropped.
    void Timeout(KeyBytes& out);
    // True while an escape sequence or a UTF-8 character is incomplete.
    [[nodiscard]] bool Pending() const {
        return !sequence_.Empty() || utf8_.Pending() || mouseBytes_ > 0;
    }
    // True while the bytes of a mouse report are taken raw (Byte), in any
    // encoding.
    [[nodiscard]] bool SwallowsRawBytes() const { return mouseBytes_ > 0; }

private:
    static constexpr int X10ReportBytes = 3;
    // Bytes of an X10 mouse report still to be swallowed.
    int mouseBytes_ = 0;
    // The sequence collected so far, from its Esc on (ASCII only).
    ShortString<MaxEscapeSequence> sequence_;
    // The UTF-8 character begun.
    Utf8Reader utf8_;

    void SequenceCharacter(char32_t point, KeyBytes& out);
    void Plain(char32_t point, KeyBytes& out);
};

}  // namespace vorlix
