# finish_package.cmake — run by cpack after it has installed the files into
# its staging folder, to leave them as Debian's packages carry them: every
# man page compressed with gzip -9n (no name or time stamp in the header),
# and the programs without the .comment section of compiler versions that
# the strip of the install keeps.
file(GLOB_RECURSE vorlix_pages "${CPACK_TEMPORARY_DIRECTORY}/*.[1-9]")
list(FILTER vorlix_pages INCLUDE REGEX "/man/man[1-9]/[^/]+\\.[1-9]$")
foreach(page IN LISTS vorlix_pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB vorlix_programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
foreach(program IN LISTS vorlix_programs)
  execute_process(COMMAND strip --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
