// status_words.h — what the status line beside the screen says, for every
// frontend that shows one: the terminal, its line mode and the web page.
//
// One word (or a few) for each state of the machine, as UTF-8 text: what a
// wait expects, the mode the editor is in, how to stop long work. The
// printer echo follows it when it is on, after a separator. The texts are
// fixed, so that nothing is built per key.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "machine/machine.h"

namespace vorlix {

inline constexpr std::string_view StatusInsert = "Einfügen";
inline constexpr std::string_view StatusOverwrite = "Überschreiben";
inline constexpr std::string_view StatusHelpEditor =
    "Überschreiben · Enter übernimmt, Esc verwirft";
inline constexpr std::string_view StatusStreamMode = "Zeileneingabe · zurück: m, Ende: e";
inline constexpr std::string_view StatusAnyKey = "weiter: beliebige Taste";
inline constexpr std::string_view StatusMore = "weiter: beliebige Taste · Strg-C beendet";
inline constexpr std::string_view StatusYesNo = "j/n";
inline constexpr std::string_view StatusBusy = "Abbruch: Strg-C";
inline constexpr std::string_view StatusPrinterEcho = "Druckerecho an";
inline constexpr std::string_view StatusEnded = "Rechner beendet";
// Between the parts of a status.
inline constexpr std::string_view StatusSeparator = " · ";
// The word for work that was stopped: the line a stopped command leaves on
// the screen, and what the terminal's request to enlarge it says after a
// stop.
inline constexpr std::string_view StatusStopped = "Abbruch";

// How far long work has come, beside "Abbruch: Strg-C" once it shows:
// "DRAW  45 %", "LIST  1.234 von 100.000". The figures are padded to the
// width of the largest they reach, so that the text keeps its width while
// the work runs.
inline constexpr std::string_view ProgressDraw = "DRAW";
inline constexpr std::string_view ProgressList = "LIST";
inline constexpr std::string_view ProgressLoad = "LOAD";
inline constexpr std::string_view ProgressIntegral = "Integral";
inline constexpr std::string_view ProgressRoot = "Nullstelle";
inline constexpr std::string_view ProgressOf = "von";
inline constexpr std::string_view ProgressPercent = "%";
// The page's paste: "Eingefügt: 12.000 von 40.000 Zeilen".
inline constexpr std::string_view PasteTaken = "Eingefügt:";
inline constexpr std::string_view PasteLines = "Zeilen";

// What a wait of the line mode, which has no status line, prints before
// it: its lines reach the program on Enter alone.
inline constexpr std::string_view LineModeAnyKey = "Enter: weiter";
inline constexpr std::string_view LineModeMore = "Enter: weiter · Strg-C beendet";
inline constexpr std::string_view LineModeHelpRow =
    "Zeile 1-8 ändern · Enter übernimmt, Esc verwirft:";
inline constexpr std::string_view LineModeHelpText = "neuer Text (Enter allein: bleibt):";
inline constexpr std::string_view LineModeEditLine = "neue Fassung (Enter allein: bleibt):";

// The longest status: the longest state, the progress of a LIST of more
// rows than a double counts and the printer echo behind it.
using StatusLineText = ShortString<112>;
// The longest progress: such a LIST, or a paste of as many lines.
using ProgressText = ShortString<80>;

// The word of the machine's state: what a wait expects, the editor's mode,
// stream mode, or (`busy`: the program has computed for a moment) how to
// stop it. Working that is not yet `busy` shows the mode of the prompt.
[[nodiscard]] std::string_view StatusWord(const MachineStatus& status, bool busy = false);
// The whole status: its word, then (`busy`) how far the work has come when
// it reports that, then the printer echo when it is on.
[[nodiscard]] StatusLineText StatusLine(const MachineStatus& status, bool busy = false);
// The progress of the work, empty when none reports.
[[nodiscard]] ProgressText WorkProgressText(const WorkProgress& progress);
// How far the page's paste has come: `taken` of its `lines` lines.
[[nodiscard]] ProgressText PasteProgressText(std::uint64_t taken, std::uint64_t lines);

}  // namespace vorlix
