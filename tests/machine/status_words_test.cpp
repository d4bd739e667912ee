// status_words_test.cpp — the status line's words for every state.
#include "machine/status_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace vorlix {
namespace {

// Checks the German wording of the status line, of work progress and of paste progress against
// exact texts. StatusOf builds the state, by default prompt mode with inserting and no printer
// echo; StatusLine turns it, together with a busy flag, into the line shown. StatusOf leaves the
// progress at its default, which adds nothing to the line, so a test that wants progress sets it
// afterwards. The progress wordings are checked alone first and then as a part of the whole line.
MachineStatus StatusOf(Activity activity, bool promptMode = true, bool insertMode = true,
                       bool echo = false) {
    MachineStatus status;
    status.activity = activity;
    status.promptMode = promptMode;
    status.insertMode = insertMode;
    status.printerEcho = echo;
    return status;
}

TEST(StatusWords, NameEveryWaitAndMode) {
    struct StatusCase {
        MachineStatus status;
        bool busy;
        std::string_view shown;
    };
    // The printer echo comes last in whichever state it is on. Work that is not busy reads like
    // waiting for a line, so short commands do not make the line flicker between texts.
    const StatusCase cases[] = {
        {StatusOf(Activity::AwaitingLine), false, "Einfügen"},
        {StatusOf(Activity::AwaitingLine, true, false), false, "Überschreiben"},
        {StatusOf(Activity::AwaitingLine, true, true, true), false, "Einfügen · Druckerecho an"},
        {StatusOf(Activity::AwaitingLine, false), false, "Zeileneingabe · zurück: m, Ende: e"},
        {StatusOf(Activity::AwaitingLine, false, true, true), false,
         "Zeileneingabe · zurück: m, Ende: e · Druckerecho an"},
        // The help editor always overwrites, whatever the line editor does.
        {StatusOf(Activity::EditingHelp), false, "Überschreiben · Enter übernimmt, Esc verwirft"},
        {StatusOf(Activity::AwaitingAnyKey), false, "weiter: beliebige Taste"},
        {StatusOf(Activity::AwaitingAnyKey, true, true, true), false,
         "weiter: beliebige Taste · Druckerecho an"},
        {StatusOf(Activity::AwaitingMore), false, "weiter: beliebige Taste · Strg-C beendet"},
        {StatusOf(Activity::AwaitingYesNo), false, "j/n"},
        {StatusOf(Activity::Working), true, "Abbruch: Strg-C"},
        {StatusOf(Activity::Working, true, true, true), true, "Abbruch: Strg-C · Druckerecho an"},
        {StatusOf(Activity::Working), false, "Einfügen"},      // a moment of work changes nothing
        {StatusOf(Activity::AwaitingLine), true, "Einfügen"},  // busy means nothing at a wait
        {StatusOf(Activity::AwaitingYesNo), true, "j/n"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(StatusLine(c.status, c.busy).View(), c.shown);
    }
}

TEST(StatusWords, FitTheirLineWithThePrinterEcho) {
    // Walks the activities by number and so depends on AwaitingMore being the last; one added
    // behind it needs a new bound here. The parity of the number alternates prompt and line mode.
    for (int a = 0; a <= static_cast<int>(Activity::AwaitingMore); ++a) {
        const StatusLineText line =
            StatusLine(StatusOf(static_cast<Activity>(a), a % 2 == 0, true, true), true);
        // Strictly less: a text that exactly fills its capacity could not be told from one that
        // was cut.
        EXPECT_LT(line.Length(), StatusLineText::Capacity) << a;
    }
}

TEST(StatusWords, SayHowFarWorkHasComeInAFixedWidth) {
    // Multiplying half of this by 100 would overflow 64 bits, yet the answer must be right. As the
    // value is odd, Max / 2 is just below one half and shows as 49 %.
    constexpr std::uint64_t Max = UINT64_MAX;
    struct ProgressCase {
        WorkProgress progress;
        std::string_view shown;
    };
    // Percentages round down: 239 of 240 is 99.58 and shows 99. A total of 0 means 0 % for LOAD
    // but an unknown total for LIST, which then shows the count alone. With a known total the
    // count is padded to the total's width, so 1.234 gets two extra blanks beside 100.000, and it
    // is capped at the total.
    const ProgressCase cases[] = {
        {{WorkKind::None, 5, 10}, ""},
        {{WorkKind::Draw, 0, 240}, "DRAW   0 %"},
        {{WorkKind::Draw, 108, 240}, "DRAW  45 %"},
        {{WorkKind::Draw, 239, 240}, "DRAW  99 %"},  // never all before the end
        {{WorkKind::Draw, 240, 240}, "DRAW 100 %"},
        {{WorkKind::Load, 37, 100}, "LOAD  37 %"},
        {{WorkKind::Load, 0, 0}, "LOAD   0 %"},  // an empty file
        {{WorkKind::Load, Max / 2, Max}, "LOAD  49 %"},
        {{WorkKind::Integral, 500, 1000}, "Integral  50 %"},
        {{WorkKind::Root, 7, 10}, "Nullstelle  70 %"},
        {{WorkKind::List, 1234, 100000}, "LIST   1.234 von 100.000"},
        {{WorkKind::List, 1, 100000}, "LIST       1 von 100.000"},
        {{WorkKind::List, 100000, 100000}, "LIST 100.000 von 100.000"},
        {{WorkKind::List, 100001, 100000}, "LIST 100.000 von 100.000"},  // a step's rounding
        {{WorkKind::List, 7, 9}, "LIST 7 von 9"},
        // Too many rows to count them beforehand.
        {{WorkKind::List, 1234, 0}, "LIST          1.234"},
        {{WorkKind::List, 123456789012345, 0}, "LIST 123.456.789.012.345"},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(WorkProgressText(c.progress).View(), c.shown);
    }
    // The count is padded to the width of the total here too: "5" gets five blanks to match
    // "10.000".
    EXPECT_EQ(PasteProgressText(12000, 40000).View(), "Eingefügt: 12.000 von 40.000 Zeilen");
    EXPECT_EQ(PasteProgressText(5, 10000).View(), "Eingefügt:      5 von 10.000 Zeilen");
    // The page counts lines up to 2^53.
    EXPECT_EQ(PasteProgressText((1ULL << 53) - 1, (1ULL << 53) - 1).View(),
              "Eingefügt: 9.007.199.254.740.991 von 9.007.199.254.740.991 Zeilen");
}

TEST(StatusWords, ShowProgressBesideTheStopHintOnlyWhileBusy) {
    MachineStatus status = StatusOf(Activity::Working, true, true, true);
    status.progress = {WorkKind::Draw, 108, 240};
    EXPECT_EQ(StatusLine(status, true).View(), "Abbruch: Strg-C · DRAW  45 % · Druckerecho an");
    // The same state with only the busy flag off: hint and progress vanish together.
    EXPECT_EQ(StatusLine(status, false).View(), "Einfügen · Druckerecho an");
    // The progress is still set, but a wait does not show it, busy or not.
    status.activity = Activity::AwaitingMore;  // LIST at "mehr.."
    EXPECT_EQ(StatusLine(status, true).View(),
              "weiter: beliebige Taste · Strg-C beendet · Druckerecho an");
    // The longest progress still fits the line.
    status.activity = Activity::Working;
    status.progress = {WorkKind::List, (1ULL << 53) - 1, (1ULL << 53) - 1};
    // Comparing the whole text also proves that nothing was cut, as the echo at the end would be
    // lost first.
    EXPECT_EQ(StatusLine(status, true).View(),
              "Abbruch: Strg-C · LIST 9.007.199.254.740.991 von 9.007.199.254.740.991 · "
              "Druckerecho an");
}

}  // namespace
}  // namespace vorlix
