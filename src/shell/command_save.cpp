// command_save.cpp — writing the workspace file.
#include <cstddef>

#include "base/interrupt.h"

#include "console/help_window.h"
#include "console/output_channels.h"
#include "console/workspace_file.h"
#include "engine/settings.h"
#include "engine/user_functions.h"
#include "engine/variable_store.h"
#include "shell/settings_list.h"
#include "shell/shell_texts.h"
#include "shell/workspace_files.h"
#include "shell/workspace_name.h"

namespace vorlix {

namespace {

// OutputToWorkspace is on exactly while the scope lives; a file not
// committed by then is dropped.
class SaveScope {
public:
    SaveScope() { OutputToWorkspace = true; }
    ~SaveScope() {
        OutputToWorkspace = false;
        if (!committed_) AbortWorkspaceWriting();
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

    [[nodiscard]] bool Commit() {
        OutputToWorkspace = false;
        committed_ = true;
        return CommitWorkspaceWriting();
    }

private:
    bool committed_ = false;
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
    ListSettings();
    ListVariables();
    ListFunctions();
    if (HelpModified) WriteHelpSection();
}

}  // namespace

void SaveWorkspace(LineText name) {
    if (WorkspaceLoading) {
        OutputLine(SaveWhileLoading.View());
        return;
    }
    const LineText fileName = WorkspaceFileName(name.View());
    if (WorkspaceFileExists(fileName.View()) && !AskYesNo(OverwriteQuestion.View())) return;
    if (!OpenWorkspaceForWriting(fileName.View())) {
        OutputLine(SaveFailed.View());
        return;
    }
    SaveScope scope;
    WriteWorkspace();
    // Stopped while writing: the new file is dropped, the old one stays whole.
    if (InterruptRequested()) return;
    if (!scope.Commit()) OutputLine(SaveFailed.View());
}

}  // namespace vorlix
