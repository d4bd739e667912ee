// workspace_file.cpp — STUB: to be replaced by the workspace file channel.
#include "console/workspace_file.h"

namespace vorlix {
bool WorkspaceFileExists(std::string_view) { return false; }
bool OpenWorkspaceForReading(std::string_view) { return false; }
bool ReadWorkspaceLine(LineText&) { return false; }
void CloseWorkspaceReading() {}
bool OpenWorkspaceForWriting(std::string_view) { return false; }
void WriteWorkspaceLine(std::string_view) {}
bool CommitWorkspaceWriting() { return false; }
void AbortWorkspaceWriting() {}
}  // namespace vorlix
