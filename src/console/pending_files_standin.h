// pending_files_standin.h — removes the temporary file of an unfinished SAVE.
//
// Stands in for the atomic file writer's RemovePendingTemporaryFiles until
// that writer takes over SAVE; then this file goes and its callers include
// console/atomic_file.h instead. Called on the way out of the program only.
#pragma once

#include "console/workspace_file.h"

namespace vorlix {

inline void RemovePendingTemporaryFiles() noexcept { AbortWorkspaceWriting(); }

}  // namespace vorlix
