// confined_path.h — which file names the program may open.
//
// The program opens the files its user names, anywhere the user may write:
// a workspace name or a picture path may hold folders and "..". A build for
// fuzzing (VORLIX_CONFINED_FILES defined) runs inputs nobody has read, in a
// scratch folder of their own; there a name that could leave the current
// folder — one holding a "/" or a ".." — names no file, so that an input
// reaches no file outside its folder.
#pragma once

#include <string_view>

namespace vorlix {

#ifdef VORLIX_CONFINED_FILES
inline constexpr bool FilesConfined = true;
#else
inline constexpr bool FilesConfined = false;
#endif

// True when `path` may be opened: always, unless files are confined; then
// only a name in the current folder (no "/", no "..").
[[nodiscard]] constexpr bool PathAllowed(std::string_view path) {
    if (!FilesConfined) return true;
    return path.find('/') == std::string_view::npos && path.find("..") == std::string_view::npos;
}

}  // namespace vorlix
