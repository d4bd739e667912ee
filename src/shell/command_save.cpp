// command_save.cpp — writing the workspace file.
#include <cstddef>

#include "base/interrupt.h"
#include "console/help_window.h"
#include "console/output_channels.h"
#include "console/workspace_file.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "machine/machine.h"
#include "shell/settings_list.h"
#include "shell/shell_texts.h"
#include "shell/workspace_files.h"
#include "shell/workspace_name.h"

namespace vorlix {

namespace {

// OutputToWorkspace is on from the start of the scope until EndOutput; a
// new file not put in place when the scope ends (end of input at the
// question, say) is dropped.
class SaveScope {
public:
    SaveScope() { OutputToWorkspace = true; }
    ~SaveScope() {
        OutputToWorkspace = false;
        AbortWorkspaceWriting();
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

    void EndOutput() { OutputToWorkspace = false; }

private:
    EndGuard guard_;
};

void WriteHelpSection() {
    OutputLine(HelpMarker.View());
    for (int row = 0; row < ScreenRows; ++row) {
        HelpLine line;
        for (int column = 0; column < ScreenColumns; ++column)
            line.Append(static_cast<char>(
                HelpText[static_cast<std::size_t>(row * ScreenColumns + column)]));
        std::size_t length = line.Length();
        while (length > 0 && line[length - 1] == ' ') --length;
        line.Truncate(length);
        OutputLine(line.View());
    }
}

void WriteWorkspace() {
    if (AngleMode == Radians) OutputLine("r");
    if (AngleMode == Gon) OutputLine("g");
    ListSettings(ListingTarget::WorkspaceFile);
    ListVariables(ListingTarget::WorkspaceFile);
    ListFunctions();
    if (HelpModified) WriteHelpSection();
}

}  // namespace

void SaveWorkspace(LineText name) {
    if (WorkspaceLoading) {
        ReportFailure(SaveWhileLoading.View());
        return;
    }
    const LineText fileName = WorkspaceFileName(name.View());
    // The storage as it is now (on the page, another tab may have saved the
    // name since): the question is asked for what is there.
    if (!FetchFile(fileName.View())) {
        ReportFailure(SaveFailed.View());
        return;
    }
    const bool exists = WorkspaceFileExists(fileName.View());
    if (exists && !AskYesNo(OverwriteQuestion.View())) return;
    if (!OpenWorkspaceForWriting(fileName.View())) {
        ReportFailure(SaveFailed.View());
        return;
    }
    SaveScope scope;
    WriteWorkspace();
    scope.EndOutput();
    // Stopped while writing: the new file is dropped, the old one stays whole.
    if (InterruptRequested()) return;
    CommitOutcome outcome = CommitWorkspaceWriting(exists);
    if (outcome == CommitOutcome::NameTaken) {
        // Another program created the file while this one was written:
        // the question is asked after all.
        if (!AskYesNo(OverwriteQuestion.View())) return;
        outcome = ReplaceWorkspaceAfterAll();
    }
    switch (outcome) {
        case CommitOutcome::Committed:
            // A frontend that keeps files beyond the run (the page's
            // storage) must hold it too, or the SAVE has failed.
            if (!StoreFile(fileName.View())) {
                ReportFailure(SaveFailed.View());
                return;
            }
            // The file is in place: the SAVE is done. A stop requested since
            // the rename finds nothing left to stop; it is taken after the
            // command (a signal still ends the program) without "Abbruch".
            if (InterruptRequested()) (void)TakeInterruptNotice();
            return;
        case CommitOutcome::Failed: ReportFailure(SaveFailed.View()); return;
        // Stopped before the rename: the old file is whole, "Abbruch" is true.
        case CommitOutcome::Stopped:
        case CommitOutcome::NameTaken: return;
    }
}

}  // namespace vorlix
