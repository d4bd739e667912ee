// page_bridge.cpp — the program's half of the calls to and from its page.
#include "frontend/web/page_bridge.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/cp437.h"
#include "base/interrupt.h"
#include "machine/keys.h"
#include "machine/status_words.h"

namespace {

// The page's functions. The suspending ones hand emscripten's Asyncify a
// callback that the page calls when the program may go on.
EM_JS(void, vorlix_page_present,
      (const std::uint8_t* frame, const std::uint8_t* dots, const char* texts, int textsLength),
      { Module.page.present(frame, dots, texts, textsLength); });
EM_JS(void, vorlix_page_transcript, (const char* text, int length),
      { Module.page.transcript(text, length); });
EM_JS(int, vorlix_page_keys_waiting, (), { return Module.page.keysWaiting(); });
EM_JS(void, vorlix_page_wait_keys, (),
      { return Asyncify.handleSleep(function(wakeUp) { Module.page.waitForKeys(wakeUp); }); });
EM_JS(int, vorlix_page_take_keys, (std::uint8_t * buffer, int room),
      { return Module.page.takeKeys(buffer, room); });
EM_JS(void, vorlix_page_yield, (),
      { return Asyncify.handleSleep(function(wakeUp) { Module.page.yieldOnce(wakeUp); }); });
// Asks the page to bring a file up to date from its storage, or to keep
// one there; wakes with 1 when that worked and 0 when not.
EM_JS(int, vorlix_page_fetch_file, (const char* path, int length), {
    return Asyncify.handleSleep(function(wakeUp) { Module.page.fetchFile(path, length, wakeUp); });
});
EM_JS(int, vorlix_page_store_file, (const char* path, int length), {
    return Asyncify.handleSleep(function(wakeUp) { Module.page.storeFile(path, length, wakeUp); });
});
EM_JS(void, vorlix_page_ended, (int exitCode), { Module.page.ended(exitCode); });

constinit std::array<std::uint8_t, vorlix::FrameSize> Frame = {};
// The drawn texts of the dot plane, each followed by a line end.
constinit vorlix::ShortString<vorlix::DrawnTextCapacity*(vorlix::DrawnTextLength + 1)> DrawnTexts;

}  // namespace

namespace vorlix {

void PagePresent() {
    for (int i = 0; i < ScreenCells; ++i) {
        const ScreenCell& cell = Machine.cells[static_cast<std::size_t>(i)];
        Frame[static_cast<std::size_t>(FrameCodes + i)] = cell.code;
        Frame[static_cast<std::size_t>(FrameAttributes + i)] = cell.attribute;
    }
    const MachineStatus& status = Machine.status;
    Frame[FrameCursorColumn] = static_cast<std::uint8_t>(Machine.cursorColumn);
    Frame[FrameCursorRow] = static_cast<std::uint8_t>(Machine.cursorRow);
    Frame[FrameVideoMode] = Machine.videoMode;
    Frame[FramePromptMode] = status.promptMode ? 1 : 0;
    Frame[FrameInsertMode] = status.insertMode ? 1 : 0;
    Frame[FramePrinterEcho] = status.printerEcho ? 1 : 0;
    Frame[FrameActivity] = static_cast<std::uint8_t>(status.activity);
    DrawnTexts.Clear();
    if (Machine.videoMode == GraphicsMode4) {
        for (int i = 0; i < Machine.drawnTextCount; ++i) {
            (void)DrawnTexts.Append(Machine.drawnTexts[static_cast<std::size_t>(i)].text.View());
            (void)DrawnTexts.Append('\n');
        }
    }
    vorlix_page_present(Frame.data(), Machine.dots.data(), DrawnTexts.View().data(),
                        static_cast<int>(DrawnTexts.Length()));
}

void PageTranscript(std::string_view cp437) {
    vorlix_page_transcript(cp437.data(), static_cast<int>(cp437.size()));
}

bool PageKeysWaiting() {
    return vorlix_page_keys_waiting() > 0;
}

bool PageWaitForKeys() {
    if (vorlix_page_keys_waiting() > 0) return false;
    // The screen was shown before the wait said what it waits for: shown
    // again with it, so that the page knows where a line is typed.
    PagePresent();
    vorlix_page_wait_keys();
    return true;
}

int PageTakeKeys() {
    std::array<std::uint8_t, 64> bytes{};
    const int room = static_cast<int>(Machine.keys.size()) - Machine.keyCount;
    const int n =
        vorlix_page_take_keys(bytes.data(), std::min(room, static_cast<int>(bytes.size())));
    (void)PushKeyBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(n)));
    return n;
}

void PageDropKeys() {
    std::array<std::uint8_t, 64> bytes{};
    while (vorlix_page_take_keys(bytes.data(), static_cast<int>(bytes.size())) > 0) {
    }
}

void PageYield() {
    vorlix_page_yield();
}

namespace {

// The file name a CP437 name stands for, in UTF-8 (the page's file system
// names); false for a name holding the byte 0 or too long a name.
bool PageFileName(std::string_view cp437, ShortString<4 * LineText::Capacity>& name) {
    if (cp437.find('\0') != std::string_view::npos) return false;
    return Cp437ToUtf8Pieces(cp437, Cp437Controls::Ascii,
                             [&name](std::string_view utf8) { return name.Append(utf8); });
}

}  // namespace

bool PageFetchFile(std::string_view cp437) {
    ShortString<4 * LineText::Capacity> name;
    // A name no file has: the open that follows fails as it would anyway.
    if (!PageFileName(cp437, name)) return true;
    return vorlix_page_fetch_file(name.View().data(), static_cast<int>(name.Length())) != 0;
}

bool PageStoreFile(std::string_view cp437) {
    ShortString<4 * LineText::Capacity> name;
    if (!PageFileName(cp437, name)) return false;
    return vorlix_page_store_file(name.View().data(), static_cast<int>(name.Length())) != 0;
}

void PageEnded(int exitCode) {
    vorlix_page_ended(exitCode);
}

}  // namespace vorlix

namespace {

// ---- what the page reads of the program (vorlix_page_layout) ------------------

struct NamedValue {
    const char* name;
    int value;
};
constexpr NamedValue ScreenValues[] = {
    {"columns", vorlix::ScreenColumns},      {"rows", vorlix::ScreenRows},
    {"dotColumns", vorlix::DotColumns},      {"dotRows", vorlix::DotRows},
    {"graphicsMode", vorlix::GraphicsMode4},
};
constexpr NamedValue FrameValues[] = {
    {"codes", vorlix::FrameCodes},
    {"attributes", vorlix::FrameAttributes},
    {"cursorColumn", vorlix::FrameCursorColumn},
    {"cursorRow", vorlix::FrameCursorRow},
    {"videoMode", vorlix::FrameVideoMode},
    {"promptMode", vorlix::FramePromptMode},
    {"insertMode", vorlix::FrameInsertMode},
    {"printerEcho", vorlix::FramePrinterEcho},
    {"activity", vorlix::FrameActivity},
    {"size", vorlix::FrameSize},
};
constexpr int ActivityValue(vorlix::Activity activity) {
    return static_cast<int>(activity);
}
constexpr NamedValue ActivityValues[] = {
    {"working", ActivityValue(vorlix::Activity::Working)},
    {"awaitingLine", ActivityValue(vorlix::Activity::AwaitingLine)},
    {"awaitingAnyKey", ActivityValue(vorlix::Activity::AwaitingAnyKey)},
    {"awaitingYesNo", ActivityValue(vorlix::Activity::AwaitingYesNo)},
    {"editingHelp", ActivityValue(vorlix::Activity::EditingHelp)},
    {"awaitingMore", ActivityValue(vorlix::Activity::AwaitingMore)},
};

// The machine's keys the page can press by name: an ordinary key is its
// code, an extended one 0 and its scan code. The function keys F1 to F10
// have consecutive scan codes.
struct NamedKey {
    const char* name;
    bool extended;
    std::uint8_t code;
};
constexpr std::uint8_t FunctionKey(int number) {  // 1..10
    return static_cast<std::uint8_t>(vorlix::ScanF1 + number - 1);
}
constexpr NamedKey NamedKeys[] = {
    {"Enter", false, vorlix::KeyEnter},
    {"Backspace", false, vorlix::KeyBackspace},
    {"Escape", false, vorlix::KeyEscape},
    {"F1", true, FunctionKey(1)},
    {"F2", true, FunctionKey(2)},
    {"F3", true, FunctionKey(3)},
    {"F4", true, FunctionKey(4)},
    {"F5", true, FunctionKey(5)},
    {"F6", true, FunctionKey(6)},
    {"F7", true, FunctionKey(7)},
    {"F8", true, FunctionKey(8)},
    {"F9", true, FunctionKey(9)},
    {"F10", true, FunctionKey(10)},
    {"Home", true, vorlix::ScanHome},
    {"Up", true, vorlix::ScanUp},
    {"PageUp", true, vorlix::ScanPageUp},
    {"Left", true, vorlix::ScanLeft},
    {"Right", true, vorlix::ScanRight},
    {"End", true, vorlix::ScanEnd},
    {"Down", true, vorlix::ScanDown},
    {"PageDown", true, vorlix::ScanPageDown},
    {"Insert", true, vorlix::ScanInsert},
    {"Delete", true, vorlix::ScanDelete},
};

// The text is built while the program is compiled (about 800 characters).
using LayoutText = vorlix::ShortString<2048>;

constexpr void AppendNumber(LayoutText& text, int value) {  // value >= 0
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) (void)text.Append(digits[--n]);
}

// `"name":`, after a comma unless it is the object's first member.
constexpr void AppendName(LayoutText& text, const char* name) {
    if (text.Last() != '{') (void)text.Append(',');
    (void)text.Append('"');
    (void)text.Append(name);
    (void)text.Append("\":");
}

template <std::size_t N>
constexpr void AppendValues(LayoutText& text, const NamedValue (&values)[N]) {
    for (const NamedValue& v : values) {
        AppendName(text, v.name);
        AppendNumber(text, v.value);
    }
}

template <std::size_t N>
constexpr void AppendObject(LayoutText& text, const char* name, const NamedValue (&values)[N]) {
    AppendName(text, name);
    (void)text.Append('{');
    AppendValues(text, values);
    (void)text.Append('}');
}

constexpr LayoutText BuildLayout() {
    LayoutText text;
    (void)text.Append('{');
    AppendValues(text, ScreenValues);
    AppendObject(text, "frame", FrameValues);
    AppendObject(text, "activity", ActivityValues);
    AppendName(text, "keys");
    (void)text.Append('{');
    for (const NamedKey& key : NamedKeys) {
        AppendName(text, key.name);
        (void)text.Append('[');
        if (key.extended) (void)text.Append("0,");
        AppendNumber(text, key.code);
        (void)text.Append(']');
    }
    (void)text.Append("}}");
    return text;
}
constexpr LayoutText Layout = BuildLayout();
static_assert(!Layout.Full(), "the page's layout text is cut");
// The text with its NUL and nothing more.
constexpr auto LayoutJson = [] {
    std::array<char, Layout.Length() + 1> bytes{};
    for (std::size_t i = 0; i < Layout.Length(); ++i) bytes[i] = Layout[i];
    return bytes;
}();

}  // namespace

// ---- called by the page ------------------------------------------------------

extern "C" {

// The status line's text for the machine's state now, as UTF-8 ending in a
// NUL: `busy` when the page has been computing for a moment, `ended` after
// the program's end. The words are the terminal's. A paste that has run
// for a moment (`pasteLines` > 0) goes first: `pasteTaken` of its lines
// have been taken. It is the work then, which Ctrl-C stops: the prompts
// between its lines and the progress of each line do not show.
EMSCRIPTEN_KEEPALIVE const char* vorlix_status_text(int busy, int ended, double pasteTaken,
                                                    double pasteLines) {
    static vorlix::ShortString<vorlix::ProgressText::Capacity + vorlix::StatusLineText::Capacity +
                               4>
        text;
    text.Clear();
    if (ended != 0) {
        (void)text.Append(vorlix::StatusEnded);
    } else {
        vorlix::MachineStatus shown = vorlix::Machine.status;
        if (pasteLines >= 1 && pasteLines < 0x1p53 && pasteTaken >= 0) {
            (void)text.Append(vorlix::PasteProgressText(static_cast<std::uint64_t>(pasteTaken),
                                                        static_cast<std::uint64_t>(pasteLines))
                                  .View());
            (void)text.Append(vorlix::StatusSeparator);
            shown.progress = vorlix::WorkProgress{};
            if (shown.activity == vorlix::Activity::AwaitingLine)
                shown.activity = vorlix::Activity::Working;
        }
        (void)text.Append(vorlix::StatusLine(shown, busy != 0).View());
    }
    (void)text.Append('\0');
    return text.View().data();
}

// Ctrl-C while the program computes.
EMSCRIPTEN_KEEPALIVE void vorlix_request_interrupt() {
    vorlix::RequestInterrupt();
}

// The line ends (Enter) among the keys in the machine's queue: lines that
// a stop drops with the queue, for the page's count of a paste left out.
EMSCRIPTEN_KEEPALIVE int vorlix_queued_line_ends() {
    int count = 0;
    const int size = static_cast<int>(vorlix::Machine.keys.size());
    for (int i = 0; i < vorlix::Machine.keyCount; ++i) {
        if (vorlix::Machine.keys[static_cast<std::size_t>((vorlix::Machine.keyHead + i) % size)] ==
            vorlix::KeyEnter)
            ++count;
    }
    return count;
}

// The program's side of what the page must know of it, as one JSON object
// (UTF-8, ending in a NUL; written when the program is compiled), read once
// at the start so that no script keeps a copy of these values: the
// screen's and the dot plane's size, the graphics mode, the frame's layout
// (byte offsets, page_bridge.h), the machine's activities by name, and the
// bytes each named key of the machine's keyboard delivers (an extended key
// as 0 and its scan code).
EMSCRIPTEN_KEEPALIVE const char* vorlix_page_layout() {
    return LayoutJson.data();
}

// The character CP437 code `code` shows (the page's display table).
EMSCRIPTEN_KEEPALIVE int vorlix_cp437_to_unicode(int code) {
    return static_cast<int>(vorlix::Cp437ToUnicode(static_cast<unsigned char>(code)));
}

// The key byte of a typed character, or -1 when it types nothing (a control
// character, which comes as a key, and the byte order mark); a character
// CP437 lacks, or a picture in the place of a key code, types the unknown
// character.
EMSCRIPTEN_KEEPALIVE int vorlix_character_key(int point) {
    if (point < 32 || point == 127) return -1;  // control keys come as keys, not characters
    return vorlix::UnicodeToCp437(static_cast<char32_t>(point));
}

}  // extern "C"
