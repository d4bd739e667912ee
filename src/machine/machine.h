// machine.h — the virtual machine the calculator runs on.
//
// One instance for the whole run: a text screen of 40 columns by 8 rows of
// cells (a CP437 code and an attribute each), a cursor, the current video
// mode, a dot plane of 240 x 64 dots for graphics mode 4 and the texts drawn
// on it, the keyboard byte queue, the status a frontend shows beside the
// screen, and the frontend that shows it all and feeds the keyboard. Every
// machine service is a plain function over this instance. A frontend reads
// what it shows from here alone.
//
// Coordinates: the services take 1-based text positions (column 1..40, row
// 1..8); dots count from 0 at the top left. Text video memory is the cells
// themselves: a direct write puts a character into the cell of a column and
// row, past the teletype and the cursor; positions that name no cell of the
// 40 x 8 screen are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/glyph_font.h"
#include "base/short_string.h"

namespace vorlix {

inline constexpr int ScreenColumns = 40;
inline constexpr int ScreenRows = 8;
inline constexpr int ScreenCells = ScreenColumns * ScreenRows;  // 320
inline constexpr int DotColumns = 240;
inline constexpr int DotRows = 64;
inline constexpr std::uint8_t DefaultAttribute = 0x07;
inline constexpr std::uint8_t TextVideoMode = 7;  // the mode at start
inline constexpr std::uint8_t GraphicsMode4 = 4;  // the graphics mode: the 240 x 64 dot plane

struct ScreenCell {
    std::uint8_t code = ' ';  // CP437 character
    std::uint8_t attribute = DefaultAttribute;
};

// A text drawn on the dot plane with the glyph font, kept so that a
// frontend can show it as text: where it starts (x the dot column of its
// first glyph, y the dot row just below the glyphs) and its CP437 codes as
// they were drawn, blanks and codes without a glyph included.
inline constexpr int DrawnTextLength = DotColumns / GlyphAdvance;  // 40: more never fits
inline constexpr int DrawnTextCapacity = 16;                       // texts kept per plane
struct DrawnText {
    int x = 0;
    int y = 0;
    ShortString<DrawnTextLength> text;
};

class Frontend;  // frontend.h

// What the program is doing, as a frontend may show it. The services set it
// around each wait (WaitScope); between waits the program is working.
enum class Activity : std::uint8_t {
    Working = 0,     // between waits: interpreting, computing, drawing
    AwaitingLine,    // a line: the line editor, a line of standard input
    AwaitingAnyKey,  // any key: the help window, the plot
    AwaitingYesNo,   // J/Y or N to a question
    EditingHelp,     // the help editor: overwrites, Enter keeps, Esc drops
    AwaitingMore,    // any key at "mehr..", where Ctrl-C ends the listing
};

// Long work that says how far it has come: which command, and how much of
// it is done of how much is planned (0 planned: not known). Only the
// outermost work of a line reports (ProgressScope); `None` when no work
// reports.
enum class WorkKind : std::uint8_t {
    None = 0,
    Draw,      // samples of the plot
    List,      // rows of the value table
    Load,      // bytes of the workspace file
    Integral,  // points of $F(a,b)
    Root,      // points of the scan of %F(a,b)
};
struct WorkProgress {
    WorkKind kind = WorkKind::None;
    std::uint64_t done = 0;
    std::uint64_t planned = 0;
    bool ticked = false;  // a work tick came while it ran: a frontend may show it
};

// The status a frontend shows beside the screen. The console's services own
// these switches (InsertMode, PrinterEcho, PromptMode name the same
// fields); a frontend reads them here and nowhere else.
struct MachineStatus {
    bool insertMode = true;    // the line editor inserts (else overwrites)
    bool printerEcho = false;  // output and confirmed lines also go to the printer
    bool promptMode = true;    // lines come from the line editor; off: stream mode
    Activity activity = Activity::Working;
    // What the line editor holds while it waits, for a frontend that shows
    // it otherwise than on the screen's row (whose field may show a part).
    LineText editText{};
    // How far the work in progress has come.
    WorkProgress progress{};
};

struct MachineState {
    std::array<ScreenCell, ScreenCells> cells{};  // row after row
    int cursorColumn = 1;                         // 1..40
    int cursorRow = 1;                            // 1..8
    std::uint8_t videoMode = TextVideoMode;
    std::array<std::uint8_t, DotColumns * DotRows> dots{};  // colour per dot, row after row
    std::array<DrawnText, DrawnTextCapacity> drawnTexts{};  // in the order drawn
    int drawnTextCount = 0;                                 // entries of drawnTexts in use
    std::array<std::uint8_t, 64> keys{};                    // keyboard bytes waiting (ring)
    int keyHead = 0;                                        // index of the oldest byte
    int keyCount = 0;                                       // bytes waiting
    MachineStatus status{};        // what a frontend shows beside the screen
    Frontend* frontend = nullptr;  // shows the screen, feeds the keys
};
extern MachineState Machine;

// Sets the status's activity for the life of the scope and puts back the
// one before it, also when the program ends during the wait.
class WaitScope {
public:
    explicit WaitScope(Activity activity) : saved_(Machine.status.activity) {
        Machine.status.activity = activity;
    }
    ~WaitScope() { Machine.status.activity = saved_; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    Activity saved_;
};

// Reports the progress of one piece of long work for the life of the
// scope, when no work around it reports already (a DRAW of a function that
// integrates reports the DRAW alone); a scope inside another one reports
// nothing. Report costs a store: the frontend reads the figures at its
// work ticks.
class ProgressScope {
public:
    ProgressScope(WorkKind kind, std::uint64_t planned)
        : owner_(Machine.status.progress.kind == WorkKind::None) {
        if (owner_) Machine.status.progress = WorkProgress{kind, 0, planned, false};
    }
    ~ProgressScope() {
        if (!owner_) return;
        const bool ticked = Machine.status.progress.ticked;
        Machine.status.progress = WorkProgress{};
        if (ticked) ProgressEnded();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void Report(std::uint64_t done) {
        if (owner_) Machine.status.progress.done = done;
    }

private:
    // Tells the frontend that the work it may have shown has ended.
    static void ProgressEnded();
    bool owner_;
};

// Resets screen, cursor, mode, dots, keys and status and attaches `frontend`
// (which may be null: then key waits end the program, output goes nowhere).
void InitMachine(Frontend* frontend);

// ---- BIOS video services -------------------------------------------------

// Every cell blank with attribute 07h; cursor at column 1, row 1.
void ClearScreen();
// Cursor to (column, row), each clamped into the screen.
void SetCursor(int column, int row);
[[nodiscard]] int CursorColumn();
[[nodiscard]] int CursorRow();
// `count` copies of `code` from the cursor rightwards, stopping at column
// 40; attributes and cursor unchanged.
void WriteCharacters(std::uint8_t code, int count);
[[nodiscard]] std::uint8_t GetVideoMode();
// Switches the mode and clears the screen (cells, dots and drawn texts).
void SetVideoMode(std::uint8_t mode);
// Sets dot (column, row) to `colour`; outside the plane nothing happens.
void WriteDot(int column, int row, std::uint8_t colour);
// The colour of dot (column, row), 0 outside the plane.
[[nodiscard]] std::uint8_t ReadDot(int column, int row);
// Notes that `text` was drawn with the glyph font from dot column x with
// its glyphs just above dot row y (its first DrawnTextLength characters).
// Kept until the plane is cleared; once DrawnTextCapacity texts are kept,
// further ones are not.
void RecordDrawnText(int x, int y, std::string_view text);

// ---- text video memory -----------------------------------------------------

// Writes `code` into the character of the cell at (column, row), 1-based;
// its attribute and the cursor stay as they are. A position outside the
// screen is ignored.
void WriteCellCode(int column, int row, std::uint8_t code);
// Brings the display up to date after direct writes into video memory.
void RefreshDisplay();
// Long work calls this now and then between its steps (the evaluator every
// WorkTickSteps steps): the frontend's chance to take a stop request and to
// show progress while nothing waits for a key. Cheap when the frontend has
// nothing to do.
inline constexpr unsigned WorkTickSteps = 16384;  // a power of two
void WorkTick();

// ---- screen transfer ---------------------------------------------------------

enum class TransferDirection : std::uint8_t { ScreenToBuffer = 0, BufferToScreen = 2 };
// Copies the 320 character codes of the screen, row after row, to or from
// `buffer`; attributes are not touched.
void ScreenRegionTransfer(TransferDirection direction,
                          std::array<std::uint8_t, ScreenCells>& buffer);

// ---- teletype: standard output -------------------------------------------------

// Writes CP437 text at the cursor like a BIOS teletype: wraps after column
// 40, scrolls the 8 rows up past the last row; 13 returns to column 1, 10
// goes down a row, 8 goes left. The frontend's transcript receives the text.
void TeletypeText(std::string_view text);
// Ends the line: column 1 of the next row (scrolling); the transcript gets "\n".
void TeletypeLineEnd();
// Text for the transcript only: the screen does not change. The line editor
// logs its confirmed line this way.
void TranscriptText(std::string_view text);

// ---- keyboard ------------------------------------------------------------------

// True when a key byte is waiting; the byte stays waiting. Shows the screen
// and waits for the frontend when it has nothing yet (headless: blocks until
// input arrives; end of input ends the program).
[[nodiscard]] bool KeyAvailable();
// Waits for and takes one keyboard byte, without echo. An extended key
// yields 0, then its scan code.
[[nodiscard]] std::uint8_t ReadRawKey();
// Puts bytes into the keyboard queue (frontends and tests). Returns false
// when the queue is full.
bool PushKeyBytes(std::string_view bytes);
// Drops every key typed ahead, as a terminal's interrupt discards what was
// typed before it: the queue's bytes and those the frontend still holds
// (Frontend::DropTypeAhead). Called when a stopped command has ended, so
// that nothing typed during the stopped work runs after it.
void DropTypeAhead();

// ---- file storage ----------------------------------------------------------------

// Files a frontend keeps beyond the run (the web page keeps them in the
// browser's storage, which other tabs share). `name` is the CP437 name a
// workspace file is opened by. Before such a file is looked at, FetchFile
// brings it up to date from the frontend's storage; after one has been
// written, StoreFile keeps it there. Each is false when the frontend cannot
// keep that name (it leaves the frontend's folder) or its storage fails;
// after a failed StoreFile the file is as it was before the write. With a
// frontend that keeps no files of its own both are true and do nothing.
[[nodiscard]] bool FetchFile(std::string_view name);
[[nodiscard]] bool StoreFile(std::string_view name);

// ---- program end -----------------------------------------------------------------

// Thrown to end the program with an exit code; caught where the run began
// (the shell's RunCalculatorToEnd, for every entry point), which restores
// the terminal on the way out.
struct ProgramEnd {
    int exitCode = 0;
};
// Ends the program with `exitCode`: by ProgramEnd, or at once through the
// end the entry point set (SetDirectEnd) while no EndGuard is open, since
// then no scope has anything to give back. Unwinding the stack costs more
// than all the rest of a short run's start and end together.
[[noreturn]] void EndProgram(int exitCode);
// Ends the program after a read error `error` (an errno value) on standard
// input: one line on standard error naming it, then EndProgram(1). What
// was read before it has been taken; a frontend calls it where the input
// would otherwise have ended.
[[noreturn]] void EndOnInputError(int error);
// The way out that follows ProgramEnd, as a function that ends the
// process; null (the default): always ProgramEnd.
void SetDirectEnd(void (*end)(int exitCode));
// Open for the life of a scope that must give something back when the
// program ends inside it (the screen, files, signal handling).
class EndGuard {
public:
    EndGuard();
    ~EndGuard();
    EndGuard(const EndGuard&) = delete;
    EndGuard& operator=(const EndGuard&) = delete;
};

}  // namespace vorlix
