// terminal_charset.cpp — the locale's encoding, and ASCII in its gaps.
#include "frontend/terminal/terminal_charset.h"

#include <langinfo.h>

#include <array>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/cp437.h"
#include "base/utf8_reader.h"

namespace vorlix::TerminalCharset {

namespace {

// Turns characters into the terminal's bytes and typed bytes into characters, by the encoding of
// the current locale. Choose sets the shared state, Current and ShownBits, which the other
// functions only read, so it has to run before the first drawing or reading in a terminal that is
// not UTF-8. On the way out ShowText puts in text substitutes, and Write then encodes each point
// or falls back on its cell substitute. On the way in DecodeTypedByte hands bytes to the key
// decoder, directly or through an InputReader, and DecodeTimeout settles what was left half read.
enum class Encoding : std::uint8_t { Utf8, Locale, Ascii };
constinit Encoding Current = Encoding::Utf8;

// Letters with marks, as their base letter; lines and blocks as ASCII.
struct Substitute {
    char32_t point;
    // One character for one, so that the columns of the 40 × 8 grid stay aligned; the text form
    // may be longer.
    char cell;
    std::string_view text;
};
constexpr Substitute Substitutes[] = {
    {U'ä', 'a', "ae"},
    {U'ö', 'o', "oe"},
    {U'ü', 'u', "ue"},
    {U'Ä', 'A', "Ae"},
    {U'Ö', 'O', "Oe"},
    {U'Ü', 'U', "Ue"},
    {U'ß', 's', "ss"},
    {U'–', '-', "-"},
    {U'·', '|', "|"},
    {U'×', 'x', "x"},
    {U'é', 'e', "e"},
    {U'è', 'e', "e"},
    {U'ê', 'e', "e"},
    {U'ë', 'e', "e"},
    {U'É', 'E', "E"},
    {U'á', 'a', "a"},
    {U'à', 'a', "a"},
    {U'â', 'a', "a"},
    {U'å', 'a', "a"},
    {U'Å', 'A', "A"},
    {U'í', 'i', "i"},
    {U'ì', 'i', "i"},
    {U'î', 'i', "i"},
    {U'ï', 'i', "i"},
    {U'ó', 'o', "o"},
    {U'ò', 'o', "o"},
    {U'ô', 'o', "o"},
    {U'ú', 'u', "u"},
    {U'ù', 'u', "u"},
    {U'û', 'u', "u"},
    {U'ÿ', 'y', "y"},
    {U'ç', 'c', "c"},
    {U'Ç', 'C', "C"},
    {U'ñ', 'n', "n"},
    {U'Ñ', 'N', "N"},
    {U'æ', 'a', "ae"},
    {U'Æ', 'A', "Ae"},
    {U'\u00A0', ' ', " "},
    // The line editor's scroll markers: a "?" would read like a typed one.
    {U'►', '>', ">"},
    {U'◄', '<', "<"},
};

// The box-drawing block U+2500..U+257F as ASCII: horizontal lines, vertical
// lines, everything that joins both.
char BoxSubstitute(char32_t point) {
    switch (point) {
        case U'─':
        case U'━':
        case U'═':
        case U'╌':
        case U'┄': return point == U'═' ? '=' : '-';
        case U'│':
        case U'┃':
        case U'║':
        case U'╎':
        case U'┆': return '|';
        default: return '+';
    }
}

bool LocaleEncodes(char32_t point) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    // Fails with -1 for a character the locale lacks; the fresh state keeps one lookup from
    // influencing the next.
    const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(point), &state);
    if (n == static_cast<std::size_t>(-1) || n == 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // KOI8-R, for instance, has ─ at 80h, so that line counts as not encoded and is drawn as -
        // instead.
        if (byte >= 0x80 && byte <= 0x9F) return false;  // an 8-bit control
    }
    return true;
}

// Whether the locale encodes each point below U+2600 (the CP437 table's
// and the program's texts' characters lie there), looked up once when the
// encoding is chosen.
constexpr std::size_t CachedPoints = 0x2600;
// One bit for each point: ä is U+00E4 = 228, so byte 28, bit 4. Bits below 80h stay clear, as
// Shows answers for ASCII without the table.
std::array<std::uint8_t, CachedPoints / 8> ShownBits{};

}  // namespace

void UseEnvironmentLocale() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        // The locale named is not installed, so its name alone decides. The variables are tried in
        // the order setlocale uses, an empty one counting as unset: with only LANG=de_DE.utf8 set,
        // C.UTF-8 is asked for.
        const char* name = std::getenv("LC_ALL");
        if (name == nullptr || *name == '\0') name = std::getenv("LC_CTYPE");
        if (name == nullptr || *name == '\0') name = std::getenv("LANG");
        const bool utf8 = name != nullptr && (std::strstr(name, "UTF-8") != nullptr ||
                                              std::strstr(name, "utf8") != nullptr);
        (void)std::setlocale(LC_CTYPE, utf8 ? "C.UTF-8" : "C");
    }
    Choose();
}

void Choose() {
    const char* set = nl_langinfo(CODESET);
    if (set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0)) {
        Current = Encoding::Utf8;
        return;
    }
    Current =
        set == nullptr || std::strcmp(set, "ANSI_X3.4-1968") == 0 || std::strcmp(set, "ASCII") == 0
            ? Encoding::Ascii
            : Encoding::Locale;
    // The loop below only sets bits, so those of an earlier locale must go first. The UTF-8 return
    // above can leave them, because Shows does not consult the table then.
    ShownBits.fill(0);
    if (Current != Encoding::Locale) return;
    for (char32_t point = 0x80; point < CachedPoints; ++point)
        if (LocaleEncodes(point))
            ShownBits[point / 8] =
                static_cast<std::uint8_t>(ShownBits[point / 8] | 1u << (point % 8));
}

bool Utf8() {
    return Current == Encoding::Utf8;
}

bool Shows(char32_t point) {
    // In UTF-8 everything passes, controls included; elsewhere ASCII passes from 20h on and the
    // controls below it do not.
    if (point < 0x80 || Current == Encoding::Utf8)
        return point >= 0x20 || Current == Encoding::Utf8;
    if (Current == Encoding::Ascii) return false;
    if (point < CachedPoints) return (ShownBits[point / 8] >> (point % 8) & 1u) != 0;
    return LocaleEncodes(point);
}

char CellSubstitute(char32_t point) {
    if (point < 0x20) return ' ';
    if (point >= 0x2500 && point <= 0x257F) return BoxSubstitute(point);
    if (point >= 0x2580 && point <= 0x259F) return '#';  // blocks and shades
    for (const Substitute& s : Substitutes)
        if (s.point == point) return s.cell;
    return '?';
}

std::string_view TextSubstitute(char32_t point) {
    for (const Substitute& s : Substitutes)
        if (s.point == point) return s.text;
    if (point >= 0x2500 && point <= 0x257F) {
        // Static, because the returned view points into it after the call. BoxSubstitute gives
        // only these four characters, so find succeeds: ═ gives = at index 3.
        static constexpr std::string_view Lines = "-|+=";
        const char c = BoxSubstitute(point);
        return Lines.substr(Lines.find(c), 1);
    }
    return "?";
}

// Depends on the encoding chosen: "für" is 3 wide in UTF-8 and 4 in ASCII, where it shows as
// "fuer".
int TextWidth(std::string_view text) {
    return ShowText(text, [](char32_t) {});
}

void Write(std::FILE* out, char32_t point) {
    if (Current == Encoding::Utf8) {
        char bytes[4];
        const int n = EncodeUtf8(point, bytes);
        std::fwrite(bytes, 1, static_cast<std::size_t>(n), out);
        return;
    }
    // Controls below 20h end here too: outside UTF-8 a line end passed as a point comes out as a
    // blank.
    if (!Shows(point)) {
        std::fputc(CellSubstitute(point), out);
        return;
    }
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(point), &state);
    std::fwrite(bytes, 1, n, out);
}

void WriteText(std::FILE* out, std::string_view text) {
    (void)ShowText(text, [out](char32_t point) { Write(out, point); });
}

void DecodeTypedByte(std::uint8_t byte, InputReader& reader, KeyDecoder& decoder, KeyBytes& out) {
    // In UTF-8, and while the decoder swallows raw bytes, the reader is bypassed and so begins no
    // character of its own.
    if (Utf8() || decoder.SwallowsRawBytes()) {
        decoder.Byte(byte, out);
        return;
    }
    TypedCharacters typed;
    reader.Feed(byte, typed);
    for (int i = 0; i < typed.count; ++i) decoder.Character(typed.points[i], out);
}

void DecodeTimeout(InputReader& reader, KeyDecoder& decoder, KeyBytes& out) {
    TypedCharacters typed;
    // The reader goes first: its bytes were typed after anything the decoder has begun, and must
    // reach it before Timeout closes that.
    reader.Flush(typed);
    for (int i = 0; i < typed.count; ++i) decoder.Character(typed.points[i], out);
    decoder.Timeout(out);
}

namespace {

// Bytes that are no UTF-8 character, as the Latin-1 characters they are;
// the 8-bit controls 80h..9Fh are dropped.
void TakeAsLatin1(std::string_view bytes, TypedCharacters& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0xA0 && out.count < 4) out.points[out.count++] = byte;
    }
}

}  // namespace

void InputReader::Flush(TypedCharacters& out) {
    TakeAsLatin1(utf8_.Begun(), out);
    utf8_.Clear();
}

void InputReader::Feed(std::uint8_t byte, TypedCharacters& out) {
    if (Current == Encoding::Locale) {
        // The locale sets met here are single-byte ones (ISO 8859, KOI8).
        wchar_t wide = 0;
        std::mbstate_t state{};
        const char c = static_cast<char>(byte);
        // Bytes 80h to 9Fh give no character, nor does one the set leaves undefined. A zero byte
        // is dropped as well, since mbrtowc returns 0 for it, not 1.
        if (byte >= 0xA0 || byte < 0x80)
            if (std::mbrtowc(&wide, &c, 1, &state) == 1)
                out.points[out.count++] = static_cast<char32_t>(wide);
        return;
    }
    // Set aside before Feed changes the reader, since both failing cases below still need these
    // bytes. At most three begun bytes and the new one fit the four places in `out`.
    const ShortString<4> begun(utf8_.Begun());
    char32_t point = 0;
    switch (utf8_.Feed(byte, point)) {
        case Utf8Step::More: return;
        case Utf8Step::Done: out.points[out.count++] = point; return;
        case Utf8Step::Invalid:
            TakeAsLatin1(begun.View(), out);
            TakeAsLatin1(std::string_view(reinterpret_cast<const char*>(&byte), 1), out);
            return;
        case Utf8Step::Broken:
            // The character begun ends here; the byte starts afresh.
            TakeAsLatin1(begun.View(), out);
            // Goes in after the begun bytes, keeping the typed order: if 61h breaks off a begun
            // C3h, `out` gets Ã and then a.
            Feed(byte, out);
            return;
    }
}

}  // namespace vorlix::TerminalCharset
