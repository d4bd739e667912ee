// status_words_test.cpp — the status line's words for every state.
#include "machine/status_words.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorlix {
namespace {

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
    for (int a = 0; a <= static_cast<int>(Activity::AwaitingMore); ++a) {
        const StatusLineText line =
            StatusLine(StatusOf(static_cast<Activity>(a), a % 2 == 0, true, true), true);
        EXPECT_LT(line.Length(), StatusLineText::Capacity) << a;
    }
}

}  // namespace
}  // namespace vorlix
