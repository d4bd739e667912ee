# source_lines.cmake — a source file as a list of lines, and the code of a
# line, for the checks that read src/ (check_exception_sources.cmake,
# check_layer_rules.cmake).

# Sets `out` to the lines of `path`, one list element a line, empty lines
# kept, so that the numbers are the file's own; ";" and brackets, which
# would split or join elements, become blanks.
function(read_source_lines path out)
  file(READ ${path} content)
  string(REGEX REPLACE "[];[]" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Sets `out` to `line` without its comment, each string literal emptied:
# what the compiler reads as code.
function(code_of_line line out)
  string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}")
  string(REGEX REPLACE "//.*$" "" code "${code}")
  set(${out} "${code}" PARENT_SCOPE)
endfunction()
