// terminal_frontend.cpp — ncursesw drawing, raw keys, the ways out.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "frontend/terminal/terminal_frontend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/interrupt.h"
#include "machine/echo_line.h"
#include "machine/keys.h"
#include "machine/machine.h"
#include "frontend/terminal/terminal_graphics.h"
#include "frontend/terminal/terminal_screen.h"
#include "frontend/terminal/terminal_signals.h"
#include "frontend/terminal/terminal_type.h"

namespace vorlix {

namespace {

constexpr int EscapeDelay = 25;  // milliseconds between Esc and what may follow it
constexpr std::uint8_t KeyEndOfInput = 4;  // Ctrl-D, in stream mode on an empty line

constexpr long long OutputDrawInterval = 100;  // milliseconds
// While computing: how often the terminal is looked at (Ctrl-C stops the
// work well within a tenth of a second), and how long the work runs before
// the status line says how to stop it.
constexpr long long LookInterval = 20;
constexpr long long BusyDelay = 300;

#ifdef CLOCK_MONOTONIC_COARSE
constexpr clockid_t CheapClock = CLOCK_MONOTONIC_COARSE;  // a few nanoseconds a look
#else
constexpr clockid_t CheapClock = CLOCK_MONOTONIC;
#endif

long long Milliseconds() {
    timespec now{};
    clock_gettime(CheapClock, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

constexpr std::wstring_view TextSizeHint = L"(mindestens 42 × 10 Zeichen)";
constexpr std::wstring_view PlotSizeHint = L"(mindestens 64 × 16 Zeichen)";

bool Utf8Locale() {
    const char* set = nl_langinfo(CODESET);
    return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

attr_t Look(std::uint8_t attribute) {
    const CellLook look = AttributeLook(attribute);
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.reverse) a |= A_REVERSE;
    return a;
}

void Put(int y, int x, char32_t point, attr_t attribute = A_NORMAL) {
    wchar_t text[2] = {static_cast<wchar_t>(point), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attribute, 0, nullptr);
    mvwadd_wch(stdscr, y, x, &cell);
}

void PutText(int y, int x, std::wstring_view text, int room) {
    const int n = std::min(static_cast<int>(text.size()), room);
    if (n > 0) mvwaddnwstr(stdscr, y, x, text.data(), n);
}

void Frame(int top, int left, int height, int width) {
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    Put(top, left, FrameTopLeft);
    Put(top, right, FrameTopRight);
    Put(bottom, left, FrameBottomLeft);
    Put(bottom, right, FrameBottomRight);
    for (int x = left + 1; x < right; ++x) {
        Put(top, x, FrameHorizontal);
        Put(bottom, x, FrameHorizontal);
    }
    for (int y = top + 1; y < bottom; ++y) {
        Put(y, left, FrameVertical);
        Put(y, right, FrameVertical);
    }
}

void DrawTooSmall(int rows, int columns, std::wstring_view hint) {
    // Too narrow for the request on one line: broken after its dash.
    std::wstring_view lines[3] = {TooSmallText, hint, {}};
    if (columns < static_cast<int>(TooSmallText.size())) {
        const std::size_t cut = TooSmallText.find(L'–') + 1;
        lines[0] = TooSmallText.substr(0, cut);
        lines[1] = TooSmallText.substr(cut + 1);
        lines[2] = hint;
    }
    const int count = lines[2].empty() ? 2 : 3;
    const int top = std::max(0, (rows - count) / 2);
    for (int i = 0; i < count && top + i < rows; ++i) {
        const int x = std::max(0, (columns - static_cast<int>(lines[i].size())) / 2);
        PutText(top + i, x, lines[i], columns - x);
    }
}

// The terminfo string `name` without its padding ("$<5>"), appended to `out`.
template <std::size_t N>
void AppendCapability(ShortString<N>& out, const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.Append(*p);
    }
}

// True when every cell of the text screen shows a blank.
bool ScreenBlank() {
    for (const ScreenCell& cell : Machine.cells)
        if (cell.code != ' ' && cell.code != 0 && cell.code != 255) return false;
    return true;
}

}  // namespace

std::unique_ptr<TerminalFrontend> TerminalFrontend::Start(std::string_view& why) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        why = "TERM is not set";
        return nullptr;
    }
    // Only the character type: numbers keep the C locale's decimal point.
    char previousLocale[64] = {};
    if (const char* current = std::setlocale(LC_CTYPE, nullptr))
        std::snprintf(previousLocale, sizeof previousLocale, "%s", current);
    if (std::setlocale(LC_CTYPE, "") == nullptr || !Utf8Locale())
        (void)std::setlocale(LC_CTYPE, "C.UTF-8");

    const auto fail = [&](std::string_view reason) {
        RemoveSignalHandlers();
        if (previousLocale[0] != '\0') (void)std::setlocale(LC_CTYPE, previousLocale);
        why = reason;
        return nullptr;
    };
    // The terminal's description first: a newterm that fails keeps memory.
    if (!TerminalTypeKnown()) return fail("the terminal type is unknown");

    SaveTerminalModes();
    InstallSignalHandlers();  // first, so that ncurses leaves these signals to us
    ::screen* terminal = newterm(nullptr, stdout, stdin);
    if (terminal == nullptr) return fail("the terminal type is unknown");
    set_term(terminal);
    const char* address = tigetstr("cup");
    if (address == nullptr || address == reinterpret_cast<const char*>(-1)) {
        endwin();
        delscreen(terminal);
        return fail("the terminal cannot position the cursor");
    }
    raw();       // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as keys
    noecho();
    nonl();
    meta(stdscr, TRUE);
    keypad(stdscr, TRUE);
    // The program asks for no mouse reports, but a program before it may
    // have left them on. ncurses would take the start of a report ("\e[<"
    // for xterm) as a mouse key and leave the rest to be typed as text;
    // unrecognised, the whole report reaches the decoder, which drops it.
    keyok(KEY_MOUSE, FALSE);
    intrflush(stdscr, FALSE);
    set_escdelay(EscapeDelay);
    wtimeout(stdscr, 0);  // reads never block; the waits poll

    const char* enter = tigetstr("smcup");
    const bool alternate = enter != nullptr && enter != reinterpret_cast<const char*>(-1) && *enter != '\0';
    ShortString<64> clear;
    AppendCapability(clear, "clear");
    ShortString<255> leave;
    AppendCapability(leave, "sgr0");
    AppendCapability(leave, "cnorm");
    AppendCapability(leave, "rmkx");
    AppendCapability(leave, "rmcup");
    SetLeaveSequence(leave.View());
    std::unique_ptr<TerminalFrontend> frontend(new TerminalFrontend(terminal));
    frontend->lastDraw_ = Milliseconds();  // the first prompt draws, not the first argument
    frontend->busySince_ = frontend->lastDraw_;
    frontend->alternateScreen_ = alternate;
    frontend->clearScreen_ = clear;
    return frontend;
}

TerminalFrontend::~TerminalFrontend() { Shutdown(); }

void TerminalFrontend::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    endwin();
    ForgetTerminal();
    RemoveSignalHandlers();
    // What the user saw last stays visible in the normal terminal, once
    // (not after an ending signal or a terminal that went away):
    // without an alternate screen the drawing is still there, so it is
    // cleared first; the frame only where it fits, so that nothing wraps.
    if (!endedByTerminal_ && EndSignal() == 0 && Machine.videoMode != GraphicsMode4 && !ScreenBlank()) {
        if (!alternateScreen_) std::fwrite(clearScreen_.View().data(), 1, clearScreen_.Length(), stdout);
        winsize size{};
        const int columns = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0
                                ? size.ws_col
                                : COLS;
        WriteScreenPicture(stdout, columns);
        std::fflush(stdout);
    }
    delscreen(terminal_);
    terminal_ = nullptr;
}

// ---- drawing -----------------------------------------------------------------

void TerminalFrontend::Present() {
    if (shutDown_) return;
    HandleSignals(true);
    if (Machine.keyCount > 0) return;
    Draw();
}

void TerminalFrontend::Transcript(std::string_view) {
    if (shutDown_) return;
    if (Milliseconds() - lastLook_ >= LookInterval) LookAtTerminal();
    if (Machine.keyCount > 0) return;
    if (Milliseconds() - lastDraw_ >= OutputDrawInterval) Draw();
}

void TerminalFrontend::Working() {
    if (shutDown_ || Milliseconds() - lastLook_ < LookInterval) return;
    LookAtTerminal();
}

void TerminalFrontend::LookAtTerminal() {
    lastLook_ = Milliseconds();
    HandleSignals(false);
    // A window too small leaves the keys in the terminal: they are typed
    // when the user can see them act.
    if (!tooSmall_) (void)TakeKeys(Machine.status.activity == Activity::Working);
    const bool busy = Machine.status.activity == Activity::Working && lastLook_ - busySince_ >= BusyDelay;
    if (busy && lastLook_ - lastDraw_ >= OutputDrawInterval) Draw();
}

void TerminalFrontend::Draw() {
    lastDraw_ = Milliseconds();
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    werase(stdscr);
    const bool busy = Machine.status.activity == Activity::Working && lastDraw_ - busySince_ >= BusyDelay;
    bool cursor = false;
    if (Machine.videoMode == GraphicsMode4) {
        tooSmall_ = !DrawDotPlane(rows, columns, busy);
    } else {
        tooSmall_ = !DrawTextScreen(rows, columns, busy);
        // At a wait for any key the cursor marks no place.
        cursor = !tooSmall_ && Machine.status.activity != Activity::AwaitingAnyKey;
    }
    curs_set(cursor ? 1 : 0);
    if (!cursor) wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
}

bool TerminalFrontend::DrawTextScreen(int rows, int columns, bool busy) {
    const TextPlacement place = PlaceTextScreen(rows, columns);
    if (!place.frame.fits) {
        DrawTooSmall(rows, columns, TextSizeHint);
        return false;
    }
    const int top = place.frame.top;
    const int left = place.frame.left;
    Frame(top, left, FrameRows, FrameColumns);
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const ScreenCell& cell = Machine.cells[static_cast<std::size_t>(row * ScreenColumns + column)];
            Put(top + 1 + row, left + 1 + column, CellCharacter(cell.code), Look(cell.attribute));
        }
    }
    if (place.statusLine)
        PutText(top + FrameRows, left, StatusText(Machine.status, busy), FrameColumns);
    wmove(stdscr, top + Machine.cursorRow, left + Machine.cursorColumn);
    return true;
}

bool TerminalFrontend::DrawDotPlane(int rows, int columns, bool busy) {
    const PlotForm form = columns >= BrailleColumns && rows >= BrailleRows ? PlotForm::Wide : PlotForm::Reduced;
    const bool wide = form == PlotForm::Wide;
    const int width = wide ? BrailleColumns : ReducedColumns;
    if (!wide && (columns < ReducedColumns || rows < BrailleRows)) {
        DrawTooSmall(rows, columns, PlotSizeHint);
        return false;
    }
    const bool statusLine = rows >= BrailleRows + 3;
    Placement place = Centre(rows, columns, BrailleRows + 2 + (statusLine ? 1 : 0), width + 2);
    const bool framed = place.fits;
    if (framed) {
        Frame(place.top, place.left, BrailleRows + 2, width + 2);
        if (statusLine)
            PutText(place.top + BrailleRows + 2, place.left, StatusText(Machine.status, busy), width + 2);
        ++place.top;
        ++place.left;
    } else {
        place = Centre(rows, columns, BrailleRows, width);
    }
    // The curve and the axes as dots; the label area as text, from the
    // record of what was drawn there.
    const int dotCells = wide ? WideLabelTextColumn : ReducedPlotColumns;
    for (int row = 0; row < BrailleRows; ++row) {
        for (int column = 0; column < dotCells; ++column)
            Put(place.top + row, place.left + column, wide ? BrailleCell(column, row) : ReducedCell(column, row));
    }
    for (int i = 0; i < Machine.drawnTextCount; ++i) {
        PlacedLabel label;
        if (!PlaceLabel(Machine.drawnTexts[static_cast<std::size_t>(i)], form, label)) continue;
        for (std::size_t k = 0; k < label.text.Length(); ++k)
            Put(place.top + label.row, place.left + label.column + static_cast<int>(k),
                CellCharacter(Byte(label.text[k])));
    }
    return true;
}

void TerminalFrontend::Resize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);  // the terminal may have moved or lost what it showed
    Draw();
}

// ---- input -------------------------------------------------------------------

void TerminalFrontend::EndFromTerminal() {
    endedByTerminal_ = true;
    const int signal = EndSignal();
    EndProgram(signal != 0 ? 128 + signal : 0);
}

void TerminalFrontend::HandleSignals(bool mayEnd) {
    if (mayEnd && EndSignal() != 0) EndFromTerminal();
    bool redraw = TakeResize();
    if (TakeContinue()) {
        // Whoever stopped us may have changed the terminal's modes.
        reset_prog_mode();
        redraw = true;
    }
    if (redraw) Resize();
}

bool TerminalFrontend::TakeKeys(bool working) {
    bool pushed = false;
    // Stop while a whole decoded step might not fit into the queue.
    while (static_cast<int>(Machine.keys.size()) - Machine.keyCount >= static_cast<int>(KeyBytes::Capacity)) {
        // Bytes, not get_wch: it throws away what follows a byte that is
        // no UTF-8; the decoder drops that byte alone.
        const int code = wgetch(stdscr);
        if (code == ERR) break;
        // Taken before the decoder, which goes on with what it had begun.
        if (working && code == CtrlCByte) {
            RequestInterrupt();
            continue;
        }
        KeyBytes bytes;
        if (code >= KEY_MIN) {
            if (code == KEY_RESIZE) {
                Resize();
                continue;
            }
            const char* name = keyname(code);
            decoder_.CursesKey(code, name != nullptr ? name : "", bytes);
        } else {
            decoder_.Byte(static_cast<std::uint8_t>(code), bytes);
        }
        if (!bytes.Empty() && PushKeyBytes(bytes.View())) pushed = true;
    }
    return pushed;
}

bool TerminalFrontend::AwaitInput(bool keys) {
    // Without keys a hang-up still ends the wait (poll reports it always).
    pollfd watched[2] = {{STDIN_FILENO, static_cast<short>(keys ? POLLIN : 0), 0}, {WakeDescriptor(), POLLIN, 0}};
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    const int ready = poll(watched, count, keys && decoder_.Pending() ? EscapeDelay : -1);
    if (ready < 0) return false;  // a signal: the caller looks at the flags
    if (ready == 0) {
        KeyBytes bytes;
        decoder_.Timeout(bytes);
        return !bytes.Empty() && PushKeyBytes(bytes.View());
    }
    if (count == 2 && watched[1].revents != 0) DrainWake();
    const short input = watched[0].revents;
    if (input & (POLLHUP | POLLERR | POLLNVAL)) EndFromTerminal();
    if (input & POLLIN) {
        // Readable with nothing to read: the terminal has gone.
        int waiting = 0;
        if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) EndFromTerminal();
    }
    return false;
}

void TerminalFrontend::WaitForInput() {
    for (;;) {
        HandleSignals(true);
        const bool keys = !tooSmall_;
        if ((keys && TakeKeys(false)) || AwaitInput(keys)) break;
    }
    busySince_ = Milliseconds();
}

void TerminalFrontend::ReadLine(LineText& line) {
    if (!ReadEchoedLine(line, KeyEndOfInput)) EndFromTerminal();
    busySince_ = Milliseconds();
}

}  // namespace vorlix
