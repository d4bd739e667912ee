// keys.cpp — the key table.
#include "machine/keys.h"

#include "base/cp437.h"
#include "machine/machine.h"

namespace vorlix {

// A typed picture of a key code (♪ for Enter) must never act as that key:
// the input reads each of them as the unknown character.
constexpr bool PicturesOfKeysAreUnknown() {
    for (const std::uint8_t key :
         {KeyHome, KeyHelp, KeyPageDown, KeyRight, KeyUp, KeyEnd, KeyDelete, KeyBackspace, KeyEnter,
          KeyPrinter, KeyPageUp, KeyLeft, KeyInsert, KeyDown, KeyClearLine, KeyEscape})
        if (UnicodeToCp437(Cp437ToUnicode(key)) != UnknownCharacter) return false;
    return true;
}
static_assert(PicturesOfKeysAreUnknown());

std::uint8_t ExtendedKeyCode(std::uint8_t scanCode) {
    switch (scanCode) {
        case ScanHome: return KeyHome;
        case ScanF1: return KeyHelp;
        case ScanPageDown: return KeyPageDown;
        case ScanRight: return KeyRight;
        case ScanUp: return KeyUp;
        case ScanEnd: return KeyEnd;
        case ScanDelete: return KeyDelete;
        case ScanPageUp: return KeyPageUp;
        case ScanLeft: return KeyLeft;
        case ScanInsert: return KeyInsert;
        case ScanDown: return KeyDown;
        default: return 0;
    }
}

std::uint8_t ReadKey() {
    const std::uint8_t key = ReadRawKey();
    if (key != 0) return key;
    return ExtendedKeyCode(ReadRawKey());
}

}  // namespace vorlix
