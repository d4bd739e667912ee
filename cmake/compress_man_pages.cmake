# compress_man_pages.cmake — run by cpack after it has installed the files
# into its staging folder: compresses every man page there with gzip -9n,
# as Debian's packages carry them (no name or time stamp in the header).
file(GLOB_RECURSE vorlix_pages "${CPACK_TEMPORARY_DIRECTORY}/*.[1-9]")
list(FILTER vorlix_pages INCLUDE REGEX "/man/man[1-9]/[^/]+\\.[1-9]$")
foreach(page IN LISTS vorlix_pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
