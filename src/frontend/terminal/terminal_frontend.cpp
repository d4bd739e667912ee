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
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/interrupt.h"
#include "frontend/terminal/terminal_charset.h"
#include "frontend/terminal/terminal_graphics.h"
#include "frontend/terminal/terminal_screen.h"
#include "frontend/terminal/terminal_signals.h"
#include "frontend/terminal/terminal_type.h"
#include "machine/echo_line.h"
#include "machine/keys.h"
#include "machine/machine.h"
#include "machine/status_words.h"
#include "os/clock.h"

namespace vorlix {

namespace {

constexpr int EscapeDelay = 25;            // milliseconds between Esc and what may follow it
constexpr std::uint8_t KeyEndOfInput = 4;  // Ctrl-D, in stream mode on an empty line
constexpr int CtrlZByte = 26;              // suspends the program, wherever it is

constexpr long long OutputDrawInterval = 100;  // milliseconds
// While computing: how often the terminal is looked at (Ctrl-C stops the
// work well within a tenth of a second), and how long the work runs before
// the status line says how to stop it.
constexpr long long LookInterval = 20;
constexpr long long BusyDelay = 300;

constexpr std::string_view TextSizeHint = "(mindestens 42 × 10 Zeichen)";
// What the request to enlarge the window says the keys do meanwhile (Ctrl-C
// only while work runs), that keys were typed and dropped, and that the
// work was stopped.
constexpr std::string_view TooSmallKeys = "Tasten gelten erst danach";
constexpr std::string_view TooSmallKeysWorking = "Tasten gelten erst danach · Strg-C bricht ab";
constexpr std::string_view TooSmallDropped = "getippte Tasten verworfen";
constexpr std::string_view TooSmallStopped = StatusStopped;

attr_t Look(std::uint8_t attribute) {
    const CellLook look = AttributeLook(attribute);
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.reverse) a |= A_REVERSE;
    return a;
}

void Put(int y, int x, char32_t point, attr_t attribute = A_NORMAL) {
    // A terminal that is not UTF-8 draws what its set lacks in ASCII: the
    // lines as - | +, which every terminal shows alike.
    if (!TerminalCharset::Shows(point))
        point = static_cast<unsigned char>(TerminalCharset::CellSubstitute(point));
    wchar_t text[2] = {static_cast<wchar_t>(point), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attribute, 0, nullptr);
    mvwadd_wch(stdscr, y, x, &cell);
}

using TerminalCharset::TextWidth;

// Writes the text from (y, x) on, at most `room` characters.
void PutText(int y, int x, std::string_view utf8, int room) {
    int column = 0;
    (void)TerminalCharset::ShowText(utf8, [&](char32_t point) {
        if (column < room) Put(y, x + column, point);
        ++column;
    });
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

// Breaks `text` into lines of at most `columns` characters: after its dash
// or at its separator (which goes) where that fits, else at the last blank
// that fits (a word longer than a line is cut). Returns their number.
int Wrap(std::string_view text, int columns, std::string_view* lines, int capacity) {
    int count = 0;
    while (!text.empty() && count < capacity) {
        std::size_t cut = text.size();
        std::size_t skip = 0;
        if (TextWidth(text) > columns) {
            const std::size_t dash = text.find("– ");
            const std::size_t separator = text.find(StatusSeparator);
            if (dash != std::string_view::npos && TextWidth(text.substr(0, dash + 3)) <= columns) {
                cut = dash + std::string_view("–").size();
                skip = 1;
            } else if (separator != std::string_view::npos &&
                       TextWidth(text.substr(0, separator)) <= columns) {
                cut = separator;
                skip = StatusSeparator.size();
            } else {
                cut = 0;
                for (std::size_t i = text.find(' '); i != std::string_view::npos;
                     i = text.find(' ', i + 1)) {
                    if (TextWidth(text.substr(0, i)) > columns) break;
                    cut = i;
                }
                if (cut == 0) cut = std::min(text.find(' '), text.size());
                skip = 1;
            }
        }
        lines[count++] = text.substr(0, cut);
        text = cut + skip < text.size() ? text.substr(cut + skip) : std::string_view{};
    }
    return count;
}

// What the request to enlarge the window says besides its request.
struct TooSmallNotice {
    bool working = false;       // work runs: Ctrl-C stops it
    std::string_view progress;  // how far it has come, UTF-8
    bool stopped = false;       // the work was stopped
    bool dropped = false;       // keys were typed and dropped
};

void DrawTooSmall(int rows, int columns, const TooSmallNotice& notice) {
    const std::string_view parts[] = {TooSmallText,
                                      TextSizeHint,
                                      notice.working ? TooSmallKeysWorking : TooSmallKeys,
                                      notice.progress,
                                      notice.stopped ? TooSmallStopped : "",
                                      notice.dropped ? TooSmallDropped : ""};
    std::string_view lines[24];
    int count = 0;
    for (const std::string_view part : parts)
        count += Wrap(part, std::max(columns, 1), lines + count, 4);
    const int top = std::max(0, (rows - count) / 2);
    for (int i = 0; i < count && top + i < rows; ++i) {
        const int x = std::max(0, (columns - TextWidth(lines[i])) / 2);
        PutText(top + i, x, lines[i], columns - x);
    }
}

// The plot's labels as text, in lines of at most `columns` characters broken
// between their pairs (a pair longer than a line is cut); their number.
int WrapLabels(std::string_view line, int columns, std::string_view* lines, int capacity) {
    int count = 0;
    while (!line.empty() && count < capacity) {
        std::size_t cut = line.size();
        if (static_cast<int>(line.size()) > columns) {
            cut = 0;
            for (std::size_t at = line.find("  "); at != std::string_view::npos;
                 at = line.find("  ", at + 1)) {
                if (static_cast<int>(at) > columns) break;
                cut = at;
            }
            if (cut == 0) cut = std::min(line.size(), static_cast<std::size_t>(columns));
        }
        lines[count++] = line.substr(0, cut);
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    return count;
}

// A braille cell of the plot as an ASCII character, for a terminal without
// braille: by the dot rows it has set, from the top.
char32_t AsciiDots(char32_t braille) {
    if (braille < 0x2800 || braille > 0x28FF) return U' ';
    const unsigned bits = static_cast<unsigned>(braille - 0x2800);
    const unsigned rows = ((bits & 0x09) != 0 ? 1u : 0u) | ((bits & 0x12) != 0 ? 2u : 0u) |
                          ((bits & 0x24) != 0 ? 4u : 0u) | ((bits & 0xC0) != 0 ? 8u : 0u);
    // Rows 0..3 of the cell, one bit each: 1 top .. 8 bottom.
    constexpr char32_t Shapes[16] = {U' ', U'\'', U'-', U'"', U'-', U':', U'=', U'|',
                                     U'.', U':',  U':', U'|', U'_', U'|', U'|', U'|'};
    return Shapes[rows];
}

void DrawStatus(int rows, int columns, Placement picture, int height, int width, bool framed,
                std::string_view text) {
    const StatusPlacement place = PlaceStatus(text, rows, columns, picture, height, width, framed);
    for (int i = 0; i < place.count; ++i) {
        const StatusPiece& piece = place.pieces[i];
        PutText(piece.row, piece.column, piece.text, piece.room);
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
    char previousLocale[64] = {};
    if (const char* current = std::setlocale(LC_CTYPE, nullptr))
        std::snprintf(previousLocale, sizeof previousLocale, "%s", current);
    TerminalCharset::UseEnvironmentLocale();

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
    raw();  // Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as bytes, no signal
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
    // The decoder waits for what may follow an Esc (EscapeDelay); ncurses
    // decodes only what has arrived with it, so that the waits do not add up.
    set_escdelay(0);
    wtimeout(stdscr, 0);  // reads never block; the waits poll

    const char* enter = tigetstr("smcup");
    const bool alternate =
        enter != nullptr && enter != reinterpret_cast<const char*>(-1) && *enter != '\0';
    ShortString<64> clear;
    AppendCapability(clear, "clear");
    ShortString<255> leave;
    AppendCapability(leave, "sgr0");
    AppendCapability(leave, "cnorm");
    AppendCapability(leave, "rmkx");
    AppendCapability(leave, "rmcup");
    SetLeaveSequence(leave.View());
    // Mouse reports a program before this one left switched on, off: the
    // program reads no mouse. Only where terminfo knows a mouse at all.
    const char* mouse = tigetstr("kmous");
    if (mouse != nullptr && mouse != reinterpret_cast<const char*>(-1) && *mouse != '\0') {
        constexpr std::string_view MouseOff =
            "\033[?1000l\033[?1002l\033[?1003l\033[?1005l\033[?1006l\033[?1015l";
        std::fwrite(MouseOff.data(), 1, MouseOff.size(), stdout);
        std::fflush(stdout);
    }
    std::unique_ptr<TerminalFrontend> frontend(new (std::nothrow) TerminalFrontend(terminal));
    if (!frontend) {
        endwin();
        delscreen(terminal);
        return fail("not enough memory");
    }
    frontend->lastDraw_ =
        MonotonicMilliseconds();  // the first prompt draws, not the first argument
    frontend->busySince_ = frontend->lastDraw_;
    frontend->alternateScreen_ = alternate;
    frontend->clearScreen_ = clear;
    return frontend;
}

TerminalFrontend::~TerminalFrontend() {
    Shutdown();
}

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
    if (!endedByTerminal_ && EndSignal() == 0 && Machine.videoMode != GraphicsMode4 &&
        !ScreenBlank()) {
        if (!alternateScreen_)
            std::fwrite(clearScreen_.View().data(), 1, clearScreen_.Length(), stdout);
        winsize size{};
        const int columns =
            ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : COLS;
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
    if (Machine.keyCount > 0 || HeldKeys()) return;
    Draw();
}

void TerminalFrontend::Transcript(std::string_view) {
    if (shutDown_) return;
    if (MonotonicMilliseconds() - lastLook_ >= LookInterval) LookAtTerminal();
    if (Machine.keyCount > 0 || HeldKeys()) return;
    if (MonotonicMilliseconds() - lastDraw_ >= OutputDrawInterval) Draw();
}

void TerminalFrontend::Working() {
    if (shutDown_ || MonotonicMilliseconds() - lastLook_ < LookInterval) return;
    LookAtTerminal();
}

void TerminalFrontend::LookAtTerminal() {
    lastLook_ = MonotonicMilliseconds();
    HandleSignals(false);
    (void)TakeKeys(Machine.status.activity == Activity::Working);
    // A moment after the last wait the screen is kept drawn: long work
    // shows how to stop it and how far it has come, and a wait inside a
    // wait (the printer echo of a confirmed line) shows the line confirmed.
    if (lastLook_ - busySince_ >= BusyDelay && lastLook_ - lastDraw_ >= OutputDrawInterval) Draw();
}

void TerminalFrontend::Draw() {
    lastDraw_ = MonotonicMilliseconds();
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    werase(stdscr);
    const bool busy =
        Machine.status.activity == Activity::Working && lastDraw_ - busySince_ >= BusyDelay;
    const StatusLineText status = StatusLine(Machine.status, busy);
    if (Machine.videoMode == GraphicsMode4) {
        tooSmall_ = !DrawDotPlane(rows, columns, status.View());
    } else {
        tooSmall_ = !DrawTextScreen(rows, columns, status.View());
    }
    if (!tooSmall_) droppedKeys_ = stopAsked_ = false;
    // The cursor marks where a key acts: not while computing, nor at a wait
    // for any key (the plot, the help window, "mehr..").
    const Activity activity = Machine.status.activity;
    const bool cursor = !tooSmall_ && Machine.videoMode != GraphicsMode4 &&
                        (activity == Activity::AwaitingLine || activity == Activity::EditingHelp ||
                         activity == Activity::AwaitingYesNo);
    curs_set(cursor ? 1 : 0);
    if (!cursor) wmove(stdscr, 0, 0);
    wnoutrefresh(stdscr);
    doupdate();
}

bool TerminalFrontend::DrawTextScreen(int rows, int columns, std::string_view status) {
    const TextPlacement place = PlaceTextScreen(rows, columns);
    if (!place.frame.fits) {
        TooSmallNotice notice;
        notice.working = Machine.status.activity == Activity::Working;
        const ProgressText progress = WorkProgressText(Machine.status.progress);
        if (notice.working) notice.progress = progress.View();
        notice.stopped = !notice.working && stopAsked_ && StopShown();
        notice.dropped = droppedKeys_;
        DrawTooSmall(rows, columns, notice);
        return false;
    }
    const int top = place.frame.top;
    const int left = place.frame.left;
    Frame(top, left, FrameRows, FrameColumns);
    for (int row = 0; row < ScreenRows; ++row) {
        for (int column = 0; column < ScreenColumns; ++column) {
            const ScreenCell& cell =
                Machine.cells[static_cast<std::size_t>(row * ScreenColumns + column)];
            Put(top + 1 + row, left + 1 + column, CellCharacter(cell.code), Look(cell.attribute));
        }
    }
    DrawStatus(rows, columns, place.frame, FrameRows, FrameColumns, true, status);
    wmove(stdscr, top + Machine.cursorRow, left + Machine.cursorColumn);
    return true;
}

bool TerminalFrontend::DrawDotPlane(int rows, int columns, std::string_view status) {
    const PlotForm form =
        columns >= BrailleColumns && rows >= BrailleRows ? PlotForm::Wide : PlotForm::Reduced;
    const bool wide = form == PlotForm::Wide;
    const int width = wide ? BrailleColumns : ReducedColumns;
    if (!wide && (columns < ReducedColumns || rows < BrailleRows)) {
        DrawPlotLabels(rows, columns, status);
        return true;
    }
    Placement place =
        Centre(rows, columns, BrailleRows + 2 + (rows >= BrailleRows + 3 ? 1 : 0), width + 2);
    const bool framed = place.fits;
    if (framed) {
        Frame(place.top, place.left, BrailleRows + 2, width + 2);
        DrawStatus(rows, columns, place, BrailleRows + 2, width + 2, true, status);
        ++place.top;
        ++place.left;
    } else {
        // No room for the frame: the plot alone, its status on the row
        // below when there is one, else at the right end of its last row,
        // right of the curve (a label drawn there goes over it).
        place = Centre(rows, columns, BrailleRows + (rows > BrailleRows ? 1 : 0), width);
        if (rows > BrailleRows) {
            DrawStatus(rows, columns, place, BrailleRows, width, false, status);
        } else {
            const int length = TextWidth(status);
            const int curveEnd = place.left + (wide ? WideLabelTextColumn : ReducedPlotColumns) + 1;
            const int x = std::max(curveEnd, columns - length);
            if (x + length <= columns) PutText(place.top + BrailleRows - 1, x, status, columns - x);
        }
    }
    // The curve and the axes as dots; the label area as text, from the
    // record of what was drawn there.
    const bool braille = TerminalCharset::Shows(U'⠿');
    const int dotCells = wide ? WideLabelTextColumn : ReducedPlotColumns;
    for (int row = 0; row < BrailleRows; ++row) {
        for (int column = 0; column < dotCells; ++column) {
            const char32_t cell = wide ? BrailleCell(column, row) : ReducedCell(column, row);
            Put(place.top + row, place.left + column, braille ? cell : AsciiDots(cell));
        }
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

void TerminalFrontend::DrawPlotLabels(int rows, int columns, std::string_view status) {
    // The labels as the line mode prints them, broken into lines that fit,
    // and the status under them; a key closes the plot as in any window.
    const LabelLine labels = PlotLabelLine();
    std::string_view lines[DrawnTextCapacity];
    const int count = WrapLabels(labels.View(), std::max(columns, 1), lines, DrawnTextCapacity);
    int width = 0;
    for (int i = 0; i < count; ++i) width = std::max(width, static_cast<int>(lines[i].size()));
    const Placement place = Centre(rows, columns, count + 1, width);
    for (int i = 0; i < count; ++i)
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            Put(place.top + i, place.left + static_cast<int>(k), CellCharacter(Byte(lines[i][k])));
    DrawStatus(rows, columns, place, count, width, false, status);
}

bool TerminalFrontend::StopShown() const {
    // The line above the prompt is the "Abbruch" of the stopped work.
    const int row = Machine.cursorRow - 1;
    if (row < 1) return false;
    const std::string_view stopped = TooSmallStopped;
    for (int column = 0; column < ScreenColumns; ++column) {
        const std::uint8_t code =
            Machine.cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column)].code;
        const std::uint8_t expected = static_cast<std::size_t>(column) < stopped.size()
                                          ? static_cast<std::uint8_t>(stopped[column])
                                          : ' ';
        if (code != expected && !(expected == ' ' && code == 0)) return false;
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

bool TerminalFrontend::HeldKeys() const {
    return heldEnd_ > heldBegin_;
}

bool TerminalFrontend::MoveHeldKeys() {
    const std::size_t room = Machine.keys.size() - static_cast<std::size_t>(Machine.keyCount);
    const std::size_t n = std::min(room, heldEnd_ - heldBegin_);
    if (n == 0) return false;
    (void)PushKeyBytes(
        std::string_view(reinterpret_cast<const char*>(held_.data() + heldBegin_), n));
    heldBegin_ += n;
    if (heldBegin_ == heldEnd_) heldBegin_ = heldEnd_ = 0;
    return true;
}

bool TerminalFrontend::Deliver(const KeyBytes& bytes) {
    if (bytes.Empty()) return false;
    if (tooSmall_) {
        // Nothing typed while the screen cannot be seen acts unseen.
        droppedKeys_ = true;
        return false;
    }
    if (!HeldKeys() && PushKeyBytes(bytes.View())) return true;
    // Behind what the queue cannot take yet, in order.
    if (heldEnd_ + bytes.Length() > held_.size()) {
        std::memmove(held_.data(), held_.data() + heldBegin_, heldEnd_ - heldBegin_);
        heldEnd_ -= heldBegin_;
        heldBegin_ = 0;
    }
    std::memcpy(held_.data() + heldEnd_, bytes.View().data(), bytes.Length());
    heldEnd_ += bytes.Length();
    return MoveHeldKeys();
}

bool TerminalFrontend::TakeKeys(bool working) {
    const bool droppedBefore = droppedKeys_;
    bool pushed = MoveHeldKeys();
    // Until the stop asked for has ended the work, what follows a Ctrl-C
    // stays in the terminal: it was typed after it. The held buffer full
    // (a paste of many kilobytes), the rest waits there too.
    while (readError_ == 0 && !(working && InterruptRequested()) &&
           held_.size() - (heldEnd_ - heldBegin_) >= KeyBytes::Capacity) {
        // Reads never block: ERR is no key waiting, unless the read itself
        // failed. Then the terminal is read no more; the keys before the
        // error are taken, and the next wait ends the program.
        errno = 0;
        const int code = wgetch(stdscr);
        if (code == ERR) {
            if (errno != 0 && errno != EINTR && errno != EAGAIN) readError_ = errno;
            break;
        }
        // Taken out of the stream before the decoder, which goes on with
        // what it had begun: however many keys wait before it, Ctrl-C stops
        // the work. While the window is too small it is nothing else.
        if (code == CtrlCByte && (working || tooSmall_)) {
            if (working) {
                RequestInterrupt();
                stopAsked_ = true;
            } else {
                droppedKeys_ = true;
            }
            continue;
        }
        if (code == CtrlZByte) {
            Suspend();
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
            TerminalCharset::DecodeTypedByte(static_cast<std::uint8_t>(code), input_, decoder_,
                                             bytes);
        }
        if (Deliver(bytes)) pushed = true;
    }
    // The request to enlarge the window now says that keys were dropped.
    if (tooSmall_ && droppedKeys_ && !droppedBefore) Draw();
    return pushed;
}

void TerminalFrontend::Suspend() {
    // The shell gets the terminal as it was before the program, on its
    // normal screen; continued, the program takes full screen again and
    // draws it afresh, the line being typed with it.
    endwin();
    SuspendSelf();
    (void)TakeContinue();  // this redraw is the one a continue asks for
    reset_prog_mode();
    Resize();
}

void TerminalFrontend::DropTypeAhead() {
    heldBegin_ = heldEnd_ = 0;
    decoder_ = KeyDecoder();
    input_ = TerminalCharset::InputReader();
}

bool TerminalFrontend::AwaitInput(bool keys) {
    // Without keys a hang-up still ends the wait (poll reports it always).
    pollfd watched[2] = {{STDIN_FILENO, static_cast<short>(keys ? POLLIN : 0), 0},
                         {WakeDescriptor(), POLLIN, 0}};
    const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    const bool pending = decoder_.Pending() || input_.Pending();
    const int ready = poll(watched, count, keys && pending ? EscapeDelay : -1);
    if (ready < 0) return false;  // a signal: the caller looks at the flags
    if (ready == 0) {
        KeyBytes bytes;
        TerminalCharset::DecodeTimeout(input_, decoder_, bytes);
        return Deliver(bytes);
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
        if (readError_ != 0 && !HeldKeys()) EndOnInputError(readError_);
        // Too small, keys are still read: Ctrl-C and the rest are dropped.
        if (TakeKeys(false) || AwaitInput(true)) break;
    }
    busySince_ = MonotonicMilliseconds();
    stopAsked_ = false;
}

void TerminalFrontend::ReadLine(LineText& line) {
    // Ctrl-D on an empty line ends the program as E does: the last screen
    // stays in the terminal.
    if (!ReadEchoedLine(line, KeyEndOfInput)) EndProgram(0);
    busySince_ = MonotonicMilliseconds();
}

}  // namespace vorlix
