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
void ReadHelpSection() {
    const bool take = !HelpModified || AskYesNo(LoadHelpQuestion.View());
    LineText line;
    for (int row = 0; row < ScreenRows; ++row) {
        if (!ReadWorkspaceLine(line)) break;
        if (!take) continue;
        for (int column = 0; column < ScreenColumns; ++column) {
            const std::size_t at = static_cast<std::size_t>(column);
            HelpText[static_cast<std::size_t>(row * ScreenColumns + column)] =
                at < line.Length() ? Byte(line[at]) : Byte(' ');
        }
    }
    if (take) HelpModified = true;
}

}  // namespace

void LoadWorkspace(LineText name) {
    if (WorkspaceLoading) {
        OutputLine(LoadWhileLoading.View());
        return;
    }
    const LineText fileName = WorkspaceFileName(name.View());
    if (!FetchFile(fileName.View()) || !OpenWorkspaceForReading(fileName.View())) {
        OutputLine(LoadFailed.View());
        return;
    }
    const LoadScope scope;
    ProgressScope progress(WorkKind::Load, WorkspaceBytes());
    // A request to stop ends the loading after the line in progress: the
    // lines run so far stay, the rest is not run.
    LineText line;
    while (!InterruptRequested() && ReadWorkspaceLine(line)) {
        progress.Report(WorkspaceBytesTaken());
        if (line.View().substr(0, HelpMarker.Length()) == HelpMarker.View()) {
            ReadHelpSection();
            continue;
        }
        // A line of the file acts as if typed: an EDFU in it gets its
        // edited definition interpreted right after it.
        InterpretWithReexecution(line);
    }
}

}  // namespace vorlix
