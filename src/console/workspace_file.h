// workspace_file.h — the one file channel of the calculator.
//
// Workspace files are CP437 text with CR LF line ends. Reading accepts CR LF
// or LF, and takes a file that is valid UTF-8 with non-ASCII characters as
// UTF-8. Writing goes to a new file beside the target, renamed over it on
// commit, so a failed write never destroys the previous file. At most one
// file is open for reading and one for writing at a time.
#pragma once

#include <string_view>

#include "base/short_string.h"

namespace vorlix {

// True when `name` names an existing regular file that can be read.
[[nodiscard]] bool WorkspaceFileExists(std::string_view name);

// Opens `name` for reading (the whole file is read at once). False when it
// cannot be opened or is a directory.
[[nodiscard]] bool OpenWorkspaceForReading(std::string_view name);
// The next line (its first 81 characters, the rest skipped). False at the
// end of the file.
[[nodiscard]] bool ReadWorkspaceLine(LineText& line);
void CloseWorkspaceReading();

// Starts writing `name` (a temporary file beside it). False when that fails
// or `name` is a directory.
[[nodiscard]] bool OpenWorkspaceForWriting(std::string_view name);
// One line and CR LF. Failures are remembered for the commit.
void WriteWorkspaceLine(std::string_view text);
// Flushes, closes and renames the new file over `name`. False when any
// write failed (the old file then stays as it was).
[[nodiscard]] bool CommitWorkspaceWriting();
// Drops the new file (the old file stays as it was).
void AbortWorkspaceWriting();

}  // namespace vorlix
