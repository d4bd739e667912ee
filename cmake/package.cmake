# package.cmake — installing Vorlix and packing it as a Debian package.
#
#   cmake --install build --prefix P   bin/vorlix, share/man/man1/vorlix.1 and
#                                      share/doc/vorlix/ (README, guide, licence,
#                                      pictures, example workspaces) under P
#   cpack -G DEB                       (in build/) vorlix_<version>_<arch>.deb
#
# The version is the one of src/base/version.h, which the banner and
# --version show; CMake's numeric project version must be its number part.

include(GNUInstallDirs)

file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/src/base/version.h vorlix_version_line
     REGEX "VersionNumber = \"")
string(REGEX REPLACE ".*VersionNumber = \"([^\"]+)\".*" "\\1" VORLIX_VERSION "${vorlix_version_line}")
if(NOT VORLIX_VERSION MATCHES "^${PROJECT_VERSION}[a-z]*$")
  message(FATAL_ERROR "project version ${PROJECT_VERSION} does not match the program's ${VORLIX_VERSION}")
endif()

install(TARGETS vorlix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/vorlix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
              ${CMAKE_CURRENT_SOURCE_DIR}/docs/guide.md ${CMAKE_CURRENT_SOURCE_DIR}/docs/web.md
              ${CMAKE_CURRENT_SOURCE_DIR}/docs/web.png ${CMAKE_CURRENT_SOURCE_DIR}/docs/web-phone.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/docs/examples ${CMAKE_CURRENT_SOURCE_DIR}/docs/pictures
        DESTINATION ${CMAKE_INSTALL_DOCDIR}
        PATTERN "*.sh" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VERSION ${VORLIX_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vorlix authors")
set(CPACK_PACKAGE_CONTACT "the Vorlix authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line-oriented scientific calculator with a 40x8 screen of its own")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The terminal, picture and C++ libraries are linked statically where their
# archives exist; dpkg-shlibdeps finds what the binary still needs. A fully
# static program needs no shared library, but it still reads the C
# library's locale data and character set modules when the terminal
# frontend sets the locale: it depends on the C library of at least the
# version it was linked with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VORLIX_HAS_STATIC_PIE)
  execute_process(COMMAND ldd --version OUTPUT_VARIABLE vorlix_libc_banner ERROR_QUIET)
  string(REGEX MATCH "[0-9]+\\.[0-9]+" vorlix_libc_version "${vorlix_libc_banner}")
  if(vorlix_libc_version)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${vorlix_libc_version})")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vorlix evaluates expressions, defines functions of up to three parameters,
integrates, differentiates, finds zeros, tabulates and plots, on a small
machine of its own with a 40 x 8 text screen and a 240 x 64 dot plot. It runs
full-screen in a terminal or headless in scripts; workspaces are plain text
files, and plots can be written as PNG pictures. Its texts are German.")
include(CPack)
