// command_load.cpp — reading a workspace file back.
#include <cstddef>

#include "base/interrupt.h"
#include "console/help_window.h"
#include "console/output_channels.h"
#include "console/workspace_file.h"
#include "engine/variable_store.h"
#include "machine/machine.h"
#include "shell/interpreter.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/workspace_files.h"
#include "shell/workspace_name.h"

namespace vorlix {

constinit bool WorkspaceLoading = false;

namespace {

// The state of one LOAD, given back on every way out (the line E inside the
// file ends the program from within).
class LoadScope {
public:
    LoadScope() : echo_(ResultEcho) {
        ResultEcho = false;
        WorkspaceLoading = true;
    }
    ~LoadScope() {
        CloseWorkspaceReading();
        WorkspaceLoading = false;
        ResultEcho = echo_;
        ReexecuteLine = false;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    EndGuard guard_;
    bool echo_;
};

// The eight lines after the marker, or as many as the file still has.
// Returns how many it read.
int ReadHelpSection() {
    const bool take = !HelpModified || AskYesNo(LoadHelpQuestion.View());
    LineText line;
    int row = 0;
    for (; row < ScreenRows; ++row) {
        if (!ReadWorkspaceLine(line)) break;
        if (!take) continue;
        for (int column = 0; column < ScreenColumns; ++column) {
            const std::size_t at = static_cast<std::size_t>(column);
            HelpText[static_cast<std::size_t>(row * ScreenColumns + column)] =
                at < line.Length() ? Byte(line[at]) : Byte(' ');
        }
    }
    if (take) HelpModified = true;
    return row;
}

}  // namespace

void LoadWorkspace(LineText name) {
    if (WorkspaceLoading) {
        ReportFailure(LoadWhileLoading.View());
        return;
    }
    const LineText fileName = WorkspaceFileName(name.View());
    if (!FetchFile(fileName.View()) || !OpenWorkspaceForReading(fileName.View())) {
        ReportFailure(LoadFailed.View());
        return;
    }
    const LoadScope scope;
    ProgressScope progress(WorkKind::Load, WorkspaceBytes());
    // A request to stop ends the loading after the line in progress: the
    // lines run so far stay, the rest is not run.
    LineText line;
    int lineNumber = 0;
    while (!InterruptRequested() && ReadWorkspaceLine(line)) {
        ++lineNumber;
        progress.Report(WorkspaceBytesTaken());
        if (line.View().substr(0, HelpMarker.Length()) == HelpMarker.View()) {
            lineNumber += ReadHelpSection();
            continue;
        }
        // A line of the file acts as if typed: an EDFU in it gets its
        // edited definition interpreted right after it. A line too long
        // to hold runs not at all; the next ones do.
        InterpretWithReexecution(line, !WorkspaceLineWasCut());
        // Its failure is the LOAD line's: with it the run ends, and the
        // rest of the file must not run first.
        if (EndAtFailedLine && !FirstFailure().Empty()) {
            NoteFailedFileLine(fileName, lineNumber);
            return;
        }
    }
}

}  // namespace vorlix
