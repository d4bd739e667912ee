// terminal_keys.cpp — terminal input decoded into BIOS key bytes.
#include "frontend/terminal/terminal_keys.h"

#include <curses.h>

#include <array>

#include "base/cp437.h"
#include "machine/keys.h"

namespace vorlix {

namespace {

constexpr char Escape = 27;

// Scan codes of each extended key: plain, with Shift, with Ctrl, with Alt.
// Shift leaves the grey keys as they are; the function keys have a block
// of their own for each modifier.
struct ScanRow {
    std::uint8_t plain, shift, ctrl, alt;
};
constexpr std::array<ScanRow, 22> ScanTable = {{
    {0x3B, 0x54, 0x5E, 0x68},
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},
    {ScanF11, 0x87, 0x89, 0x8B},
    {ScanF12, 0x88, 0x8A, 0x8C},
    {ScanHome, ScanHome, 0x77, 0x97},
    {ScanUp, ScanUp, 0x8D, 0x98},
    {ScanPageUp, ScanPageUp, 0x84, 0x99},
    {ScanLeft, ScanLeft, 0x73, 0x9B},
    {ScanRight, ScanRight, 0x74, 0x9D},
    {ScanEnd, ScanEnd, 0x75, 0x9F},
    {ScanDown, ScanDown, 0x91, 0xA0},
    {ScanPageDown, ScanPageDown, 0x76, 0xA1},
    {ScanInsert, ScanInsert, 0x92, 0xA2},
    {ScanDelete, ScanDelete, 0x93, 0xA3},
}};

void Extended(ExtendedKey key, int modifiers, KeyBytes& out) {
    out.Append('\0');
    out.Append(static_cast<char>(ExtendedScanCode(key, modifiers)));
}

ExtendedKey FunctionKey(int number) {  // 1..12
    return static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::F1) + number - 1);
}

// The modifier bits of an xterm modifier parameter (1 or absent: none).
int ModifierBits(int parameter) {
    return parameter >= 2 ? parameter - 1 : 0;
}

// The parameters of a CSI sequence body ("1;5" of "\e[1;5A"): up to two
// numbers, absent ones 0. False for a private sequence ('<', '=', '>', '?'),
// which is a report of the terminal, never a key.
bool Parameters(std::string_view body, int& first, int& second) {
    first = 0;
    second = 0;
    int index = 0;
    for (char c : body) {
        if (c >= '<' && c <= '?') return false;
        if (c == ';') {
            ++index;
        } else if (c >= '0' && c <= '9') {
            int& p = index == 0 ? first : second;
            if (index <= 1 && p < 10000) p = p * 10 + (c - '0');
        }
        // ':' (sub-parameters) and intermediates are not looked at
    }
    return true;
}

// The key of a "\e[n~" sequence, by n.
bool TildeKey(int n, ExtendedKey& key) {
    switch (n) {
        case 1:
        case 7: key = ExtendedKey::Home; return true;
        case 2: key = ExtendedKey::Insert; return true;
        case 3: key = ExtendedKey::Delete; return true;
        case 4:
        case 8: key = ExtendedKey::End; return true;
        case 5: key = ExtendedKey::PageUp; return true;
        case 6: key = ExtendedKey::PageDown; return true;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: key = FunctionKey(n - 10); return true;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: key = FunctionKey(n - 11); return true;
        case 23:
        case 24: key = FunctionKey(n - 12); return true;
        default: return false;
    }
}

// The key named by a final letter of CSI or SS3: arrows, Home, End, F1..F4.
bool LetterKey(char final, ExtendedKey& key) {
    switch (final) {
        case 'A': key = ExtendedKey::Up; return true;
        case 'B': key = ExtendedKey::Down; return true;
        case 'C': key = ExtendedKey::Right; return true;
        case 'D': key = ExtendedKey::Left; return true;
        case 'H': key = ExtendedKey::Home; return true;
        case 'F': key = ExtendedKey::End; return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': key = FunctionKey(final - 'P' + 1); return true;
        default: return false;
    }
}

// rxvt's lower-case arrows: Shift with CSI, Ctrl with SS3.
bool RxvtArrow(char final, ExtendedKey& key) {
    if (final < 'a' || final > 'd') return false;
    return LetterKey(static_cast<char>(final - 'a' + 'A'), key);
}

// A complete CSI sequence: body between "\e[" and the final byte.
void DecodeCsi(std::string_view body, char final, KeyBytes& out) {
    int first = 0;
    int second = 0;
    if (!Parameters(body, first, second)) return;
    ExtendedKey key{};
    switch (final) {
        case '~':
        case '$':
        case '^':
        case '@': {
            if (!TildeKey(first, key)) return;  // also the paste markers 200/201
            int modifiers = ModifierBits(second);
            if (final == '$') modifiers |= ModifierShift;
            if (final == '^') modifiers |= ModifierCtrl;
            if (final == '@') modifiers |= ModifierCtrl | ModifierShift;
            Extended(key, modifiers, out);
            return;
        }
        case 'Z':
            out.Append('\0');
            out.Append(static_cast<char>(ScanShiftTab));
            return;
        default: break;
    }
    if (LetterKey(final, key)) {
        Extended(key, ModifierBits(second), out);
    } else if (RxvtArrow(final, key)) {
        Extended(key, ModifierShift, out);
    }
}

// A complete SS3 sequence ("\eO" + optional modifier digits + final).
void DecodeSs3(std::string_view body, char final, KeyBytes& out) {
    int first = 0;
    int second = 0;
    (void)Parameters(body, first, second);
    // Old xterms put the modifier first ("\eO2P"), newer ones second.
    const int modifiers = ModifierBits(second != 0 ? second : first);
    ExtendedKey key{};
    if (LetterKey(final, key)) {
        Extended(key, modifiers, out);
        return;
    }
    if (RxvtArrow(final, key)) {
        Extended(key, ModifierCtrl, out);
        return;
    }
    // The numeric keypad in application mode types its characters.
    if (final == 'M') {
        out.Append(static_cast<char>(KeyEnter));
    } else if (final >= 'j' && final <= 'y') {
        constexpr std::string_view keypad = "*+,-./0123456789";
        out.Append(keypad[static_cast<std::size_t>(final - 'j')]);
    } else if (final == 'X') {
        out.Append('=');
    }
}

constexpr bool IsParameterByte(char32_t c) {
    return c >= 0x30 && c <= 0x3F;
}
constexpr bool IsIntermediateByte(char32_t c) {
    return c >= 0x20 && c <= 0x2F;
}
constexpr bool IsFinalByte(char32_t c) {
    return c >= 0x40 && c <= 0x7E;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

struct NamedKey {
    std::string_view prefix;
    ExtendedKey key;
};
constexpr NamedKey ModifiedKeyNames[] = {
    {"kUP", ExtendedKey::Up},        {"kDN", ExtendedKey::Down},   {"kLFT", ExtendedKey::Left},
    {"kRIT", ExtendedKey::Right},    {"kHOM", ExtendedKey::Home},  {"kEND", ExtendedKey::End},
    {"kIC", ExtendedKey::Insert},    {"kDC", ExtendedKey::Delete}, {"kPRV", ExtendedKey::PageUp},
    {"kNXT", ExtendedKey::PageDown},
};

}  // namespace

std::uint8_t ExtendedScanCode(ExtendedKey key, int modifiers) {
    const ScanRow& row = ScanTable[static_cast<std::size_t>(key)];
    if (modifiers & (ModifierAlt | ModifierMeta)) return row.alt;
    if (modifiers & ModifierCtrl) return row.ctrl;
    if (modifiers & ModifierShift) return row.shift;
    return row.plain;
}

void KeyDecoder::Plain(char32_t point, KeyBytes& out) {
    if (point == '\r' || point == '\n') {
        out.Append(static_cast<char>(KeyEnter));
    } else if (point == 127 || point == 8) {
        out.Append(static_cast<char>(KeyBackspace));
    } else if (point == 0) {
        out.Append('\0');
        out.Append(static_cast<char>(ScanCtrlAt));
    } else {
        // A character CP437 lacks, or a picture in the place of a key code
        // (♪ would act as Enter), arrives as the unknown character.
        const int code = UnicodeToCp437(point);
        if (code >= 0) out.Append(static_cast<char>(code));  // -1: a byte order mark
    }
}

void KeyDecoder::Byte(std::uint8_t byte, KeyBytes& out) {
    // The three bytes of an old-style mouse report are raw values, not
    // UTF-8: taken one each, whatever they are.
    if (mouseBytes_ > 0) {
        --mouseBytes_;
        return;
    }
    char32_t point = 0;
    Utf8Step step = utf8_.Feed(byte, point);
    // Broken off: the character begun is dropped and the byte starts afresh.
    if (step == Utf8Step::Broken) step = utf8_.Feed(byte, point);
    // A byte that is no UTF-8 is dropped alone (so is an overlong form).
    if (step == Utf8Step::Done) Character(point, out);
}

void KeyDecoder::Character(char32_t point, KeyBytes& out) {
    if (mouseBytes_ > 0) {
        --mouseBytes_;
        return;
    }
    if (Pending()) {
        SequenceCharacter(point, out);
    } else if (point == static_cast<char32_t>(Escape)) {
        sequence_.Assign(std::string_view(&Escape, 1));
    } else {
        Plain(point, out);
    }
}

void KeyDecoder::SequenceCharacter(char32_t point, KeyBytes& out) {
    const ShortString<MaxEscapeSequence> collected = sequence_;
    const std::string_view seq = collected.View();
    if (seq.size() == 1) {  // Esc alone so far
        if (point == '[' || point == 'O') {
            sequence_.Append(static_cast<char>(point));
            return;
        }
        // Esc, then a key that begins no sequence (Alt plus that key).
        out.Append(Escape);
        sequence_.Clear();
        Character(point, out);
        return;
    }
    const bool csi = seq[1] == '[';
    const std::string_view body = seq.substr(2);
    if (csi && seq.size() == 2 && point == '[') {  // the Linux console's F1..F5
        sequence_.Append('[');
        return;
    }
    if (csi && seq.size() == 3 && seq[2] == '[') {
        sequence_.Clear();
        if (point >= 'A' && point <= 'E')
            Extended(FunctionKey(static_cast<int>(point - 'A') + 1), 0, out);
        return;
    }
    const bool rxvtShift = csi && point == '$' && AllDigits(body);
    if (!rxvtShift && (IsParameterByte(point) || IsIntermediateByte(point))) {
        // A sequence longer than any key is no key: it is dropped once
        // complete (the excess is not kept, the final byte still ends it).
        if (!sequence_.Full()) sequence_.Append(static_cast<char>(point));
        return;
    }
    sequence_.Clear();
    if (csi && body.empty() && point == 'M') {
        // "\e[M" starts an old-style (X10) mouse report: button, column
        // and row follow as three bytes, swallowed with it.
        mouseBytes_ = X10ReportBytes;
        return;
    }
    if (!rxvtShift && !IsFinalByte(point)) {
        // A control character or a non-ASCII one breaks the sequence off.
        Character(point, out);
        return;
    }
    if (seq.size() >= MaxEscapeSequence) return;
    const char final = static_cast<char>(point);
    if (csi) {
        DecodeCsi(body, final, out);
    } else {
        DecodeSs3(body, final, out);
    }
}

void KeyDecoder::Timeout(KeyBytes& out) {
    utf8_.Clear();
    mouseBytes_ = 0;
    const ShortString<MaxEscapeSequence> seq = sequence_;
    sequence_.Clear();
    if (seq.Empty()) return;
    out.Append(Escape);
    for (std::size_t i = 1; i < seq.Length(); ++i) out.Append(seq[i]);
}

void KeyDecoder::CursesKey(int code, std::string_view name, KeyBytes& out) {
    Timeout(out);  // a sequence broken off by a decoded key is taken as typed
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
        // xterm-style terminfo: F13..F24 are Shift-F1..F12, then Ctrl, Ctrl-Shift, Alt.
        const int index = code - KEY_F(1);
        constexpr int BlockModifiers[] = {0,
                                          ModifierShift,
                                          ModifierCtrl,
                                          ModifierCtrl | ModifierShift,
                                          ModifierAlt,
                                          ModifierAlt | ModifierShift};
        Extended(FunctionKey(index % 12 + 1), BlockModifiers[index / 12], out);
        return;
    }
    switch (code) {
        case KEY_ENTER: out.Append(static_cast<char>(KeyEnter)); return;
        case KEY_BACKSPACE: out.Append(static_cast<char>(KeyBackspace)); return;
        case KEY_BTAB:
            out.Append('\0');
            out.Append(static_cast<char>(ScanShiftTab));
            return;
        case KEY_UP: Extended(ExtendedKey::Up, 0, out); return;
        case KEY_DOWN: Extended(ExtendedKey::Down, 0, out); return;
        case KEY_LEFT: Extended(ExtendedKey::Left, 0, out); return;
        case KEY_RIGHT: Extended(ExtendedKey::Right, 0, out); return;
        // Terminals of the VT220 family send Find and Select ("\e[1~",
        // "\e[4~") from the keys in the places of Home and End.
        case KEY_HOME:
        case KEY_FIND:
        case KEY_A1: Extended(ExtendedKey::Home, 0, out); return;
        case KEY_END:
        case KEY_SELECT:
        case KEY_C1: Extended(ExtendedKey::End, 0, out); return;
        case KEY_PPAGE:
        case KEY_A3: Extended(ExtendedKey::PageUp, 0, out); return;
        case KEY_NPAGE:
        case KEY_C3: Extended(ExtendedKey::PageDown, 0, out); return;
        case KEY_IC: Extended(ExtendedKey::Insert, 0, out); return;
        case KEY_DC: Extended(ExtendedKey::Delete, 0, out); return;
        case KEY_SR: Extended(ExtendedKey::Up, ModifierShift, out); return;
        case KEY_SF: Extended(ExtendedKey::Down, ModifierShift, out); return;
        case KEY_SLEFT: Extended(ExtendedKey::Left, ModifierShift, out); return;
        case KEY_SRIGHT: Extended(ExtendedKey::Right, ModifierShift, out); return;
        case KEY_SHOME: Extended(ExtendedKey::Home, ModifierShift, out); return;
        case KEY_SEND: Extended(ExtendedKey::End, ModifierShift, out); return;
        case KEY_SPREVIOUS: Extended(ExtendedKey::PageUp, ModifierShift, out); return;
        case KEY_SNEXT: Extended(ExtendedKey::PageDown, ModifierShift, out); return;
        case KEY_SIC: Extended(ExtendedKey::Insert, ModifierShift, out); return;
        case KEY_SDC: Extended(ExtendedKey::Delete, ModifierShift, out); return;
        default: break;
    }
    // Modified keys of extended terminfo entries: a name and the xterm
    // modifier parameter as its last digit ("kLFT5" is Ctrl-Left).
    for (const NamedKey& named : ModifiedKeyNames) {
        if (name.size() == named.prefix.size() + 1 &&
            name.substr(0, named.prefix.size()) == named.prefix) {
            const char digit = name.back();
            if (digit >= '2' && digit <= '8') Extended(named.key, ModifierBits(digit - '0'), out);
            return;
        }
    }
    // Anything else (resize, mouse, keys the old keyboard lacks) is no key.
}

}  // namespace vorlix
