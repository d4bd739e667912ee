// version.h — the one version of Vorlix.
//
// The start-up banner ("Vorlix V 3.1b"), --version and the Debian package
// take it from here (cmake/package.cmake reads this line); the man page and
// CMake's project version are checked against it by the tests.
#pragma once

#include <string_view>

namespace vorlix {

inline constexpr std::string_view VersionNumber = "3.1b";

}  // namespace vorlix
