# package.cmake — installing Vorlix and packing it as a Debian package.
#
#   cmake --install build --prefix P   bin/vorlix, share/man/man1/vorlix.1 (naming
#                                      P's documentation folder) and
#                                      share/doc/vorlix/ (README, guide, NEWS,
#                                      licence, copyright, changelog, pictures,
#                                      example workspaces) under P
#   cpack -G DEB                       (in build/) vorlix_<version>_<arch>.deb
#
# The version is the one of src/base/version.h, which the banner and
# --version show; CMake's numeric project version must be its number part.
# The installed program is vorlix_installed, linked against Debian's shared
# libraries. The package's Maintainer, also named in its changelog and
# copyright and in the man page's BUGS, is set with
# -DVORLIX_MAINTAINER="Name <address>".

include(GNUInstallDirs)

file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/src/base/version.h vorlix_version_line
     REGEX "VersionNumber = \"")
string(REGEX REPLACE ".*VersionNumber = \"([^\"]+)\".*" "\\1" VORLIX_VERSION "${vorlix_version_line}")
if(NOT VORLIX_VERSION MATCHES "^${PROJECT_VERSION}[a-z]*$")
  message(FATAL_ERROR "project version ${PROJECT_VERSION} does not match the program's ${VORLIX_VERSION}")
endif()

set(vorlix_default_maintainer "Vorlix Maintainers <maintainers@vorlix.example>")
set(VORLIX_MAINTAINER "${vorlix_default_maintainer}" CACHE STRING
    "Maintainer of the Debian package: a name and an address in angle brackets")
if(NOT VORLIX_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "VORLIX_MAINTAINER is \"Name <address>\", not \"${VORLIX_MAINTAINER}\"")
endif()
set(package_docs ${CMAKE_BINARY_DIR}/package_docs)

# The README links the documents as they lie in the source tree (docs/...);
# installed, they lie beside it in share/doc/vorlix/.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/README.md vorlix_readme)
string(REPLACE "](docs/" "](" vorlix_readme "${vorlix_readme}")
file(WRITE ${package_docs}/README.md "${vorlix_readme}")

# copyright in the machine-readable form, from LICENSE: its copyright line,
# and its text as the licence paragraph (the MIT licence, Expat in that
# form's names).
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE vorlix_license_lines)
set(vorlix_holder "")
set(vorlix_license_text "")
foreach(line IN LISTS vorlix_license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(vorlix_holder "${CMAKE_MATCH_1}")
  elseif(vorlix_holder AND line STREQUAL "")
    string(APPEND vorlix_license_text " .\n")
  elseif(vorlix_holder)
    string(APPEND vorlix_license_text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" vorlix_license_text "${vorlix_license_text}")
if(NOT vorlix_holder)
  message(FATAL_ERROR "LICENSE holds no line \"Copyright (c) ...\"")
endif()
file(WRITE ${package_docs}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Vorlix
Upstream-Contact: ${VORLIX_MAINTAINER}

Files: *
Copyright: ${vorlix_holder}
License: Expat
Comment: The MIT licence, as in LICENSE.

License: Expat
${vorlix_license_text}")

# The changelog of the package, compressed as Debian wants it (-9n: no name
# or time stamp, so the same input gives the same bytes).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/changelog.in ${package_docs}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${package_docs}/changelog
                OUTPUT_FILE ${package_docs}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# The changelog's date as seconds since 1970, the package's time outside
# a git checkout (package_time.cmake).
file(STRINGS ${package_docs}/changelog vorlix_changelog_trailer REGEX "^ -- ")
string(REGEX REPLACE "^ -- .*>  " "" vorlix_changelog_date "${vorlix_changelog_trailer}")
execute_process(COMMAND date -u -d "${vorlix_changelog_date}" +%s
                OUTPUT_VARIABLE VORLIX_CHANGELOG_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_time.cmake.in
               ${CMAKE_BINARY_DIR}/package_time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package_time.cmake)

install(TARGETS vorlix_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  set(vorlix_page \"${CMAKE_CURRENT_SOURCE_DIR}/docs/vorlix.1\")
  set(vorlix_page_out \"${package_docs}/man1/vorlix.1\")
  set(vorlix_docdir \"${CMAKE_INSTALL_DOCDIR}\")
  set(vorlix_mandir \"${CMAKE_INSTALL_MANDIR}\")
  set(vorlix_default_maintainer \"${vorlix_default_maintainer}\")
  set(vorlix_maintainer \"${VORLIX_MAINTAINER}\")
  include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/install_man_page.cmake\")")
install(FILES ${package_docs}/README.md ${package_docs}/copyright ${package_docs}/changelog.gz
              ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
              ${CMAKE_CURRENT_SOURCE_DIR}/NEWS.md
              ${CMAKE_CURRENT_SOURCE_DIR}/docs/guide.md ${CMAKE_CURRENT_SOURCE_DIR}/docs/web.md
              ${CMAKE_CURRENT_SOURCE_DIR}/docs/web.png ${CMAKE_CURRENT_SOURCE_DIR}/docs/web-phone.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/docs/examples ${CMAKE_CURRENT_SOURCE_DIR}/docs/pictures
        DESTINATION ${CMAKE_INSTALL_DOCDIR}
        PATTERN "*.sh" EXCLUDE PATTERN "*.mjs" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VERSION ${VORLIX_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vorlix authors")
set(CPACK_PACKAGE_CONTACT "${VORLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line-oriented scientific calculator with a 40x8 screen of its own")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLIX_MAINTAINER}")
# The packaged program links the shared libraries; dpkg-shlibdeps derives
# the Depends from them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The man page is installed as it is, and compressed in the package only.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/finish_package.cmake)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vorlix evaluates expressions, defines functions of up to three parameters,
integrates, differentiates, finds zeros, tabulates and plots, on a small
machine of its own with a 40 x 8 text screen and a 240 x 64 dot plot. It runs
full-screen in a terminal or headless in scripts; workspaces are plain text
files, and plots can be written as PNG pictures. Its texts are German.")
include(CPack)
