// line_source.cpp — lines from standard input.
#include "console/line_source.h"

#include "machine/frontend.h"
#include "machine/keys.h"
#include "machine/machine.h"

namespace vorlix {

constinit bool& PromptMode = Machine.status.promptMode;

bool ReadStandardLine(LineText& line) {
    if (!Machine.frontend) EndProgram(0);
    const WaitScope wait(Activity::AwaitingLine);
    // A key that a window only looked at was not taken from the input: it
    // is the first character of the line, as it would be on a plain stream.
    line.Clear();
    bool whole = true;
    while (Machine.keyCount > 0 && !Machine.frontend->ReadLineTakesWaitingKeys()) {
        const std::uint8_t key = ReadRawKey();
        if (key == KeyEnter) return whole;
        whole = line.Append(static_cast<char>(key)) && whole;
    }
    if (line.Empty()) {
        // The common case, read in place: no line is put together and copied.
        Machine.frontend->ReadLine(line);
        return !Machine.frontend->LastLineWasCut();
    }
    LineText rest;
    Machine.frontend->ReadLine(rest);
    return line.Append(rest.View()) && whole && !Machine.frontend->LastLineWasCut();
}

}  // namespace vorlix
