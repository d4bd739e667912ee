// terminal_keys_test.cpp — what terminals send, decoded into BIOS key bytes.
#include "frontend/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/cp437.h"
#include "machine/keys.h"

namespace vorlix {
namespace {

// Feeds `typed` byte by byte, as the terminal sends it, then lets the
// escape delay pass, and returns every byte the decoder produced.
std::string Decode(std::string_view typed) {
    KeyDecoder decoder;
    std::string bytes;
    KeyBytes out;
    for (char c : typed) {
        out.Clear();
        decoder.Byte(Byte(c), out);
        bytes += out.View();
    }
    out.Clear();
    decoder.Timeout(out);
    bytes += out.View();
    EXPECT_FALSE(decoder.Pending());
    return bytes;
}

std::string Extended(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

struct SequenceCase {
    const char* typed;
    std::string bytes;
};

TEST(TerminalSequences, GiveTheKeysOfTheKeyTableAsZeroAndScanCode) {
    const SequenceCase cases[] = {
        // arrows: normal and application cursor mode
        {"\x1b[A", Extended(ScanUp)},
        {"\x1bOA", Extended(ScanUp)},
        {"\x1b[B", Extended(ScanDown)},
        {"\x1bOB", Extended(ScanDown)},
        {"\x1b[C", Extended(ScanRight)},
        {"\x1bOC", Extended(ScanRight)},
        {"\x1b[D", Extended(ScanLeft)},
        {"\x1bOD", Extended(ScanLeft)},
        // Home and End: tmux/screen/Linux, xterm, xterm application mode, rxvt
        {"\x1b[1~", Extended(ScanHome)},
        {"\x1b[H", Extended(ScanHome)},
        {"\x1bOH", Extended(ScanHome)},
        {"\x1b[7~", Extended(ScanHome)},
        {"\x1b[4~", Extended(ScanEnd)},
        {"\x1b[F", Extended(ScanEnd)},
        {"\x1bOF", Extended(ScanEnd)},
        {"\x1b[8~", Extended(ScanEnd)},
        {"\x1b[2~", Extended(ScanInsert)},
        {"\x1b[3~", Extended(ScanDelete)},
        {"\x1b[5~", Extended(ScanPageUp)},
        {"\x1b[6~", Extended(ScanPageDown)},
        // F1: xterm, vt220/rxvt, Linux console
        {"\x1bOP", Extended(ScanF1)},
        {"\x1b[11~", Extended(ScanF1)},
        {"\x1b[[A", Extended(ScanF1)},
        // the other function keys, which the program maps to 0
        {"\x1bOQ", Extended(0x3C)},
        {"\x1b[12~", Extended(0x3C)},
        {"\x1b[[B", Extended(0x3C)},
        {"\x1bOS", Extended(0x3E)},
        {"\x1b[15~", Extended(0x3F)},
        {"\x1b[[E", Extended(0x3F)},
        {"\x1b[17~", Extended(0x40)},
        {"\x1b[21~", Extended(0x44)},
        {"\x1b[23~", Extended(ScanF11)},
        {"\x1b[24~", Extended(ScanF12)},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.typed + 1);
        EXPECT_EQ(Decode(c.typed), c.bytes);
    }
}

TEST(TerminalSequences, GiveModifiedKeysTheirOwnScanCodes) {
    const SequenceCase cases[] = {
        {"\x1b[1;2A", Extended(ScanUp)},     // Shift leaves the grey keys as they are
        {"\x1b[1;5D", Extended(0x73)},       // Ctrl-Left
        {"\x1b[1;5C", Extended(0x74)},       // Ctrl-Right
        {"\x1b[1;3C", Extended(0x9D)},       // Alt-Right
        {"\x1b[1;7C", Extended(0x9D)},       // Ctrl-Alt: Alt wins
        {"\x1b[3;5~", Extended(0x93)},       // Ctrl-Del
        {"\x1b[1;5H", Extended(0x77)},       // Ctrl-Home
        {"\x1b[1;2P", Extended(0x54)},       // Shift-F1
        {"\x1bO2P", Extended(0x54)},         // Shift-F1, old xterm
        {"\x1b[15;5~", Extended(0x62)},      // Ctrl-F5
        {"\x1b[24;3~", Extended(0x8C)},      // Alt-F12
        {"\x1b[7$", Extended(ScanHome)},     // rxvt Shift-Home
        {"\x1b[2^", Extended(0x92)},         // rxvt Ctrl-Ins
        {"\x1b[a", Extended(ScanUp)},        // rxvt Shift-Up
        {"\x1bOd", Extended(0x73)},          // rxvt Ctrl-Left
        {"\x1b[Z", Extended(ScanShiftTab)},  // Shift-Tab
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.typed + 1);
        EXPECT_EQ(Decode(c.typed), c.bytes);
    }
}

TEST(TerminalSequences, KeypadInApplicationModeTypesItsCharacters) {
    EXPECT_EQ(Decode("\x1bOM"), "\r");
    EXPECT_EQ(Decode("\x1bOp\x1bOy\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn"), "09+-*/.");
}

TEST(TerminalSequences, UnknownOrForeignSequencesTypeNothing) {
    const char* cases[] = {
        "\x1b[200~",  "\x1b[201~",  // paste markers
        "\x1b[?1;2c",               // a terminal's report
        "\x1b[99~",   "\x1b[1;5E", "\x1b[>0;276;0c", "\x1bOE", "\x1b[[Z",
    };
    for (const char* typed : cases) {
        SCOPED_TRACE(typed + 1);
        EXPECT_EQ(Decode(typed), "");
    }
    // Longer than any key: dropped whole, and what follows is typed again.
    EXPECT_EQ(Decode("\x1b[1111111111111111111111111~a"), "a");
}

TEST(TerminalSequences, MouseReportsTypeNothingInEitherForm) {
    // SGR, and the old X10 form whose three bytes are raw values (a column
    // past 95 is a byte that is no UTF-8).
    EXPECT_EQ(Decode("\x1b[<0;12;5M\x1b[<0;12;5ma"), "a");
    EXPECT_EQ(Decode("\x1b[M !!a"), "a");
    EXPECT_EQ(Decode("\x1b[M#\xd0\x80"
                     "b\x1b[M`xyc"),
              "bc");
    EXPECT_EQ(Decode("\x1b[M !"), "");  // cut off: the rest never types
}

TEST(TerminalSequences, FollowEachOtherAndTextWithoutLoss) {
    EXPECT_EQ(Decode("\x1b[Aab\x1bOHc"), Extended(ScanUp) + "ab" + Extended(ScanHome) + "c");
    EXPECT_EQ(Decode("\x1b[D\x1b[D\x1b[3~"),
              Extended(ScanLeft) + Extended(ScanLeft) + Extended(ScanDelete));
}

TEST(TerminalEscape, AloneOrBeforeAKeyIsEscAndThatKey) {
    EXPECT_EQ(Decode("\x1b"), "\x1b");
    EXPECT_EQ(Decode("\x1b"
                     "a"),
              "\x1b"
              "a");  // Alt-a, or Esc typed just before a
    EXPECT_EQ(Decode("\x1b\x1b"), "\x1b\x1b");
    EXPECT_EQ(Decode("\x1b\r"), "\x1b\r");
    EXPECT_EQ(Decode("\x1b\x7f"), std::string("\x1b\x08"));
    EXPECT_EQ(Decode("\x1b"
                     "ö"),
              "\x1b\x94");
    EXPECT_EQ(Decode("\x1b\x1b[A"), "\x1b" + Extended(ScanUp));
    // A sequence broken off: what is a key stays one, the rest as typed.
    EXPECT_EQ(Decode("\x1b["), "\x1b[");
    EXPECT_EQ(Decode("\x1bO"), "\x1bO");
    EXPECT_EQ(Decode("\x1b[1\r"), "\r");
}

TEST(TerminalCharacters, ArriveAsTheirKeyCodes) {
    const SequenceCase cases[] = {
        {"\r", "\r"},
        {"\n", "\r"},  // Enter, Ctrl-J
        {"\x7f", "\x08"},
        {"\x08", "\x08"},  // Backspace as terminals send it
        {"\x03", "\x03"},  // Ctrl-C is a key, PgDn's code
        {"\x10", "\x10"},
        {"\x19", "\x19"},  // Ctrl-P, Ctrl-Y
        {"\x13", "\x13"},
        {"\x11", "\x11"},  // Ctrl-S, Ctrl-Q: no flow control
        {"\x1a", "\x1a"},
        {"\t", "\t"},  // Ctrl-Z, Tab
        {"aZ 7+", "aZ 7+"},
        {"öäüÖÄÜß", "\x94\x84\x81\x99\x8E\x9A\xE1"},
        {"°µπ²", "\xF8\xE6\xE3\xFD"},
        {"€x✓", "\xFEx\xFE"},    // outside CP437: the unknown character
        {"2−3–4×5", "2-3-4*5"},  // look-alikes as ASCII
        // pictures in the places of key codes would act as those keys
        {"1♪2←3↓4☻5►6◘7▬8",
         "1\xFE"
         "2\xFE"
         "3\xFE"
         "4\xFE"
         "5\xFE"
         "6\xFE"
         "7\xFE"
         "8"},
        {"§¶▲▼⌂", "\x15\x14\x1e\x1f\x7f"},  // the other pictures keep their codes
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Decode(c.typed), c.bytes);
    }
    // Ctrl-@ is an extended key of Vorlix's keyboard, never a lone 0.
    EXPECT_EQ(Decode(std::string_view("\0", 1)), Extended(ScanCtrlAt));
}

TEST(TerminalCharacters, ABytePastUtf8IsDroppedAloneNotWhatFollows) {
    EXPECT_EQ(Decode("\xF6"
                     "a"),
              "a");  // Latin-1 ö from a terminal without UTF-8
    EXPECT_EQ(Decode("b\xF6"
                     "cd"),
              "bcd");
    EXPECT_EQ(Decode("\xC3(e"), "(e");  // a lead byte without its continuation
    EXPECT_EQ(Decode("\xC0\xAF"
                     "f"),
              "f");  // overlong
    EXPECT_EQ(Decode("\xED\xA0\x80"
                     "g"),
              "g");  // a surrogate
    EXPECT_EQ(Decode("\xFF\xFE"
                     "h"),
              "h");
    EXPECT_EQ(Decode("\xC3"), "");  // cut off by the escape delay
    EXPECT_EQ(Decode("\xE2\x82"
                     "\x1b[A"),
              Extended(ScanUp));
}

TEST(TerminalCharacters, DecodedCodePointsGoTheSameWay) {
    KeyDecoder decoder;
    KeyBytes out;
    for (char32_t point : {U'ö', U'\r', U'\x7f', U'€', U'\x1b', U'[', U'A'})
        decoder.Character(point, out);
    EXPECT_EQ(std::string(out.View()), "\x94\r\x08\xFE" + Extended(ScanUp));
}

// ---- ncurses key codes -----------------------------------------------------------

std::string DecodeCurses(int code, std::string_view name = "") {
    KeyDecoder decoder;
    KeyBytes out;
    decoder.CursesKey(code, name, out);
    return std::string(out.View());
}

TEST(CursesKeys, MapOntoTheScanCodesOfTheKeyboard) {
    struct CursesCase {
        int code;
        std::string bytes;
    };
    const CursesCase cases[] = {
        {KEY_UP, Extended(ScanUp)},
        {KEY_DOWN, Extended(ScanDown)},
        {KEY_LEFT, Extended(ScanLeft)},
        {KEY_RIGHT, Extended(ScanRight)},
        {KEY_HOME, Extended(ScanHome)},
        {KEY_END, Extended(ScanEnd)},
        {KEY_FIND, Extended(ScanHome)},   // kfnd: "\e[1~" on vt220 and rxvt
        {KEY_SELECT, Extended(ScanEnd)},  // kslt: "\e[4~"
        {KEY_IC, Extended(ScanInsert)},
        {KEY_DC, Extended(ScanDelete)},
        {KEY_PPAGE, Extended(ScanPageUp)},
        {KEY_NPAGE, Extended(ScanPageDown)},
        {KEY_A1, Extended(ScanHome)},
        {KEY_C3, Extended(ScanPageDown)},
        {KEY_F(1), Extended(ScanF1)},
        {KEY_F(2), Extended(0x3C)},
        {KEY_F(10), Extended(0x44)},
        {KEY_F(11), Extended(ScanF11)},
        {KEY_F(12), Extended(ScanF12)},
        {KEY_F(13), Extended(0x54)},  // Shift-F1
        {KEY_F(25), Extended(0x5E)},
        {KEY_F(49), Extended(0x68)},  // Ctrl-, Alt-F1
        {KEY_SLEFT, Extended(ScanLeft)},
        {KEY_SR, Extended(ScanUp)},
        {KEY_BTAB, Extended(ScanShiftTab)},
        {KEY_BACKSPACE, "\x08"},
        {KEY_ENTER, "\r"},
        {KEY_RESIZE, ""},
        {KEY_MOUSE, ""},
        {KEY_B2, ""},
    };
    for (const CursesCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(DecodeCurses(c.code), c.bytes);
    }
}

TEST(CursesKeys, ModifiedKeysAreKnownByTheirTerminfoNames) {
    constexpr int Dynamic = KEY_MAX + 10;  // such codes have no fixed number
    EXPECT_EQ(DecodeCurses(Dynamic, "kLFT5"), Extended(0x73));
    EXPECT_EQ(DecodeCurses(Dynamic, "kRIT3"), Extended(0x9D));
    EXPECT_EQ(DecodeCurses(Dynamic, "kDC5"), Extended(0x93));
    EXPECT_EQ(DecodeCurses(Dynamic, "kDN2"), Extended(ScanDown));
    EXPECT_EQ(DecodeCurses(Dynamic, "kNXT7"), Extended(0xA1));
    EXPECT_EQ(DecodeCurses(Dynamic, "kUP"), "");
    EXPECT_EQ(DecodeCurses(Dynamic, "kxOUT"), "");
}

TEST(CursesKeys, EndAPendingEscFirst) {
    KeyDecoder decoder;
    KeyBytes out;
    decoder.Character(27, out);
    EXPECT_TRUE(decoder.Pending());
    decoder.CursesKey(KEY_UP, "", out);
    EXPECT_EQ(std::string(out.View()), "\x1b" + Extended(ScanUp));
    EXPECT_FALSE(decoder.Pending());
}

TEST(ExtendedKeyTable, FoldsTheDecodedKeysIntoTheProgramsCodes) {
    // The keys of the table arrive as the codes the line editor acts on.
    EXPECT_EQ(ExtendedKeyCode(ExtendedScanCode(ExtendedKey::F1, 0)), KeyHelp);
    EXPECT_EQ(ExtendedKeyCode(ExtendedScanCode(ExtendedKey::Insert, 0)), KeyInsert);
    EXPECT_EQ(ExtendedKeyCode(ExtendedScanCode(ExtendedKey::Left, ModifierShift)), KeyLeft);
    EXPECT_EQ(ExtendedKeyCode(ExtendedScanCode(ExtendedKey::F2, 0)), 0);
    EXPECT_EQ(ExtendedKeyCode(ExtendedScanCode(ExtendedKey::Left, ModifierCtrl)), 0);
}

}  // namespace
}  // namespace vorlix
